#pragma once
// The page host in the middle of the screen: 29 page slots (slot k holds the
// page with id k), the extra pages beyond them and the nine page groups the
// top bar shows as tabs. Every frame it shows exactly the page of the HUD's
// current screen, stretched over the panel.

#include <string>
#include <vector>

#include "gui/tree/UIRect.h"

class ProtoPage;
class InterfaceScrollingText;
class InterfaceScrollBar;
class UICloseButton;

struct PageGroup {
  std::string name;
  int icon = -1;
  std::vector<ProtoPage*> pages;
  // Gives every page of the group the group's page list for its tab strip.
  void BuildTabs();
};

class BigPanel : public UIRect {
 public:
  static constexpr int kPageSlots = 29;
  static constexpr int kGroups = 9;

  BigPanel();
  ~BigPanel() override = default;
  void Draw(const Vec2& position) override;
  void OnPress(int) override {}

  // Stores the page in its slot and appends it to its group (-1: none).
  void SetPage(ProtoPage* page, int id, int group, const std::string& title, int icon);
  void AddExtraPage(ProtoPage* page);
  ProtoPage* Page(int id) const { return (id >= 0 && id < kPageSlots) ? mPages[id] : nullptr; }
  PageGroup& Group(int g) { return mGroups[g]; }
  const std::vector<ProtoPage*>& ExtraPages() const { return mExtra; }

 private:
  InterfaceScrollingText* mScrollingText = nullptr;
  InterfaceScrollBar* mScrollBar = nullptr;
  UICloseButton* mCloseButton = nullptr;
  PageGroup mGroups[kGroups];
  ProtoPage* mPages[kPageSlots] = {};
  std::vector<ProtoPage*> mExtra;
};

// The icon of the page shown by screen n + 15, -1 when its slot is empty.
int PageIcon(int n);
// The screen of the group's first available page, else of its first page;
// -1 for a group without pages.
int GetFirstAvailableScreen(int group);
// A top-bar tab: shows its group's first available page. The right button
// on the research tab also marks every research item as seen.
void ShowPageGroup(int group, int button);
// The page's exit (the red X and the key E): hides the shown page.
void ClosePage(int button);
