#include "hud/EventStack.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace EventStack {

namespace {

constexpr float kSlotStep = 38.0f;
constexpr int kMarkerSprite = 9;
constexpr float kIconSheet = 4096.0f;

TextStyle CardStyle() {
  TextStyle style(4, 0.0f);
  style.UpdateScale();
  return style;
}

bool MessagePageOpen() {
  const HUD* hud = HUD::Get();
  return hud && hud->GetBigPanel() && hud->GetBigPanel()->visible && hud->CurrentScreenIndex() == HUD::kMessage;
}

// The portrait crop of each speaker row, in cells of 254 / 4096.
constexpr float kCropOffsets[12][2] = {
    {0, -0.05f},     {0, -0.05f},  {-0.07f, 0},     {0, -0.1f},  {-0.05f, -0.05f}, {0, -0.05f},
    {-0.15f, 0},     {-0.03f, -0.05f}, {-0.05f, 0}, {-0.05f, -0.05f}, {-0.03f, 0.05f}, {0, -0.05f},
};

void Vertex(float x, float y) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::Vertex2(s.x, s.y);
}

// A quad of four pixel corners, clockwise from the top left, in one colour
// per edge: top for the first two corners, bottom for the others. Plain
// colour samples the sheet's solid texel.
void ColourQuad(const Vec2 (&p)[4], uint32_t top, uint32_t bottom) {
  Gfx::SetTexCoord(0.109375f, 0.0234375f);
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int i = 0; i < 4; ++i) {
    Gfx::SetColour(i < 2 ? top : bottom);
    Vertex(p[i].x, p[i].y);
  }
  Gfx::End();
}

void Square(float x, float y, float size, uint32_t colour) {
  const Vec2 p[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  ColourQuad(p, colour, colour);
}

void PortraitQuad(float x, float y, float size, float u0, float v0, float u1, float v1, uint32_t tint) {
  Gfx::SetColour(tint);
  Gfx::Begin(Gfx::GFX_QUADS);
  // The sheet's v runs up the picture, so the square's top edge takes v1.
  Gfx::SetTexCoord(u0, v1);
  Vertex(x, y);
  Gfx::SetTexCoord(u1, v1);
  Vertex(x + size, y);
  Gfx::SetTexCoord(u1, v0);
  Vertex(x + size, y + size);
  Gfx::SetTexCoord(u0, v0);
  Vertex(x, y + size);
  Gfx::End();
}

// The portrait window of speaker k on the icon sheet, halved about its
// centre and shrunk by 0.0031 a side when highlighted.
void PortraitWindow(int k, bool highlighted, float& u0, float& v0, float& u1, float& v1) {
  const float cell = 254.0f / kIconSheet;
  float x = (2532.0f + 258.0f * float(k % 6)) / kIconSheet;
  float y = (4080.0f - 258.0f * float(k / 6)) / kIconSheet;
  // The row of the portrait list is the speaker row of the crop table.
  const int row = k / 6 < 12 ? k / 6 : -1;
  if (row >= 0) {
    x += kCropOffsets[row][0] * cell;
    y += kCropOffsets[row][1] * cell;
  }
  // The corner is the cell's top-left, and the sheet's v runs up the
  // picture: the head lies below the corner.
  const float cx = x + cell / 2, cy = y - cell / 2, half = cell / 4;
  const float shrink = highlighted ? 0.0031f : 0.0f;
  u0 = cx - half + shrink, u1 = cx + half - shrink;
  v0 = cy - half + shrink, v1 = cy + half - shrink;
}

}  // namespace

void DrawSpeakerPortrait(int speaker, float x, float y, float size, uint32_t tint) {
  Texturehandler* th = Texturehandler::Get();
  if (speaker < 0 || !th) return;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  th->Bind(th->gettextureid(TEX_ICONS), 0);
  float u0, v0, u1, v1;
  PortraitWindow(speaker, false, u0, v0, u1, v1);
  PortraitQuad(x, y, size, u0, v0, u1, v1, tint);
  th->Bind(-1, 0);
}

float CardTitleWidth(const EventMessage& card) {
  const TextStyle style = CardStyle();
  float w = MeasureTextWidth(card.Title(), style) * static_cast<float>(UIScreenSize.h) * 0.5f;
  if (card.Icon(0) >= 0) w += 32.0f;
  return w;
}

CardBox CardRect(const Vec2& p, float w, float screenWidth) {
  CardBox box;
  box.anchor = {screenWidth - 64.0f + p.x, p.y + 18.0f};
  box.min = {box.anchor.x - w - 36.0f, box.anchor.y - 22.0f};
  box.max = {screenWidth, box.anchor.y + 16.0f};
  return box;
}

bool PointInRect(const Vec2& point, const CardBox& box) {
  return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y;
}

float HoverFade(float shift, bool hovered, float dt) {
  if (hovered) return 1.0f;
  return std::max(0.0f, std::min(shift, 0.9f) * (1.0f - std::min(2.0f * dt, 1.0f)) - 0.5f * dt);
}

Visitor::Visitor(REvents& screen, float dt) : mScreen(screen), mDt(dt) {
  mCurrent = screen.Current();
  mColour = GetUIColour(4);
  // CardHighlightSetup: a pending lander event is the only card covered.
  if (EventMessage* lander = EventScheduler::Get().PendingLanderEvent()) {
    mHighlighted = lander;
    mColour = GetUIColour(9);
    return;
  }
  const HUD* hud = HUD::Get();
  const bool panel = hud && hud->GetBigPanel() && hud->GetBigPanel()->visible;
  if (!panel || hud->CurrentScreenIndex() == HUD::kMessage) {
    mAll = true;
    return;
  }
  mHighlighted = screen.FirstUnseen();
  if (!mHighlighted) mHighlighted = screen.NextInPlay();
}

