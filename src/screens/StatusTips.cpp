/*
 * Turns the player's base figures into marked-up tip text and into the colour of a status tile.
 * StatusTipText chooses the text by tile index and passes 6, 7 and 8 on to DepartmentTip as staff
 * groups 0, 1 and 2. Alarm is the one test behind StatusTileColour, and TileColour wraps that
 * result in a tag, so the figures in the morale and health tips take the same colour as their
 * tiles. CrewCapacityTipText stands apart: it walks the crew to count who is awake instead of
 * using the stored count.
 */
#include "screens/StatusTips.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/NumberText.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "screens/Ratings.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

// The tiles' departments: medical, engineering, research (staff groups 0..2).
const char* const kDepartments[3] = {"Medical", "Engineering", "Research"};

std::string Title(const std::string& t) { return MarkupTitle(t); }
std::string Heading(const std::string& t) { return MarkupHeading(t); }
std::string N(int v) { return std::to_string(v); }

// The factor 100.1 lifts the product slightly before the cast cuts it, so a rounding error does
// not cost a whole percent: 0.5 gives 50.05 and then 50. The clamp brings 1.0 and above to 100 and
// negative fractions to 0.
int Percent(float fraction) { return std::clamp(static_cast<int>(fraction * 100.1f), 0, 100); }

// A living unit whose two states differ is counted by mTargetState, so this can disagree with
// mStats.mAwake.
int CrewAwake() {
  int n = 0;
  for (const CUnit* unit : CPlayer::Get().mCrew)
    if (unit->mState != CS_DEAD && unit->mTargetState == CS_AWAKE) ++n;
  return n;
}

// Tiles 0 and 5 have no alarm and fall to the default with unknown indices.
bool Alarm(int tile) {
  const BaseStats& s = CPlayer::Get().mStats;
  switch (tile) {
    case 1: return s.mSupported < s.mAwake;
    case 2: return s.mFood < s.mAwake;
    case 3: {
      const int m = Percent(s.mMorale);
      return m != 100 && RatingIndex(m) < 3;
    }
    // The awake test comes first so that a base with nobody awake raises no health alarm.
    case 4: return s.mAwake >= 1 && s.mAverageHealth < 0.5f;
    // The alarm leaves a margin of ten: with capacity 5, a staff of 15 is quiet and 16 sets it
    // off. The overcrowding line in DepartmentTip has no such margin and appears from 6.
    case 6: case 7: case 8: return s.mStaffCount[tile - 6] > s.mStaffCapacity[tile - 6] + 10;
    default: return false;
  }
}

std::string TileColour(int tile) { return MakeColourTag(StatusTileColour(tile)); }

// g indexes three arrays unchecked, so it must be 0 to 2.
std::string DepartmentTip(int g) {
  const CPlayer& player = CPlayer::Get();
  const BaseStats& s = player.mStats;
  const int employed = s.mStaffCount[g];
  std::string text = Title(ToUpper(kDepartments[g])) + "\n\r" + Heading("Workforce Employed:\t\t   ") + N(employed) +
                     "\r\n";
  // Both capacities start at zero because a group without a staff object never fills them.
  int moduleCapacity = 0, siteCapacity = 0;
  if (player.mStaff[g]) player.mStaff[g]->Capacity(&moduleCapacity, &siteCapacity);
  if (player.IsFlag(12)) text += Heading("Module Capacity:\t\t   ") + N(moduleCapacity) + "\r\n";
  if (siteCapacity >= 1) text += Heading("Groundsite Capacity:\t\t   ") + N(siteCapacity) + "\r\n\n";
  if (employed >= 1) {
    const float rate = player.mStaff[g] ? player.mStaff[g]->mRate : 0.0f;
    // The rate is shown in tenths, so 3.27 reads as 32. Clamping before the cast keeps a huge rate
    // within the range of int.
    text += Heading("Net Productivity:\t\t   ") + IntToStringGrouped(static_cast<int>(std::clamp(rate * 10.0f, 0.0f, 1.0e9f))) +
            "\r\n";
    if (s.mStaffCapacity[g] < employed && player.IsFlag(12))
      text += UIColourTag(9) + "Productivity Reduced\ndue to Overcrowding!<#>\r";
  }
  return text + UIColourTag(3) + "\nWorkers require 1 Workspace Capacity \neach for optimal Productivity" + "<#>";
}

}  // namespace

