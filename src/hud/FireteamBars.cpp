/*
 * Lays out and draws the unit groups of both battle sides as columns of headers and unit entries,
 * and passes pointer input on them to the fireteam drag. Draw rebuilds the groups, then runs the
 * same layout code once per pass: DrawSide sets edge and direction, DrawGroup moves the shared
 * cursor down, and DrawHeader and DrawUnit act on the passes that concern them. Pass 0 has to come
 * first, because it settles the scale the later passes use. Widths are signed, negative on the
 * right side, so one set of formulas serves both edges.
 */
#include "hud/FireteamBars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/cameras/Easing.h"
#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/view/BattleOverlays.h"
#include "battle/view/UnitBadges.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "hud/Draw2D.h"
#include "hud/Fireteams.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/HudTextPieces.h"
#include "hud/TacticalUI.h"
#include "imaging/faces/FaceFactory.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"

using namespace SquadBarSize;

namespace {

// The frames' corners on the HUD icon sheet (drawn by the icon tool).
constexpr TexCorner kHeaderA{0.46224f, 0.74552f}, kHeaderB{0.23224f, 0.68172f};
constexpr TexCorner kRowA{0.53621f, 0.75194f}, kRowB{0.46379f, 0.68276f};
constexpr uint32_t kLabelColour = 0xFFFFBB22u, kNameColour = 0xFFFF8800u;

float Sign(float w) { return w < 0 ? -1.0f : 1.0f; }

// Replaces the alpha with 0x44 and keeps the colour channels: 0xFFFFBB22 becomes 0x44FFBB22.
uint32_t Dim(uint32_t c) { return (c & 0x00FFFFFFu) | 0x44000000u; }

void BindSheet(int slot) {
  Texturehandler* textures = Texturehandler::Get();
  if (!textures) return;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  textures->Bind(textures->gettextureid(slot), 0);
}

void Unbind() {
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
}

// An untextured quad inside the open batch.
void SolidQuad(float x, float y, float w, float h, uint32_t top, uint32_t bottom) {
  const auto corner = [](float px, float py, uint32_t colour) {
    Vec2 s;
    PixelToScreen(s, Vec2{px, py});
    Gfx::SetColour(colour);
    Gfx::Vertex2(s.x, s.y);
  };
  corner(x, y, top);
  corner(x + w, y, top);
  corner(x + w, y + h, bottom);
  corner(x, y + h, bottom);
}

// A sprite with its glow of sprite 1 behind it, inside the open batch.
void IconWithGlow(int icon, float x, float y, float side, uint32_t glow, uint32_t colour) {
  // The glow goes in first so that the icon lies over it. Starting a quarter side up and left
  // centres it: a side of 40 gives a glow of 60 offset by 10.
  Gfx::SetColour(glow);
  HudAtlas::AddQuad(1, Vec2{x - side / 4, y - side / 4}, Vec2{1.5f * side, 1.5f * side});
  Gfx::SetColour(colour);
  HudAtlas::AddQuad(icon, Vec2{x, y}, Vec2{side, side});
}

// Falls back to sprite 10 when the unit has no rifle item or the item is not found.
int WeaponIcon(const RActor& unit) {
  const TechItem* item = unit.mRifleItem >= 0 ? TechAt(unit.mRifleItem) : nullptr;
  return item ? item->mIcon : 10;
}

int ClassIcon(const RActor& unit) {
  const CritterClass* c = unit.GetClass();
  return c ? c->mIcon : -1;
}

bool FocusedInGroup(int squad) {
  const RActor* focused = RActor::GetFocused();
  return focused && focused->GetSquad() == squad;
}

}  // namespace

// Crew keys start at 0x1000000 and so sort before the class keys from 0x2000000: fireteam 2 gives
// 0x1000002, a player unit of class 7 without crew 0x2000700. Class 4 shares the key of class 3 on
// the player's side. Enemy keys carry the unit index in the low bits, so class 5 with index 2
// gives 0x2000502 and units of one class can form several groups; a negative index counts as 0.
int32_t FireteamGroupKey(const RActor& unit) {
  const int32_t c = unit.mClassIndex;
  if (!unit.mEnemy) {
    if (const CUnit* crew = unit.GetCrew()) return crew->mFireteam | 0x1000000;
    if (c == 4) return 0x20003 << 8;
    return (c | 0x20000) << 8;
  }
  return ((c | 0x20000) << 8) | std::max(unit.mUnitIndex, 0);
}

