/*
 * Runs and draws a small steering simulation on the global arrays of bodies and walls. Each Render
 * first lets Tick gather game time and perhaps run a Step, then Draw shows the result. Step moves
 * the bodies, then marks and steers them one at a time through the VO functions, which share one
 * set of candidates, so Draw sees the states the last marking left. Clicks change the same
 * globals: they either scatter a new crowd or redirect body 0 and lay the candidates out again.
 */
#include "devtools/motortest/MotorTest.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/tree/UIRouting.h"
#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"

VOBody TestBodies[kTestBodyLimit];
// DefaultScene fills four bodies, but with this starting count the first two alone move and are
// drawn; Reset raises it to 30.
int32_t TestBodyCount = 2;
TestWall TestWalls[kTestWallLimit];
int32_t TestWallCount = 1;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kOrange = 0xFFFF8800u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kTeal = 0xFF008844u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kCandidateColour[3] = {0xFF222222u, 0xFF440000u, 0xFF004400u};
constexpr float kField = 32.0f;

float gAccumulated = 0.0f;
float gTotal = 0.0f;
int32_t gCycle = 0;

// The counts are plain globals that other code can write, so loops go through these clamps to stay
// inside the arrays.
int BodyCount() { return std::clamp(TestBodyCount, 0, kTestBodyLimit); }
int WallCount() { return std::clamp(TestWallCount, 0, kTestWallLimit); }

// A float in [a, b) from the C library generator.
float RandomIn(float a, float b) {
  return a + (b - a) * static_cast<float>(os::CRand()) / (static_cast<float>(os::CRAND_MAX) + 1.0f);
}

// Unit vector from the first centre to the second: (0, 0) to (3, 4) gives (0.6, 0.8). Coinciding
// centres give zero instead of a division by zero, hence no push in Step.
Vec2 Away(const VOBody& from, const VOBody& to) {
  const float dx = to.px - from.px, dy = to.py - from.py;
  const float len = std::sqrt(dx * dx + dy * dy);
  return len == 0.0f ? Vec2{0.0f, 0.0f} : Vec2{dx / len, dy / len};
}

// The field's corners in UI pixels and its pixels per world unit.
struct FieldView {
  Vec2 topLeft, bottomRight;
  float scale;
};

FieldView View() {
  FieldView v;
  v.topLeft = Vec2{180.0f, 120.0f};
  v.bottomRight = Vec2{static_cast<float>(UIScreenSize.w) - 16.0f, static_cast<float>(UIScreenSize.h) - 16.0f};
  // The shorter side sets the scale, which keeps the field square. On a 1280 x 720 screen the area
  // is 1084 x 584, so the scale is 584 / 32 = 18.25; a screen too small gives 0.
  v.scale = std::max(0.0f, std::min(v.bottomRight.x - v.topLeft.x, v.bottomRight.y - v.topLeft.y)) / kField;
  return v;
}

void WorldVertex(float x, float y) {
  Vec2 screen;
  PixelToScreen(screen, MotorTest::WorldToPixel(Vec2{x, y}));
  Gfx::Vertex2(screen.x, screen.y);
}

void WorldLine(float x0, float y0, float x1, float y1) {
  WorldVertex(x0, y0);
  WorldVertex(x1, y1);
}

void WorldQuad(float x0, float y0, float x1, float y1) {
  WorldVertex(x0, y0);
  WorldVertex(x1, y0);
  WorldVertex(x1, y1);
  WorldVertex(x0, y1);
}

