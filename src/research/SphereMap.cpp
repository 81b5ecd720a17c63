/*
 * Draws the research spheres as a map of icons joined by parent links and turns clicks on it into
 * selection and priority changes. Each draw first lays the map out, which sets the stretch, scale,
 * centre and origin that SphereMapToScreen reads, so the layout must precede picking and drawing.
 * The pick then stores the hovered sphere, and a click acts on that stored sphere rather than on a
 * position of its own. Links, activity effects and shadows go out in one batch before the icons,
 * badges and progress bars, so that those lie above them.
 */
#include "research/SphereMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "research/NodeCards.h"
#include "research/RResearch.h"
#include "research/ResearchDraw.h"
#include "research/ResearchSphere.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/links/TutorialLinks.h"

namespace {

// Half the side of a sphere's box before scaling; the layout counts it into the bounds.
constexpr float kHalfSide = 26.5f;

ResearchSprite CellSprite(int icon) {
  const AtlasRect& r = HudAtlas::Rect(icon);
  return ResearchSprite{float(r.x0), float(r.y0), float(r.x1), float(r.y1)};
}

void DrawCentred(int icon, const Vec2& c, float side) {
  HudAtlas::Draw(icon, Vec2{c.x - side / 2, c.y - side / 2}, Vec2{side, side});
}

uint32_t StateColour(int state, int open, int unavailable, int complete) {
  return GetUIColour(state == ResearchSphere::kOpen ? open : state == ResearchSphere::kUnavailable ? unavailable
                                                                                                      : complete);
}

uint32_t Brighten(uint32_t colour, float k) {
  auto channel = [&](int shift) {
    return uint32_t(std::clamp(float(colour >> shift & 0xff) * k, 0.0f, 255.0f)) << shift;
  };
  return (colour & 0xff000000u) | channel(16) | channel(8) | channel(0);
}

void Vertex(float px, float py) {
  Vec2 s;
  PixelToScreen(s, Vec2{px, py});
  Gfx::Vertex2(s.x, s.y);
}

// Shaded from one colour along its top edge to another along its bottom edge.
void GradientQuad(const Vec2& p, const Vec2& size, uint32_t top, uint32_t bottom) {
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetColour(top);
  Vertex(p.x, p.y);
  Vertex(p.x + size.x, p.y);
  Gfx::SetColour(bottom);
  Vertex(p.x + size.x, p.y + size.y);
  Vertex(p.x, p.y + size.y);
  Gfx::End();
}

// The measured width is in units of half the screen height: 0.5 on a screen 1080 pixels high is
// 270 pixels.
float PixelWidth(const std::string& text) {
  const TextStyle style(0, 0.0f);
  return MeasureTextWidth(text, style) * float(UIScreenSize.h) / 2;
}

}  // namespace

SphereMapState& GetSphereMapState() {
  static SphereMapState state;
  return state;
}

Vec2 SphereMapToScreen(int n) {
  const SphereMapState& m = GetSphereMapState();
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere) return m.mOrigin;
  return Vec2{m.mOrigin.x + (sphere->mX * m.mStretchX * 30 - m.mCentre.x) * m.mScale,
              m.mOrigin.y + (sphere->mY * kSphereStretchY * 30 - m.mCentre.y) * m.mScale};
}