void Visitor::VisitAll() {
  const Vec2 mouse = GetUIMousePosition();
  // A copy: a visit never changes the list, but the list must not move under it.
  const std::vector<EventMessage*> cards = mScreen.InPlay();
  for (EventMessage* card : cards) {
    if (!mAll && card != mHighlighted) continue;
    mCard = card;
    mTitle = card->Title();
    mWidth = CardTitleWidth(*card);
    mBox = CardRect(Vec2{card->mSmoothPos.x, card->mSmoothPos.y}, mWidth, float(UIScreenSize.w));
    mHover = PointInRect(mouse, mBox);
    Visit();
    mSlot.y += kSlotStep;
  }
}

void VisitorHit::Visit() {
  if (mHover) mFound = mCard;
}

void VisitorLocate::Visit() {
  if (mCard->mName != mName) return;
  mFound = true;
  mFoundBox = mBox;
}

void VisitorRender::Visit() {
  EventMessage& card = *mCard;
  card.Fly(mDt, 0.0f, mSlot.y);
  if (!mAll) card.mSmoothPos.y = mSlot.y;
  card.mShift = HoverFade(card.mShift, mHover, mDt);
  const bool open = MessagePageOpen();
  const bool current = &card == mCurrent;
  const bool resolved = card.IsResolved();
  const bool dimmed = open && !current && !mHover;

  const float a = card.Alpha();
  gfx::Effect* fx = Gfx::GetEffect();
  if (fx && a < 1.0f) fx->SetFloat("gUIFader", a * a * (3.0f - 2.0f * a));

  uint32_t colour = mHover ? GetUIColour(5) : (current || !resolved) ? mColour : GetUIColour(3);
  if (dimmed) colour &= 0x88FFFFFFu;

  const Vec2 at = mBox.anchor;
  const float w = mWidth + 16.0f * card.mShift;
  const float L = w + 32.0f + (current ? 16.0f : 0.0f);

  Texturehandler* th = Texturehandler::Get();
  if (th) {
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    th->Bind(th->gettextureid(TEX_ICONS), 0);
  }
  // The title bar, slanted at its left end.
  const uint32_t top = current ? 0xAA000000u : mHover ? 0x88000000u : 0x66000000u;
  const uint32_t bottom = current ? 0xAA000000u : mHover ? 0x99000000u : 0x44000000u;
  const Vec2 bar[4] = {{at.x - 4 - L, at.y - 18}, {at.x + 58, at.y - 18}, {at.x + 58, at.y + 10}, {at.x + 28 - L, at.y + 10}};
  ColourQuad(bar, top, bottom);
  // The portrait square with its black surround.
  float size = 32.0f, px = at.x + 28.0f, py = at.y - 16.0f;
  const int grow = (current ? 1 : 0) + (mHover ? 1 : 0);
  size += 2.0f * float(grow);
  px -= float(grow);
  py -= float(grow);
  Square(px - 2.0f, py - 2.0f, size + 4.0f, dimmed ? 0xBB000000u : 0xFF000000u);
  const int speaker = card.Speaker();
  if (speaker >= 0) {
    float u0, v0, u1, v1;
    PortraitWindow(speaker, mHover || current, u0, v0, u1, v1);
    PortraitQuad(px, py, size, u0, v0, u1, v1, dimmed ? 0xBBFFFFFFu : 0xFFFFFFFFu);
  }
  // The title right-aligned before the portrait, the icon before it.
  const int icon = card.Icon(0);
  Gfx::SetColour(colour);
  DrawTextRight(mTitle, Vec2{at.x + (icon >= 0 ? -20.0f : 12.0f), at.y + 2.0f}, CardStyle());
  if (th) th->Bind(th->gettextureid(TEX_ICONS), 0);
  if (icon >= 0) {
    Gfx::SetColour(colour);
    HudAtlas::Draw(icon, Vec2{at.x - 10.0f, at.y - 18.0f}, Vec2{28.0f, 28.0f});
  }
  // An unread card pulls at the eye: two markers slide right and swell.
  if (!resolved && !current) {
    GameClock::NoteAnimation();
    const double now = GameClock::RealTime();
    for (double offset : {0.0, 0.5}) {
      const double t = now + offset;
      const float s = float(t - std::floor(t));
      const float k = 4.0f * s * (1.0f - s);
      const float g = 14.0f * (1.0f - k);
      Gfx::SetColour(colour);
      HudAtlas::Draw(kMarkerSprite, Vec2{at.x + 32.0f * s - (mWidth + 84.0f) + g, at.y + g - 18.0f},
                     Vec2{28.0f * k, 28.0f * k});
    }
  }
  if (th) th->Bind(-1, 0);
  if (fx && a < 1.0f) fx->SetFloat("gUIFader", 1.0f);
}

void Render(REvents& screen, float dt) {
  Gfx::PushTechnique("FadeUI");
  VisitorRender visitor(screen, dt);
  visitor.VisitAll();
  Gfx::PopTechnique();
}

EventMessage* HitTest(REvents& screen) {
  VisitorHit visitor(screen);
  visitor.VisitAll();
  return visitor.mFound;
}

bool LocateCard(REvents& screen, const std::string& name, CardBox& box) {
  VisitorLocate visitor(screen, name);
  visitor.VisitAll();
  if (visitor.mFound) box = visitor.mFoundBox;
  return visitor.mFound;
}

EventMessage* HoveredCard() {
  REvents* screen = REvents::Get();
  return screen ? HitTest(*screen) : nullptr;
}

}  // namespace EventStack
