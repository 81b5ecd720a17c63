/*
 * Draws the pieces that list rows are made of, as immediate-mode quads and HUD atlas sprites, and
 * builds the short strings that go with them. Positions arrive in UI pixels and become screen
 * units only when a vertex is emitted. The gradient, bevel and flat boxes add to a quad batch the
 * caller has opened, while the progress box, the portrait and the badge open and close their own
 * and so must not be called inside one. Crew, stock and research state is read afresh at the time
 * of drawing, with nothing kept between calls.
 */
#include "screens/RowDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/clock/GameClock.h"
#include "core/files/SArc.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/Desaturation.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/Draw2D.h"
#include "hud/HudAtlas.h"
#include "imaging/faces/FaceFactory.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "research/NodeCards.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

constexpr int kFaceAtlasSlot = TEX_FACE_ATLAS;

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// Runs f over red, green and blue as fractions of 1, clamps the result and rounds it back to a
// byte. The input's alpha is dropped, because the output starts out fully opaque.
uint32_t MapChannels(uint32_t c, float (*f)(float)) {
  uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const float v = std::clamp(f(float(Channel(c, shift)) / 255.0f), 0.0f, 1.0f);
    out |= uint32_t(std::lround(v * 255.0f)) << shift;
  }
  return out;
}

// Works on the byte values directly and truncates, so 0x65 (101) times 0.75 is 75.75 and becomes
// 75. The clamp stops a factor above 1 from spilling into the neighbouring channel.
uint32_t ScaleColour(uint32_t c, float k) {
  uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) out |= uint32_t(std::clamp(float(Channel(c, shift)) * k, 0.0f, 255.0f)) << shift;
  return out;
}

void Vertex(const Vec2& p) {
  Vec2 s;
  PixelToScreen(s, p);
  Gfx::Vertex2(s.x, s.y);
}

// One untextured quad with a colour for its top and one for its bottom,
// inside an open quad batch.
void BandQuad(const Vec2& p, const Vec2& s, uint32_t top, uint32_t bottom) {
  // The colour is state that applies to the vertices after it, so setting it twice per quad gives
  // the vertical blend. The corners run round the outline: top left, top right, bottom right,
  // bottom left.
  Gfx::SetColour(top);
  Vertex(p);
  Vertex(Vec2{p.x + s.x, p.y});
  Gfx::SetColour(bottom);
  Vertex(Vec2{p.x + s.x, p.y + s.y});
  Vertex(Vec2{p.x, p.y + s.y});
}

Vec2 Snap(const Vec2& p) { return Vec2{std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f}; }

void Unbind() {
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
}

struct JobRow {
  int icon;
  uint32_t colour;
  const char* kit;
};
// The job number is the index, so the order of the rows matters. JobIcon, JobColour and JobKitText
// test for 0 to 4 by hand and must change along with the size.
constexpr JobRow kJobs[5] = {{42, 0xff9d152du, ""},
                             {875, 0xff7a7533u, "+ Scavenging Kit"},
                             {103, 0xffd9891eu, "+ Work Tools"},
                             {104, 0xff7aba48u, "+ Analysis Devices"},
                             {70, 0xff1285c4u, "+ Medical Bag"}};

// The categories whose rows show what making one more costs.
constexpr int kCostTypes[] = {TT_BASE_DEFENSE, TT_ROBOTICS, TT_SYNTHETICS, TT_MODULE,        TT_SIGNS,
                              TT_VEHICLE_UPGRADES, TT_VEHICLE_HOLD, TT_VEHICLE_COMBAT, TT_SHIP};

}  // namespace

// ---- colours and lookups

uint32_t LightenColour(uint32_t argb) {
  // Black rises to 0.19 and a half to about 0.80, while white stays at 1, so dark channels gain
  // the most.
  return MapChannels(argb, [](float v) { return 1.0f - (0.9f * (1.0f - v)) * (0.9f * (1.0f - v)); });
}

uint32_t ShadeColour(uint32_t argb) { return ScaleColour(argb, 0.75f); }

// The factor swings between 0.45 and 1.05, one cycle taking about 1.05 units of t. Above 1 the
// brightest channels are held at 255 by ScaleColour.
uint32_t PulseColourAt(double t) { return ScaleColour(GetUIColour(4), 0.75f + 0.3f * float(std::sin(6.0 * t))); }
uint32_t PulseColour() { return PulseColourAt(GameClock::RealTime()); }

TechItem* ItemByIndex(int index) { return GetTechList()[size_t(index)]; }

