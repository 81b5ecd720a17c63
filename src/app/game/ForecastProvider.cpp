/*
 * Lets the forecast read the clock, map and battle and queue cards, through one stateless object
 * installed by address.
 */
#include "app/game/ForecastProvider.h"

#include "app/clock/GameClock.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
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
  // Without the builder object, which the event screen makes later in start-up, the card is
  // dropped silently.
  void QueueCard(const std::string& title, const std::string& body, int region) override {
    if (const EventsGeneric* builders = GetEventsGeneric())
      EventScheduler::Get().Register(EventScheduler::kMainQueue, builders->Simple(region, title, body));
  }
  // The battle's balance: the player side's remaining strength and one less
  // the enemy's, so 1 is an even battle and above 1 favours the player.
  float BalanceScore() const override { return BattleSideStrength(1) + 1.0f - BattleSideStrength(2); }
  std::string GradeText() const override { return RBattle::GradeText(); }
};

GameForecastLinks gProvider;

}  // namespace

void InstallForecastLinks() { ForecastLinks::Install(&gProvider); }

// Another provider installed in the meantime is left in place.
void RemoveForecastLinks() {
  if (ForecastLinks::Get() == &gProvider) ForecastLinks::Install(nullptr);
}
