#pragma once
// The twenty rule-abiding actions of the gameplay source, in priority
// order: closing pages and messages first, then the battle's flow, the
// monthly rebalancing, crew development, production, and last the choice
// of the next encounter, held back by the pacing rule. Each acts through
// the calls a player's input makes.

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/autoplay/AutoAction.h"

namespace NormalGameplayActions {

class NormalActionBase : public AutoAction {
 public:
  // Tests the game state; when true, the fields hold what Act needs.
  virtual bool IsAvailable() = 0;
  virtual NormalActionBase* Clone() const = 0;
  // An action that waits on purpose (pacing): it may be chosen for ever.
  virtual bool Waits() const { return false; }
};

template <class X>
class NormalAction : public NormalActionBase {
 public:
  NormalActionBase* Clone() const override { return new X(static_cast<const X&>(*this)); }
};

#define AUTO_ACTION(Name, Fields)                  \
  class Name : public NormalAction<Name> {          \
   public:                                          \
    bool IsAvailable() override;                    \
    void Act() override;                            \
    std::string Describe() const override;          \
    Fields                                          \
  };

AUTO_ACTION(PressEvac, )
AUTO_ACTION(AdvanceVault, )
AUTO_ACTION(AdvanceScav, int32_t mMethod = -1; int32_t mNode = -1; bool mLeave = false;)
AUTO_ACTION(AdvanceBattleReport, )
AUTO_ACTION(AdvanceMessage, bool mChoose = false; int32_t mOption = -1;)
AUTO_ACTION(OpenBattleMessage, )
AUTO_ACTION(DeployMission, )
AUTO_ACTION(AdvanceBattle, )
AUTO_ACTION(BalanceMonthly, )
AUTO_ACTION(AdvanceInsight, int32_t mInsight = -1;)
AUTO_ACTION(AdvancePerk, int32_t mCrew = -1; int32_t mSlot = -1; int32_t mPerk = -1;)
AUTO_ACTION(AdvanceSquad, )
AUTO_ACTION(AdvanceAux, )
AUTO_ACTION(AdvanceCryo, int32_t mCrew = -1;)
AUTO_ACTION(AdvanceMorgue, int32_t mCrew = -1;)
AUTO_ACTION(AdvanceProduction, int32_t mItem = -1; int32_t mQuantity = 0;)
AUTO_ACTION(AdvanceUpgrades, int32_t mModule = -1;)
AUTO_ACTION(AdvanceAugs, int32_t mCrew = -1; int32_t mItem = -1;)
AUTO_ACTION(Pacing, bool Waits() const override { return true; })
AUTO_ACTION(PickEnc, int32_t mEncounter = -1;)
AUTO_ACTION(OpenMessage, )

#undef AUTO_ACTION

}  // namespace NormalGameplayActions

// One prototype of each action, in priority order, for the program's run.
const std::vector<NormalGameplayActions::NormalActionBase*>& GameplayActions();
// The clone of the first available prototype, or null. An action that has
// been chosen over and over with the same fields (it changed nothing: the
// game refused it) is passed over until another action is taken, so that
// auto-play goes on with what else it can do.
AutoAction* ChooseGameplayAction();
// No battle runs and no cutscene is in the way.
bool AutoPlayQuiet();
// The campaign is ahead of its schedule (the pacing rule).
bool CampaignAheadOfSchedule();
// How many times in a row one action may be chosen unchanged.
constexpr int kStuckRepeats = 600;
// Forgets the repeat count (a new run).
void ResetGameplayRepeats();
