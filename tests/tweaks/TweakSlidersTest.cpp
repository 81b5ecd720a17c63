// The sliders of the tweak editor: channel values past the end, the right
// button's snap to quarters, the hue kept through grey and the hemisphere a
// direction picker chooses by button.

#include <cmath>

#include "TweakFixture.h"
#include "core/tweaks/TweakSliders.h"

namespace {

CSControl& SliderOf(int mask, int index) {
  for (auto& c : Tweaks::Get().Sliders())
    if (c->mMask == mask && c->mIndex == index) return *c;
  ADD_FAILURE() << "no slider " << mask << "/" << index;
  return *Tweaks::Get().Sliders().front();
}

// Presses and releases a button at pixel points through the editor, as the
// input routing does.
void DragWith(int button, const Vec2& from, const Vec2& to) {
  UpdateHoverAt(from.x, from.y);
  ASSERT_TRUE(Tweaks::Get().OnMouseButton(button, false));
  UpdateHoverAt(to.x, to.y);
  ASSERT_TRUE(Tweaks::Get().OnMouseButton(button, true));
}

}  // namespace

TEST_F(TweakTest, SnapToQuarterPrefersTheLowerOfTwoEquallyNear) {
  const float cases[][2] = {{0.62f, 0.5f}, {0.625f, 0.5f}, {0.626f, 0.75f}, {-0.3f, 0.0f}, {0.125f, 0.0f},
                            {0.13f, 0.25f}, {1.7f, 1.0f},  {0.875f, 0.75f}};
  for (auto& c : cases) EXPECT_EQ(SnapToQuarter(c[0]), c[1]) << c[0];
}

