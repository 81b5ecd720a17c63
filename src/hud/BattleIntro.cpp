/*
 * Draws the battle intro from the battle clock's phase timers and supplies the titles, factions
 * and threat values it shows. BattleIntro derives a fade, two slides and a drop each frame, then
 * paints the title card, the two sides and the "VS" in that order, so later parts lie on top. No
 * animation state is kept here: each position follows from the timers alone. The fade travels as
 * the alpha byte of two packed colours, which the parts combine with their own colours by bit
 * operations.
 */
#include "hud/BattleIntro.h"

#include <algorithm>
#include <cmath>

#include "battle/FactionTable.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "core/math/ScreenCoords.h"
#include "events/StoryDB.h"
#include "events/story/CalendarStory.h"
#include "events/StoryEntry.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextHelpers.h"
#include "gui/tree/UIColours.h"
#include "hud/Draw2D.h"
#include "hud/HudAtlas.h"
#include "hud/TitleEffects.h"
#include "render/gfx/Gfx.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/WorldMapTexts.h"

bool gBattleIntroShowing = false;

namespace {

constexpr int kCreatureRow = 1;
constexpr int kFirstExtraEncounter = 203;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// A negative index, as the title card passes without an arena, gives no encounter.
const EncImp* Encounter(int s) { return s >= 0 ? EncTable::Get().At(s) : nullptr; }

const StoryEntry* Mission(const EncImp* e) {
  if (!e || !e->HasStory()) return nullptr;
  const StoryDB* db = StoryDB::Get();
  return db ? db->FindEntry(e->mStory.mName) : nullptr;
}

// A sprite-1 rectangle between two x and two y.
void Box(float x0, float y0, float x1, float y1) { HudAtlas::Draw(1, Vec2{x0, y0}, Vec2{x1 - x0, y1 - y0}); }

// The blend mode is global, so each caller switches it back off after its glow; otherwise what
// follows would be added to the scene.
void Additive(bool on) { Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, on ? Gfx::GFX_ONE : Gfx::GFX_ONE_MINUS_SRC_ALPHA); }

}  // namespace

IntroClock BattleIntroClock() {
  return IntroClock{BattleClock::sPhase[0], BattleClock::sPhase[1], BattleClock::sPhase[2]};
}

float BattleIntroFade(const IntroClock& k) { return std::min(Clamp01(4 * k.a), 1 - Clamp01(k.b)); }

int ThreatValue(int side) {
  if (side == 1) return gEncountersFinished < 0 ? 100 : int(ThreatScale(float(gEncountersFinished)));
  const RArena* arena = RArena::Get();
  const EncImp* e = arena ? Encounter(arena->mEncounterIndex) : nullptr;
  return e ? int(e->mThreat) : 125;
}

std::string BattleSiteTitle(int s) {
  // The base-defence encounters after the table's own are named by their
  // aerial attackers, one a year.
  if (s >= kFirstExtraEncounter) return AerialThreatName(s - kFirstExtraEncounter);
  const RArena* arena = RArena::Get();
  const bool city = arena && arena->mGenCtx.City;
  const EncImp* e = Encounter(s);
  // In the city a finished or absent encounter gives the city's name; an unfinished one still goes
  // by its mission or site.
  if ((!e || e->Done()) && city) return "ORMHOLD";
  if (!e) return "";
  if (const StoryEntry* mission = Mission(e)) return mission->mTitle.empty() ? mission->mName : ToUpper(mission->mTitle);
  // A site has no name of its own: its grid label stands for it.
  return GetSiteGridLabel(s) + " " + ToUpper(GetSiteTypeName(s));
}

std::string BattleSiteNotes(int s) {
  if (s >= kFirstExtraEncounter) return PlanetDateLine(s - kFirstExtraEncounter);
  const StoryEntry* mission = Mission(Encounter(s));
  return mission ? mission->mMissionNotes : "";
}

int EnemyFaction() {
  const RArena* arena = RArena::Get();
  if (!arena) return kCreatureRow;
  // The encounter's faction counts only if the table has a row for it; otherwise the first enemy
  // unit is asked, and the others are not consulted.
  if (const EncImp* e = Encounter(arena->mEncounterIndex))
    if (FactionTable::Row(e->mFaction)) return e->mFaction;
  const std::vector<RActor*>& enemies = arena->mField.List(2);
  if (!enemies.empty() && enemies[0]) {
    if (enemies[0]->GetCrew()) return 0;
    const CritterClass* c = enemies[0]->GetClass();
    if (c && FactionTable::Row(c->mFaction)) return c->mFaction;
  }
  // Neither an encounter nor an enemy unit names a side: the creatures stand in.
  return kCreatureRow;
}

void DrawThreatText(int value, uint32_t colour, float cx, float cy) {
  if (value < 1) return;
  Gfx::SetColour(colour);
  DrawTextCentred("Threat: <#fff>" + std::to_string(value) + "<#>", Vec2{cx, cy + 96}, TextStyle(11, 32, true));
}

