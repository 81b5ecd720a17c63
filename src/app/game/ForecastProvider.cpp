#include "app/game/ForecastProvider.h"

#include "app/clock/GameClock.h"
#include "strategy/base/Forecast.h"

namespace {

class GameForecastLinks : public ForecastLinks {
 public:
  double RealTime() const override { return GameClock::RealTime(); }
  // World map: RWorldMap::DiscoveredPercent();
  int DiscoveredPercent() const override { return 0; }
  // Events: the card is registered in the event scheduler's queue 6 (EventsGeneric::Simple);
  void QueueCard(const std::string&, const std::string&, int) override {}
  // Battle: the finished battle's balance score and RBattle::GradeText();
  float BalanceScore() const override { return 0.0f; }
  std::string GradeText() const override { return std::string(); }
};

GameForecastLinks gProvider;

}  // namespace

void InstallForecastLinks() { ForecastLinks::Install(&gProvider); }

void RemoveForecastLinks() {
  if (ForecastLinks::Get() == &gProvider) ForecastLinks::Install(nullptr);
}
