/*
 * Shows the player's units after a battle by wound grade and lets medical points raise a crew
 * member's final grade. Collect picks the records of one grade, Icons and Value draw a row, and
 * the icon links carry the record index that names the unit. FirstAidAction moves points between
 * the battlefield and the crew's mFinalGrade, then asks for the report to be rebuilt. The grade
 * from the battle, mWoundGrade, is read here but not changed, so the difference of the two is the
 * aid given.
 */
#include "battle/FirstAid.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleRequestLinks.h"
#include "battle/BattleStats.h"
#include "battle/CrewWounds.h"
#include "battle/RBattlefield.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/TutorialLinks.h"

namespace {

struct WoundState {
  int icon;
  const char* name;
  const char* text;
};
// Indexed by grade, 0 the worst and 3 the best; Clamped keeps other grades inside the table.
constexpr WoundState kStates[4] = {
    {995, "Fatal Wounds", "Unit will die without\nimmediate Medical Aid."},
    {356, "Critical Wounds", "Unit will be crippled and out of\naction without corrective Augmentation."},
    {365, "Wounded", "Unit will heal over time at base"},
    {366, "Healthy", "Just a scratch."},
};
constexpr int kTapMedical = 218;
constexpr int kTooltip = 40;

int Clamped(int grade) { return std::clamp(grade, 0, 3); }

// The mask is ANDed with the alpha bits, not multiplied: alpha 0xff with mask 0x66 gives 0x66, and
// mask 0 gives 0.
uint32_t WithAlpha(uint32_t colour, uint32_t mask) { return (colour & 0x00ffffffu) | (colour & 0xff000000u & (mask << 24)); }

std::string Link(int icon, int record) {
  return "<&" + std::to_string(icon) + "!" + std::to_string(kTapMedical) + "," + std::to_string(record) + "><#>";
}

// The record's crew member, null outside the records or for a creature.
CUnit* CrewOf(int record) {
  const BattleStats& stats = CurrentBattleStats();
  if (record < 0 || static_cast<size_t>(record) >= stats.mRecords.size()) return nullptr;
  return stats.mRecords[static_cast<size_t>(record)].mCrew;
}

int MedicalPoints() {
  const RBattlefield* field = RBattlefield::Get();
  return field ? field->mMedicalPoints : 0;
}

}  // namespace

void CombatantsMedical::Collect(std::vector<std::pair<int32_t, float>>& pairs) {
  const std::vector<BattleUnitRecord>& records = mStats->mRecords;
  for (size_t i = 0; i < records.size(); ++i) {
    const BattleUnitRecord& r = records[i];
    if (r.mEnemy) continue;
    int grade;
    if (!r.mCrew) {
      const float f = r.mHealthFraction;
      // Without a crew member the grade comes from the health left: 0.2 gives 1, 0.5 gives 2 and
      // 0.75 gives 3.
      grade = f <= 1e-9f ? 0 : f < 0.25f ? 1 : f < 0.75f ? 2 : 3;
    } else {
      grade = r.mCrew->mWoundGrade;
    }
    if (grade != mGrade) continue;
    const float value = r.mCrew ? r.mCrew->StatSum() : static_cast<float>(r.mClass);
    // The index is the key the other methods take. The value is negated, so a higher sum makes a
    // smaller number.
    pairs.emplace_back(static_cast<int32_t>(i), -value);
  }
}

std::string CombatantsMedical::Label(int32_t key) { return MakeTipTagWithArg(kTooltip, key) + Combatants::Label(key); }

std::string CombatantsMedical::Icons(int32_t key) {
  const CUnit* crew = CrewOf(key);
  // A record without crew uses the list's grade for both, so its aid given is 0.
  const int wound = crew ? crew->mWoundGrade : mGrade;
  const int final = crew ? crew->mFinalGrade : mGrade;
  const int g = std::min(final, 3);
  uint32_t colour = GetUIColour(9);
  if (g == 3) colour = WithAlpha(colour, 0x66);
  std::string text = MakeColourTag(colour) + Link(kStates[Clamped(g)].icon, key) + "<#>";
  if (wound < 3) {
    const int given = final - wound;
    const int points = MedicalPoints();
    const bool canGive = final <= 2 && points >= 1;
    const bool canAct = given > 0 || points > 0;
    uint32_t c = GetUIColour(13);
    if (!canAct) c = WithAlpha(c, 0);
    else if (!canGive) c = WithAlpha(c, 0x88);
    // With aid given but no further step to give, the button stays in the dimmer colour, since aid
    // can still be taken back.
    if (given > 0 || points > 0) {
      RaiseTutorialTriggerOnce(4);
      text += " " + MakeColourTag(c) + Link(326, key) + "<#>";
    }
    // One to three steps pick icons 80 to 82: wound 1 and final 3 give 81.
    if (given > 0) text += " " + UIColourTag(13) + Link(79 + given, key) + "<#>";
  }
  return text + "<?>";
}

