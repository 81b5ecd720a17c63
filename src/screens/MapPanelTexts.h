#pragma once
// The texts of the mission and location panels: the squad figures behind
// the mission widgets and their tooltips, the selected location's card, the
// decoy mission's card and the lander and F.A.T.E. panels' lines.

#include <cstdint>
#include <string>

// The launch squad's figures as the mission widgets show them.
struct SquadStats {
  int32_t mCrew = 0, mMaximum = 0;
  float mHealth = 0.0f, mArmour = 0.0f;
  int32_t mJobs[5] = {};
  // The scavenging shares (fractions): skill of the scavengers, of the rest,
  // the total; then the same three of speed.
  float mScav[6] = {};
  float mSalvageBonus = 0.0f, mResearchBonus = 0.0f;
  float mMedicalActions = 0.0f;
};
// The player's launch squad.
SquadStats GatherSquadStats();

// trunc(value x 100.1) held to 0..100.
int32_t SquadPercent(float fraction);
// The figure a mission widget of type 0..7 shows.
int32_t MissionWidgetValue(int32_t type, const SquadStats& stats);
// The tooltip of a mission widget of type 0..7; empty for other types.
std::string SquadStatText(int32_t type, const SquadStats& stats);
std::string SquadStatText(int32_t type);

// The location card of the selected cell; faction, icon and label when asked.
std::string LocationText(int32_t* faction = nullptr, int32_t* icon = nullptr, std::string* label = nullptr);
// LocationText when the encounter index lies inside the table, else empty.
std::string LocationTextIfValid(int32_t encounter);
std::string DecoyCardText();

// The F.A.T.E. panel's text for level m, the day it ran out (-1 before) and
// the real time in seconds (the pulse of a low rank).
std::string FateText(float level, int32_t failDay, double seconds);
// The lander panel's state line (y + 36) of the player's lander.
std::string LanderStatusLine();
// The lander panel's threat line (y + 56): the Terrans' expected threat at
// the campaign's threat index (the encounters finished; 0 below 0).
std::string LanderThreatLine(int32_t threatIndex);
std::string LanderThreatLine();
// The lander panel's target line (y + 92).
std::string LanderTargetLine();