float SquadRowFactor(int n, int side) {
  static constexpr float kFactors[4] = {62, 58, 47, 40};
  const int perRow = side == 0 ? 3 : 4;
  int m = std::min(perRow, n);
  if (side == 0 && m > 1) m -= 1;
  m = std::clamp(m, 1, 4);
  return kFactors[m - 1] / 40;
}

bool FireteamBars::FaceWindow(const CUnit& crew, TexCorner& a, TexCorner& b) {
  // The tile the pages' portraits read too.
  const int tile = crew.FaceTile();
  if (tile < 0 || tile >= kAtlasTiles) return false;
  float uv[4];
  FaceAtlas::GetTileUV(tile, uv, uv + 2);
  // Taking the tile as 0..1 both ways, the point is (0.5, 0.25) and the window runs from (0.075,
  // 0.0375) to (0.925, 0.8875). When the function returns false, a and b are left as they were.
  const float pu = (uv[0] + uv[2]) / 2, pv = (uv[1] + uv[3]) / 2 - (uv[3] - uv[1]) / 4;
  a = TexCorner{0.85f * uv[0] + 0.15f * pu, 0.85f * uv[1] + 0.15f * pv};
  b = TexCorner{0.85f * uv[2] + 0.15f * pu, 0.85f * uv[3] + 0.15f * pv};
  return true;
}

float FireteamBars::SlideX(float edge, float direction, float show, float y, float hide) {
  // At show 0.5 the top of the screen has t = 1 and is already in place, while a row at y = 384
  // has t = 0.5 and one at y = 768 has not started. Near show 1 the next line takes the edge
  // itself, since a row below 768 would otherwise still have t under 1.
  const float t = std::clamp(2 * show - y / 768, 0.0f, 1.0f);
  float x = show > 0.99f ? edge : edge - SmoothStep(1 - t) * direction * kSlide;
  return x - direction * hide * kHide;
}

float FireteamBars::Slide() const {
  // The bars slide off both edges as the battle view hides its HUD.
  return SlideX(mEdge, mDir, mShow, mCursor.y, Hidden());
}

float FireteamBars::Hidden() { return BattleOverlays::Fades().a2; }

// x already contains the bars' own slide. With x = -230, reach 300 and hide 1, the shown right
// edge would be 310, which is 70 beyond kHide; taking off those 70 puts the right edge at exactly
// 0.
float FireteamBars::BesideBars(float x, float reach) {
  const float hide = Hidden();
  // Where the right edge would stand with the bars shown; the part beyond
  // the bars' own hide distance goes out in step with them.
  const float shownRight = x + reach + hide * SquadBarSize::kHide;
  return x - hide * std::max(0.0f, shownRight - SquadBarSize::kHide);
}

void FireteamBars::BuildGroups() {
  for (auto& groups : mGroups) groups.clear();
  RBattlefield* field = RBattlefield::Get();
  if (!field) return;
  for (int side = 1; side <= 2; ++side) {
    for (RActor* unit : field->List(side)) {
      if (!unit || unit->mGroupRole > 0) continue;  // followers go with their leader
      Group& group = mGroups[side - 1][FireteamGroupKey(*unit)];
      // The first unit listed decides the squad number of the whole group.
      if (group.units.empty()) group.fireteam = unit->GetSquad();
      group.units.push_back(unit);
    }
  }
  FireteamDrag& drag = FireteamDrag::Get();
  auto& player = mGroups[0];
  // While dragging, the source group keeps a null entry once its crew member has moved elsewhere,
  // so there is still a place to go back to. Indexing the map creates the group again if that
  // member was its last.
  if (drag.IsDragging() && drag.source >= 0) {
    Group& source = player[drag.source | 0x1000000];
    const CUnit* crew = drag.dragged->GetCrew();
    if (source.units.empty() || (crew && crew->mFireteam != drag.source)) {
      source.units.push_back(nullptr);
      source.fireteam = drag.source;
    }
  }
  // A target number nobody uses gets a group with a single null entry to hover over. As soon as
  // the dragged member has taken the number, the group holds a real unit and needs no placeholder.
  if (drag.target >= 0) {
    Group& target = player[drag.target | 0x1000000];
    if (target.units.empty()) {
      target.units.push_back(nullptr);
      target.fireteam = drag.target;
    }
  }
}