// Wide areas stretch the map sideways: up to 500 pixels by 1, at 600 by 1.25, from 700 by 1.5.
void LayoutSphereMap(const Vec2& origin, const Vec2& size) {
  SphereMapState& m = GetSphereMapState();
  m.mStretchX = 1.0f;
  if (size.x > 500) {
    const float a = std::clamp((size.x - 500) / 200, 0.0f, 1.0f);
    m.mStretchX = (1 - a) + 1.5f * a;
  }
  // The neutral transform makes SphereMapToScreen give unscaled positions, from which the bounds
  // are taken; values left from the last frame would distort them.
  m.mScale = 1.0f, m.mCentre = Vec2{0, 0}, m.mOrigin = Vec2{0, 0};
  float b[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  for (int n = 0; n < SphereCount(); ++n) {
    const Vec2 p = SphereMapToScreen(n);
    b[0] = std::min(b[0], p.x - kHalfSide), b[1] = std::min(b[1], p.y - kHalfSide);
    b[2] = std::max(b[2], p.x + kHalfSide), b[3] = std::max(b[3], p.y + kHalfSide);
  }
  if (SphereCount() > 0) {
    m.mCentre = Vec2{(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
    float scale = std::min(size.y / (b[3] - b[1]), size.x / (b[2] - b[0]));
    // Large scales are reduced by a fifth but not below 2: 2.2 becomes 2 and 3 becomes 2.4.
    if (scale > 2) scale = std::max(0.8f * scale, 2.0f);
    m.mScale = scale;
  }
  // Set last, since the bounds had to be measured around zero.
  m.mOrigin = Vec2{origin.x + size.x / 2, origin.y + size.y / 2};
}

// Distance is the sum of the x and y offsets and must stay below 16 scaled units. Without a hit
// the hover is cleared, and on a tie the lower number wins.
void PickSphere(const Vec2& mouse) {
  const float limit = 16 * GetSphereMapState().mScale;
  int best = -1;
  float bestDistance = limit;
  for (int n = 0; n < SphereCount(); ++n) {
    const Vec2 p = SphereMapToScreen(n);
    const float d = std::fabs(p.x - mouse.x) + std::fabs(p.y - mouse.y);
    if (d < bestDistance) best = n, bestDistance = d;
  }
  SetHoveredSphere(best);
  if (best >= 0) RequestTooltip(48, best);
}

uint32_t FadeAlpha(uint32_t colour, int n) {
  const int alpha = std::max(0, int(colour >> 24) - std::max(0, n));
  return (colour & 0x00ffffffu) | (uint32_t(alpha) << 24);
}

// Each count takes 32 off the alpha, so a full 255 falls to 31 after seven and is gone after
// eight.
uint32_t FadeAlphaByCounter(uint32_t colour, int k) { return FadeAlpha(colour, 32 * CPlayer::Get().Counter(k)); }

// Counter 0 rises with button 1 in SphereMapClick and counter 2 with button 4, so each hint fades
// as the player uses what it explains.
std::string SphereClickHint() {
  return MakeColourTag(FadeAlphaByCounter(GetUIColour(3), 0)) + MakeSmallIconTag(434) +
         " Click to preview Research Spheres " + MakeSmallIconTag(434) + "<#>";
}

std::string SpherePriorityHint() {
  const int alpha = std::max(0, 255 - 32 * CPlayer::Get().Counter(2));
  return MakeColourTag((uint32_t(alpha) << 24) | 0x00ffffffu) + MakeSmallIconTag(12) + "<#>" +
         MakeColourTag(FadeAlphaByCounter(GetUIColour(3), 2)) + " Right Click on Spheres to change Priority<#>";
}

void DrawSphereMapHints() {
  // With too few spheres for the anchor number, the last one carries the hints.
  const int anchor = std::min(kSphereHintAnchor, SphereCount() - 1);
  if (anchor < 0) return;
  const Vec2 p = SphereMapToScreen(anchor);
  const float h = 1.1f * kHalfSide * GetSphereMapState().mScale;
  const TextStyle style(0, 0.0f);
  DrawTextCentred(SphereClickHint(), Vec2{p.x, p.y + 1.5f * h}, style);
  DrawTextCentred(SpherePriorityHint(), Vec2{p.x, p.y + 2 * h}, style);
}

void DrawSphereBadge(int n, const Vec2& topLeft, float size, bool notHovered) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || ResearchSphere::GetState(n) != ResearchSphere::kOpen) return;
  int icon;
  // A blocked sphere's icon pulses between 0.45 and 1.05 times its colour's brightness.
  if (ResearchSphere::IsBlocked(n)) {
    icon = 359;
    Gfx::SetColour(Brighten(GetUIColour(4), 0.75f + 0.3f * float(std::sin(6 * GameClock::RealTime()))));
  } else {
    const TechItem* next = TechAt(ResearchSphere::FindNextProject(n));
    // An unavailable next project replaces the priority icon. Priorities 1 to 3 give icons 321 to
    // 323, which show just under the mouse, while the extremes 0 and 4 stay visible.
    icon = next && !next->mAvailable ? 1001 : 320 + sphere->mPriority;
    if (notHovered && icon >= 321 && icon <= 323) return;
    Gfx::SetColour(GetUIColour(3));
  }
  HudAtlas::Draw(icon, topLeft, Vec2{size / 2, size / 2});
}

void DrawSphereProgressBar(float fraction, const Vec2& p, float boxWidth, float barWidth, float textHeight) {
  // The backing grows upwards by the text height, so the caller's label fits above the bar; a
  // height of 0 leaves a narrow strip around the bar.
  GradientQuad(Vec2{p.x - (boxWidth + 4) / 2, p.y + 2 - textHeight}, Vec2{boxWidth + 4, textHeight + 8}, 0xee000000u,
               0x77000000u);
  FillSolid(Vec2{p.x - barWidth / 2 - 1, p.y + 3}, Vec2{barWidth + 2, 6}, 0xff000000u);
  FillSolid(Vec2{p.x - barWidth / 2, p.y + 4}, Vec2{barWidth, 4}, GetUIColour(6));
  FillSolid(Vec2{p.x - barWidth / 2, p.y + 4}, Vec2{barWidth * std::clamp(fraction, 0.0f, 1.0f), 4}, GetUIColour(5));
}

namespace {

void DrawProjectBar(const TechItem& project, const Vec2& p, float e) {
  if (!CPlayer::Get().IsFlag(kResearchViewFlag)) {
    DrawSphereProgressBar(project.GetProgress(), Vec2{p.x, p.y + 0.8f * e - 14}, 0.6f * e, 0.6f * e, 0);
    return;
  }
  std::vector<std::string> lines = {project.mName};
  // Names of 13 or more characters break at their last blank: "Advanced Laser Optics" becomes
  // "Advanced Laser" and "Optics". Without a blank the name stays on one line.
  const size_t blank = project.mName.rfind(' ');
  if (project.mName.size() >= 13 && blank != std::string::npos)
    lines = {project.mName.substr(0, blank), project.mName.substr(blank + 1)};
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, PixelWidth(line));
  const Vec2 at{p.x, p.y + 0.8f * e};
  DrawSphereProgressBar(project.GetProgress(), at, std::max(1.2f * e, widest + 4), 1.2f * e,
                        16.0f * float(lines.size()));
  const TextStyle style(0, 0.0f);
  Gfx::SetColour(0xffffffffu);
  if (lines.size() == 1) {
    DrawTextCentred(lines[0], at, style);
  } else {
    DrawTextCentred(lines[0], Vec2{at.x, at.y - 16}, style);
    DrawTextCentred(lines[1], at, style);
  }
}

}  // namespace

