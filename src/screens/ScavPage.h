#pragma once
// The scavenging page (page 25, "Scavenge"): the bunker map in the centre
// with its extraction-deadline panel, and on the right the prompt for the
// room under the cursor, the three methods that apply to it, the location's
// description with the loot found so far, and the exit button.

#include <cstdint>
#include <string>
#include <vector>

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
  // The story page's slot, which shares this layout.
  static constexpr int kStorySlot = 26;

  UILayoutScav();
  void Draw(const Vec2& position) override;
  bool IsAvailable() override { return true; }
  void OnOpen() override {}
  // The page takes no keys: no exit key, no quick advance.
  void OnKey(int key) override { (void)key; }
  // Draws the centre: the bunker, shaken in the last hour of the deadline.
  virtual void DrawMap(ScavViewRecord& view);
  void Layout();
  // The right column's frames: the info box's bright frame holding the
  // info panel, the description box's frame and the column's title.
  void BuildInfoPanels();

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

// One piece of a chance bar: bar pixels x0..x1 from the bar's left edge and
// the icon's u0..u1 across its width (0..1).
struct ScavBarSlice {
  float x0, x1, u0, u1;
};
// The pieces of a bar of this size cut as a horizontal three-slice (ends
// 0.4 of the height wide taking the icon's outer 40 %, middle stretched),
// kept between the fractions from and to of its length.
void ScavBarSlices(const Vec2& size, float from, float to, std::vector<ScavBarSlice>& out);
