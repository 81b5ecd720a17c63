// The stat text, the research page's description and the research project
// tooltip of a tech item, rebuilt each time they are asked for.

#include "research/ItemTexts.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/EffectDefinitions.h"
#include "core/math/NumberText.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "research/TechUtil.h"
#include "strategy/calendar/TimeText.h"
#include "strategy/crew/CrewTexts.h"
#include "strategy/insights/Insight.h"

namespace {

// Widened before the shift: flags run past bit 31 (Tooltip clears bit 52), and shifting a plain
// int that far is undefined.
constexpr uint64_t Bit(int n) { return uint64_t(1) << n; }
constexpr uint64_t kDamageKinds = 0xffull << TF_BIO;  // bits 6 to 13

// A flag without a display name gives an empty string, since building a std::string from null is
// undefined.
std::string FlagText(int bit) {
  const char* name = TechFlagDisplayName(bit);
  return name ? name : "";
}

// The search resumes after the inserted text, so replacing "\n" with "\n\n" ends instead of
// matching its own output. The searched text must not be empty, or a match is found at every step.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string StatLineWith(const std::string& label, float value, const char* gap) {
  return UIColourTag(3) + label + gap + UIColourTag(5) + std::to_string(TruncValue(value)) + "<#>";
}

// The damage kind, shield or resistance of an item with damage kinds D.
std::string KindLine(const TechItem& item, uint64_t kinds) {
  // With several kinds set, the lowest bit alone names the item; the energy and kinetic shield
  // below is the exception.
  const std::string lowest = FlagText(LowestSetBit64(kinds));
  // Tested before the shield flag, so armour carrying both reads as resistant.
  if (item.mType == TT_ARMOR) return lowest + " Damage Resistant";
  if (item.HasFlag(TF_SHIELD))
    return (kinds == (Bit(TF_ENERGY) | Bit(TF_KINETIC)) ? std::string("Kinetic + Energy") : lowest) + " Shield";
  std::string line;
  if (item.HasFlag(TF_LONGRANGE) || item.HasFlag(TF_SHORTRANGE))
    line += FlagText(item.HasFlag(TF_LONGRANGE) ? TF_LONGRANGE : TF_SHORTRANGE) + " ";
  // Scatter is dropped for explosive and area items, which Tooltip marks with a line of their own.
  if (item.HasFlag(TF_SCATTER) && !item.HasFlag(TF_EXPLOSIVE) && !item.HasFlag(TF_AOE)) line += "Scatter ";
  line += lowest + " ";
  // The first matching flag picks the ending, so an item with both effect and bomb flags reads
  // "Effect".
  if (item.HasFlag(TF_EFFECT)) return line + "Effect";
  if (item.HasFlag(TF_BUFF)) return line + "Buff";
  if (item.HasFlag(TF_BOMB)) return line + "Bomb";
  return line + "Damage";
}

// Tooltip writes these flags with "Enhanced " in front and in colour 5 instead of 4.
bool IsEnhancedFlag(int bit) {
  switch (bit) {
    case TF_DEX: case TF_INT: case TF_SPEED: case TF_STEALTH: case TF_STR:
    case TF_VISIBILITY: case TF_AIMING: case TF_TARGETING: return true;
    default: return false;
  }
}

}  // namespace

int TruncValue(float value) {
  // NaN is the one value that differs from itself.
  if (!(value == value)) return 0;
  // Clamped before the cast, because converting a float outside int's range is undefined. The cast
  // drops the fraction towards zero: 2.9 gives 2, -2.9 gives -2.
  return static_cast<int>(std::fmax(-1e9f, std::fmin(1e9f, value)));
}

std::string StatLine(const std::string& label, float value) { return StatLineWith(label, value, ":<#>\t        <r>"); }