void WorldCircle(float cx, float cy, float r, uint32_t colour) {
  Gfx::SetColour(colour);
  Gfx::Begin(Gfx::GFX_LINE_STRIP);
  // Runs to 32 inclusive because a line strip does not close itself: the last vertex repeats the
  // first.
  for (int i = 0; i <= 32; ++i) {
    const float a = static_cast<float>(i) / 32.0f * 2.0f * std::numbers::pi_v<float>;
    WorldVertex(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  Gfx::End();
}

// The default scene of the first frame: four bodies without radius.
void DefaultScene() {
  TestBodies[0] = VOBody{5, 13, 0, 0, 0, 0, kRed, 0};
  TestBodies[1] = VOBody{5, 7, 2, -1, 0, 0, kGreen, 0};
  TestBodies[2] = VOBody{5, 4, 0, 0, 0, 0, kOrange, 0};
  TestBodies[3] = VOBody{5, 4, 0, 0, 0, 0, kTeal, 0};
}

// The tangent lines from p to the circle of radius r round c (none from
// inside it).
void TangentLines(const Vec2& p, const Vec2& c, float r) {
  const float dx = c.x - p.x, dy = c.y - p.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d <= r || d == 0.0f) return;
  // The tangent, the radius and the line to the centre form a right triangle: for d = 5 and r = 3
  // the reach is 4. The return above keeps r / d below 1.
  const float half = std::asin(r / d);
  const float reach = std::sqrt(d * d - r * r);
  const float base = std::atan2(dy, dx);
  for (float side : {-1.0f, 1.0f}) {
    const float a = base + side * half;
    WorldLine(p.x, p.y, p.x + reach * std::cos(a), p.y + reach * std::sin(a));
  }
}

}  // namespace

MotorTest& MotorTest::Get() {
  static MotorTest test;
  return test;
}

void MotorTest::Open() {
  UIMode::Register(&Get(), CT_TOGGLE_MOTION_TEST);
  VOLayoutCandidates();
}

void MotorTest::Reset() {
  TestBodyCount = kTestBodyLimit;
  for (VOBody& b : TestBodies) {
    const float x = RandomIn(-1.0f, 1.0f);
    const float y = RandomIn(10.0f, 20.0f);
    const float ty = RandomIn(10.0f, 20.0f);
    b = VOBody{x, y, 0.0f, 0.0f, kField, ty, kRed, 1.0f};
  }
  TestWalls[0] = TestWall{16.0f, 15.0f, 16.0f, 17.0f};
}

// Moves the whole crowd before steering, so that distances are judged on positions of the same
// instant. Velocities change in place, so later bodies meet the new ones of earlier bodies.
void MotorTest::Step(float dt) {
  const int count = BodyCount();
  for (int i = 0; i < count; ++i) {
    TestBodies[i].px += TestBodies[i].vx * dt;
    TestBodies[i].py += TestBodies[i].vy * dt;
  }
  for (int i = 0; i < count; ++i) {
    VOBody& body = TestBodies[i];
    VOSetFrame(body);
    Vec2 push{0.0f, 0.0f};
    bool overlap = false;
    for (int j = 0; j < count; ++j) {
      if (j == i || !VOMarkCandidates(body, TestBodies[j])) continue;
      const Vec2 away = Away(body, TestBodies[j]);
      push.x -= 0.25f * away.x;
      push.y -= 0.25f * away.y;
      overlap = true;
    }
    for (int w = 0; w < WallCount(); ++w) {
      const TestWall& wall = TestWalls[w];
      // The wall is steered round as a standing circle. For Reset's wall from (16, 15) to (16, 17)
      // it is centred on (17, 16), and radius sqrt 2 takes it through both ends. Offset and radius
      // are fixed, whatever the wall's length.
      const VOBody post{(wall.x0 + wall.x1) * 0.5f + 1.0f, (wall.y0 + wall.y1) * 0.5f, 0, 0, 0, 0, 0,
                        std::numbers::sqrt2_v<float>};
      VOMarkCandidates(body, post);
    }
    body.colour = overlap ? kOrange : kRed;
    if (overlap) {
      // Tick's step of 0.02 gives k = 0.8, a blend of 20% old velocity and 80% target; a dt above
      // 0.025 would make the old share negative. The share term gives overlapping bodies different
      // forward speeds, which helps them separate.
      const float k = 40.0f * dt;
      const float share = static_cast<float>(i) / static_cast<float>(count);
      body.vx = body.vx * (1.0f - k) + (1.0f + share + push.x) * k;
      body.vy = body.vy * (1.0f - k) + push.y * k;
    }
    body.radius = std::min(body.radius, 1.0f);
    VOSteerToCandidate(body, 4.0f * dt);
  }
  gCycle = count > 0 ? (gCycle + 1) % count : 0;
}

