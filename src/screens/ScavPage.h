#pragma once
// The scavenging page (page 25, "Scavenge"): the bunker map in the centre
// with its extraction-deadline panel, and on the right the prompt for the
// room under the cursor, the three methods that apply to it, the location's
// description with the loot found so far, and the exit button.

#include <cstdint>
#include <string>

#include "gui/pages/ProtoPage.h"

class InterfaceLeftAlignedText;
class UISimpleScroll;
class RScav;
class UIButton;
class UIPanel;
struct ScavOption;
struct ScavViewRecord;

class UILayoutScav : public ProtoPage {
 public:
  static constexpr int kSlot = 25;

  UILayoutScav();
  void Draw(const Vec2& position) override;
  bool IsAvailable() override { return true; }
  void OnOpen() override {}
  // The page takes no keys: no exit key, no quick advance.
  void OnKey(int key) override { (void)key; }
  // Draws the centre: the bunker, shaken in the last hour of the deadline.
  virtual void DrawMap(ScavViewRecord& view);
  void Layout();

  UIRect* mBackdropArea = nullptr;
  UIRect* mColumnTop = nullptr;
  UIRect* mInfoBox = nullptr;
  UIRect* mDescriptionBox = nullptr;
  UIRect* mCentreArea = nullptr;
  UIPanel* mInfoTitle = nullptr;
  UIPanel* mCentreTitle = nullptr;
  UIRect* mDeadline = nullptr;
  UIRect* mMap = nullptr;
  UISimpleScroll* mDescription = nullptr;
  InterfaceLeftAlignedText* mPrompt = nullptr;
  UIButton* mAction = nullptr;
  int32_t mShownLevel = -1;
};

// "%01d hour%s : %02d min": hours capped at 9, plural unless exactly 1.
std::string FormatHoursMinutes(float minutes);

// The action button as the page shows it: label, event code, highlight.
struct ScavActionState {
  std::string label;
  int32_t code = 0;
  bool highlighted = false;
};
ScavActionState ScavActionButton(const RScav& scav, bool autoAllowed);

// The shake of the map's centre in pixels at this displayed deadline
// (8 x d, d = b^2 with b = 1 - T / 60 in the last hour; 0 before).
float ScavShakeStrength(float minutesShown);

// The colour (palette ANDed with the mask) a method button draws its name
// in, and whether it shows its chance bar.
struct ScavButtonLook {
  uint32_t colour = 0;
  bool chanceBar = false;
};
ScavButtonLook ScavMethodLook(const RScav& scav, const ScavOption& option, bool chosen, bool hovered);
