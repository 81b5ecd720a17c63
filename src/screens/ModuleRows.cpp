// The module rows of the core, ring and defence lists with their upgrade
// buttons.

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TagBars.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/Gauges.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "research/TechItem.h"
#include "screens/ListRows.h"
#include "screens/RowDraw.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"

namespace {

// From this level up the button draws nothing, so no further step is offered.
constexpr int kTopLevel = 3;
constexpr int kUpgradeSprite = 324;  // the bright up arrow; dimmed in palette 3
constexpr int kCannotSprite = 356;

// Looked up afresh at every use instead of being kept; each caller here tests the result for null.
RModule* ModuleOf(int id) { return CPlayer::Get().ModuleById(id); }

// Swings between 0.5 and 1.0, twice per unit of RealTime.
float Pulse() { return 0.75f + 0.25f * float(std::sin(4.0 * 3.14159265358979 * GameClock::RealTime())); }

// Multiplies the three colour channels and leaves alpha alone: 0xFF804020 at 0.5 gives 0xFF402010.
// The clamp keeps a factor above 1 from spilling into the next channel.
uint32_t Scaled(uint32_t c, float k) {
  uint32_t out = c & 0xFF000000u;
  for (int shift : {16, 8, 0})
    out |= uint32_t(std::clamp(float((c >> shift) & 0xFFu) * k, 0.0f, 255.0f)) << shift;
  return out;
}

// The segment bar takes its lower-left corner and size in screen units.
void SegmentBarAt(const Vec2& topLeft, const Vec2& size, int percent, int segments, const int colours[3]) {
  Vec2 a, b;
  // Both corners are converted, because the size must be in screen units too: a is the lower left,
  // b the upper right.
  PixelToScreen(a, Vec2{topLeft.x, topLeft.y + size.y});
  PixelToScreen(b, Vec2{topLeft.x + size.x, topLeft.y});
  DrawSegmentBar(a, Vec2{b.x - a.x, b.y - a.y}, percent, 100, segments, colours);
}

}  // namespace

// ---- the upgrade button

UIUpgradeModuleButton::UIUpgradeModuleButton() : UIPanel(nullptr, UIInsets{}) {
  SetRect(196, 16, 32, 32);
  mStyleBits = STYLE_GRADIENT;
  mColour1 = mColour2 = GetUIColour(2);
  hitTestable = true;
  // Draw reads the module id back from this argument, so the picture and the tap concern the same
  // module.
  mEvent = Command{TAP_UPGRADE_MODULE, -1};
}

// Uses the same level and fraction that ModuleInfoText passes on for its cost text, so change the
// two together.
bool UIUpgradeModuleButton::CanUpgrade(int id) {
  RModule* module = ModuleOf(id);
  TechItem* item = module ? module->Tech() : nullptr;
  return item && item->CanCraft(module->mLevel, RModule::LevelFraction(module->mLevel));
}

void UIUpgradeModuleButton::Draw(const Vec2& p) {
  const int id = mEvent.argument;
  const RModule* module = ModuleOf(id);
  if (!module || !module->Tech() || module->mLevel >= kTopLevel) return;
  UIPanel::Draw(p);
  Gfx::SetColour(GetUIColour(3));
  // Still being built: shows the time left. Progress 0.25 of a production time of 8 leaves 6.
  if (!module->mDone) {
    DrawStatBarCurved(p, (1.0f - module->mProgress) * ProductionTime(*module->Tech()), 0.5f);
    return;
  }
  // Below 1 an upgrade step is running. The work left is divided by the staff rate, so progress
  // 0.4 of 100 at rate 2 shows 30; the tiny minimum prevents a division by zero.
  if (module->mStepProgress < 1.0f) {
    const float rate = std::max(CPlayer::Get().StaffRate(0), 1e-6f);
    DrawStatBarCurved(p, (1.0f - module->mStepProgress) * module->UpgradeTime() / rate, 0.5f);
    return;
  }
  const bool can = CanUpgrade(id);
  Gfx::SetColour(hover && can ? GetUIColour(4) : GetUIColour(3));
  HudAtlas::Draw(kUpgradeSprite, p, Vec2{width, height});
  if (can) return;
  // Without the mouse over it the sign keeps its colour but drops to alpha 0x88, roughly half, so
  // the arrow shows through.
  Gfx::SetColour(hover ? GetUIColour(9) : (GetUIColour(9) & 0x00FFFFFFu) | 0x88000000u);
  HudAtlas::Draw(kCannotSprite, Vec2{p.x + width / 4, p.y + height / 4}, Vec2{width / 2, height / 2});
}