int VariantIngredientIndex(const TechItem& item, int variant) { return CraftVariantSlot(item.mIndex, variant); }

// The first flag that matches wins, so an item carrying several is classed by the order of these
// tests. Results of 0 and up are used by ModuleResourceRatio as array indices, so they must stay
// within the staff arrays.
int ModuleResourceKind(const TechItem& item) {
  if (item.HasFlag(TF_PROD)) return 1;  // high word bit 0
  if (item.HasFlag(TF_MED)) return 0;   // low word bit 31
  if (item.HasFlag(TF_RES)) return 2;   // high word bit 2
  if (item.HasFlag(TF_QUARTERS)) return -2;
  return -1;
}

float ModuleResourceRatio(const TechItem& item) {
  const BaseStats& s = CPlayer::Get().mStats;
  const int kind = ModuleResourceKind(item);
  // The capacity test avoids a division by zero. The ratio isn't capped: 3 of 4 places gives 0.75,
  // but 5 of 4 gives 1.25.
  if (kind >= 0) return s.mStaffCapacity[kind] > 0 ? float(s.mStaffCount[kind]) / float(s.mStaffCapacity[kind]) : 0.0f;
  if (kind == -2) return s.mHousing > 0 ? float(s.mAwake) / float(s.mHousing) : 0.0f;
  return 0.0f;
}

// ---- icons and portraits

void DrawIconFrame(const Vec2& topLeft, int icon, bool selected, bool faded, uint32_t body, uint32_t frame) {
  // The frame and the icon share this snapped origin, so they stay aligned with each other at
  // fractional row positions.
  const Vec2 o = Snap(Vec2{topLeft.x - 7, topLeft.y - 6});
  Gfx::SetColour(frame ? frame : GetUIColour(1));
  HudAtlas::DrawNative(194, o);
  SetEffectColour("g_IcoBody", body ? body : GetUIColour(3));
  SetEffectColour("g_IcoLine", GetUIColour(2));
  // Fading keeps the palette's red, green and blue and swaps the alpha for 0x40, about a quarter.
  Gfx::SetColour(faded ? (GetUIColour(5) & 0x00FFFFFFu) | 0x40000000u : GetUIColour(5));
  DrawIconClip(icon, 0.0f);
  // A faded icon gets no outline even when selected. The scope lasts to the end of the function,
  // so it covers the icon but not the frame drawn above.
  TechniqueScope technique(selected && !faded ? "OutlineGUI" : "IconGUI");
  HudAtlas::DrawNative(icon, o);
}

void DrawResearchIconFrame(const Vec2& topLeft, int icon, bool outlined) {
  const Vec2 o = Snap(Vec2{topLeft.x - 7, topLeft.y - 6});
  Gfx::SetColour(GetUIColour(1));
  HudAtlas::DrawNative(48, o);
  SetEffectColour("g_IcoBody", 0xff4989beu);
  SetEffectColour("g_IcoLine", 0xffb4d4efu);
  Gfx::SetColour(0xff254560u);
  DrawIconClip(icon, 0.0f);
  {
    // The inner block ends the technique before sprite 49 is drawn over the icon.
    TechniqueScope technique(outlined ? "OutlineGUI" : "IconGUI");
    HudAtlas::Draw(icon, Vec2{o.x + 12, o.y + 12}, Vec2{48, 48});
  }
  Gfx::SetColour(GetUIColour(1));
  HudAtlas::DrawNative(49, o);
}

