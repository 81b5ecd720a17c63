#include "hud/BigPanel.h"

#include "gui/pages/ProtoPage.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "hud/HUD.h"
#include "research/ResearchScreenPage.h"
#include "render/gfx/Gfx.h"

namespace {

struct GroupDef {
  const char* name;
  int icon;
};
const GroupDef kGroupDefs[BigPanel::kGroups] = {
    {"Cryo", 101},     {"Crew", 102},         {"Ormhold", 292},  {"Engineering", 103}, {"Research", 104},
    {"ResearchTree", 104}, {"Mission", 105}, {"Scavenge", 875}, {"Decoy", 995},
};

}  // namespace

void PageGroup::BuildTabs() {
  // Strategy screens: each page builds its tab strip from a copy of the group's page list;
}

BigPanel::BigPanel() {
  for (int g = 0; g < kGroups; ++g) {
    mGroups[g].name = kGroupDefs[g].name;
    mGroups[g].icon = kGroupDefs[g].icon;
  }
  mScrollingText = new InterfaceScrollingText;
  AddChild(mScrollingText);
  mScrollBar = new InterfaceScrollBar(mScrollingText);
  AddChild(mScrollBar);
  mCloseButton = new UICloseButton;
  AddChild(mCloseButton);
  // Rules: CPlayer::BuildPages(this) fills the page slots through SetPage;
  // until then the research screen stands in the research tab's slot.
  SetPage(new ResearchScreenPage, ResearchScreenPage::kSlot, ResearchScreenPage::kGroup, "Research",
          ResearchScreenPage::kIcon);
  for (ProtoPage* page : mPages)
    if (page) AddChild(page);
}

void BigPanel::SetPage(ProtoPage* page, int id, int group, const std::string& title, int icon) {
  if (!page || id < 0 || id >= kPageSlots) return;
  page->mPageId = id;
  page->mTabGroup = group;
  page->mName = title;
  page->mIconId = icon;
  mPages[id] = page;
  if (group >= 0 && group < kGroups) mGroups[group].pages.push_back(page);
}

void BigPanel::AddExtraPage(ProtoPage* page) {
  if (!page) return;
  mExtra.push_back(page);
  AddChild(page);
}

void BigPanel::Draw(const Vec2&) {
  const int screen = HUD::Get() ? HUD::Get()->CurrentScreenIndex() : -1;
  if (screen >= 0) {
    // Rules: the player state refreshes its per-frame page statistics (two steps);
  }
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  mScrollingText->visible = false;
  mScrollBar->visible = false;
  for (int k = 0; k < kPageSlots; ++k) {
    if (ProtoPage* page = mPages[k]) {
      page->visible = screen == k + HUD::kFirstPage;
      page->SetRect(0, 0, width, height);
    }
  }
  for (size_t k = 0; k < mExtra.size(); ++k) {
    mExtra[k]->visible = screen == int(k) + HUD::kFirstExtra;
    mExtra[k]->SetRect(0, 0, width, height);
  }
  mCloseButton->visible = false;
}

int PageIcon(int n) {
  const HUD* hud = HUD::Get();
  const ProtoPage* page = hud && hud->GetBigPanel() ? hud->GetBigPanel()->Page(n) : nullptr;
  return page ? page->mIconId : -1;
}