// Rows are added from top to bottom while a copy of the flags loses the bits that are not to be
// listed; what remains is written one flag a line at the end.
std::string TechItem::Tooltip() const {
  std::string text;
  if (!mBonusTexts[0].empty()) text += mBonusTexts[0] + "\n";
  if (mType == TT_SIGNS) text += SignBonusText(*this) + "\n";
  // Found again each time: a reloaded list may place it elsewhere.
  const int stormStaff = FindTechIndex("Storm Staff");
  // The sign check matters when the name is not found: a negative result could otherwise equal the
  // index of an item that has none.
  if (stormStaff >= 0 && mIndex == stormStaff) text += "Amplifies Psi Attacks";

  uint64_t flags = mFlags;
  const uint64_t kinds = mFlags & kDamageKinds;
  std::string criticalLine;
  WeaponFxValues fx;
  const bool hasFx = GetWeaponFxValues(mFX, fx);
  if (kinds != 0) {
    text += KindLine(*this, kinds) + "\n";
    // KindLine has already named the kinds in bits 6 to 13. The bits are cleared for items with a
    // damage kind alone; other items still list them below.
    for (int bit : {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 48, 49, 50, 52}) flags &= ~Bit(bit);
    if (hasFx) {
      // A multiplier that truncates to 1 or less gets no line. The text is kept aside here and
      // added after the weight row.
      const int criticals = TruncValue(fx.mCriticals);
      if (criticals > 1)
        criticalLine = UIColourTag(3) + "\tCritical Hit" + ":<#>\t      <r>" + UIColourTag(5) + "x" +
                       std::to_string(criticals) + "<#>";
      const float dps = InsightMultiplier(*this, nullptr) * float(mTargetDPS);
      if (dps > 0.0f) text += StatLine("DPS", dps);
    }
    // Ammo and the charges row below read the same count; the slot class decides which label it
    // gets.
    if (mSlotClass == 0 && mSecondary > 0) text += StatLine("\tAmmo", float(GetMedicalCharges(false)));
  }
  text += "\n";
  if (mSlotClass == 3 && mSecondary > 0) text += StatLine("Charges", float(GetMedicalCharges(false))) + "\n";
  if (const int duration = EffectDurationForItem(*this); duration != 0)
    text += StatLine("Duration", float(duration)) + "\n";
  // Both ranges must be at least 1 after truncation, so a long range of 0.8 hides the whole row
  // rather than showing a 0.
  if (hasFx && TruncValue(fx.mRangeMax) > 0 && TruncValue(fx.mRangeLong) > 0)
    text += StatLine("Range", fx.mRangeMax) + "\t" + StatLine("MaxRng", fx.mRangeLong) + "\n";
  // Works out as 10 plus 10 for each point of mPrimary: 5 gives 10 + 1200 / 24 = 60.
  if (mSlotClass == 2) text += StatLine("Armor", 10.0f + 240.0f * float(mPrimary) / 24.0f) + "\n";
  if (GetArmourWeight() > 0.0f) text += StatLine("Weight", GetArmourWeight());
  // The newline is added even without a critical line, leaving a blank row or ending the weight
  // row.
  text += criticalLine + "\n";
  if (HasFlag(TF_EXPLOSIVE))
    text += UIColourTag(4) + "Explosive" + "<#>" + "\n";
  else if (HasFlag(TF_AOE))
    text += UIColourTag(4) + "Area Effect" + "<#>" + "\n";
  // Cleared for every item, so this flag is never listed.
  flags &= ~Bit(TF_ADV);
  for (int bit = 0; bit < 64; ++bit) {
    if (!(flags & Bit(bit))) continue;
    if (IsEnhancedFlag(bit))
      text += UIColourTag(5) + "Enhanced " + FlagText(bit);
    else
      text += UIColourTag(4) + FlagText(bit);
    text += "<#>\n";
  }
  return text;
}

// An item neither available nor researched shows a placeholder that gives away neither its name
// nor its note. Otherwise the title, category, note and Tooltip rows follow one another.
std::string TechItem::InfoText() const {
  if (!mAvailable && !mResearched)
    return "\r\t  " + MarkupTitle("UNKNOWN") + "<#>\n\n" + "\n\n\n\n\r" + UIColourTag(3) + MakeMiniIconTag(1001) +
           "<#>  " + "Unlocked by Mission Progress";
  std::string text = "\r\t  " + MarkupTitle(ToUpper(mName)) + "<#>\n\n";
  text += "\t" + UIColourTag(3) + "  TYPE:<#>  " + GetCategoryName() + "\n" + "\n\n";
  text += "    " + UIColourTag(3) + ReplaceAll(mNote, "\n", "\n\r    ") + "<#>";
  // Two passes: each newline of the stats is doubled here, then each of the pair gets a return and
  // four blanks of indent on the last line, so one "\n" ends as "\n\r    \n\r    ".
  const std::string stats = "\n" + ReplaceAll(Tooltip(), "\n", "\n\n");
  return text + "\r" + ReplaceAll(stats, "\n", "\n\r    ");
}