void FireteamBars::Draw() {
  FireteamDrag& drag = FireteamDrag::Get();
  drag.menuOpen = AnyFireteamMenuOpen();
  FireteamLayout::Clear();
  Unbind();
  mScale = kStartScale;
  // The rectangles and the pointed row are cleared before the passes because pass 1 fills them
  // again; without this, a row that has gone would keep its old values.
  drag.targetRect = drag.crewRect = DragRect{};
  drag.pointedSerial = drag.pointedTeam = -1;
  drag.pointerOnBars = false;
  BuildGroups();
  for (int pass = 0; pass < 8; ++pass) Pass(pass);
  Unbind();
  // A press that no crew row took in pass 1 ends here, so it cannot start a drag when the pointer
  // reaches a row later.
  drag.pressPending = false;
  drag.pendingKey = 0;  // a digit pressed away from the rows does nothing
  // Runs after the passes, so a new target first shows up in the groups of the next frame.
  if (!drag.IsDragging()) drag.ChooseTarget();
}

void FireteamBars::Pass(int pass) {
  Gfx::SetColour(0xFFFFFFFFu);
  // The status badges of pass 5 draw their sprites one by one.
  const bool batch = pass >= 2 && pass != 5 && pass != 6;
  if (pass == 2 || pass == 5) BindSheet(TEX_ICONS);
  if (pass == 3 || pass == 7) BindSheet(TEX_FACE_ATLAS);
  if (pass == 4) {
    Unbind();
    Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  }
  // The sheet is bound or texturing switched off before the batch opens, so the quads of both
  // sides share one state and go out together.
  if (batch) Gfx::Begin(Gfx::GFX_QUADS);
  DrawSide(pass, 0);
  DrawSide(pass, 1);
  if (batch) Gfx::End();
  if (pass == 4) Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Unbind();
}

void FireteamBars::DrawSide(int pass, int side) {
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  mEdge = side == 0 ? 0 : W - 1;
  mDir = side == 0 ? 1 : -1;
  mCursor = Vec2{mEdge, 0};
  mCursor.x = Slide();
  // This clamp affects the banner alone, as x is computed afresh before the groups. While an enemy
  // has the focus, the banner stays on screen even when the rows slide out.
  if (const RActor* focused = RActor::GetFocused())
    if (focused->mEnemy == (side == 1)) mCursor.x = std::clamp(mCursor.x, 0.0f, W);
  if (pass == 2) DrawBanner(side);
  mCursor.y += kFirstRow * mScale;
  mCursor.x = Slide();
  for (const auto& [key, group] : mGroups[side]) DrawGroup(pass, side, group);
  if (pass == 0) {
    const float end = mCursor.y + 19.5f * mScale;
    // Each step down is proportional to mScale, so one multiplication makes the column fit: with H
    // = 768 and end = 880, the scale 1.2 becomes 1.2 * 704 / 880 = 0.96. The right side is
    // measured with the scale the left side settled, and since the scale can only shrink here,
    // both fit.
    if (end > H - 64) mScale *= (H - 64) / end;
  }
}