TEST_F(TweakTest, SlidersEditTheSelectedTweak) {
  float colour[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  float param[4] = {15, 0, 0, 0};
  const float lo[4] = {10, -1, 0, 0}, hi[4] = {30, 1, 1, 1};
  Tweaks::AddColour("c.Colour", colour);
  Tweaks::AddParam("p.Param", param, lo, hi, "Len", nullptr, nullptr, nullptr);
  Tweaks::Get().BuildSliders(Vec2{100, 40}, Vec2{320, 160});

  // Channel 1 (green) dragged past its right end stores more than 1.
  Tweaks::Get().Select(Tweaks::Get().Find("c.Colour"));
  Tweaks::Get().ShowSliders(TWEAK_EDIT_COLOUR);
  CSRect r = SliderOf(1, 1).GetHitRect();
  DragWith(1, Vec2{r.x + 1, r.y + 5}, Vec2{r.x + r.w * 1.5f, r.y + 5});
  EXPECT_NEAR(colour[1], 1.5f, 1e-4f);
  EXPECT_EQ(colour[0], 0.2f);  // the other channels stay
  EXPECT_EQ(colour[3], 0.8f);

  // A parameter released with the right button at t = 0.62 and at t = 0.625
  // lands on the middle of its range, 20; with the left button at 0.62 on 22.4.
  Tweaks::Get().Select(Tweaks::Get().Find("p.Param"));
  Tweaks::Get().ShowSliders(TWEAK_EDIT_PARAM);
  r = SliderOf(4, 0).GetHitRect();
  EXPECT_TRUE(SliderOf(1, 0).mHidden);
  for (float t : {0.62f, 0.625f}) {
    DragWith(4, Vec2{r.x + 1, r.y + 5}, Vec2{r.x + r.w * t, r.y + 5});
    EXPECT_EQ(param[0], 20.0f) << t;
  }
  DragWith(1, Vec2{r.x + 1, r.y + 5}, Vec2{r.x + r.w * 0.62f, r.y + 5});
  EXPECT_NEAR(param[0], 22.4f, 1e-3f);
  EXPECT_EQ(param[1], 0.0f);
}

TEST_F(TweakTest, TheHuePickerKeepsTheLastHueThroughGrey) {
  float colour[4] = {1, 0, 0, 1};
  Tweaks::AddColour("c.Colour", colour);
  Tweaks::Get().Select(Tweaks::Get().Find("c.Colour"));
  Tweaks::Get().BuildSliders(Vec2{100, 40}, Vec2{320, 160});
  Tweaks::Get().ShowSliders(TWEAK_EDIT_COLOUR);
  auto& hue = static_cast<CS2DColourSlider&>(SliderOf(1, CS2DColourSlider::HUE_SATURATION));
  const CSRect in = hue.Inner();
  // Drag to hue 0.3 at full saturation, drawing as the editor does each frame.
  UpdateHoverAt(in.x + in.w * 0.3f, in.y + 1);
  ASSERT_TRUE(Tweaks::Get().OnMouseButton(1, false));
  hue.Draw();
  ASSERT_TRUE(Tweaks::Get().OnMouseButton(1, true));
  EXPECT_GT(colour[1], colour[0]);  // hue 0.3 is green-yellow
  colour[0] = colour[1] = colour[2] = 0.5f;
  EXPECT_NEAR(hue.GetValue().x, 0.3f, 0.01f);
  colour[0] = 1, colour[1] = colour[2] = 0;
  EXPECT_NEAR(hue.GetValue().x, 0.0f, 0.01f);  // a saturated colour shows its own hue
}

TEST_F(TweakTest, TheLeftButtonPicksTheFarHemisphere) {
  float dir[3] = {0, 0, 1};
  Tweaks::AddDir("d.Dir", dir);
  Tweaks::Get().Select(Tweaks::Get().Find("d.Dir"));
  Tweaks::Get().BuildSliders(Vec2{100, 40}, Vec2{320, 160});
  Tweaks::Get().ShowSliders(TWEAK_EDIT_DIR);
  for (int type = 0; type < 3; ++type) {
    auto& picker = static_cast<CS2DDirSlider&>(SliderOf(2, type));
    const CSRect in = picker.Inner();
    const Vec2 inside{in.x + in.w * 0.6f, in.y + in.h * 0.45f};
    auto normal = [&] { return picker.mN.x * dir[0] + picker.mN.y * dir[1] + picker.mN.z * dir[2]; };
    DragWith(1, inside, inside);
    EXPECT_LT(normal(), -0.9f) << type;
    EXPECT_NEAR(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2], 1.0f, 1e-4f);
    DragWith(4, inside, inside);
    EXPECT_GT(normal(), 0.9f) << type;
    // On or past the rim the direction lies in the picker's plane.
    DragWith(1, inside, Vec2{in.x + in.w * 1.5f, in.y + in.h * 0.5f});
    EXPECT_EQ(normal(), 0.0f) << type;
  }
  // Type 0 ("YZ"): right is +Y and down is -Z.
  auto& yz = static_cast<CS2DDirSlider&>(SliderOf(2, 0));
  const CSRect in = yz.Inner();
  DragWith(4, Vec2{in.x + in.w, in.y + in.h * 0.5f}, Vec2{in.x + in.w, in.y + in.h * 0.5f});
  EXPECT_NEAR(dir[1], 1.0f, 1e-4f);
  DragWith(4, Vec2{in.x + in.w * 0.5f, in.y + in.h}, Vec2{in.x + in.w * 0.5f, in.y + in.h});
  EXPECT_NEAR(dir[2], -1.0f, 1e-4f);
}

TEST_F(TweakTest, TheEditorShowsOnlyTheSelectedKindsSliders) {
  float dir[3] = {0, 1, 0};
  Tweaks::AddDir("d.Dir", dir);
  MouseOnRow(0);
  DrawEditor();
  EXPECT_TRUE(Tweaks::Get().Sliders().empty());  // none until a tweak is selected
  ASSERT_TRUE(Tweaks::Get().OnClickThrough(1));
  DrawEditor();
  ASSERT_EQ(Tweaks::Get().Sliders().size(), 13u);
  int shown = 0;
  for (auto& c : Tweaks::Get().Sliders()) {
    shown += c->mHidden ? 0 : 1;
    EXPECT_EQ(!c->mHidden, c->mMask == 2);
  }
  EXPECT_EQ(shown, 3);
}
