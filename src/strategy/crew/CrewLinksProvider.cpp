/*
 * Forwards the rule engine's questions about crew members to CUnit and to the player's crew list.
 * One static provider serves them all; it holds no state, so installing it only hands over its
 * address.
 */
#include "strategy/crew/CrewLinksProvider.h"

#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/rules/RuleLinks.h"

namespace {

class CrewLinksProvider : public CrewLinks {
 public:
  int PerkCount(const CUnit& crew, int perk) const override { return crew.PerkCount(perk); }
  int DutyCode(const CUnit& crew) const override { return crew.DutyCode(); }
  bool InSquad(const CUnit& crew) const override { return crew.mDeployed; }
  int EquippedItem(const CUnit& crew, int slot) const override { return crew.SlotItem(slot); }
  void ForEachCrew(const std::function<void(const CUnit&)>& visit) const override {
    for (const CUnit* unit : CPlayer::Get().mCrew) visit(*unit);
  }
};

CrewLinksProvider gProvider;

}  // namespace

void InstallCrewLinks() { CrewLinks::Install(&gProvider); }
void RemoveCrewLinks() {
  // A different provider installed in the meantime stays in place.
  if (CrewLinks::Get() == &gProvider) CrewLinks::Install(nullptr);
}
