/*
 * Turns a list source into scrollable rows and keeps the page header in step with the selection.
 * Update fits the widget to its parent, refreshes the source and rebuilds the rows when the source
 * or a raised page flag asks for it; Draw calls it before painting. UpdatePageLists does the same
 * for a visible tree without drawing. UpdatePageHeader asks the current page for its selection and
 * writes two lines from it.
 */
#include "gui/pages/SimpleScroll.h"

#include "events/StoryDB.h"
#include "gui/pages/ComboButton.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/ScrollList.h"
#include "render/gfx/Gfx.h"
#include "strategy/base/Player.h"

UISimpleScroll::UISimpleScroll() : UIPanel(nullptr, UIInsets{}) {
  mList = new InterfaceScrollList;
  AddChild(mList);
  mBar = new InterfaceScrollBar(mList);
  AddChild(mBar);
  mSort = new ComboButtonSort;
  mSort->mIconStyle = true;
  mSort->SetRect(64, -24, 0, 0);
  mSort->visible = false;
  AddChild(mSort);
}

void UISimpleScroll::Update() {
  if (parent)
    SetRect(mInsets.left, mInsets.top, parent->width - mInsets.left - mInsets.right,
            parent->height - mInsets.top - mInsets.bottom);
  // Comes before the rebuild test, so that a rebuild the source asks for here is done in the same
  // call.
  if (mSource) mSource->Refresh();
  mList->SetRect(0, 0, width - 16, height);
  mBar->SetRect(width - 8, 0, 8, height);
  if (!mSource) return;
  // The flag stays up until the page's DrawOver, so Update can meet it several times. Comparing
  // the count limits each raise to one rebuild per list.
  const bool refreshed = IsPageDirty() && mBuiltCount != PageDirtyCount();
  if (mSource->mRebuild == 0 && !refreshed) return;
  // Cleared before the rows are made, so a request raised while making them survives to the next
  // update.
  mSource->mRebuild = 0;
  mBuiltCount = PageDirtyCount();
  mList->DeleteRows();
  mSource->MakeRows(*mList);
  mList->Update();
  // The old rows are gone and another may lie under the mouse, so the hover is worked out again.
  RefreshHover();
  mList->ScrollBy(-0.0001f);
}

void UISimpleScroll::Draw(const Vec2& p) {
  Update();
  UIPanel::Draw(p);
  if (mSource && mList->children.empty()) {
    Gfx::SetColour(GetUIColour(6));
    DrawTextCentred("<i1>" + mSource->EmptyText() + "<i0>", Vec2{p.x + width / 2, p.y + 37}, TextStyle(0, -1.0f));
  }
  mSort->mSource = mSource;
  // With a single sort order there is nothing to choose, so the button stays hidden.
  mSort->visible = mSource && mSource->mSortOrders.count > 1;
  mSort->x = 118, mSort->y = -48;
}

void UpdatePageLists(UIRect* root) {
  // A hidden node ends the walk for its whole subtree, so lists on hidden parts are not updated.
  if (!root || !root->visible) return;
  if (auto* scroll = dynamic_cast<UISimpleScroll*>(root)) scroll->Update();
  for (size_t i = 0; i < root->children.size(); ++i) UpdatePageLists(root->children[i]);
}

// Resets the target along with the position, so no old target is left behind.
void UISimpleScroll::ResetScroll() { mList->mTarget = mList->mScroll = 0; }

void UISimpleScroll::SetListEvent(const Command& event) { mList->mEvent = event; }

bool& HeaderVisible() {
  static bool visible = true;
  return visible;
}

int DepartmentAdvisor(int kind) {
  // Once the story's O21 is done, Sparks speaks for the departments whose
  // own officer has not yet come aboard (their story entry not done).
  static const char* const kOwnEntry[7] = {nullptr, nullptr, "O24", "O24", "O23", "O23", "O22"};
  // The range test also keeps the two null entries from being looked up. With O21 done and O24
  // not, kind 3 gives 0, Sparks; once O24 is done it gives 3, Duster.
  if (kind >= 2 && kind <= 6 && IsStoryEntryDone("O21") && !IsStoryEntryDone(kOwnEntry[kind])) return 0;
  return kind;
}

void UpdatePageHeader() {
  ProtoPage* page = CurrentPage();
  if (!page || !page->mHeaderArea || !page->mHeaderTitle || !page->mHeaderSub) return;
  page->mHeaderArea->visible = HeaderVisible();
  bool valid = false;
  int kind = -1, id = SelectedIndex(SEL_UNIT);
  page->GetSelection(valid, id, kind);
  // With nothing selected the two lines are empty and not drawn: an empty
  // label would show the text panel's placeholder instead.
  page->mHeaderTitle->visible = page->mHeaderSub->visible = id >= 0;
  if (id < 0) {
    page->mHeaderTitle->mLabel.clear();
    page->mHeaderSub->mLabel.clear();
    return;
  }
  if (!valid) {
    const CPlayer& player = CPlayer::Get();
    page->mHeaderTitle->mLabel = player.UnitJobName(id);
    page->mHeaderSub->mLabel = player.UnitName(id);
    return;
  }
  static const char* const kDepartments[7] = {"MISSION",     "MISSION",  "MEDICAL",   "MILITARY",
                                              "ENGINEERING", "RESEARCH", "SCAVENGING"};
  static const char* const kAdvisors[8] = {"Sparks", "5pArkz", "Patch",    "Duster",
                                           "Hammer", "Athena", "Bonehawk", "MISSION FAILED"};
  page->mHeaderTitle->mLabel = kind >= 0 && kind < 7 ? kDepartments[kind] : "";
  const int advisor = DepartmentAdvisor(kind);
  // The advisor table is one longer than the department table, so kind 7 shows an empty title
  // above "MISSION FAILED".
  page->mHeaderSub->mLabel = advisor >= 0 && advisor < 8 ? kAdvisors[advisor] : "";
}
