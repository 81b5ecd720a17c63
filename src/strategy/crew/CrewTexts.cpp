/*
 * Builds marked-up strings out of a unit, its Identity, a perk or a Sign item. Small number and
 * colour helpers feed StatLineText, which CrewDescription calls for each skill it shows, and
 * CUnit::Description keeps the finished text on the unit. Perk names come from the CrewManager,
 * while the player supplies the selected unit and the psi flag. Tabs, \r and \n place the columns,
 * so their order matters.
 */
#include "strategy/crew/CrewTexts.h"

#include <algorithm>
#include <cmath>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/CivilDate.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"
#include "strategy/insights/Insight.h"

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Cuts towards zero: 59.9 shows as 59.
std::string Int(float v) { return std::to_string(static_cast<int>(v)); }

std::string SignedInt(float v) {
  const int n = static_cast<int>(v);
  return (n > 0 ? "+" : "") + std::to_string(n);
}

std::string StatName(int stat) { return stat >= 0 && stat < ST_COUNT ? StatTable[stat].mName : ""; }

std::string BonusLine(int stat, float amount) {
  return UIColourTag(3) + StatName(stat) + ":<#>\t\t        <r>" + SignedInt(amount) + "\n";
}

}  // namespace

std::string MarkupValue(const std::string& text) { return UIColourTag(5) + text + "<#>"; }

std::string MarkupBar(float a, float b) {
  return "<|" + std::to_string(static_cast<int>(a * 100.0f)) + "," + std::to_string(static_cast<int>(b * 100.0f)) +
         ">";
}

std::string StatLineText(const std::string& label, float value, float second, float maximum,
                         const std::string* overrideText, int tipId, int tipArgument) {
  // The upper bound is raised to 0 because std::clamp needs ordered bounds; a maximum of 0 or less
  // then gives an empty bar instead of a division by zero. Value 50 and second 80 out of 200 give
  // a bar of 25 and 40.
  value = std::clamp(value, 0.0f, std::max(maximum, 0.0f));
  second = std::clamp(second, 0.0f, std::max(maximum, 0.0f));
  const std::string t = tipId > 0 ? MakeTipTagWithArg(tipId, tipArgument) : "";
  const std::string e = tipId > 0 ? "<?>" : "";
  const float a = maximum > 0.0f ? value / maximum : 0.0f;
  const float b = maximum > 0.0f ? second / maximum : 0.0f;
  std::string line = "\t\t<r>";
  line += MarkupItalicNote(t + label + ":  " + e);
  line += "\b    <r>";
  // An override replaces only the printed number; the bar still follows value.
  line += t + MarkupValue(overrideText ? *overrideText : Int(value)) + e;
  line += "\b ";
  line += t + MarkupBar(a, b) + e;
  line += "\n";
  return line;
}

// The \r goes first, so a closing \n\r pair is removed whole, while \r\n would keep its \r.
std::string TrimLineEnd(std::string text) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string PerkRequirementText(const Perk& perk) {
  std::string text;
  if (perk.mRequiredLevel > 0) text += "Req. Level:\t\t" + std::to_string(perk.mRequiredLevel) + "\n";
  // Stat 0 counts as no requirement here, whereas 0 is a valid perk index, hence the different
  // tests.
  if (perk.mRequiredStat > 0)
    text += "Req. " + StatName(perk.mRequiredStat) + ":\t\t" + std::to_string(perk.mRequiredStatValue) + "\n";
  if (perk.mRequiredProjects > 0) text += "Req. Projects:\t\t" + std::to_string(perk.mRequiredProjects) + "\n";
  if (perk.mRequiredPerk >= 0) {
    const CrewManager* crew = CrewManager::Get();
    const Perk* required = crew ? crew->PerkAt(perk.mRequiredPerk) : nullptr;
    text += "Req. Perk:\t\t" + (required ? required->mName : std::string()) + "\n";
  }
  text = TrimLineEnd(text);
  // Empty text goes back without tags, so a perk with no requirements adds nothing.
  return text.empty() ? text : UIColourTag(3) + "<i1>" + text + "<i0><#>";
}

std::string SignBonusText(const TechItem& item) {
  if (item.mPrimary < 0 || item.mPrimary >= 5) return "";
  const SignRowData& row = SignTable[item.mPrimary];
  const float g = InsightMultiplier(item, nullptr);
  std::string text;
  static const int kAttributes[3] = {ST_STR, ST_DEX, ST_INT};
  for (int k = 0; k < 3; ++k) {
    float b = static_cast<float>(row.mAttr[k]);
    // A multiplier above 1 strengthens bonuses and softens penalties: at 1.25, +25 shows as +31
    // and -10 as -8. At 0 a penalty stays unscaled, which avoids the division.
    if (b > 0.0f) b *= g;
    else if (b < 0.0f && g != 0.0f) b /= g;
    if (b != 0.0f) text += BonusLine(kAttributes[k], b);
  }
  text += "\n";
  for (const auto& pair : row.mPairs) {
    if (pair[0] == -1) break;
    float a = static_cast<float>(pair[1]);
    if (a > 0.0f) a *= g;
    if (a != 0.0f) text += BonusLine(pair[0], a);
  }
  return text;
}