void MotorTest::Tick() {
  const float step = GameClock::GameDelta();
  gAccumulated += step;
  gTotal += step;
  // At most one step runs per call and the remainder is kept: after a 0.25 s frame, 0.15 s stays
  // for the next call.
  if (gAccumulated > 0.1f) {
    gAccumulated -= 0.1f;
    Step(0.02f);
  }
}

float MotorTest::Accumulated() { return gAccumulated; }
float MotorTest::TotalTime() { return gTotal; }

Vec2 MotorTest::WorldToPixel(const Vec2& world) {
  const FieldView v = View();
  return Vec2{v.topLeft.x + v.scale * world.x, v.topLeft.y + v.scale * world.y};
}

Vec2 MotorTest::PixelToWorld(const Vec2& pixel) {
  const FieldView v = View();
  if (v.scale <= 0.0f) return Vec2{0.0f, 0.0f};
  return Vec2{(pixel.x - v.topLeft.x) / v.scale, (pixel.y - v.topLeft.y) / v.scale};
}

void MotorTest::OnWorldClick(int button) {
  if (button == 4) {
    Reset();
    return;
  }
  if (button == 2) VOMarkCandidates(TestBodies[0], TestBodies[1]);
  // Must precede Open, which lays the candidates out again for the new number of turns.
  ++VOSpiralTurns;
  const Vec2 at = PixelToWorld(GetUIMousePosition());
  // The velocity is the full offset to the click: from (5, 13) to (8, 17) it is (3, 4), so its
  // drawn line ends at the point clicked.
  TestBodies[0].vx = at.x - TestBodies[0].px;
  TestBodies[0].vy = at.y - TestBodies[0].py;
  Open();
}

void MotorTest::Render() {
  Tick();
  Draw();
}

void MotorTest::Draw() {
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::SetColour(0xFF000000u);
  Gfx::Begin(Gfx::GFX_QUADS);
  WorldQuad(0.0f, 0.0f, kField, kField);
  Gfx::End();

  Gfx::Begin(Gfx::GFX_QUADS);
  for (int i = 0; i < kVOCandidateCount; ++i) {
    const Vec2 p = VOCandidatePoint(i);
    Gfx::SetColour(kCandidateColour[std::min<int>(VOCandidateState[i], 2)]);
    WorldQuad(p.x - 0.02f, p.y - 0.02f, p.x + 0.02f, p.y + 0.02f);
  }
  Gfx::End();

  Gfx::SetColour(kRed);
  Gfx::Begin(Gfx::GFX_LINES);
  WorldLine(0.5f, 0.5f, 1.0f, 1.0f);
  WorldLine(0.5f, 0.5f, 1.0f, 0.0f);
  Gfx::End();

  // Colour 0 means body 0 has not been filled yet; Reset, Step and DefaultScene each give it a
  // nonzero colour.
  if (TestBodies[0].colour == 0) DefaultScene();
  const int count = BodyCount();
  for (int i = 0; i < count; ++i) {
    const VOBody& b = TestBodies[i];
    WorldCircle(b.px, b.py, b.radius, b.colour);
    Gfx::SetColour(b.colour);
    Gfx::Begin(Gfx::GFX_LINES);
    WorldLine(b.px, b.py, b.px + b.vx, b.py + b.vy);
    Gfx::End();
  }
  if (count >= 2) {
    const VOBody& a = TestBodies[0];
    const VOBody& b = TestBodies[1];
    const Vec2 next{b.px + b.vx, b.py + b.vy};
    // Twice body 1's radius equals the radius sum used for the tangents when both bodies are the
    // same size.
    WorldCircle(next.x, next.y, 2.0f * b.radius, kWhite);
    Gfx::SetColour(kWhite);
    Gfx::Begin(Gfx::GFX_LINES);
    TangentLines(Vec2{a.px + a.vx, a.py + a.vy}, next, a.radius + b.radius);
    Gfx::End();
  }
  Gfx::SetColour(kBlue);
  Gfx::Begin(Gfx::GFX_LINES);
  for (int w = 0; w < WallCount(); ++w) WorldLine(TestWalls[w].x0, TestWalls[w].y0, TestWalls[w].x1, TestWalls[w].y1);
  Gfx::End();
}
