/*
 * Hosts the HUD's pages and switches between them. The constructor has the player create the pages
 * and then adopts the filled slots as children, while SetPage files a page by id and by tab group.
 * Each frame Draw compares the HUD's current screen number with the slots and the extra pages and
 * sets their visibility. ShowPageGroup therefore changes pages by giving the HUD another screen
 * number, without touching the pages themselves.
 */
#include "hud/BigPanel.h"

#include "events/StoryDB.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/Fragments.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/Tabs.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "hud/HUD.h"
#include "hud/MessagePage.h"
#include "screens/ResearchPages.h"
#include "render/gfx/Gfx.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"

void PageGroup::BuildTabs() {
  for (ProtoPage* page : pages)
    if (page->mTabs) page->mTabs->Build(pages);
}

BigPanel::BigPanel() {
  mScrollingText = new InterfaceScrollingText;
  AddChild(mScrollingText);
  mScrollBar = new InterfaceScrollBar(mScrollingText);
  AddChild(mScrollBar);
  mCloseButton = new UICloseButton;
  AddChild(mCloseButton);
  CPlayer::Get().CreatePages(*this);
  // SetPage only stores the pointer, so the slotted pages become children here, once CreatePages
  // has run; unused slots stay null.
  for (ProtoPage* page : mPages)
    if (page) AddChild(page);
}

void BigPanel::SetPage(ProtoPage* page, int id, int group, const std::string& title, int icon) {
  // A null page or an id outside 0..28 is dropped. A page with a group outside 0..8 still gets its
  // slot but joins no tab list.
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
  // Slot k answers to screen k + 15, so page 3 shows on screen 18. Without a HUD, screen is -1 and
  // no slot matches.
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

int GetFirstAvailableScreen(int group) {
  const HUD* hud = HUD::Get();
  BigPanel* panel = hud ? hud->GetBigPanel() : nullptr;
  if (!panel || group < 0 || group >= BigPanel::kGroups) return -1;
  const std::vector<ProtoPage*>& pages = panel->Group(group).pages;
  if (pages.empty()) return -1;
  for (ProtoPage* page : pages)
    if (page->IsAvailable()) return page->mPageId + HUD::kFirstPage;
  // With no page available the group still opens on its first page; -1 is left for a missing
  // panel, a bad group or an empty one.
  return pages.front()->mPageId + HUD::kFirstPage;
}

void ShowPageGroup(int group, int button) {
  HUD* hud = HUD::Get();
  const int screen = GetFirstAvailableScreen(group);
  if (!hud || screen < 0) return;
  hud->ShowScreen(screen);
  // The right button on the research tab marks the research and the vault seen.
  if (group == 4 && button == 4) MarkResearchSeen();
}

void ClosePage(int button) {
  (void)button;
  HUD* hud = HUD::Get();
  if (!hud) return;
  // The message page passes choice -1 to its open message as it closes.
  if (hud->CurrentScreenIndex() == HUD::kMessage) return CloseMessagePage();
  // Screen -1 matches no page slot, so the next Draw hides the page.
  hud->ShowScreen(-1);
  // A battle waiting at its start runs.
  ResumeBattleAfterMessage();
}