// The skill lines read values 6 and 7 straight from mStats, so the recalculation must come before
// them. A unit without an identity falls back to a default one, which spares the lines below a
// null test.
std::string CrewDescription(CUnit& u) {
  u.RecalcStats();
  static const Identity kNone;
  const Identity& id = u.mIdentity ? *u.mIdentity : kNone;
  std::string text;
  text += MarkupItalicNote("Name:\t") +
          MarkupValue(id.mFirstName + " \"" + UIColourTag(4) + u.mName + "<#>\" " + id.mSurname) + "\n\r";
  text += MarkupItalicNote("Born:\t") + MarkupValue(BirthDateText(id.mAge));
  text += MarkupItalicNote("\t\t    Age:  ") + MarkupValue(Int(id.mAge)) + "\n";
  text += " \t" + MarkupValue(id.mTown + ", " + id.mPlace) + "\n\r";
  text += MarkupItalicNote("Career:\t") + MarkupValue(id.mCareer) + "\n\r";
  if (!id.mHobbies.empty()) {
    text += MarkupItalicNote("Hobbies:\t") + MarkupValue(id.mHobbies[0]);
    // Shows two hobbies at most; GenerateIdentity appends without clearing, so a record generated
    // again can hold more.
    if (id.mHobbies.size() >= 2) text += MarkupValue(",") + "\n\t" + MarkupValue(id.mHobbies[1]);
    text += "\n";
  }
  if (id.mTrait >= 0) {
    const CrewManager* crew = CrewManager::Get();
    const Perk* trait = crew ? crew->PerkAt(id.mTrait) : nullptr;
    text += "\r" + MakeTipTagWithArg(27, id.mTrait) + MarkupItalicNote("Trait:\t") + UIColourTag(4) +
            (trait ? trait->mName : std::string()) + "<#><?>" + "\n";
  }
  // The markup pads a line of "XXX" to a fixed height, so the skills always
  // start at the same place.
  text += "\nXXX\n";
  // One scale for all the bars, so that they can be compared: 200, or the highest potential if
  // that is larger.
  float best = 200.0f;
  for (int s = ST_LIGHT; s <= ST_SCAVENGING; ++s) best = std::max(best, u.mStats[s][7]);
  for (int s = ST_LIGHT; s <= ST_SCAVENGING; ++s) {
    if (s == ST_MEDICAL && (text.empty() || text.back() != '\r')) text += "\r";  // the second column
    // Until psi is discovered an empty line stands in for it, so the skills after it keep their
    // places.
    if (s == ST_PSI && !CPlayer::Get().IsFlag(9)) {
      text += "\n";
      continue;
    }
    text += StatLineText(StatName(s), u.mStats[s][6], u.mStats[s][7], best, nullptr, 57, s);
  }
  return text;
}

std::string SkillTooltip(int skill) {
  const CUnit* u = CPlayer::Get().SelectedUnit();
  if (!u || skill < 0 || skill >= ST_COUNT) return "";
  const AttrBase& stat = u->mStats[skill];
  // Values 6 and 7 exist only in stats with enough entries; a shorter one shows Current() instead.
  const float current = stat.mCount > 6 ? stat[6] : stat.Current();
  const float potential = stat.mCount > 7 ? stat[7] : stat.Current();
  std::string text = MarkupTitle(ToUpper(StatName(skill))) + "\n\r";
  text += MarkupHeading("Current:\t\t") + "<r><b1>" + UIColourTag(4) + Int(current) + "<#><b0>\n\r";
  text += MarkupHeading("Potential:\t\t") + "<r><b1>" + UIColourTag(3) + Int(potential) + "<#><b0>\n\r";
  text += MarkupHighlight("Skill will train to <b1>Potential<b0>\nwith experience.") + "\n\n";
  text += MarkupHighlight("<b1>Job<b0> Skills train faster.") + "\n\n";
  text += MarkupHighlight("<b1>Potential<b0> (Maximum Skill)\ncan be increased with\nPerks and Augs etc.");
  return text;
}

std::string BirthDateText(float age) {
  // Whole days of plain calendar arithmetic, so no time zone or daylight
  // saving change can move the date by a day.
  const double years = std::isfinite(age) ? std::clamp(static_cast<double>(age), -1.0e4, 1.0e4) : 0.0;
  // Months count from 0, so 4 is May. Age 40 goes back 14600 days, ten fewer than the calendar's
  // 14610 with leap days, and so gives June 10, 1992. The clamp above keeps the integer cast in
  // range, and a non-finite age counts as 0.
  const int64_t seconds = DaysFromCivil(2032, 4, 31) * 86400 - static_cast<int64_t>(years * 31536000.0);
  const CivilDate date = CivilFromSeconds(seconds);
  return std::string(kMonthNames[date.mMonth]) + " " + std::to_string(date.mDay) + ", " +
         std::to_string(date.mYear);
}

// Built on first use and kept: a later change to the unit shows only once mDescription has been
// emptied.
const std::string& CUnit::Description() {
  if (mDescription.empty()) mDescription = CrewDescription(*this);
  return mDescription;
}
