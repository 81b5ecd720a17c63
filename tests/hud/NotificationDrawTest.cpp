// The notification lines as drawn: "Game Saved" must land in the bottom-left
// corner of the screen inside its box, not off the screen in pixel units.

#include <algorithm>

#include "gui/TextFixture.h"
#include "gui/tree/Notifications.h"
#include "hud/NotificationLines.h"

namespace {

using NotificationDrawTest = TextTest;

// Screen units of an 800 x 600 screen: x runs from -4/3 to 4/3, y from 1 to -1.
float PixelX(float x) { return x * 2.0f / 600.0f - 800.0f / 600.0f; }
float PixelY(float y) { return 1.0f - y * 2.0f / 600.0f; }

TEST_F(NotificationDrawTest, TheNewestLineSitsInItsBoxAtTheBottomLeft) {
  Notifications queue;
  queue.Add("Game Saved");
  queue.Update(0.1f, 1);
  ASSERT_EQ(queue.Shown().size(), 1u);
  sDraws.clear();
  DrawNotificationLines(Vec2{0, 0}, true, false);

  // The untextured box first, then the glyphs of the line.
  const CaughtDraw* box = nullptr;
  std::vector<Gfx::Vertex> glyphs;
  for (const CaughtDraw& d : sDraws) {
    if (!box && d.vertices.size() <= 6)
      box = &d;
    else
      glyphs.insert(glyphs.end(), d.vertices.begin(), d.vertices.end());
  }
  ASSERT_NE(box, nullptr);
  // "Game Saved": ten characters of the made-up font, each half its line
  // height wide; the line height is the font table's size of font 3.
  ASSERT_GE(glyphs.size(), 6u * 9);
  const float size = TextStyle(3, -1.0f).GetSize(), advance = size / 2;
  ASSERT_GT(size, 8.0f);
  float gx0 = 1e9f, gx1 = -1e9f, gy0 = 1e9f, gy1 = -1e9f;
  for (const Gfx::Vertex& v : glyphs) {
    gx0 = std::min(gx0, v.x), gx1 = std::max(gx1, v.x);
    gy0 = std::min(gy0, v.y), gy1 = std::max(gy1, v.y);
  }
  // The line starts 16 pixels in from the left edge; its bottom is 12 pixels
  // above the bottom edge, less a fifth of the line height.
  EXPECT_NEAR(gx0, PixelX(16), 4.0f / 300);
  EXPECT_GT(gx1, PixelX(16 + 9 * advance));
  EXPECT_LT(gx1, PixelX(16 + 11 * advance));
  EXPECT_NEAR(gy0, PixelY(600 - 12 - 0.2f * size), 2.0f / 300);
  EXPECT_NEAR(gy1, PixelY(600 - 12 - 1.0f * size), 2.0f / 300);

  // The box reaches from 22 pixels left of the text to 8 right of its end.
  float bx0 = 1e9f, bx1 = -1e9f;
  for (const Gfx::Vertex& v : box->vertices) bx0 = std::min(bx0, v.x), bx1 = std::max(bx1, v.x);
  EXPECT_NEAR(bx0, PixelX(16 - 22), 1.0f / 300);
  EXPECT_GT(bx1, gx1 + 8.0f / 300);
  EXPECT_LT(bx1, gx1 + 20.0f / 300);
}

}  // namespace