// Crops the face tile, chooses between the desaturation effect and the plain masked technique,
// then draws a square or an octagon with the same texture mapping. Whichever effect was started
// here has to be ended at the bottom.
void DrawCrewPortrait(const CUnit& crew, const Vec2& topLeft, int face, float size, bool octagonal, uint32_t tint) {
  if (face < 0 || face >= kAtlasTiles) return;
  const Vec2 o = Snap(topLeft);
  float uv[4];
  FaceAtlas::GetTileUV(face, uv, uv + 2);
  // The crop pulls the corners 15 % towards a point at half the tile's width and a quarter of its
  // height. For a tile spanning 0 to 1, u then runs from 0.075 to 0.925 and v from 0.0375 to
  // 0.8875, so more is cut from the bottom than from the top.
  const float pu = (uv[0] + uv[2]) / 2, pv = (uv[1] + uv[3]) / 2 - (uv[3] - uv[1]) / 4;
  for (int i = 0; i < 4; i += 2) uv[i] = 0.85f * uv[i] + 0.15f * pu, uv[i + 1] = 0.85f * uv[i + 1] + 0.15f * pv;
  // The dead state forces the cryo blend to 0, so a body shows only the death fade.
  const float fade0 = crew.mDeadBlend, fade1 = crew.mState == CS_DEAD ? 0.0f : crew.mCryoBlend;
  // Receives the cropped rectangle, so this call has to follow the crop.
  const DesatState desat = BeginDesaturation(fade0, false, fade1, Vec2{uv[0], uv[1]}, Vec2{uv[2], uv[3]});
  if (desat.mActive) {
    Vec2 s;
    PixelToScreen(s, Vec2{o.x, o.y + size});
    Vec2 e;
    PixelToScreen(e, Vec2{o.x + size, o.y});
    SetFaceZoom(fade1, s.x, e.y, e.x - s.x);
  } else {
    Gfx::PushTechnique("UITexMasked");
  }
  // The face atlas is the scene texture of the quads below.
  if (Texturehandler* th = Texturehandler::Get()) {
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    th->Bind(th->gettextureid(kFaceAtlasSlot), 0);
  }
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::SetColour(tint ? tint : 0xFFFFFFFFu);
  if (!octagonal) {
    Gfx::Begin(Gfx::GFX_QUADS);
    Draw2D::TexturedQuad(o, Vec2{size, size}, TexCorner{uv[0], uv[1]}, TexCorner{uv[2], uv[3]});
    Gfx::End();
  } else {
    // The square with its corners cut at a quarter of each side.
    static const float kOct[8][2] = {{0.25f, 0}, {0.75f, 0}, {1, 0.25f}, {1, 0.75f},
                                     {0.75f, 1}, {0.25f, 1}, {0, 0.75f}, {0, 0.25f}};
    // The outline is convex, so the fan can start from its first corner without a centre vertex.
    // The same fractions set position and texture, which keeps the face undistorted.
    Gfx::Begin(Gfx::GFX_TRIANGLE_FAN);
    for (const auto& c : kOct) {
      Gfx::SetTexCoord(uv[0] + (uv[2] - uv[0]) * c[0], uv[1] + (uv[3] - uv[1]) * c[1]);
      Vertex(Vec2{o.x + size * c[0], o.y + size * c[1]});
    }
    Gfx::End();
  }
  Unbind();
  // Mirrors the choice above: the technique was pushed only when no desaturation was active, so
  // popping it in the other case would unbalance the stack.
  if (desat.mActive) EndDesaturation(desat);
  else Gfx::PopTechnique();
}

void DrawSlotIcon(int i, const Vec2& p, int icon, int overlay, uint32_t colour, uint32_t overlayColour) {
  // Slots are 29 pixels apart, so slot 2 starts 112 pixels into the row.
  const float x = p.x + 54 + 29 * float(i);
  if (icon >= 0) {
    Gfx::SetColour(colour);
    HudAtlas::AddQuad(icon, Vec2{x, p.y + 21}, Vec2{28, 28});
  }
  if (overlay >= 0) {
    Gfx::SetColour(overlayColour);
    // The overlay reaches 4 pixels past the icon's right edge and 2 below it. With a gap of 1
    // pixel it laps 3 pixels into the next slot, whose icon is added later and lands on top.
    HudAtlas::AddQuad(overlay, Vec2{x + 14, p.y + 33}, Vec2{18, 18});
  }
}

void DrawSlotIcons(const Vec2& p, const SlotIconLook (&icons)[6]) {
  BeginAtlasQuads();
  for (int i = 0; i < 6; ++i) DrawSlotIcon(i, p, icons[i].icon, icons[i].overlay, icons[i].colour, icons[i].overlayColour);
  EndAtlasQuads();
}

int JobIcon(int job) { return job >= 0 && job < 5 ? kJobs[job].icon : -1; }
uint32_t JobColour(int job) { return job >= 0 && job < 5 ? kJobs[job].colour : 0; }
const char* JobKitText(int job) { return job >= 0 && job < 5 ? kJobs[job].kit : ""; }

// The texture is bound before Begin because it can't change inside a batch. The batch opens even
// without a texture handler, so EndAtlasQuads has a Begin to match.
void BeginAtlasQuads() {
  if (Texturehandler* th = Texturehandler::Get()) {
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    th->Bind(th->gettextureid(TEX_ICONS), 0);
  }
  Gfx::Begin(Gfx::GFX_QUADS);
}

void EndAtlasQuads() {
  Gfx::End();
  Unbind();
}