void FireteamBars::DrawBanner(int side) {
  if (side != 1 || mGroups[side].empty() || TutorialMgr::IsEnabled()) return;
  const Group& first = mGroups[side].begin()->second;
  const RActor* unit = first.units.empty() ? nullptr : first.units[0];
  int faction = 0;
  if (unit && !unit->GetCrew())
    if (const CritterClass* c = unit->GetClass()) faction = c->mFaction;
  const FactionRow* row = FactionTable::Row(faction);
  if (!row) return;
  const uint32_t b = row->mColour | 0xFF000000u;
  uint32_t f = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    // Gives the icon a contrasting tone, channel by channel: 255 in the faction colour yields 0,
    // and 0 yields 0.99 * 255, cut to 252.
    const float c = 1 - 0.9f * (1 - float((b >> shift) & 255) / 255);
    f |= uint32_t(std::clamp(1 - c * c, 0.0f, 1.0f) * 255) << shift;
  }
  const float size = 64 * mScale;
  // Extending towards the screen centre: left of the right edge.
  const float x = mCursor.x - size;
  Gfx::SetColour(b);
  HudAtlas::AddQuad(1, Vec2{x - size, mCursor.y - size}, Vec2{3 * size, 3 * size});
  Gfx::SetColour(f);
  HudAtlas::AddQuad(row->mIcon, Vec2{x, mCursor.y}, Vec2{size, size});
}

void FireteamBars::DrawGroup(int pass, int side, const Group& group) {
  const float s = mScale, dx = mDir;
  const int n = int(group.units.size());
  const int perRow = side == 0 ? 3 : 4;
  const float f = SquadRowFactor(n, side);
  float w = kHeaderWidth * s;
  const float h = kHeaderHeight * s;
  RActor* first = n > 0 ? group.units[0] : nullptr;
  if (first && !first->mEnemy) {
    // Stores the width before the player's extra is added. This runs in each pass, so the
    // positions measured in pass 0 are replaced by those at the final scale.
    FireteamLayout::Set(first, mCursor.x, mCursor.y, w, s);
    w += kPlayerHeaderExtra * s;
  }
  RActor* leader = nullptr;
  for (RActor* unit : group.units)
    if (unit && unit->IsAlive()) {
      leader = unit;
      break;
    }
  const bool anyAlive = leader != nullptr;
  // With no one alive the first unit still names the group, and anyAlive tells the header to dim.
  // The leader stays null only for a group that is just a placeholder.
  if (!leader) leader = first;
  DrawHeader(pass, mCursor, Vec2{dx * w, h}, leader, group.fireteam, anyAlive);
  mCursor.y += 1.1f * h;
  mCursor.x = Slide();
  const float R = kRowHeight * s * f, side30 = kUnitSide * s * f;
  int j = 0;
  for (RActor* unit : group.units) {
    // Wrapping before the next unit rather than after the last avoids an empty row: three player
    // units fill one row, and a fourth opens the second. x is taken again after each move down
    // because the slide depends on y.
    if (j == perRow) {
      j = 0;
      mCursor.y += R;
      mCursor.x = Slide();
    }
    DrawUnit(pass, Vec2{mCursor.x + dx * float(j) * side30, mCursor.y}, Vec2{dx * side30, side30}, unit,
             group.fireteam);
    ++j;
  }
  mCursor.y += kGroupGap * s + R;
  mCursor.x = Slide();
}

