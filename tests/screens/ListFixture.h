#pragma once
// What the list tests share: an empty base with crew and techs made in code,
// the list groups at their start, no page shown, and a 300-pixel list whose
// rows read back as short texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/pages/PageSelection.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/ScrollList.h"
#include "research/TechItem.h"
#include "screens/ListGroups.h"
#include "screens/ListRows.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ClearPlayer();
    testsupport::TechListBuilder::Clear();
    AutoEquip::Get().Rebuild();
    ResetListGroups();
    GetPageSelection() = PageSelection{};
    SetCurrentPage(nullptr);
    ClearPageDirty();
    mList.SetRect(0, 0, 300, 600);
  }
  void TearDown() override {
    mList.DeleteRows();
    testsupport::ClearPlayer();
    testsupport::TechListBuilder::Clear();
    GetPageSelection() = PageSelection{};
    ResetListGroups();
    ClearPageDirty();
  }
  static CUnit& Crew(const char* name, int job, int state = CS_AWAKE) {
    CPlayer& p = CPlayer::Get();
    auto* unit = new CUnit(static_cast<int>(p.mCrew.size()), -1);
    unit->mName = name;
    unit->mJob = job;
    unit->SetState(state, true);
    p.mCrew.push_back(unit);
    return *unit;
  }
  // "[Title]" for an open group, "[Title -]" for a closed one, the label of
  // every entry row.
  static std::vector<std::string> Rows(InterfaceScrollList& list) {
    std::vector<std::string> out;
    for (UIRect* child : list.children) {
      if (UIListStub* row = RowIn(child)) {
        out.push_back(row->RowLabel());
      } else if (child->children.size() == 3) {
        const auto* label = static_cast<UIPanel*>(child->children[1]);
        const bool open = static_cast<UIPanel*>(child->children[2])->mSkinIndex == 38;
        out.push_back("[" + label->mLabel + (open ? "]" : " -]"));
      }
    }
    return out;
  }
  std::vector<std::string> Rows() { return Rows(mList); }
  static UIListStub* RowIn(UIRect* holder) {
    return holder->children.size() == 1 ? dynamic_cast<UIListStub*>(holder->children[0]) : nullptr;
  }
  // The command of the title row with this label.
  UIRect::Command TitleCommand(const std::string& label) {
    for (UIRect* child : mList.children)
      if (!RowIn(child) && child->children.size() == 3 &&
          static_cast<UIPanel*>(child->children[1])->mLabel == label)
        return static_cast<UIPanel*>(child->children[0])->mEvent;
    return {};
  }
  // The holder of the entry row with this label.
  UIPanel* Holder(const std::string& label) {
    for (UIRect* child : mList.children)
      if (UIListStub* row = RowIn(child); row && row->RowLabel() == label) return static_cast<UIPanel*>(child);
    return nullptr;
  }
  void Build(ScrollSrc& source) {
    mList.DeleteRows();
    source.MakeRows(mList);
  }

  InterfaceScrollList mList;
  testsupport::TechListBuilder mTech;
};
