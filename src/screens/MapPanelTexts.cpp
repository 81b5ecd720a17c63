/*
 * Turns the live state of the player, the lander and the world map into marked-up panel strings
 * and widget figures. GatherSquadStats takes a snapshot of the launch squad, and
 * MissionWidgetValue and SquadStatText both read that snapshot by widget type, so a widget and its
 * tooltip agree when given the same one. The location and lander lines read the selected cell or
 * the player's lander afresh on each call and cache nothing here. Numbers are checked for
 * non-finite or oversized values before most of the casts to integers.
 */
#include "screens/MapPanelTexts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/CrewWounds.h"
#include "gui/text/MarkupStyles.h"
#include "hud/BattleIntro.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "screens/BriefLinksProvider.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/WorldMapTexts.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// Indexed by widget type less 3, in the order of SquadStats::mJobs.
const char* const kJobNames[5] = {"Soldier", "Scavenger", "Engineer", "Research", "Medical"};

// Truncates toward zero after holding the value to a billion either way, because casting an
// oversized float to an integer is undefined. NaN and infinity give "0".
std::string Whole(float value) {
  const float v = std::isfinite(value) ? std::clamp(value, -1e9f, 1e9f) : 0.0f;
  return std::to_string(static_cast<int64_t>(v));
}

}  // namespace

SquadStats GatherSquadStats() {
  const CPlayer& player = CPlayer::Get();
  std::vector<CUnit*> squad;
  SquadStats s;
  // CollectSquad fills the vector as well as returning the maximum, so the crew count and the
  // health have to be read after it.
  s.mMaximum = player.CollectSquad(squad, false);
  s.mCrew = static_cast<int32_t>(squad.size());
  s.mHealth = CPlayer::SquadHealth(squad, nullptr);
  const SquadSummary jobs = GatherLaunchSquad();
  std::copy(std::begin(jobs.mJobs), std::end(jobs.mJobs), std::begin(s.mJobs));
  // The player's squad figures keep a fixed 0.75 beside the squad's health:
  // that is the armour share the widget shows.
  s.mArmour = player.mStats.mConstant;
  // The scavenging figures are brought up to date from the squad first.
  RScav& scav = RScav::Get();
  scav.ComputeSquadSkills();
  const ScavSquadFigures& f = scav.mSquad;
  // The order matters: SquadStatText reads entries 0 to 2 as the skill lines and 3 to 5 as the
  // speed lines.
  const float shares[6] = {f.skillScavengers, f.skillRest, f.skill, f.speedScavengers, f.speedRest, f.speed};
  std::copy(std::begin(shares), std::end(shares), std::begin(s.mScav));
  s.mSalvageBonus = f.salvageBonus;
  s.mResearchBonus = f.researchFindBonus;
  s.mMedicalActions = CrewMedicalActions();
  return s;
}

// The factor is a little over 100 so that a fraction stored just below its decimal value doesn't
// lose a percent to truncation: 0.57 gives 57.057 and shows 57. The inner clamp keeps the cast in
// range, the outer one brings 2.0 (200) down to 100, and non-finite input gives 0.
int32_t SquadPercent(float fraction) {
  if (!std::isfinite(fraction)) return 0;
  return std::clamp(static_cast<int32_t>(std::clamp(fraction, -1.0f, 2.0f) * 100.1f), 0, 100);
}

int32_t MissionWidgetValue(int32_t type, const SquadStats& stats) {
  switch (type) {
    case 0: return stats.mCrew;
    case 1: return SquadPercent(stats.mHealth);
    case 2: return SquadPercent(stats.mArmour);
    // Types 3 to 7 map to jobs 0 to 4; the range test keeps the index inside mJobs.
    default: return type >= 3 && type <= 7 ? stats.mJobs[type - 3] : 0;
  }
}

