#pragma once
// The status page: the crew list, the selected crew member's portrait,
// statistics and biography, and the nine base status tiles. The cryo page
// is the same page over the cryo list, with one more button that sends the
// selected crew member to cryo sleep, wakes, revives or resurrects them.

#include <string>

#include "gui/pages/QuadLayout.h"

class CUnit;
class CrewStats;
class ScrollSrc;
class UIOption;

class UIStatus : public UILayoutFullscreenQuad {
 public:
  static constexpr int kPageId = 1;
  explicit UIStatus(ScrollSrc* source);
  // At least one crew member is active.
  bool IsAvailable() override;
  void OnOpen() override;
  void Draw(const Vec2& position) override;
  // A crew page on both the status and the cryo list: the header and the
  // portrait show the selected crew member.
  int SelectionKind() override { return -1; }

  UIRect* mStatusArea;
  UIPanel* mStatusTitle;
  UIRect* mAboutArea;
  UIPanel* mAboutTitle;
  CrewStats* mCrewStats;
  UISimpleScroll* mList;
  UISimpleScroll* mAbout;
};

class UICryo : public UIStatus {
 public:
  static constexpr int kPageId = 0;
  explicit UICryo(ScrollSrc* source);
  // Player flag bit 1.
  bool IsAvailable() override;
  void OnOpen() override;
  void Draw(const Vec2& position) override;

  UIOption* mCryoButton;
};

// The cryo button's label for a crew member; empty when the button is hidden.
std::string CryoButtonLabel(const CUnit& unit);
