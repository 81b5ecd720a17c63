/*
 * Draws a timeline canvas of story entries, techs and encounters, and lets the mouse change tech
 * levels on it. DrawMap installs the click hook, sets the view, then draws entries, tech rows and
 * the encounter strip through the Canvas helpers, which convert canvas points with RScav. Drawing
 * and OnCanvasClick both take positions from EntryPoint and TechMark, so a click is measured
 * against the marks as drawn. gPicks carries the choice from clicks to drawing and to PickText,
 * while gEncounterAt carries box centres from one frame to the next.
 */
#include "screens/StoryPage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/clock/GameClock.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "core/math/ScreenCoords.h"
#include "events/StoryDB.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
#include "research/TechItem.h"
#include "screens/TextSources.h"
#include "worldmap/MapCell.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// These are borrowed pointers to entries held by StoryDB and to techs of the tech list; nothing
// here frees them. Closing the page clears only the drag, so a pick is still there at the next
// opening.
StoryPicks gPicks;
// Set on opening and used up by the next DrawMap, so a fit is asked for once per opening and later
// panning is not undone.
bool gResetView = true;

// The progress segments: values c..d place between slots e and f.
struct Segment {
  // Both ends are inclusive, and to must be greater than from because StoryProgressPlace divides
  // by their difference.
  float from, to;
  int first, last;
};
// The ranges do not overlap, so the first match is the only one. Values in the gaps, such as 19,
// 20 or 75, match no segment, and an entry with such a value is neither drawn nor clickable.
constexpr Segment kSegments[] = {{11, 18, 1, 5},     {21, 28, 6, 21},     {31, 39, 22, 53},   {41, 53, 54, 99},
                                 {61, 70, 100, 146}, {80, 88, 147, 173}, {90, 93, 174, 199}};

constexpr int kRows[5] = {-2, 2, 3, 2, 0};
constexpr uint32_t kTypeColours[5] = {0xffffff00u, 0xff00ff00u, 0xff0000ffu, 0xff880088u, 0xff884400u};

// Canvas position of an entry, worked out by the page (not stored in it).
bool EntryPoint(const StoryEntry& e, Vec2& out) {
  // For mESeq 25 the place is slots 6 to 21 with fraction 4/7. Those slots stand at x 620.16 and
  // 1210.56, so the entry lands near x 957.5; with mArcSlot 1 its row is 2 and y is 100. On
  // failure out keeps its old value, so callers must test the result.
  StoryPlace place;
  if (e.mESeq < 0 || !StoryProgressPlace(float(e.mESeq), place)) return false;
  const float x0 = StoryTimelineX(float(place.first)), x1 = StoryTimelineX(float(place.last));
  out = Vec2{x0 + (x1 - x0) * place.fraction, float(StoryEntryRow(e.mArcSlot)) * 50.0f};
  return true;
}

// Status 5 overrides everything with black. A slot outside 0 to 4 borrows the first colour, and an
// even column lowers the alpha to 0x88 so that neighbouring columns can be told apart.
uint32_t EntryColour(const StoryEntry& e) {
  if (e.mStatus == 5) return 0xff000000u;
  const uint32_t c = e.mArcSlot >= 0 && e.mArcSlot < 5 ? kTypeColours[e.mArcSlot] : kTypeColours[0];
  return e.mArcColumn % 2 == 0 ? ((c & 0x00ffffffu) | 0x88000000u) : c;
}

// The alpha is forced to opaque whatever the table holds, and a faction without a row is drawn
// white.
uint32_t FactionColour(int faction) {
  const FactionRow* row = FactionTable::Row(faction);
  return row ? (row->mColour | 0xff000000u) : 0xffffffffu;
}

// The tech rows: row 0 all weighted techs, rows 1 to 3 those of types 1, 3, 8.
bool InTechRow(const TechItem& t, int row) {
  // The comparison is negated so that a NaN weight is rejected too. A tech that passes can be in
  // row 0 and in one typed row at once, and so have two marks.
  if (!(t.mSequence > 1e-9f)) return false;
  static constexpr int kTypes[4] = {-1, 1, 3, 8};
  return row == 0 || t.mType == kTypes[row];
}