std::string SquadStatText(int32_t type, const SquadStats& s) {
  // Unlike SquadPercent this doesn't hold the result to 0..100, so a share of 1.5 reads 150%.
  const auto percent = [](float f) { return Whole(f * 100.0f); };
  switch (type) {
    case 0:
      return MarkupTitle("SQUAD") + "\n\r" + "Crew in Squad:\t\t" + std::to_string(s.mCrew) + "\n\r" +
             "Maximum Squad:\t\t" + std::to_string(s.mMaximum);
    case 1: return MarkupTitle("SQUAD HEALTH") + "\n\r" + "Squad Health:\t\t" + std::to_string(SquadPercent(s.mHealth)) + "%";
    case 2: return MarkupTitle("SQUAD ARMOR") + "\n\r" + "Squad Armor:\t\t" + std::to_string(SquadPercent(s.mArmour)) + "%";
    default: break;
  }
  if (type < 3 || type > 7) return "";
  const std::string job = kJobNames[type - 3];
  // Type 3 reads "Soldiers", the other jobs read like "Engineer Crew".
  std::string text = MarkupTitle("SQUAD: " + ToUpper(job)) + "\n\r" + job + (type == 3 ? "s" : " Crew") + ":\t\t" +
                     std::to_string(s.mJobs[type - 3]);
  switch (type) {
    case 4:
      text += "\n\nScav Skill:\r\n\r" + UIColourTag(3) + "    Scavengers:\t\t+" + percent(s.mScav[0]) + "%\n" +
              "    Rest of Team:\t\t+" + percent(s.mScav[1]) + "%<#>\r\n" + "\tSkill:\t" + percent(s.mScav[2]) + "%\r" +
              "\n\rScav Speed:\r\n" + UIColourTag(3) + "    Scavengers:\t\t+" + percent(s.mScav[3]) + "%\n" +
              "    Rest of Team:\t\t+" + percent(s.mScav[4]) + "%<#>\r\n" + "\tSpeed:\t" + percent(s.mScav[5]) + "%";
      break;
    case 5: text += "\r\nSalvage Quantity Bonus: " + percent(s.mSalvageBonus) + "%"; break;
    case 6: text += "\r\nResearch Find Bonus: " + percent(s.mResearchBonus) + "%"; break;
    case 7:
      text += "\r\nMedical Actions:\t\t" + Whole(s.mMedicalActions) + "\r\n" + MarkupHighlight("For post-battle first aid");
      break;
    default: break;
  }
  return text;
}

std::string SquadStatText(int32_t type) { return SquadStatText(type, GatherSquadStats()); }

std::string LocationText(int32_t* faction, int32_t* icon, std::string* label) {
  // The outputs are reset first, so a caller gets -1, -1 and an empty label when no site is
  // selected.
  if (faction) *faction = -1;
  if (icon) *icon = -1;
  if (label) label->clear();
  const Site* site = GetSiteOfCell(GetSelectedCell());
  std::string text;
  if (site) {
    int32_t f = -1;
    std::string title;
    text = site->InfoText(&f, &title);
    if (faction) *faction = f;
    if (label) *label = title;
    const int32_t e = site->FindEncounter();
    const bool home = (site->mFlags & 1) != 0;
    const WorldEncounters* table = WorldEncounters::Get();
    const int32_t typeIcon = RWorldMap::Get().SiteIconId(e);
    int32_t chosen = typeIcon;
    // The range test comes before the table is asked about the index. Inside the table, flag bit 0
    // wins with icon 239, then an inactive encounter keeps its type icon even at home; otherwise
    // home shows 292.
    if (e < 0 || e >= EncounterCount()) chosen = home ? 292 : typeIcon;
    else if (table->Flags(e) & 1) chosen = 239;
    else if (!table->IsActive(e)) chosen = typeIcon;
    else chosen = home ? 292 : typeIcon;
    if (icon) *icon = chosen;
  }
  return text.empty() ? "\tNo Location Selected\n" : text;
}