void DrawIntroSide(int i, int faction, float s1, float s2, float drop, float v, uint32_t fade, uint32_t white) {
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  // The sign is -1 for the left side and +1 for the right, so on a 1920 wide screen the centres
  // are at 480 and 1440. A positive slide moves a part toward the middle.
  const float m = float(2 * i - 1);
  const Vec2 centre{W / 2 + W * m / 4, H / 2};
  const float B = BattleIntroClock().b;
  // Each part is drawn moved by its own slide.
  DrawRayBurst(white, GetUIColour(5), GetUIColour(4), Vec2{centre.x - m * s2 * W / 6, centre.y + drop}, i != 0, m,
               v);
  const FactionRow* row = FactionTable::Row(faction);
  // An unknown faction keeps its ray burst but gets no banner or threat line.
  if (!row) return;
  const Vec2 banner{centre.x - m * s1 * W / 10, centre.y + B * B * H / 2};
  const uint32_t colour = fade | row->mColour;
  DrawTitleBanner(banner, Vec2{128, 128}, Vec2{192, 192}, colour, colour, row->mName, row->mIcon);
  DrawThreatText(ThreatValue(i == 1 ? 2 : 1), colour, banner.x, banner.y);
}

void DrawVersus(uint32_t white, float b, float drop, float v) {
  (void)v;
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  const float B = BattleIntroClock().b;
  const uint32_t colour = white & GetUIColour(4);
  // The parameter b is the intro's opening progress, while B is the time in the fight. The text
  // shrinks with the square of B: at half a second it has 0.75 of its size and at one second none.
  const float size = (0.25f * PunchCurve(b) + 0.75f) * (1 - Clamp01(B * B)) * 96;
  Gfx::SetColour(colour);
  if (size > 0) DrawTextCentred("VS", Vec2{W / 2, H / 2 - 38 + drop}, TextStyle(12, size));
  Additive(true);
  Gfx::SetColour(0xFF000000u | (HalfBright(colour) & 0x00FFFFFFu));
  // The glow box scales with the text, 400 by 100 pixels at the full size of 96.
  const float g = size / 96;
  Box(W / 2 - 200 * g, H / 2 - 38 - 100 * g, W / 2 + 200 * g, H / 2 - 38);
  Additive(false);
}

void BattleTitleCard(float drop, uint32_t fade, uint32_t white) {
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  const RArena* arena = RArena::Get();
  const int s = arena ? arena->mEncounterIndex : -1;
  // The whole card is drawn moved down by the drop.
  const float y1 = H - 128 + drop;
  // The AND keeps the UI colour's RGB and, if that colour is opaque, takes the fade's alpha.
  Gfx::SetColour(white & GetUIColour(5));
  Box(W / 2 - W, y1 - 48, W / 2 + W, y1 + 48);
  Box(W / 2 - 0.3f * W, y1 + 19.2f, W / 2 + 0.3f * W, y1 + 19.2f + 57.6f);

  const std::string title = BattleSiteTitle(s);
  Gfx::SetColour(white & GetUIColour(4));
  DrawTextCentred(title, Vec2{W / 2, y1}, TextStyle(12, 48));
  const GameCalendar& calendar = GameCalendar::Get();
  DrawTextCentred(calendar.DateText(calendar.GetDay()), Vec2{W / 2, y1 + 48}, TextStyle(11, 24, true));

  Additive(true);
  Gfx::SetColour(fade | ((GetUIColour(4) >> 1) & 0x007F7F7Fu));
  // The glow widens with the title: 14 characters give 0.75 of the screen width, an empty title
  // none.
  const float glow = float(title.size()) / 28 * 1.5f * W;
  Box(W / 2 - glow / 2, y1 - 34, W / 2 + glow / 2, y1 - 34 + 24);
  Additive(false);

  const std::vector<std::string> lines = SplitTokens(BattleSiteNotes(s), "\n");
  const size_t n = lines.size();
  // A single line sits 96 pixels below the title and two lines at 84 and 108, so both layouts
  // centre on the same height; further lines continue downward in steps of 24.
  const float k = n >= 2 ? 1.5f : 2.0f;
  for (size_t i = 0; i < n; ++i) {
    const float yi = y1 + 48 + (float(i) + k) * 24;
    Gfx::SetColour(white & 0xFF000000u);
    Box(W / 2 - 2 * W, yi - 48, W / 2 + 2 * W, yi + 48);
    Gfx::SetColour(white & GetUIColour(5));
    DrawTextCentred(lines[i], Vec2{W / 2, yi}, TextStyle(4, 24));
  }
}

void BattleIntro() {
  const IntroClock k = BattleIntroClock();
  const float v = BattleIntroFade(k);
  const RArena* arena = RArena::Get();
  // Assigned before the early return, so the flag also drops to false once the fade is over or the
  // arena is gone.
  gBattleIntroShowing = arena && arena->mBattle && v > 0;
  if (!gBattleIntroShowing) return;
  const float H = float(UIScreenSize.h);
  // The fade becomes an alpha byte with RGB left at 0: 0.4 gives 102, or 0x66000000.
  const uint32_t fade = uint32_t(v * 255.0f) << 24;
  const uint32_t white = fade | 0x00FFFFFFu;
  // The banners' slide runs over the first two seconds and the ray bursts' over four, so the rays
  // settle later.
  const float u = Clamp01(k.a / 2), o = Clamp01(k.a / 4);
  const float s1 = (1 - u) * (1 - u) - (PunchCurve(u) - 0.5f);
  const float s2 = (1 - o) * (1 - o) - (PunchCurve(o) - 0.5f);
  // The fall accelerates: on a 1080 high screen it is 135 pixels after half a second of fighting
  // and 540 after one.
  const float drop = k.b * k.b * H / 2;
  Gfx::Enable(Gfx::GFX_BLEND);
  BattleTitleCard(drop, fade, white);
  const int faction = EnemyFaction();
  DrawIntroSide(0, 0, s1, s2, drop, v, fade, white);
  DrawIntroSide(1, faction, s1, s2, drop, v, fade, white);
  DrawVersus(white, u, drop, v);
}
