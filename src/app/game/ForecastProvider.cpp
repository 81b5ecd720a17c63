#include "app/game/ForecastProvider.h"

#include "app/clock/GameClock.h"
#include "battle/RBattle.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventScheduler.h"
#include "strategy/base/Forecast.h"
#include "worldmap/RWorldMap.h"

namespace {

class GameForecastLinks : public ForecastLinks {
 public:
  double RealTime() const override { return GameClock::RealTime(); }
  int DiscoveredPercent() const override { return RWorldMap::Get().DiscoveredPercent(); }
  void QueueCard(const std::string& title, const std::string& body, int region) override {
    if (const EventsGeneric* builders = GetEventsGeneric())
      EventScheduler::Get().Register(EventScheduler::kMainQueue, builders->Simple(region, title, body));
  }
  // Battle: the finished battle's balance score (the battle's balance is not kept yet);
  float BalanceScore() const override { return 0.0f; }
  std::string GradeText() const override { return RBattle::GradeText(); }
};

GameForecastLinks gProvider;

}  // namespace

void InstallForecastLinks() { ForecastLinks::Install(&gProvider); }

void RemoveForecastLinks() {
  if (ForecastLinks::Get() == &gProvider) ForecastLinks::Install(nullptr);
}