void DrawJobBadge(const CUnit& crew, const Vec2& p, float width, float height, uint32_t colour) {
  // Doubles as the range check for the job, so a crew member without a listed job gets no badge.
  if (JobIcon(crew.mJob) < 0) return;
  BeginAtlasQuads();
  Gfx::SetColour(colour ? colour : JobColour(crew.mJob));
  HudAtlas::AddQuad(224, p, Vec2{width, height});
  // The icon's side depends on the width alone, so it stays square on a badge that isn't. Plate
  // and icon are drawn in the same colour.
  const float s = 0.48f * width;
  HudAtlas::AddQuad(JobIcon(crew.mJob), Vec2{p.x + 0.04f * width, p.y + 0.08f * width}, Vec2{s, s});
  EndAtlasQuads();
}

void DrawCrewDragIcon(int crewIndex) {
  const CUnit* crew = CPlayer::Get().Unit(crewIndex);
  if (!crew) return;
  const Vec2 m = GetUIMousePosition();
  // Half of the 64 pixel portrait, which centres it on the pointer.
  const Vec2 at{m.x - 32, m.y - 32};
  DrawCrewPortrait(*crew, at, crew->FaceTile(), 64, false, 0);
  const float badge = 24.975609f;
  DrawJobBadge(*crew, Vec2{at.x - 2, at.y - 2}, badge, badge, 0);
}

void DrawEquippedMark(const Vec2& p, const Vec2& size) {
  // For a box of 100 by 50 the mark is 20 pixels wide, starts 78 pixels from the left and touches
  // the top edge, leaving 2 pixels free on the right.
  const float s = 0.4f * std::min(size.x, size.y);
  Gfx::SetColour(GetUIColour(3));
  HudAtlas::Draw(688, Vec2{p.x + size.x - 0.6f * s - s / 2, p.y + 0.5f * s - s / 2}, Vec2{s, s});
}

// ---- boxes and bars

void DrawGradientBox(const Vec2& p, const Vec2& s, uint32_t bottom, uint32_t middle, uint32_t top) {
  // Both bands use the middle colour where they meet, so no seam shows. Callers should note that
  // the colours are passed bottom first.
  BandQuad(p, Vec2{s.x, s.y / 2}, top, middle);
  BandQuad(Vec2{p.x, p.y + s.y / 2}, Vec2{s.x, s.y / 2}, middle, bottom);
}

// The light end is at the bottom and the shaded end at the top. DrawFlatBox instead keeps its
// upper half plain and darkens only towards the bottom.
void DrawBevelBox(const Vec2& p, const Vec2& s, uint32_t c) { DrawGradientBox(p, s, LightenColour(c), c, ShadeColour(c)); }

void DrawFlatBox(const Vec2& p, const Vec2& s, uint32_t c) { DrawGradientBox(p, s, DarkenColour(c), c, c); }

// Paints from back to front: border, frame, back value, value, dividers. Both values are
// percentages, and the order decides what stays visible.
void DrawProgressBox(const Vec2& p, const Vec2& s, float value, float backValue, int segments, uint32_t bar,
                     uint32_t back, uint32_t frame) {
  TechniqueScope technique("UITexMaskedFlat");
  Unbind();
  // One pixel of the screen in UI pixels (the 2 / screen height of screen units).
  const float px = 1.0f;
  Gfx::Begin(Gfx::GFX_QUADS);
  // This quad starts one pixel outside the box and the next one a pixel inside it, which leaves a
  // border two pixels wide.
  BandQuad(Vec2{p.x - px, p.y - px}, Vec2{s.x + 2 * px, s.y + 2 * px}, GetUIColour(2), GetUIColour(2));
  const Vec2 ip{p.x + px, p.y + px}, is{s.x - 2 * px, s.y - 2 * px};
  DrawFlatBox(ip, is, frame);
  const float backShare = std::clamp(backValue / 100.0f, 0.0f, 1.0f), share = std::clamp(value / 100.0f, 0.0f, 1.0f);
  // Drawn before the main bar, so only the part of the back value beyond the main value can be
  // seen.
  if (backShare > 0) DrawFlatBox(ip, Vec2{is.x * backShare, is.y}, back);
  if (share > 0) DrawBevelBox(ip, Vec2{is.x * share, is.y}, bar);
  // Four segments give lines at a quarter, a half and three quarters; one segment gives none.
  for (int i = 1; i < segments; ++i) {
    const float x = ip.x + is.x * float(i) / float(segments);
    BandQuad(Vec2{x - px / 2, ip.y}, Vec2{px, is.y}, GetUIColour(2), GetUIColour(2));
  }
  Gfx::End();
}