// The index only decides whether there is a text; the card itself is that of the selected cell.
std::string LocationTextIfValid(int32_t encounter) {
  return encounter >= 0 && encounter < EncounterCount() ? LocationText() : "";
}

std::string DecoyCardText() {
  return MarkupItalicNote("Mission:\t") + UIColourTag(4) + "BLOOD" + "<#>\n\r" + MarkupItalicNote("Threat:\t") + "N/A" +
         "\n\r" +
         "- We need to send a decoy Squad to pull the Order away from our main attack.\n\n- This move is essential, "
         "but it is certainly a Suicide Mission for those sent.";
}

std::string FateText(float level, int32_t failDay, double seconds) {
  const float m = std::isfinite(level) ? std::clamp(level, -100.0f, 100.0f) : 0.0f;
  // Nine steps below 100: a level of 33 gives 2.97 and rank 2, which pulses, while 34 gives 3.06
  // and rank 3, which doesn't. Negative levels fall into rank 0.
  const int32_t rank = m == 100.0f ? 9 : std::clamp(static_cast<int32_t>(m / 100.0f * 9.0f), 0, 8);
  int32_t icon = 784;
  uint32_t iconColour = GetUIColour(3), numberColour = GetUIColour(5);
  if (failDay >= 0) {
    icon = 995;
    iconColour = numberColour = 0xFF660000u;
  } else if (rank <= 2) {
    const double s = std::isfinite(seconds) ? seconds : 0.0;
    // The sine swings the opacity between 0.4 and 1.0, an alpha of about 102 to 255, roughly once
    // a second.
    const uint32_t alpha = static_cast<uint32_t>((std::sin(6.0 * s) * 0.3 + 0.7) * 255.0);
    iconColour = (GetUIColour(9) & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
  }
  return MakeColourTag(iconColour) + MakeIconTag(icon) + "<#> " + MakeColourTag(numberColour) +
         std::to_string(static_cast<int32_t>(m)) + "%<#>";
}

namespace {
// A trip that is set up or under way with a target cell.
bool Targeted() {
  const Lander& lander = Lander::Live();
  return lander.mState != LANDER_HOME && lander.mTargetCell >= 0;
}
}  // namespace

std::string LanderStatusLine() {
  const Lander& lander = Lander::Live();
  if (lander.mState == LANDER_HOME) return "Docked";
  if (lander.mState == LANDER_ARRIVED) return "";
  const MapCell* target = RWorldMap::Get().CellAt(lander.mTargetCell);
  // Tested before the launching state, so an unexplored target is reported even while the squad
  // prepares. A cell that can't be found counts as unexplored.
  if (Targeted() && !(target && target->Has(CELL_EXPLORED))) return UIColourTag(9) + "OUT OF RANGE!<#>";
  if (lander.mState == LANDER_LAUNCHING) return "Preparing Squad";
  return "In Flight ETA " + Lander::EtaText(lander.TimeToArrival());
}

std::string LanderTargetLine() {
  // Without a set target the index stays -1, which gives the same line as a target cell without an
  // encounter.
  const int32_t e = Targeted() ? GetEncounterAtCell(Lander::Live().mTargetCell) : -1;
  if (e < 0) return "[ None ]  ";
  const Site* site = GetSiteOfCell(Lander::Live().mTargetCell);
  if (site && (site->mFlags & 1) && WorldPlayerFlag(12)) return "Ormhold  ";
  return GetSiteTypeName(e) + " " + GetSiteGridLabel(e) + "  ";
}

std::string LanderThreatLine(int32_t threatIndex) {
  // Negative indices are raised to 0 before scaling, and the scaled threat is truncated, not
  // rounded.
  return UIColourTag(5) + std::to_string(static_cast<int32_t>(ThreatScale(static_cast<float>(std::max(threatIndex, 0))))) +
         "  <#>";
}

std::string LanderThreatLine() { return LanderThreatLine(gEncountersFinished); }