std::string CombatantsMedical::Value(const std::pair<int32_t, float>& pair) {
  const BattleStats& stats = *mStats;
  if (pair.first < 0 || static_cast<size_t>(pair.first) >= stats.mRecords.size()) return std::string();
  const BattleUnitRecord& r = stats.mRecords[static_cast<size_t>(pair.first)];
  const CUnit* crew = r.mCrew;
  const int wound = crew ? crew->mWoundGrade : mGrade;
  const int final = crew ? crew->mFinalGrade : mGrade;
  const float ratio = r.mHealthMax > 1e-9f ? r.mHealth / r.mHealthMax : 0.0f;
  // On a scale of 100 the result is already a percentage.
  const float p = HealthAfterFirstAid(ratio * 100.0f, 100.0f, wound, final);
  // Above 99.5 reads 100 and the rest is cut down, so 99.4 reads 99. A value that is not a number
  // reads 0, because casting it to int is undefined.
  std::string text = std::to_string(p > 99.5f ? 100 : static_cast<int>(std::isfinite(p) ? p : 0.0f)) + "%";
  if (final > wound) text = MakeColourTag(0xff224488) + text + "<#>";
  return text;
}

std::string FirstAidTooltip(int record) {
  const CUnit* crew = CrewOf(record);
  if (!crew) return std::string();
  const BattleUnitRecord& r = CurrentBattleStats().mRecords[static_cast<size_t>(record)];
  const int wound = crew->mWoundGrade, final = crew->mFinalGrade;
  const WoundState& state = kStates[Clamped(final)];
  std::string text = MarkupTitle("MEDSTAT") + "\n\n";
  text += MarkupHeading("Unit:\t") + crew->mName + "\n\r";
  const float after = HealthAfterFirstAid(r.mHealth, r.mHealthMax, wound, final);
  // HUD: the unit panel's bar line "Health" draws after and before in red.
  text += "Health\t" + std::to_string(static_cast<int>(std::isfinite(after) ? after : 0.0f)) + " / " +
          std::to_string(static_cast<int>(std::isfinite(r.mHealth) ? r.mHealth : 0.0f)) + "\n";
  text += MarkupHeading("\rStatus:\t");
  if (final != 3) text += UIColourTag(9) + MakeSmallIconTag(state.icon) + "<#> ";
  text += std::string(state.name) + "\n\r" + MarkupHighlight(state.text) + "\n\n";
  if (final == wound) text += MarkupHeading("Aid Given:  ") + "None\n\r";
  else text += MarkupHeading("Aid Given:  ") + UIColourTag(13) + MakeSmallIconTag(79 + final - wound) + "<#>\n\r";
  const RBattlefield* field = RBattlefield::Get();
  // The copy picks the branch because FirstAidAction changes only mMedicalPoints: after the last
  // point is spent, Remove Aid can still be listed.
  if (field && field->mMedicalPointsCopy > 0) {
    text += "\n";
    if (final <= 2 && field->mMedicalPoints >= 1)
      text += MakeColourTag(0xffffffff) + MakeSmallIconTag(11) + "<#> <b1>" + MakeColourTag(0xffe8ae4a) + "Give Aid<#>" +
              "\t\t-1 " + MakeSmallIconTag(912) + "<b0><#>\n\n";
    if (wound < final)
      text += MakeColourTag(0xffffffff) + "<#> <b1>" + MakeColourTag(0xffe8ae4a) + "Remove Aid<#>" + UIColourTag(13) +
              "\t\t+1 " + MakeSmallIconTag(912) + "<b0><#>\n";
  } else {
    text += MarkupHighlight("NO MEDIC AVAILABLE!");
  }
  return text;
}

void FirstAidAction(int record, int kind) {
  CUnit* crew = CrewOf(record);
  RBattlefield* field = RBattlefield::Get();
  if (crew && field) {
    // Aid moves one grade per point: with final 1 and 2 points left, giving makes them 2 and 1.
    // Taking back stops at mWoundGrade, so it returns no more points than were spent.
    if (kind == 1 && crew->mFinalGrade < 3 && field->mMedicalPoints > 0) {
      ++crew->mFinalGrade;
      --field->mMedicalPoints;
    } else if (kind == 4 && crew->mWoundGrade < crew->mFinalGrade) {
      --crew->mFinalGrade;
      ++field->mMedicalPoints;
    }
  }
  // The report on the message page shows the grades as they now stand.
  if (const auto refresh = GetBattleRequestLinks().refreshBattleReport) refresh();
}