bool SphereReceivesEffort(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || ResearchSphere::GetState(n) != ResearchSphere::kOpen || ResearchSphere::IsBlocked(n) ||
      sphere->mPriority == 0)
    return false;
  // Priority 4 is the urgent level. While an urgent sphere is open, those at 1 to 3 get nothing;
  // priority 0 was already turned away above.
  return sphere->mPriority == 4 || !ResearchSphere::AnyUrgentOpen();
}

void DrawSphereProgress(const Vec2& p, int n) {
  const int next = ResearchSphere::FindNextProject(n);
  const TechItem* project = TechAt(next);
  const Vec2 at{p.x + 59, p.y + 37};
  // The thin project strip is drawn before the test for an open state, so a sphere that isn't open
  // can still show how far its next project has come.
  if (project) {
    const float progress = project->mResearched ? 1.0f : project->mResearchProgress;
    DrawProgressBox(Vec2{at.x, at.y + 9.45f}, Vec2{126, 4.4f}, progress * 100.0f, 0, 1, GetUIColour(5),
                    GetUIColour(3), GetUIColour(6));
  }
  if (ResearchSphere::GetState(n) != ResearchSphere::kOpen) return;
  const bool effort = SphereReceivesEffort(n);
  float share = 0;
  if (effort && project) {
    // A project missing from the list leaves the share at 0. A weight of 0.25 fills the first of
    // the four segments.
    ShareList shares;
    ResearchSphere::BuildShares(shares);
    for (const auto& [item, weight] : shares)
      if (item == next) share = weight;
  }
  DrawProgressBox(at, Vec2{126, 12.6f}, share * 100.0f, 0, 4, GetUIColour(effort ? 4 : 3), GetUIColour(3),
                  GetUIColour(6));
}

int SphereIconSprite(int n, bool skipPlain) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || ResearchSphere::GetState(n) != ResearchSphere::kOpen) return -1;
  // The order sets precedence: a blocked sphere shows 359 even if its next project is unavailable,
  // and either alert hides the priority. With skipPlain, priorities 1 to 3 give no sprite, while 0
  // and 4 still give 320 and 324.
  if (ResearchSphere::IsBlocked(n)) return 359;
  const TechItem* next = TechAt(ResearchSphere::FindNextProject(n));
  if (next && !next->IsAvailable()) return 1001;
  if (skipPlain && sphere->mPriority >= 1 && sphere->mPriority <= 3) return -1;
  return 320 + sphere->mPriority;
}

void DrawSphereIcon(int n, const Vec2& p, float size, bool skipPlain) {
  const int sprite = SphereIconSprite(n, skipPlain);
  if (sprite < 0) return;
  Gfx::SetColour(sprite == 359 ? PulseColour() : GetUIColour(3));
  HudAtlas::Draw(sprite, p, Vec2{size / 2, size / 2});
}

// ---- item lines

void DrawItemCount(const Vec2& p, const Vec2& s, const TechItem& item) {
  if (!item.mBatch) return;
  const int held = item.StockCount();
  Gfx::SetColour(GetUIColour(held > 0 ? 3 : 6));
  DrawTextAt("x" + std::to_string(held), Vec2{p.x + 59, p.y + s.y - 8}, TextStyle(3, -1.0f));
}

std::string BuildIngredientIcons(const TechItem& item, bool hovered) {
  std::string text;
  for (const auto& [resource, amount] : item.mIngredients) {
    const TechItem* ingredient = TechAt(resource);
    if (!ingredient) continue;
    // The amount is rounded up and is at least 1: 0.5 times a requirement of 3 is 1.5 and asks for
    // 2 in stock.
    const int need = std::max(1, int(std::ceil(amount * item.ProdReq())));
    const bool short_ = ingredient->StockCount() < need;
    const uint32_t colour = short_ ? GetUIColour(hovered ? 9 : 12) : hovered ? GetUIColour(10) : 0xff4b9901u;
    text += MakeColourTag(colour) + MakeMiniIconTag(ingredient->mIcon) + "<#> ";
  }
  return text;
}

bool ShowsCostLine(int type) { return std::find(std::begin(kCostTypes), std::end(kCostTypes), type) != std::end(kCostTypes); }

