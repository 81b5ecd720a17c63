/*
 * Turns the launch squad, the target's requirement words and the lander's state into marked-up
 * text lines, and answers whether a launch is allowed. CheckRequirement holds the one rule table;
 * CanLaunch reduces its two results to yes or no, while MissionBriefText turns them into a met,
 * warning or refused line. MissionBriefPanel gathers the live values from the installed BriefLinks
 * and Lander::Live. Without links, launches are allowed and the decoy count and ship tier read as
 * 0.
 */
#include "worldmap/MissionBrief.h"

#include <algorithm>
#include <cmath>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "worldmap/Lander.h"
#include "worldmap/Sites.h"

namespace {

// A borrowed pointer: Install never deletes the old object, and readers must handle null.
BriefLinks* gBriefLinks = nullptr;

enum : int32_t { kIconMet = 227, kIconRefused = 359, kIconWarn = 874 };
enum : int32_t { kPaletteWarn = 4, kPaletteRefused = 9, kPaletteMet = 10 };

// The tail every brief line shares: the coloured text, the tab run to the
// right-aligned icon, and the icon in the same colour.
std::string BriefLine(const std::string& title, const std::string& line, int32_t palette, int32_t icon) {
  const std::string colour = UIColourTag(palette);
  return "  " + MarkupItalicNote(title + ":") + "   " + colour + line + "<#>\t\t\t          <r>" + colour +
         MakeSmallIconTag(icon) + "<#>\b";
}

}  // namespace

int32_t SquadSummary::SquadJobCount(int32_t job) const {
  if (job < 0) return mSize;
  return job < 5 ? mJobs[job] : 0;
}

BriefLinks* BriefLinks::Get() { return gBriefLinks; }
void BriefLinks::Install(BriefLinks* links) { gBriefLinks = links; }

bool CheckRequirement(const std::string& requirement, const SquadSummary& squad, bool& blocks) {
  const int32_t size = squad.SquadJobCount(-1);
  const int32_t soldiers = squad.SquadJobCount(0), engineers = squad.SquadJobCount(2),
                researchers = squad.SquadJobCount(3);
  struct Rule {
    const char* text;
    bool met;
    bool blocks;
  };
  // Each condition is evaluated before the search. "Suicide Mission" is never met and never
  // blocks, so it always ends as a warning.
  const Rule rules[] = {
      {"1+ Engineer", engineers >= 1, true},
      {"1+ Researcher", researchers >= 1, true},
      {"All Soldiers", soldiers == size, false},
      {"All Researchers", researchers == size, false},
      {"Pacifist", soldiers == 0, false},
      {"Maximum 3", size <= 3, true},
      {"Stealth", size <= 3, false},
      {"Suicide Mission", false, false},
  };
  // Text that matches no rule exactly leaves blocks true and returns false, so an unknown
  // requirement refuses the launch.
  blocks = true;
  for (const Rule& rule : rules) {
    if (requirement != rule.text) continue;
    blocks = rule.blocks;
    // Without the size test an empty squad would pass "All Soldiers", as 0 equals 0.
    return size >= 1 && rule.met;
  }
  return false;
}

bool CanLaunch(int32_t encounter, const SquadSummary& squad) {
  const BriefLinks* links = BriefLinks::Get();
  std::string requirement;
  if (encounter < 0 || !links || !links->RequirementText(encounter, requirement) || requirement.empty()) return true;
  bool blocks = false;
  // Four members fail both "Stealth" and "Maximum 3", but only the second blocks, so only it
  // refuses the launch.
  return CheckRequirement(requirement, squad, blocks) || !blocks;
}

bool CanLaunch(int32_t encounter) {
  const BriefLinks* links = BriefLinks::Get();
  return CanLaunch(encounter, links ? links->LaunchSquad() : SquadSummary{});
}

int32_t DecoyCount() {
  const BriefLinks* links = BriefLinks::Get();
  if (!links) return 0;
  int32_t n = 0;
  // Both an empty slot's -1 and a content code of 0 count as unfilled.
  for (int32_t k = 0; k < kDecoySlots; ++k) n += links->SlotContent(kFirstDecoySlot + k) > 0 ? 1 : 0;
  return n;
}

std::string DecoySquadLine(int32_t decoys) {
  const bool full = decoys == kDecoySlots;
  return BriefLine("Decoy Squad", "Need 6 Crew", full ? kPaletteMet : kPaletteRefused, full ? kIconMet : kIconRefused);
}

std::string DecoySquadLine() { return DecoySquadLine(DecoyCount()); }

