#pragma once
// What the base, the crew and the research report towards the player's
// achievements. The shell installs the achievements' provider at start-up;
// until then (and in a program without one) the reports go nowhere.

class CUnit;

class AchievementLinks {
 public:
  virtual ~AchievementLinks() = default;
  static AchievementLinks* Get();
  static void Install(AchievementLinks* links);  // null removes it

  // A cryo transition ended with the crew member awake.
  virtual void OnCrewAwakened() = 0;
  // A module was completed.
  virtual void OnModulesComplete() = 0;
  // A research was completed.
  virtual void OnResearchComplete() = 0;
  // A crew member's level as it is refreshed.
  virtual void OnLevel(int level) = 0;
  // An augmentation of the crew member was completed.
  virtual void OnAugmentation(const CUnit& unit) = 0;
};

// The reports, dropped while nothing is installed.
void ReportCrewAwakened();
void ReportModulesComplete();
void ReportResearchComplete();
void ReportLevel(int level);
void ReportAugmentation(const CUnit& unit);
