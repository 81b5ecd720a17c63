/*
 * Forwards progress reports made through the abstract AchievementLinks interface to the
 * achievements object, which is looked up again on each call. Two of the reports also pass along
 * the current player. A single static instance is installed, so its address tells whether the link
 * is still this one.
 */
#include "app/stats/AchievementProvider.h"

#include "app/stats/StatsAndAchievements.h"
#include "strategy/base/Player.h"
#include "strategy/links/AchievementLinks.h"

namespace {

class Provider : public AchievementLinks {
 public:
  void OnCrewAwakened() override { CStatsAndAchievements::Get().OnCrewAwakened(CPlayer::Get()); }
  void OnModulesComplete() override { CStatsAndAchievements::Get().OnModulesComplete(CPlayer::Get()); }
  void OnResearchComplete() override { CStatsAndAchievements::Get().OnResearchComplete(); }
  void OnLevel(int level) override { CStatsAndAchievements::Get().OnLevel(level); }
  void OnAugmentation(const CUnit& unit) override { CStatsAndAchievements::Get().OnAugmentation(unit); }
};

Provider gProvider;

}  // namespace

void InstallAchievementLinks() { AchievementLinks::Install(&gProvider); }

void RemoveAchievementLinks() {
  // Another provider installed in the meantime stays in place.
  if (AchievementLinks::Get() == &gProvider) AchievementLinks::Install(nullptr);
}