std::string MissionBriefText(const BriefInputs& in) {
  if (in.mScreen == kDecoyScreen) return DecoySquadLine(in.mDecoys);
  if (in.mLanderState != LANDER_HOME && in.mLanderState != LANDER_LAUNCHING) return "";
  // At home the title stays empty, so only the empty-squad alert can produce a line there.
  const bool target = in.mLanderState == LANDER_LAUNCHING && in.mEncounter >= 0;
  int32_t icon = kIconRefused, palette = -1;
  std::string title = target ? "Mission Brief" : "", line;
  if (in.mSquad.SquadJobCount(-1) == 0) {
    title = "Alert", line = "Empty Squad!", palette = kPaletteRefused;
  } else if (target && in.mHasStory && !in.mRequirement.empty()) {
    bool blocks = false;
    // With no engineer "1+ Engineer" keeps the refused icon set above; "Pacifist" with one soldier
    // gets the warning.
    if (CheckRequirement(in.mRequirement, in.mSquad, blocks)) icon = kIconMet, palette = kPaletteMet;
    else if (blocks) palette = kPaletteRefused;
    else icon = kIconWarn, palette = kPaletteWarn;
    line = in.mRequirement;
  }
  if (title.empty() || line.empty()) return "";
  return BriefLine(title, line, palette, icon);
}

std::string MissionBriefPanel() {
  const BriefLinks* links = BriefLinks::Get();
  const Lander& lander = Lander::Live();
  BriefInputs in;
  in.mScreen = links ? links->CurrentScreen() : -1;
  // Returns before the lander is consulted; mDecoys is not filled here, as this form counts the
  // slots itself.
  if (in.mScreen == kDecoyScreen) return DecoySquadLine();
  in.mSquad = links ? links->LaunchSquad() : SquadSummary{};
  in.mLanderState = lander.mState;
  if (lander.mState == LANDER_LAUNCHING) {
    in.mEncounter = GetEncounterAtCell(lander.mTargetCell);
    in.mHasStory = in.mEncounter >= 0 && links && links->RequirementText(in.mEncounter, in.mRequirement);
  }
  return MissionBriefText(in);
}

std::string Lander::EtaText(float days) {
  // Non-finite or absurd times are held to a year's worth of hours before the cast.
  const float clamped = std::isfinite(days) ? std::clamp(days, 0.0f, 366.0f) : 0.0f;
  // Hours round up but days round down: 47.2 hours become 48 and read "2 days", and so do 71.
  const int32_t hours = static_cast<int32_t>(std::ceil(clamped * 24.0f));
  if (hours >= 48) return std::to_string(hours / 24) + " days";
  // A trip with no time left still reads "1 hour".
  const int32_t h = std::max(hours, 1);
  return std::to_string(h) + " hour" + (h > 1 ? "s" : "");
}

std::string LanderEtaLine() {
  const Lander& lander = Lander::Live();
  if (lander.mState != LANDER_TRAVELLING) return "";
  // With 400 units left, 400 / 160 is 2.5 days, or 60 hours, shown as "2 days".
  return MakeIconTag(kIconWarn) + "  ETA:  " + Lander::EtaText((lander.mLength - lander.mProgress) / LANDER_SPEED);
}

std::string BriefValueLine(const std::string& label, const std::string& value, float fraction, int32_t icon) {
  // NaN and infinity become 0 before the integer cast; the percentage is cut, not rounded, so
  // 0.999 gives 99.
  const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
  const std::string percent = std::to_string(static_cast<int32_t>(f * 100.0f));
  std::string text = "\t\t<r>" + MarkupItalicNote(label + ":") + "       \b    <r>" + value + "\b " + "<|" + percent +
                     "," + percent + ">";
  // An icon of 0 or below is left out; any but the refused icon takes the warning colour.
  if (icon > 0) text += "   " + UIColourTag(icon == kIconRefused ? kPaletteRefused : kPaletteWarn) + MakeSmallIconTag(icon) + "<#>";
  return text + "\n";
}

int32_t GetShipTier() {
  const BriefLinks* links = BriefLinks::Get();
  // The clamp keeps ByTier's index inside its four entries.
  return links ? std::clamp(links->ShipTier(), 0, 3) : 0;
}

namespace {
int32_t ByTier(const int32_t (&values)[4]) { return values[GetShipTier()]; }
}  // namespace

// Entries run from tier 0 to 3, and tier 0 also serves when no links are installed.
int32_t GetShipSceneId() { return ByTier({19, 16, 17, 18}); }
int32_t GetShipIconId() { return ByTier({451, 451, 452, 453}); }
int32_t GetShipIconIdB() { return ByTier({454, 454, 456, 458}); }
int32_t GetShipIconIdC() { return ByTier({448, 448, 449, 450}); }