void DrawCostLine(bool hovered, const Vec2& s, const Vec2& p, int index) {
  TechItem* item = TechAt(index);
  if (!item || !ShowsCostLine(item->mType)) return;
  // The red mark goes down first so that the ingredient line lies over it, and it is half
  // transparent unless the row is hovered.
  if (item->MaxCraftable() < 1) {
    Gfx::SetColour(hovered ? 0xff880000u : 0x88880000u);
    HudAtlas::Draw(356, Vec2{p.x + s.x - 52, p.y + 2}, Vec2{48, 48});
  }
  // Clears the red left by the mark, which would otherwise still be the current colour for the
  // text.
  Gfx::SetColour(0xFFFFFFFFu);
  DrawTextAt(BuildIngredientIcons(*item, hovered), Vec2{p.x + 59, p.y + 41}, TextStyle(3, -1.0f));
}

void DrawItemCountDelta(const Vec2& p, const Vec2& s, const TechItem& item, uint32_t colour, int delta,
                        uint32_t deltaColour) {
  if (!item.mBatch) return;
  const TextStyle style(3, -1.0f);
  Gfx::SetColour(colour);
  DrawTextRight("x" + std::to_string(item.StockCount()), Vec2{p.x + s.x - 4, p.y + s.y - 4}, style);
  if (delta == 0) return;
  // Only the plus has to be added, since to_string writes the minus itself.
  const std::string text = (delta > 0 ? " +" : " ") + std::to_string(delta);
  const Vec2 at{p.x + s.x - 4, p.y + s.y - 20};
  Gfx::SetColour(0xFF000000u);
  // Stamps 25 black copies at offsets of up to 2 pixels. The coloured text has to come last to sit
  // on this outline.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) DrawTextRight(text, Vec2{at.x + float(dx), at.y + float(dy)}, style);
  Gfx::SetColour(deltaColour ? deltaColour : GetUIColour(delta > 0 ? 10 : 9));
  DrawTextRight(text, at, style);
}

// ---- text builders

std::string FormatSignedValue(float value, float sign, bool percent) {
  std::string text;
  // A sign of -1 suits values where less is better: -2 then counts as 2 and takes palette 10.
  // Results from 0 up to just below 1 get no colour tag, and a value of 0 returns an empty string.
  if (value * sign >= 1.0f) text += MakeColourTag(GetUIColour(10));
  else if (value * sign < 0.0f) text += MakeColourTag(GetUIColour(9));
  if (value > 0) text += "+";
  if (value != 0) {
    char number[32];
    // Values within 0.0001 of a whole number are printed without decimals, which hides float
    // noise: 2.00001 gives +2, while 2.3 gives +2.3.
    if (std::fabs(value - std::round(value)) < 1e-4f) std::snprintf(number, sizeof number, "%d", int(std::lround(value)));
    else std::snprintf(number, sizeof number, "%.1f", double(value));
    text += number;
    if (percent) text += "%";
    text += "<#>";
  }
  return text;
}

// Turns the first space after more than width characters into a line break, so words stay whole
// and lines can run past the width. At width 3, "abcd ef" breaks and "abc de" doesn't. The text
// keeps its length.
std::string WrapAtSpaces(const std::string& text, int width) {
  std::string out = text;
  int since = 0;
  for (char& c : out) {
    if (c == '\n') {
      since = 0;
      continue;
    }
    if (c == ' ' && since > width) {
      c = '\n';
      since = 0;
      continue;
    }
    ++since;
  }
  return out;
}

std::string LoadStatusText(int loadCode, int overload) {
  // An overload of 0 already counts as too heavy; only a negative value lets the load code decide.
  if (overload >= 0) return "TOO HEAVY!";
  switch (loadCode) {
    case 1002: return "Light Load";
    case 1003: return "Medium Load";
    case 1004: return "Heavy Load";
    default: return "";
  }
}

// Copies by saving the source into memory and loading the destination from it, so what is carried
// over is whatever Serialise handles.
bool CopyCrewMember(CUnit& destination, CUnit& source) {
  // A crew member with a long description outgrows 1024 bytes: the buffer
  // grows until the record fits, so nothing of it is cut off.
  for (size_t size = 1024; size <= (size_t(1) << 20); size *= 4) {
    std::vector<unsigned char> buffer(size);
    SArc save(false, buffer.data(), buffer.size());
    // A failed save is tried again from the start in a fresh buffer four times as large, up to 1
    // MiB. A failed load isn't retried, and the destination may then be partly written.
    if (!source.Serialise(save) || save.Failed()) continue;
    SArc load(true, buffer.data(), buffer.size());
    return destination.Serialise(load) && !load.Failed();
  }
  return false;
}