void FireteamBars::DrawHeader(int pass, const Vec2& p, const Vec2& size, RActor* leader, int fireteam, bool anyAlive) {
  FireteamDrag& drag = FireteamDrag::Get();
  const float w = size.x, h = size.y, d = Sign(w), aw = std::fabs(w);
  float x = p.x + 0.5f;
  const float y = std::trunc(p.y) + 0.5f;
  const bool empty = leader == nullptr;
  // As w is signed, this moves a placeholder header a quarter of its width off its own edge, on
  // either side.
  if (empty && !drag.IsDragging()) x -= w / 4;
  uint32_t glow = GetUIColour(3), label = kLabelColour, name = kNameColour;
  if (!anyAlive) glow = Dim(glow), label = Dim(label), name = Dim(name);
  uint32_t frame = GetUIColour(3);
  if (empty && !drag.IsDragging()) frame = (frame & 0x00FFFFFFu) | 0x66000000u;
  const float fx = x - 0.05f * aw * d, fy = y - 0.05f * aw, fw = w + 0.1f * aw * d, fh = h + 0.1f * aw;
  if (pass == 1) {
    HoverClaimsTooltip(fx, fy, fw, fh);
    if (!drag.menuOpen && IsMouseInRect(Vec2{std::min(x, x + w), y}, Vec2{aw, h})) {
      drag.pointerOnBars = true;
      drag.HoverFireteam(fireteam);
      if (leader) SetHoveredLink(HUD_TAP_UNIT_HEADER, leader->mSerial);
      if (HUD* hud = HUD::Get()) hud->SetTooltip(62, fireteam);
    }
  } else if (pass == 2) {
    Gfx::SetColour(frame);
    Draw2D::TexturedQuad(Vec2{fx, fy}, Vec2{fw, fh}, kHeaderA, kHeaderB);
    if (d < 0 && leader) {
      const float icon = 1.0754f * h;
      float ix = x + 0.0754f * h * d;
      const float iy = y - 0.0323f * h;
      if (d < 0) ix -= icon;
      const float ix2 = ix + 0.8599f * h * d;
      const int icons[2] = {ClassIcon(*leader), WeaponIcon(*leader)};
      const float xs[2] = {ix, ix2};
      Gfx::SetColour(glow);
      // Both glows are added before either icon, because the second glow reaches across the first
      // icon and would otherwise lie over it.
      for (float gx : xs) HudAtlas::AddQuad(1, Vec2{gx - icon / 4, iy - icon / 4}, Vec2{1.5f * icon, 1.5f * icon});
      Gfx::SetColour(label);
      for (int k = 0; k < 2; ++k) HudAtlas::AddQuad(icons[k], Vec2{xs[k], iy}, Vec2{icon, icon});
    }
  } else if (pass == 6) {
    std::string text;
    if (leader)
      leader->GetGroupLabel(text);
    else
      text = drag.IsDragging() ? FireteamName(fireteam) : "New";
    const bool focused = leader && FocusedInGroup(leader->GetSquad());
    Gfx::SetColour(focused ? GetUIColour(5) : label);
    const Vec2 at{x + 3.5150862f * h * d, y + 0.5969828f * h};
    DrawTextCentred(ToUpper(text), at, TextStyle(11, 13.2155f * mScale));
    if (leader) {
      std::string display;
      leader->GetName(display);
      Gfx::SetColour(name);
      DrawTextCentred(display, Vec2{at.x, at.y + 0.36422408f * h}, TextStyle(9, 13.2155f * mScale));
    }
  }
}

void DrawUnitBar(const Vec2& p, const Vec2& size, float d, float value, float maximum, uint32_t colour, int row,
                 bool alive) {
  const float h = size.y;
  const float bw = 0.8426724f * h, bh = 0.09482762f * h;
  float bx = p.x + 0.09698278f * h * d;
  const float by = p.y + 0.8814655f * h + (bh + 2) * float(row);
  // Moving the start back by the bar's width on the right side lets the fill grow from left to
  // right on both sides.
  if (d < 0) bx -= bw;
  SolidQuad(bx - 2, by - 2, bw + 4, bh + 4, GetUIColour(2), GetUIColour(2));
  if (!alive || maximum <= 0) return;
  const float fill = std::max(2.0f, std::min(value / maximum, 1.0f) * bw);
  SolidQuad(bx, by, fill, bh, colour, DarkenColour(colour));
}

