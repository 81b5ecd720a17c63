#pragma once
// The tweak registry on the null device with an empty name map before and
// after each test (the registry is one per process).

#include <gtest/gtest.h>

#include "core/tweaks/Tweaks.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRouting.h"

class TweakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mScreen.Open();
    Tweaks::Get().Clear();
    Tweaks::Get().FilterControl().mText.clear();
  }
  void TearDown() override {
    Tweaks::Get().Clear();
    mScreen.Close();
  }
  // One draw of the editor's panel at its place on the 800 x 600 screen.
  void DrawEditor() { Tweaks::Get().DrawPanel(Tweaks::PanelPosition(), Tweaks::PanelSize()); }
  // The mouse over the middle of list row n as drawn (scroll 0).
  void MouseOnRow(int n) {
    const Vec2 p = Tweaks::PanelPosition();
    UpdateHoverAt(p.x + 40, p.y + 2 + 40 + Tweaks::kRowHeight * (float(n) + 0.5f));
  }
  NullScreen mScreen;
};
