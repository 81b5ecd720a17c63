// The event cards as drawn on the null device with the made-up font of
// the text tests (half the line height a character, at font 4's own size
// from the font table): the
// title bar's slanted quad, its edge colours, the open card's longer bar
// and the dimming behind the message page.

#include <algorithm>
#include <memory>

#include "gui/TextFixture.h"
#include "gui/tree/UIRouting.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "hud/EventStack.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

using EventStackDrawTest = TextTest;

// Screen units of an 800 x 600 screen.
float PixelX(float x) { return x * 2.0f / 600.0f - 800.0f / 600.0f; }
float PixelY(float y) { return 1.0f - y * 2.0f / 600.0f; }
// Text widths come out within a pixel of whole characters.
constexpr float kPixel = 2.0f / 600.0f;

// A quad as drawn (two triangles): its top and bottom edges' ends and
// colours.
struct Edges {
  float top, bottom;
  float topLeft, topRight, bottomLeft, bottomRight;
  uint32_t topColour, bottomColour;
};
Edges EdgesOf(const CaughtDraw& d) {
  Edges e{-1e9f, 1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 0, 0};
  for (const Gfx::Vertex& v : d.vertices) e.top = std::max(e.top, v.y), e.bottom = std::min(e.bottom, v.y);
  for (const Gfx::Vertex& v : d.vertices) {
    if (v.y == e.top) e.topLeft = std::min(e.topLeft, v.x), e.topRight = std::max(e.topRight, v.x), e.topColour = v.colour;
    if (v.y == e.bottom)
      e.bottomLeft = std::min(e.bottomLeft, v.x), e.bottomRight = std::max(e.bottomRight, v.x), e.bottomColour = v.colour;
  }
  return e;
}

// The single-quad batches whose first corner is black: the title bars and
// the portrait surrounds, in drawing order.
std::vector<Edges> BlackQuads() {
  std::vector<Edges> quads;
  for (const CaughtDraw& d : TextTest::sDraws)
    if (d.vertices.size() == 6 && (d.vertices[0].colour & 0x00FFFFFFu) == 0) quads.push_back(EdgesOf(d));
  return quads;
}

TEST_F(EventStackDrawTest, TheTitleBarSlantsLeftOfTheTitleAndTheOpenCardGrows) {
  // The pointer away from the cards: one resting on a card (as an earlier
  // test's click on the top bar's X leaves it) grows that card's bar.
  UpdateHoverAt(10, 590);
  GameCalendar::Get().Init();
  EventScheduler::Get().Clear();
  auto screen = std::make_unique<REvents>();
  screen->Clear();
  auto* plain = new EventStub(-1, "ABCD", "", "Continue");
  plain->Unref("test builder");
  auto* open = new EventStub(-1, "ABCDEF", "", "Continue");
  open->Unref("test builder");
  screen->AddInPlay(plain);
  screen->AddInPlay(open);
  // Settled in their slots: the fly-in is over after a third of a second.
  for (int i = 0; i < 40; ++i) EventStack::Render(*screen, 0.05f);
  screen->Show(open);
  sDraws.clear();
  EventStack::Render(*screen, 0.0f);

  const std::vector<Edges> quads = BlackQuads();
  ASSERT_EQ(quads.size(), 4u);  // a bar and a surround for each card
  // The plain card: a title of 4 characters, bar length L = its width + 32.
  // Its anchor is (800 - 64, 45 + 18); the bar runs from (-4 - L, -18) to
  // (58, 10) with its lower left corner at 28 - L.
  const float advance = TextStyle(4, 0.0f).GetSize() / 2;
  ASSERT_GT(advance, 4.0f);
  const Edges& bar = quads[0];
  const float ax = 736, ay = 63, L = 4 * advance + 32;
  EXPECT_NEAR(bar.topLeft, PixelX(ax - 4 - L), kPixel);
  EXPECT_NEAR(bar.top, PixelY(ay - 18), kPixel);
  EXPECT_NEAR(bar.topRight, PixelX(ax + 58), kPixel);
  EXPECT_NEAR(bar.bottom, PixelY(ay + 10), kPixel);
  EXPECT_NEAR(bar.bottomLeft, PixelX(ax + 28 - L), kPixel);
  EXPECT_NEAR(bar.bottomRight, PixelX(ax + 58), kPixel);
  EXPECT_EQ(bar.topColour, 0x66000000u);
  EXPECT_EQ(bar.bottomColour, 0x44000000u);
  // The open card, 38 pixels lower: 6 characters of title, 16 more for being open.
  const Edges& openBar = quads[2];
  EXPECT_NEAR(openBar.topLeft, PixelX(ax - 4 - (6 * advance + 32 + 16)), kPixel);
  EXPECT_NEAR(openBar.top, PixelY(ay + 38 - 18), kPixel);
  EXPECT_EQ(openBar.topColour, 0xAA000000u);
  EXPECT_EQ(openBar.bottomColour, 0xAA000000u);
  // The portrait surround: 4 pixels larger than the 32-pixel portrait at
  // (28, -16), 2 up and left; the open card's portrait is 2 larger again.
  const Edges& surround = quads[1];
  EXPECT_NEAR(surround.topLeft, PixelX(ax + 26), kPixel);
  EXPECT_NEAR(surround.topRight, PixelX(ax + 26 + 36), kPixel);
  EXPECT_EQ(surround.topColour, 0xFF000000u);
  const Edges& openSurround = quads[3];
  EXPECT_NEAR(openSurround.topLeft, PixelX(ax + 25), kPixel);
  EXPECT_NEAR(openSurround.topRight, PixelX(ax + 25 + 38), kPixel);
  screen.reset();
}

}  // namespace
