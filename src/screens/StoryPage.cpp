#include "screens/StoryPage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/clock/GameClock.h"
#include "battle/FactionTable.h"
#include "core/math/ScreenCoords.h"
#include "events/StoryDB.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "render/gfx/Gfx.h"
#include "research/TechItem.h"
#include "screens/TextSources.h"
#include "worldmap/scavenging/RScav.h"

namespace {

StoryPicks gPicks;
bool gResetView = true;

// The progress segments: values c..d place between slots e and f.
struct Segment {
  float from, to;
  int first, last;
};
constexpr Segment kSegments[] = {{11, 18, 1, 5},     {21, 28, 6, 21},     {31, 39, 22, 53},   {41, 53, 54, 99},
                                 {61, 70, 100, 146}, {80, 88, 147, 173}, {90, 93, 174, 199}};

constexpr int kRows[5] = {-2, 2, 3, 2, 0};
constexpr uint32_t kTypeColours[5] = {0xffffff00u, 0xff00ff00u, 0xff0000ffu, 0xff880088u, 0xff884400u};

// Canvas position of an entry, worked out by the page (not stored in it).
bool EntryPoint(const StoryEntry& e, Vec2& out) {
  StoryPlace place;
  if (e.mESeq < 0 || !StoryProgressPlace(float(e.mESeq), place)) return false;
  const float x0 = StoryTimelineX(float(place.first)), x1 = StoryTimelineX(float(place.last));
  out = Vec2{x0 + (x1 - x0) * place.fraction, float(StoryEntryRow(e.mArcSlot)) * 50.0f};
  return true;
}

uint32_t EntryColour(const StoryEntry& e) {
  if (e.mStatus == 5) return 0xff000000u;
  const uint32_t c = e.mArcSlot >= 0 && e.mArcSlot < 5 ? kTypeColours[e.mArcSlot] : kTypeColours[0];
  return e.mArcColumn % 2 == 0 ? ((c & 0x00ffffffu) | 0x88000000u) : c;
}

uint32_t FactionColour(int faction) {
  const FactionRow* row = FactionTable::Row(faction);
  return row ? (row->mColour | 0xff000000u) : 0xffffffffu;
}

// The tech rows: row 0 all weighted techs, rows 1 to 3 those of types 1, 3, 8.
bool InTechRow(const TechItem& t, int row) {
  if (!(t.mSequence > 1e-9f)) return false;
  static constexpr int kTypes[4] = {-1, 1, 3, 8};
  return row == 0 || t.mType == kTypes[row];
}

Vec2 TechMark(const TechItem& t, int row) { return Vec2{StoryTimelineX(float(t.mEnc)), 998.0f + 86.0f * float(row)}; }

void CanvasOutline(const RScav& scav, Vec2 a, Vec2 b) {
  const Vec2 p = scav.MapToScreen(a), q = scav.MapToScreen(b);
  DrawRectOutline(Vec2{std::min(p.x, q.x), std::min(p.y, q.y)}, Vec2{std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
}

void CanvasLine(const RScav& scav, Vec2 a, Vec2 b) {
  const Vec2 p = scav.MapToScreen(a), q = scav.MapToScreen(b);
  Vec2 s, t;
  PixelToScreen(s, p);
  PixelToScreen(t, q);
  Gfx::Begin(Gfx::GFX_LINES);
  Gfx::Vertex2(s.x, s.y);
  Gfx::Vertex2(t.x, t.y);
  Gfx::End();
}

void CanvasText(const RScav& scav, const std::string& text, Vec2 at, int font, float size) {
  if (text.empty()) return;
  const float zoom = scav.mScale;
  DrawTextAt(text, scav.MapToScreen(at), TextStyle(font, std::max(4.0f, size * zoom)));
}

}  // namespace

StoryPicks& GetStoryPicks() { return gPicks; }

float StoryTimelineX(float v) { return ((1.0f - v / 200.0f) * 128.0f + v / 200.0f * 2752.0f) * 3.0f; }

int StoryTimelineValue(float x) {
  const float v = (x / 3.0f - 128.0f) * 200.0f / 2624.0f;
  return std::isfinite(v) ? int(std::trunc(std::clamp(v, -1e6f, 1e6f))) : 0;
}

bool StoryProgressPlace(float p, StoryPlace& place) {
  if (!std::isfinite(p) || p < 0) return false;
  for (const Segment& s : kSegments)
    if (p >= s.from && p <= s.to) {
      place = {s.first, s.last, (p - s.from) / (s.to - s.from)};
      return true;
    }
  if (p >= 100 && p <= 105) {
    place = {99, 199, (5.0f * p - 395.0f) / 100.0f};
    return true;
  }
  // Values of 10 or less lie between slots 0 and 6 by a fraction of p / 11,
  // kept within the segment (the whole-number fraction would run past it).
  if (p <= 10) {
    place = {0, 6, p / 11.0f};
    return true;
  }
  return false;
}

int StoryEntryRow(int type) { return type >= 0 && type < 5 ? kRows[type] : 0; }

void RederiveEncounterLevels() {
  std::vector<TechItem*>& techs = GetTechList();
  for (TechItem* t : techs)
    if (!(t->mSequence > 1e-9f)) t->mEnc = -1;
  // Research: each weighted tech hands its level down to its children
  // without a weight of their own (the tech tree's level propagation);
}

std::string UILayoutStory::PickText() {
  if (gPicks.entry) return gPicks.entry->ChartText();
  if (gPicks.tech) return gPicks.tech->mName + "\nEnc: " + std::to_string(gPicks.tech->mEnc);
  return "None";
}

void UILayoutStory::OnCanvasClick(Vec2 point, bool released, int button) {
  if (button == 1 && !released) {
    gPicks.entry = nullptr;
    gPicks.tech = nullptr;
    float best = 128.0f;
    if (const StoryDB* db = StoryDB::Get())
      for (const auto& e : db->Entries()) {
        Vec2 at;
        if (!EntryPoint(*e, at)) continue;
        const float d = std::hypot(at.x - point.x, at.y - point.y);
        if (d < best) best = d, gPicks.entry = e.get();
      }
    for (TechItem* t : GetTechList())
      for (int row = 0; row < 4; ++row) {
        if (!InTechRow(*t, row)) continue;
        const Vec2 at = TechMark(*t, row);
        const float d = std::hypot(at.x - point.x, at.y - point.y);
        if (d < best) best = d, gPicks.tech = t, gPicks.entry = nullptr;
      }
    gPicks.dragged = gPicks.tech;
    GetScavSrc().mRebuild = 1;
    return;
  }
  if (button == 1 && released) {
    // The dragged tech takes the level under the button as it is let go.
    if (gPicks.dragged) gPicks.dragged->mEnc = std::clamp(StoryTimelineValue(point.x), 0, 200);
    gPicks.dragged = nullptr;
    GetScavSrc().mRebuild = 1;
    RederiveEncounterLevels();
    return;
  }
  if (button == 2) RederiveEncounterLevels();
}

UILayoutStory::UILayoutStory() { mPageId = kSlot; }

void UILayoutStory::OnOpen() { gResetView = true; }

void UILayoutStory::OnClose() {
  RScav::Get().mInput.clickHook = nullptr;
  gPicks.dragged = nullptr;
}

// Not drawn yet: the faint band before an entry that names a target
// encounter, an entry's second link and its lines to the encounters of its
// list (links are straight lines rather than curves), the tech rows'
// reference marks of the even spread, and the encounter strip of the
// encounter table (its slots are ticked along the top instead).
void UILayoutStory::DrawMap(ScavViewRecord& view) {
  RScav& scav = RScav::Get();
  scav.mInput.clickHook = &UILayoutStory::OnCanvasClick;
  scav.mInput.cursor = GetUIMousePosition();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  const StoryDB* db = StoryDB::Get();
  if (db)
    for (const auto& e : db->Entries()) {
      Vec2 at;
      if (!EntryPoint(*e, at)) continue;
      lo = Vec2{std::min(lo.x, at.x), std::min(lo.y, at.y)};
      hi = Vec2{std::max(hi.x, at.x), std::max(hi.y, at.y)};
    }
  if (lo.x > hi.x) lo = Vec2{StoryTimelineX(0), -100}, hi = Vec2{StoryTimelineX(200), 1300};
  view.fit = gResetView;
  gResetView = false;
  scav.SetView(view, Vec2{lo.x - 64, lo.y - 64}, Vec2{hi.x + 64, hi.y + 64});
  // The right-button drag pans the canvas by the mouse's movement.
  static Vec2 last{0, 0};
  const Vec2 mouse = GetUIMousePosition();
  if (scav.mInput.dragMode == 5) scav.mPan = Vec2{scav.mPan.x + mouse.x - last.x, scav.mPan.y + mouse.y - last.y};
  last = mouse;
  Gfx::SetColour(0xff000000u);
  CanvasOutline(scav, Vec2{3 * 128.0f, -100}, Vec2{3 * 141.12f, 600});
  CanvasOutline(scav, Vec2{3 * 2738.88f, -100}, Vec2{3 * 2752.0f, 600});
  // The story entries, their links and their encounters.
  if (db)
    for (const auto& e : db->Entries()) {
      Vec2 at;
      if (!EntryPoint(*e, at)) continue;
      const bool picked = e.get() == gPicks.entry;
      if (e->GetEncounter() >= 0) {
        Gfx::SetColour(0x20ffffffu);
        const Vec2 enc{StoryTimelineX(float(e->GetEncounter())), 8};
        CanvasLine(scav, at, enc);
      }
      Gfx::SetColour(picked ? 0xffffffffu : EntryColour(*e));
      if (!e->mName.empty()) CanvasOutline(scav, at, Vec2{at.x + 16, at.y + 32});
      Vec2 linked;
      if (e->mLinked && EntryPoint(*e->mLinked, linked)) {
        Gfx::SetColour(e->mLinkKind == 1 ? 0xffffffffu : e->mLinkKind == 2 ? 0xff888800u : 0xff880000u);
        CanvasLine(scav, at, linked);
      }
      Gfx::SetColour(EntryColour(*e) | 0xff000000u);
      CanvasText(scav, e->mName.substr(0, e->mName.find(':')), Vec2{at.x + 16, at.y - 8}, 10, 32);
      CanvasText(scav, e->mArcNote, Vec2{at.x + 16, at.y + 48}, 4, 16);
      CanvasText(scav, e->mArcDetail, Vec2{at.x + 16, at.y + 64}, 4, 16);
    }
  // The tech rows.
  for (int row = 0; row < 4; ++row) {
    const float y = 998.0f + 86.0f * float(row);
    Gfx::SetColour(0xff444444u);
    CanvasOutline(scav, Vec2{3 * 128.0f, y}, Vec2{3 * 2752.0f, y + (row == 0 ? 16.0f : 32.0f)});
    for (TechItem* t : GetTechList()) {
      if (!InTechRow(*t, row)) continue;
      const Vec2 at = TechMark(*t, row);
      Gfx::SetColour(t == gPicks.tech ? 0xffffffffu : FactionColour(t->mFaction));
      CanvasOutline(scav, Vec2{at.x, at.y - 4}, Vec2{at.x + 4, at.y + (row == 0 ? 8.0f : 24.0f)});
      CanvasText(scav, t->mName, Vec2{at.x, at.y - 4}, 10, 8);
    }
  }
  // The encounter strip along the top: the slots 0 to 200.
  Gfx::SetColour(0xff222222u);
  for (int slot = 0; slot <= 200; slot += 10) {
    const float x = StoryTimelineX(float(slot));
    CanvasOutline(scav, Vec2{x, 4}, Vec2{x + 8, 16});
    Gfx::SetColour(0xffaaaaaau);
    CanvasText(scav, std::to_string(slot), Vec2{x, 0}, 4, 16);
    Gfx::SetColour(0xff222222u);
  }
  // Battle: each encounter of the encounter table in slot order, in its
  // faction's colour, with the refuel-tower and storm-spire highlights;
}