uint32_t StatusTileColour(int tile) {
  if (!Alarm(tile)) return GetUIColour(3);
  const double t = GameClock::RealTime();
  // The sine moves the opacity between 0.4 and 1.0, an alpha of about 102 to 255, and one pulse
  // lasts about 1.05 seconds.
  const uint32_t alpha = static_cast<uint32_t>(std::clamp((0.7 + 0.3 * std::sin(6.0 * t)) * 255.0, 0.0, 255.0));
  return (GetUIColour(9) & 0x00FFFFFFu) | (alpha << 24);
}

std::string StatusTipText(int n) {
  CPlayer& player = CPlayer::Get();
  const BaseStats& s = player.mStats;
  const int active = s.mAwake, capacity = s.mSupported;
  switch (n) {
    case 0:
      return Title("CREW CAPACITY") + "\n\r" + Heading("Active crew: ") + N(active) + UIColourTag(3) + " / " +
             N(capacity) + "<#>\n\r" + Heading("Food & Quarters: ") + N(capacity) + "<#>\n\r" +
             MarkupHighlight("You can operate with a larger crew\nbut at a cost to Morale");
    case 1: {
      std::string text = Title("QUARTERS") + "\n\r" + Heading("Quarters Available:\t\t") + N(s.mHousing) + "\r\n" +
                         Heading("Quarters Required:\t\t") + N(active);
      if (s.mHousing < active) text += "\r\n" + UIColourTag(9) + "OVERCROWDING: " + N(active - s.mHousing);
      return text + UIColourTag(3) + "\n\nEach Crew member requires\n1 Quarters for optimal Morale" +
             "\n\nYour ship initially has quarters\nfor " + N(12) + " crew." + "<#>";
    }
    case 2: {
      std::string text = Title("FOOD SUPPLY") + "\n\r" + Heading("Food Rations:\t\t") + N(s.mFood) + "\r\n" +
                         Heading("Rations Required:\t\t") + N(active);
      if (s.mFood < active) text += "\r\n" + UIColourTag(9) + "SHORTAGE:\t\t" + N(active - s.mFood) + "<#>";
      return text + UIColourTag(3) + "\n\nEach Crew member requires\n1 Food Supply Ration for optimal Morale" +
             "\n\nYour ship has a basic supply of " + N(12) + " rations." + "<#>";
    }
    case 3: {
      const int m = Percent(s.mMorale);
      const std::string colour = TileColour(3);
      // The head is finished in its own statement because the operands of one joined expression
      // have no guaranteed order, and FactorText could then run first.
      const std::string head = Title("MORALE") + "\n\r" + Heading("Morale Rank:\t\t") + colour + RatingWord(m) +
                               "<#>\r\n" + Heading("Morale Level:\t\t") + colour + N(m) + "%<#>" + "\n";
      // The breakdown counts the base's figures again (the morale rules'
      // own recount): the figures above are read first.
      return head + player.mMorale.FactorText();
    }
    case 4:
      return Title("HEALTH") + "\n\r" + Heading("Overall Crew Health:\t\t  ") + TileColour(4) +
             N(Percent(s.mAverageHealth)) + "%<#>" + UIColourTag(3) +
             "\n\n<b1>Wounded Crew<b0> heal automatically.\n\n<b1>Crippled Crew<b0> require Augmentation\nto "
             "replace damaged body parts.\nAugs are an advanced Research topic." +
             "<#>";
    case 5:
      return Title("CRYOGENICS") + "\n\r" + Heading("Crew in Cryo Sleep:\t\t  ") + N(s.mInCryo) + "\r\n" +
             Heading("Deceased in Morgue:\t\t  ") + N(s.mDead);
    case 6: case 7: case 8: return DepartmentTip(n - 6);
    default: return "";
  }
}

std::string CrewCapacityTipText() {
  const int capacity = CPlayer::Get().mStats.mSupported, awake = CrewAwake();
  std::string text = Title("CREW CAPACITY") + "\n\r" + Heading("Crew Awake: ") + N(awake) + UIColourTag(3) + " / " +
                     N(capacity) + "<#>\n\r";
  // At a spare of exactly 0 the warning already shows, since the next crew member would exceed the
  // capacity: 12 supported with 10 awake offers 2 more, with 12 awake it warns.
  if (const int spare = capacity - awake; spare > 0)
    return text + N(spare) + MarkupHighlight(" more Crew could be supported\nwithout harming Morale\n");
  return text + UIColourTag(9) + "Extra Crew will stretch Food & Housing\n with a negative impact on Morale<#>\n";
}