// ---- the module row

UIListModule::UIListModule() {
  mUpgrade = new UIUpgradeModuleButton;
  AddChild(mUpgrade);
}

// The first test keeps a row without a module from matching the -1 stored when nothing is
// selected.
bool UIListModule::IsSelectedRow() { return mKey >= 0 && mKey == SelectedIndex(SEL_MODULE); }

std::string UIListModule::RowLabel() {
  const RModule* module = ModuleOf(mKey);
  const TechItem* item = module ? module->Tech() : nullptr;
  return item ? item->DisplayName() : "";
}

void UIListModule::DrawContents(const Vec2& p) {
  RModule* module = ModuleOf(mKey);
  const TechItem* item = module ? module->Tech() : nullptr;
  // Set before the early return, so that a row whose module is gone also hides its button.
  mUpgrade->visible = item && !item->mIngredients.empty() && module->TechValue() > 1;
  if (!item) return;
  DrawIconFrame(p, item->mIcon, IsSelectedRow(), false, 0, 0);
  const bool recipe = !item->mIngredients.empty();
  if (module->mDone && recipe) {
    const float condition = module->mCondition;
    int icon = 65;
    uint32_t colour = GetUIColour(3);
    // Exactly 0.25 already counts as the middle band, and exactly 0.75 as the good one; only the
    // worst band pulses.
    if (condition < 0.25f) icon = 356, colour = Scaled(GetUIColour(9), Pulse());
    else if (condition < 0.75f) icon = 866, colour = GetUIColour(9);
    Gfx::SetColour(colour);
    HudAtlas::Draw(icon, Vec2{p.x + 58, p.y + 16.5f}, Vec2{18, 18});
    static const int kKindIcons[5] = {867, -1, 846, 103, 104};  // kinds -2 .. 2
    const int kind = ModuleResourceKind(*item);
    // The range test guards the table index; kind -1 has the entry -1 and gets no icon.
    if (kind >= -2 && kind <= 2 && kKindIcons[kind + 2] >= 0) {
      Gfx::SetColour(GetUIColour(3));
      HudAtlas::Draw(kKindIcons[kind + 2], Vec2{p.x + 58, p.y + 31.5f}, Vec2{18, 18});
    }
    // A running step adds one segment for the level being reached. At level 2 while upgrading h is
    // 3; an UpgradeValue of 24 at condition 0.5 then fills 12 of 30, or 40 percent.
    const int h = module->mLevel + (module->mStepProgress < 1.0f ? 1 : 0);
    const float fill = condition * module->UpgradeValue() / (10.0f * float(h));
    // The bar's lead is palette 4, or the alarm colour below a quarter.
    const int colours[3] = {condition < 0.25f ? 9 : 4, 3, 6};
    SegmentBarAt(Vec2{p.x + 80, p.y + 29.5f}, Vec2{4.0f * float(h) * 9.0f, 7.2f},
                 int(std::lround(std::clamp(fill, 0.0f, 1.0f) * 100.0f)), h, colours);
  }
  if (item->mLevelTable) {
    // Staff allotted against the level's value from the item's table; zero staff is shown in its
    // own colour.
    const int used = module->mAllottedStaff;
    const TextStyle style(3, -1.0f);
    const std::string text = UIColourTag(used < 1 ? 6 : 5) + std::to_string(used) + "<#>" +
                             UIColourTag(3) + " / " + std::to_string(item->GetLevelValue(module->mLevel)) + "<#>";
    Gfx::SetColour(GetUIColour(5));
    DrawTextAt(text, Vec2{p.x + 83, p.y + 46}, style);
  }
  Gfx::SetColour(GetUIColour(IsSelectedRow() ? 4 : 3));
  HudAtlas::Draw(DigitIconId(module->mLevel), Vec2{p.x + width - 192, p.y + 3}, Vec2{16, 16});
}