// Row 0 stands at y 998 and row 3 at 1256. DrawTechRows works out the same y for its frames, so
// the two formulas must change together.
Vec2 TechMark(const TechItem& t, int row) { return Vec2{StoryTimelineX(float(t.mEnc)), 998.0f + 86.0f * float(row)}; }

// The canvas is drawn under the view's soft mask, a textured technique:
// lines and outlines take the icon sheet's solid white texel.
void SolidTexel() {
  // Each drawing helper calls this anew, so none depends on the texture or coordinate that an
  // earlier draw, such as text, left behind.
  if (Texturehandler* th = Texturehandler::Get()) {
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    th->Bind(th->gettextureid(TEX_ICONS), 0);
  }
  Gfx::SetTexCoord(0.109375f, 0.0234375f);
}

// The corners may come in any order: the minimum and the absolute differences always give a
// top-left point and a positive size.
void CanvasOutline(const RScav& scav, Vec2 a, Vec2 b) {
  SolidTexel();
  const Vec2 p = scav.MapToScreen(a), q = scav.MapToScreen(b);
  DrawRectOutline(Vec2{std::min(p.x, q.x), std::min(p.y, q.y)}, Vec2{std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
}

void CanvasLine(const RScav& scav, Vec2 a, Vec2 b) {
  SolidTexel();
  const Vec2 p = scav.MapToScreen(a), q = scav.MapToScreen(b);
  // Raw vertices need the further step through PixelToScreen, which the rectangle and text helpers
  // are not given here.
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
  const Vec2 p = scav.MapToScreen(at);
  // The soft mask does not reach text: texts starting outside the view are left out.
  const ScavViewRecord& view = scav.mView;
  // Only the starting point is tested, so a text that begins inside may still run over the edge;
  // the last 24 units on the right are closed to new texts for that reason. A view without a width
  // turns the test off.
  if (view.size.x > 0 && (p.x < view.position.x || p.x > view.position.x + view.size.x - 24 || p.y < view.position.y ||
                          p.y > view.position.y + view.size.y))
    return;
  // Text shrinks with the zoom but not below 4: size 8 at zoom 0.25 would be 2 and is drawn at 4.
  DrawTextAt(text, p, TextStyle(font, std::max(4.0f, size * zoom)));
}

void CanvasFill(const RScav& scav, Vec2 a, Vec2 b) {
  SolidTexel();
  const Vec2 p = scav.MapToScreen(a), q = scav.MapToScreen(b);
  FillRect(Vec2{std::min(p.x, q.x), std::min(p.y, q.y)}, Vec2{std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
}

void CanvasCurve(const RScav& scav, Vec2 a, Vec2 b) {
  Vec2 points[kStoryCurvePoints];
  StoryLinkCurve(a, b, points);
  SolidTexel();
  Gfx::Begin(Gfx::GFX_LINE_STRIP);
  for (const Vec2& point : points) {
    Vec2 s;
    PixelToScreen(s, scav.MapToScreen(point));
    Gfx::Vertex2(s.x, s.y);
  }
  Gfx::End();
}

// The centre of each encounter's box on the strip, as last drawn; the
// entries' lines of the next frame end there.
std::vector<Vec2> gEncounterAt;

// Before the first strip is drawn the list is empty, so this fails and the entries simply have no
// encounter lines in that frame. The same holds for an encounter added since the last one.
bool EncounterPoint(int encounter, Vec2& at) {
  if (encounter < 0 || size_t(encounter) >= gEncounterAt.size()) return false;
  at = gEncounterAt[size_t(encounter)];
  return true;
}

uint32_t EncounterColour(const EncImp& e) { return e.Done() ? 0xff222222u : FactionColour(e.mFaction); }

uint32_t EncounterCellFlags(const EncImp& e) {
  const MapCell* cell = RWorldMap::Get().CellAt(e.mCell);
  return cell ? cell->mFlags & (CELL_REFUEL_TOWER | CELL_STORM_SPIRE) : 0u;
}

// The band is painted first so that the outline and the lines stay visible over it. A link is
// drawn only if the entry at its other end has a place on the canvas too.
void DrawEntry(const RScav& scav, const StoryEntry& e, Vec2 at, bool picked) {
  if (!e.mEncounterName.empty()) {
    const StoryBand band = StoryTargetBand(at.x);
    Gfx::SetColour(0x20ffffffu);
    CanvasFill(scav, band.from, band.to);
  }
  Gfx::SetColour(picked ? 0xffffffffu : EntryColour(e));
  if (!e.mName.empty()) CanvasOutline(scav, at, Vec2{at.x + 16, at.y + 32});
  Vec2 linked;
  if (e.mLinked && EntryPoint(*e.mLinked, linked)) {
    Gfx::SetColour(StoryFirstLinkColour(e.mLinkKind));
    CanvasCurve(scav, at, linked);
  }
  if (e.mRequired && e.mRequirementKind == 1 && EntryPoint(*e.mRequired, linked)) {
    Gfx::SetColour(StorySecondLinkColour(e.mRequired->IsDone()));
    CanvasCurve(scav, at, linked);
  }
  const EncTable& table = EncTable::Get();
  Vec2 enc;
  // The line to the entry's own encounter is drawn for every faction; the faction filter applies
  // only to the queued ones below.
  if (const EncImp* own = table.At(e.GetEncounter()); own && EncounterPoint(e.GetEncounter(), enc)) {
    Gfx::SetColour(own->Done() ? 0xff000000u : FactionColour(own->mFaction));
    CanvasLine(scav, at, enc);
  }
  for (const EncCode& code : e.mQueueEncs) {
    const EncImp* queued = table.At(code.mEncounter);
    if (!queued || !StoryListLineShown(queued->mFaction) || !EncounterPoint(code.mEncounter, enc)) continue;
    Gfx::SetColour(queued->Done() ? 0xff000000u : FactionColour(queued->mFaction));
    CanvasLine(scav, at, enc);
  }
}

void DrawTechRows(const RScav& scav) {
  const std::vector<TechItem*>& techs = GetTechList();
  for (int row = 0; row < 4; ++row) {
    const float y = 998.0f + 86.0f * float(row), depth = row == 0 ? 16.0f : 32.0f;
    Gfx::SetColour(0xff444444u);
    CanvasOutline(scav, Vec2{3 * 128.0f, y}, Vec2{3 * 2752.0f, y + depth});
    // The row's lowest and highest level and its count.
    int lowest = 0, highest = 0, n = 0;
    // The first member sets both bounds, so the starting zeros never count as levels. An empty row
    // leaves n at 0 and shows its frame without marks.
    for (const TechItem* t : techs) {
      if (!InTechRow(*t, row)) continue;
      lowest = n == 0 ? t->mEnc : std::min(lowest, t->mEnc);
      highest = n == 0 ? t->mEnc : std::max(highest, t->mEnc);
      ++n;
    }
    // The even spread of n marks under the row, to read the pace against.
    Gfx::SetColour(0x80000000u);
    for (int k = 0; k < n; ++k) {
      const float x = StoryTimelineX(float(StoryReferenceLevel(lowest, highest, k, n)));
      CanvasOutline(scav, Vec2{x, y + depth - 6}, Vec2{x + 4, y + depth + 6});
    }
    for (const TechItem* t : techs) {
      if (!InTechRow(*t, row)) continue;
      const Vec2 at = TechMark(*t, row);
      Gfx::SetColour(t == gPicks.tech ? 0xffffffffu : FactionColour(t->mFaction));
      CanvasOutline(scav, Vec2{at.x, at.y - 4}, Vec2{at.x + 4, at.y + (row == 0 ? 8.0f : 24.0f)});
    }
    // Names have a pass of their own so that no later mark of the row is drawn over them.
    for (const TechItem* t : techs) {
      if (!InTechRow(*t, row)) continue;
      const Vec2 at = TechMark(*t, row);
      Gfx::SetColour(t == gPicks.tech ? 0xffffffffu : FactionColour(t->mFaction));
      CanvasText(scav, t->mName, Vec2{at.x, at.y - 4 - 4 - 8}, 10, 8);
    }
  }
}

void DrawEncounterStrip(const RScav& scav) {
  const EncTable& table = EncTable::Get();
  // Sized to the table before the loop writes by index. The entries of this frame have already
  // read the old centres by now.
  gEncounterAt.assign(size_t(std::max(0, table.Size())), Vec2{0, 0});
  // Runs between 0 and 1 about every 0.63 seconds and becomes the alpha of the highlights.
  const float pulse = float(std::sin(10.0 * GameClock::RealTime()) * 0.5 + 0.5);
  if (table.Size() > 0) GameClock::NoteAnimation();
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp& e = *table.At(i);
    const StoryStripBox box = PlaceStripBox(e.mEncID, e.mFaction);
    gEncounterAt[size_t(i)] = box.centre;
    Gfx::SetColour(EncounterColour(e));
    CanvasOutline(scav, box.from, box.to);
    if (const uint32_t flags = EncounterCellFlags(e)) {
      const StoryStripBox mark = StripHighlight(box);
      // A cell with both flags is shown as a tower, in red; yellow is left for a spire alone.
      const uint32_t rgb = flags & CELL_REFUEL_TOWER ? 0x00ff0000u : 0x00ffff00u;
      Gfx::SetColour(rgb | (uint32_t(std::clamp(pulse, 0.0f, 1.0f) * 255.0f) << 24));
      CanvasOutline(scav, mark.from, mark.to);
    }
  }
  // A second pass puts the labels over all the boxes, including those of neighbouring slots.
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp& e = *table.At(i);
    const StoryStripBox box = PlaceStripBox(e.mEncID, e.mFaction);
    Gfx::SetColour(EncounterColour(e));
    CanvasText(scav, StripSlotLabel(e.mEncID, e.mFaction), Vec2{box.from.x, box.from.y - 4 - 16}, 4, 16);
    Gfx::SetColour(EncounterCellFlags(e) ? 0xffffffffu : 0xffaaaaaau);
    CanvasText(scav, "c:" + std::to_string(e.mCell), Vec2{box.from.x, box.from.y - 32 - 16}, 4, 16);
  }
}

}  // namespace

void StoryLinkCurve(Vec2 a, Vec2 b, Vec2 out[kStoryCurvePoints]) {
  // A bow over the straight line, a quarter of the link's length high at
  // its middle: links between entries of one row stay apart from the row.
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The control point lies half the length off the middle, and a quadratic curve reaches half of
  // that. From (0,0) to (100,0) the control is (50,-50) and point 16 of 0 to 32 is (50,-25). The
  // first and last points are exactly a and b.
  const Vec2 control{(a.x + b.x) / 2, (a.y + b.y) / 2 - length / 2};
  for (int i = 0; i < kStoryCurvePoints; ++i) {
    const float t = float(i) / float(kStoryCurvePoints - 1), u = 1 - t;
    out[i] = Vec2{u * u * a.x + 2 * u * t * control.x + t * t * b.x, u * u * a.y + 2 * u * t * control.y + t * t * b.y};
  }
}

uint32_t StoryFirstLinkColour(int state) { return state == 1 ? 0xffffffffu : state == 2 ? 0xff888800u : 0xff880000u; }
uint32_t StorySecondLinkColour(bool flagged) { return flagged ? 0xff888888u : 0xff0088ffu; }

StoryBand StoryTargetBand(float x) { return StoryBand{Vec2{x - 400, -800}, Vec2{x, 1400}}; }

bool StoryListLineShown(int faction) { return faction != 1 && faction != 7 && faction != 8; }

int StoryReferenceLevel(int lowest, int highest, int k, int n) {
  // One mark alone stands at the lowest level (the spread has no step).
  if (n <= 1) return lowest;
  // The small 0.01 lifts each value so that rounding does not truncate it to the level below. For
  // levels 10 to 50 and five marks, k = 2 gives 30.1 and so 30.
  const float t = (float(k) + 0.01f) / float(n - 1);
  return int(std::trunc(float(lowest) + (float(highest) - float(lowest)) * t));
}

// For slot 10 and faction 3, x is 777.6 and the box runs from y 16 to 28 with its centre at 22.
// Boxes are 12 high but factions only 4 apart, so those sharing a slot overlap.
StoryStripBox PlaceStripBox(int slot, int faction) {
  const float x = StoryTimelineX(float(slot)), y = 4.0f * float(faction) + 8.0f;
  return StoryStripBox{Vec2{x, y - 4}, Vec2{x + 8, y + 8}, Vec2{x + 4, y + 2}};
}

// An 8 by 12 box gets a mark 20 wide and 36 high, starting 2.4 below its lower edge and centred on
// the same x.
StoryStripBox StripHighlight(const StoryStripBox& box) {
  const float w = box.to.x - box.from.x, h = box.to.y - box.from.y;
  const float top = box.from.y + 1.2f * h;
  return StoryStripBox{Vec2{box.centre.x - 1.25f * w, top}, Vec2{box.centre.x + 1.25f * w, top + 3 * h}, box.centre};
}

std::string StripSlotLabel(int slot, int faction) {
  const std::string number = std::to_string(slot);
  return faction > 6 ? "[" + number + "]" : number;
}

StoryPicks& GetStoryPicks() { return gPicks; }

// One level is 39.36 canvas units wide: 0 stands at 384, 100 at 4320 and 200 at 8256. Values
// outside that range are not clamped and simply continue the line.
float StoryTimelineX(float v) { return ((1.0f - v / 200.0f) * 128.0f + v / 200.0f * 2752.0f) * 3.0f; }

int StoryTimelineValue(float x) {
  const float v = (x / 3.0f - 128.0f) * 200.0f / 2624.0f;
  // The clamp comes before the cast because a float beyond the range of int has no defined
  // conversion. Anything not finite becomes 0, and the caller limits the result to real levels.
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

// The first loop must finish before the second begins. Clearing and handing down in one loop could
// wipe a level that an earlier tech had just handed to a later one. Weighted techs keep their own
// mEnc, as they are the source.
void RederiveEncounterLevels() {
  std::vector<TechItem*>& techs = GetTechList();
  for (TechItem* t : techs)
    if (!(t->mSequence > 1e-9f)) t->mEnc = -1;
  for (TechItem* t : techs)
    if (t->mSequence > 1e-9f) t->HandDownEncounterLevel();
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
    // Nothing farther than 128 canvas units is picked. Entries and techs share this one best
    // distance, so a tech replaces an entry only when it is strictly nearer, and at most one of
    // the two is set afterwards.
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

void UILayoutStory::OnOpen() {
  gResetView = true;
  // The shared list shows the pick from now on.
  GetScavSrc().mRebuild = 1;
}

void UILayoutStory::OnClose() {
  // The hook sits in the shared RScav, so it must be removed here or clicks on its canvas would
  // still reach this page. DrawMap puts it back on each call.
  RScav::Get().mInput.clickHook = nullptr;
  gPicks.dragged = nullptr;
}

void UILayoutStory::DrawMap(ScavViewRecord& view) {
  RScav& scav = RScav::Get();
  scav.mInput.clickHook = &UILayoutStory::OnCanvasClick;
  scav.mInput.cursor = GetUIMousePosition();
  // The bounds start inside out. If no entry has a place they stay so, which the test after the
  // loop recognises before it falls back to the whole timeline.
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
  // Stored in every frame, dragging or not, so that a drag begins with one frame's movement and
  // not with a jump from where the last drag ended.
  last = mouse;
  Gfx::SetColour(0xff000000u);
  // The two frames mark the ends of the timeline, each one level wide: 0 to 1 here and 199 to 200
  // below.
  CanvasOutline(scav, Vec2{3 * 128.0f, -100}, Vec2{3 * 141.12f, 600});
  CanvasOutline(scav, Vec2{3 * 2738.88f, -100}, Vec2{3 * 2752.0f, 600});
  // The story entries, their links and their encounters; the encounters
  // stand where the strip put them last frame.
  if (db)
    for (const auto& e : db->Entries()) {
      Vec2 at;
      if (EntryPoint(*e, at)) DrawEntry(scav, *e, at, e.get() == gPicks.entry);
    }
  // Labels follow in a second loop so that the links and bands of later entries do not cover them.
  if (db)
    for (const auto& e : db->Entries()) {
      Vec2 at;
      if (!EntryPoint(*e, at)) continue;
      Gfx::SetColour(EntryColour(*e) | 0xff000000u);
      // The name is cut at its first colon; without one, find returns npos and the whole name is
      // shown.
      CanvasText(scav, e->mName.substr(0, e->mName.find(':')), Vec2{at.x + 16, at.y - 8}, 10, 32);
      CanvasText(scav, e->mArcNote, Vec2{at.x + 16, at.y + 48}, 4, 16);
      CanvasText(scav, e->mArcDetail, Vec2{at.x + 16, at.y + 64}, 4, 16);
    }
  DrawTechRows(scav);
  DrawEncounterStrip(scav);
}