void DrawSphereMap(const Vec2& origin, const Vec2& size) {
  LayoutSphereMap(origin, size);
  PickSphere(GetUIMousePosition());
  const float scale = GetSphereMapState().mScale;
  const int hovered = GetHoveredSphere(), selected = GetSelectedSphere();
  std::vector<ResearchSphere*>& spheres = GetSpheres();

  BeginResearchBatch();
  for (const ResearchSphere* sphere : spheres)
    for (int parent : sphere->mParents) {
      if (!SphereAt(parent)) continue;
      const Vec2 from = SphereMapToScreen(parent), to = SphereMapToScreen(sphere->mNumber);
      // The wider line goes first and shows as an edge around the narrower one drawn over it.
      ResearchDrawLink(from, to, 1.5f * scale, true, GetUIColour(2));
      const bool complete = ResearchSphere::GetState(parent) == ResearchSphere::kComplete;
      ResearchDrawLink(from, to, scale, true, GetUIColour(complete ? 7 : 6));
    }
  // The cap keeps a long frame from making the activity effects jump.
  const float dt = std::min(GameClock::FrameDelta(), 0.1f);
  for (ResearchSphere* sphere : spheres) {
    const int n = sphere->mNumber;
    const bool researching = ResearchSphere::IsResearching(n);
    const bool complete = ResearchSphere::GetState(n) == ResearchSphere::kComplete;
    // Priority 1 is the neutral size: 0 gives a factor of 0.9 and 4 gives 1.3.
    const float side = 37.1f * scale * (n == hovered ? 1.2f : 1.0f) * (1 + 0.1f * float(sphere->mPriority - 1));
    // The step grows with the priority; 0 counts as 1 here, so that its step does not become zero.
    ResearchDrawActivity(float(std::max(sphere->mPriority, 1)) * 0.5f * dt, n, researching && !complete, researching,
                         sphere->mSparkLevel, sphere->mGlowLevel, SphereMapToScreen(n), side);
  }
  const ResearchSprite glow = CellSprite(1);
  // Black glows, shifted down by a sixth of their size, serve as shadows and are larger for the
  // selected sphere.
  for (const ResearchSphere* sphere : spheres) {
    const Vec2 p = SphereMapToScreen(sphere->mNumber);
    const float s = kHalfSide * scale * (sphere->mNumber == selected ? 1.2f : 1.0f) * 1.1f * 1.8f;
    DrawResearchSprite(glow, Vec2{p.x - s / 2, p.y - s / 2 + s / 6}, s, 0xff000000u);
  }
  if (SphereAt(selected)) {
    const Vec2 p = SphereMapToScreen(selected);
    const float s = 39.75f * scale * (selected == hovered ? 1.2f : 1.0f);
    DrawResearchSprite(kBubbleSprite, Vec2{p.x - s / 2, p.y - s / 2}, s, GetUIColour(1));
  }
  EndResearchBatch();

  for (const ResearchSphere* sphere : spheres) {
    const int n = sphere->mNumber;
    const int state = ResearchSphere::GetState(n);
    const Vec2 p = SphereMapToScreen(n);
    const float e = kHalfSide * scale * (n == hovered ? 1.2f : 1.0f);
    Gfx::SetColour(StateColour(state, 3, 7, 4));
    DrawCentred(325, p, 1.1f * e);
    Gfx::SetColour(StateColour(state, 5, 7, 4));
    DrawCentred(sphere->mIcon, p, 0.8f * e);
    DrawSphereBadge(n, Vec2{p.x + 0.2f * 1.1f * e, p.y - 0.6f * 1.1f * e}, 1.1f * e, n != hovered);
    if (state == ResearchSphere::kOpen && ResearchSphere::IsResearching(n))
      if (const TechItem* project = TechAt(ResearchSphere::FindNextProject(n))) DrawProjectBar(*project, p, e);
  }
  // The hook may be unset, so it is tested before the call.
  if (GetTutorialLinks().enabled && GetTutorialLinks().enabled()) DrawSphereMapHints();
}

// Acts on release only. Whichever button is used, the hovered sphere is selected; button 4 also
// cycles its priority, and button 1 just adds to the count that fades its hint.
void SphereMapClick(int button, bool released) {
  const int hovered = GetHoveredSphere();
  if (!released || !SphereAt(hovered)) return;
  ResearchSphere::SelectSphere(hovered);
  if (button == 4) {
    ResearchSphere::PriorityMenu(hovered, nullptr);
    CPlayer::Get().BumpCounter(2);
  } else if (button == 1) {
    CPlayer::Get().BumpCounter(0);
  }
}