void FireteamBars::DrawUnit(int pass, const Vec2& p, const Vec2& size, RActor* unit, int fireteam) {
  FireteamDrag& drag = FireteamDrag::Get();
  const float w = size.x, h = size.y, d = Sign(w), aw = std::fabs(w);
  const float x = p.x + 0.5f, y = std::trunc(p.y) + 0.5f;
  const CUnit* crew = unit ? unit->GetCrew() : nullptr;
  const bool alive = unit && unit->IsAlive();
  if (pass == 1) {
    if (drag.menuOpen) return;
    const float x0 = std::min(x, x + w);
    if (unit && IsMouseInRect(Vec2{x0, y}, Vec2{aw, h})) {
      drag.pointerOnBars = true;
      if (crew) drag.pointedSerial = unit->mSerial, drag.pointedTeam = fireteam;
      // Begin clears pressPending, so one press starts at most one drag.
      if (drag.pressPending && crew) drag.Begin(unit, fireteam);
      drag.TakeDigitKey(unit);
    }
    // The hover band is three entries wide towards the screen centre, so a dragged member can be
    // let go beside a short row and still land in its fireteam.
    const float bx = d < 0 ? x - 3 * aw : x;
    if (IsMouseInRect(Vec2{bx, y}, Vec2{3 * aw, h})) drag.HoverFireteam(fireteam);
    const DragRect box{x0, y, x0 + aw, y + h};
    // Later crew entries overwrite this, so the last one handled in the pass remains.
    if (crew) drag.crewRect = box;
    if (drag.target >= 0 && fireteam == drag.target) drag.targetRect = box;
    return;
  }
  if (pass == 2) {
    // A placeholder entry has a frame only during a drag; between drags just its header shows.
    if (!unit && !drag.IsDragging()) return;
    const float fx = x - 0.1f * aw * d, fy = y - 0.1f * aw, fw = w + 0.2f * aw * d, fh = h + 0.2f * aw;
    Gfx::SetColour(0xFFFFFFFFu);
    Draw2D::TexturedQuad(Vec2{fx, fy}, Vec2{fw, fh}, kRowA, kRowB);
    if (!unit) return;
    // The area is a quarter taller than the frame, to take in the space below it where the bars
    // lie.
    if (HoverClaimsTooltip(fx, fy, fw, 1.25f * fh)) {
      RActor::SetHovered(unit);
      if (!drag.menuOpen)
        if (HUD* hud = HUD::Get()) hud->SetTooltip(43, -1);
    }
    if (!crew) {
      const float c = 0.9849137f * h;
      float ix = x + 0.015086204f * h * d;
      if (w < 0) ix -= c;
      IconWithGlow(ClassIcon(*unit), ix, y - 0.07543102f * h, c, alive ? GetUIColour(3) : Dim(GetUIColour(3)),
                   alive ? kLabelColour : Dim(kLabelColour));
    }
    return;
  }
  if (pass == 3 || pass == 7) {
    if (!crew || (pass == 7 && unit != drag.dragged)) return;
    uint32_t colour = alive ? 0xFFFFFFFFu : 0xAA557799u;
    Vec2 at{x, y};
    // Quarters each colour channel and keeps the alpha. The mask removes bits shifted in from the
    // neighbouring channel, so 0xFFFFFFFF becomes 0xFF3F3F3F, and the face left in the row looks
    // faded.
    if (pass == 3 && unit == drag.dragged) colour = (colour & 0xFF000000u) | ((colour >> 2) & 0x003F3F3Fu);
    if (pass == 7) {
      const Vec2 m = GetUIMousePosition();
      // Half of the signed width centres the face on the pointer for either direction.
      at = Vec2{m.x - w / 2, m.y - h / 2};
    }
    TexCorner a, b;
    if (!FaceWindow(*crew, a, b)) return;
    const float side2 = 0.86853445f * h;
    float fx = at.x + 0.09698272f * h * d;
    if (d < 0) fx -= side2;
    Gfx::SetColour(colour);
    Draw2D::TexturedQuad(Vec2{fx, at.y + 0.028017223f * h}, Vec2{side2, side2}, a, b);
    return;
  }
  if (pass == 4) {
    if (!unit) return;
    DrawUnitBar(Vec2{x, y}, size, d, unit->mHealth, unit->mHealthMax, 0xFFFF0000u, 0, alive);
    if (!alive) return;
    // Units without armour or shield get no bar for it, but the rows are fixed: a shield without
    // armour is still drawn in row 2, with row 1 left blank.
    if (unit->mArmourDurabilityMax > 1e-9f)
      DrawUnitBar(Vec2{x, y}, size, d, unit->mArmourDurability, unit->mArmourDurabilityMax, 0xFF888888u, 1, true);
    if (unit->GetShieldMax() > 1e-9f)
      DrawUnitBar(Vec2{x, y}, size, d, unit->GetShield(), unit->GetShieldMax(), 0xFFFFCC00u, 2, true);
    return;
  }
  // Pass 5: a living unit's status badges over its row.
  if (pass == 5 && alive) DrawActorBadges(unit, Vec2{x, y}, size);
}