std::string ProjectHeader(const std::string& name, const std::string& kind, const std::string& note) {
  std::string text = MarkupTitle(ToUpper(name)) + "\n\r" + UIColourTag(3) + "<b1>TYPE:<b0><#> " + kind;
  if (!note.empty()) text += "\r\n" + UIColourTag(3) + note + "<#>";
  return text;
}

// An index without an item gives an empty text. A researched item stops after its status, so cost
// and ETA are worked out for unfinished projects alone.
std::string TechItem::ProjectTooltip(int index) {
  const TechItem* item = TechAt(index);
  if (!item) return {};
  std::string text = ProjectHeader(item->mName, item->GetCategoryName(), item->mNote) + "\r\n";
  // Only sphere projects get this tooltip; an item without a sphere has no sphere line.
  if (const ResearchSphere* sphere = SphereAt(item->mSphere))
    text += MarkupHeading("SPHERE: ") + sphere->mPretty + " [ " +
            std::to_string(ResearchSphere::IndexOfProject(item->mSphere, index) + 1) + " / " +
            std::to_string(sphere->mProjects.size()) + " ]\r\n";
  text += MarkupHeading("STATUS: ");
  if (item->mResearched) {
    text += "Complete\r\n";
    if (item->NeedsModuleAlert())
      text += "\n\n" + UIColourTag(4) + MakeSmallIconTag(359) + " Construct this Module\n     To Access New Research!<#>";
    return text;
  }
  // Both tests are needed: the sphere must be under research and this must be its next project.
  // Later projects of an active sphere read "Incomplete".
  if (ResearchSphere::FindNextProject(item->mSphere) == index && ResearchSphere::IsResearching(item->mSphere))
    text += "Researching" + AnimatedDots(GameClock::RealTime()) + "\r\n";
  else
    text += "Incomplete\r\n";
  if (item->mBlueprint > 1e-9f)
    text += MakeSmallIconTag(46) + MarkupHighlight("  Found Blueprint\n\rProject has Increased Research Speed") + "\r\n";
  const int cost = item->GetResearchCost();
  // Each heading on its own line, its value under it two tabs in, so the
  // headings share one column and the values another.
  text += MarkupHeading("Complexity:") + "\n\r" + "\t\t" +
          MarkupHighlight(IntToStringGrouped(cost) + " " + MakeMiniIconTag(104)) + "\n\r";
  const RResearch* research = RResearch::Get();
  // Without a research object the rate is 0, which leads to the "N/A" branch.
  const float rate = research ? research->PointsFor(index, ResearchPointsForStep(1.0f)) : 0.0f;
  text += MarkupHeading("ETA:") + "\n\r" + "\t\t";
  // The threshold keeps the division away from zero. Time left is the unfinished share of the cost
  // over the rate: cost 200 at progress 0.25 and rate 10 gives 200 * 0.75 / 10 = 15.
  if (rate > 1e-9f)
    text += "<b1>" + TimeText(float(cost) * (1.0f - item->mResearchProgress) / rate) + "<b0>" + "\n\r" +
            MarkupHighlight("With Current Priorities");
  else
    text += "N/A\n\r" + MarkupHighlight("Project Inactive");
  return text + "\n\n";
}

// Splits at the first blank: "+10% Research Speed" gives "+10%" and "Research Speed". Lines
// starting with a minus sign are not split.
std::string FormatBonusLine(const std::string& line, bool highlight) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos || line.empty() || (line[0] != '+' && !(line[0] >= '0' && line[0] <= '9')))
    return line + "\r";
  // Never empty: the line starts with a plus or a digit, so the blank is at position 1 or later
  // and back() below is valid.
  const std::string number = line.substr(0, blank);
  const std::string rest = line.substr(blank + 1);
  return UIColourTag(highlight ? 10 : 5) + "        <r>" + number + (number.back() == '%' ? " " : "") + " <#>" +
         std::string(1, '\b') + UIColourTag(3) + rest + "<#>\r";
}
