// The trials' developer commands: refused while the developer switch is
// off, and the names the command line may give.

#include <gtest/gtest.h>

#include "battle/RArena.h"
#include "core/data/DebugOpts.h"
#include "devtools/trials/TrialCommands.h"
#include "devtools/trials/TrialMgr.h"
#include "events/EventCodes.h"

namespace {

// Saves the developer switch around each test, because it is a global and EnableDeveloperCodes
// changes it.
class TrialCommands : public ::testing::Test {
 protected:
  void SetUp() override { mSaved = DebugOptValue(DBG_ENABLE_DEBUG_KEYS); }
  void TearDown() override { SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, mSaved); }
  int32_t mSaved = 1;
};

TEST_F(TrialCommands, TrialCodesAreRefusedWhileTheDeveloperSwitchIsOff) {
  // The shipped value 1 keeps the switch off.
  SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, 1);
  EXPECT_FALSE(DeveloperCodesOn());
  // The refusal must come before anything starts, so the check that follows looks for a trial left
  // running.
  EXPECT_FALSE(TrialCommand(COMBAT_TRIALS));
  EXPECT_FALSE(TrialMgr::Running());
  EnableDeveloperCodes();
  EXPECT_TRUE(DeveloperCodesOn());
  // A code that is no trial is refused with the switch on.
  EXPECT_FALSE(TrialCommand(SHOW_MENU));
  EXPECT_FALSE(TrialMgr::Running());
}

TEST_F(TrialCommands, TheCommandLineNamesATrialByItsCode) {
  EXPECT_EQ(TrialCodeByName("COMBAT_TRIALS"), COMBAT_TRIALS);
  // The literal numbers pin the codes themselves. Comparing only with the enumerator would still
  // pass if it were renumbered.
  EXPECT_EQ(COMBAT_TRIALS, 132);
  EXPECT_EQ(TrialCodeByName("combat_trials"), -1) << "names are exact";
  EXPECT_EQ(TrialCodeByName("ROLE_TRIALS"), ROLE_TRIALS);
  EXPECT_EQ(TrialCodeByName("LOCKSTEP_TRIALS"), 134);
  EXPECT_EQ(TrialCodeByName("SIMULATION_TRIALS"), 135);
  EXPECT_EQ(TrialCodeByName("TEST_RANK"), 108);
  EXPECT_EQ(TrialCodeByName("SHOW_MENU"), -1) << "no trial";
  EXPECT_EQ(TrialCodeByName(""), -1);
  EXPECT_EQ(TrialCodeByName("BALANCE_THREAT"), BALANCE_THREAT);
  EXPECT_EQ(BALANCE_THREAT, 109);
  EXPECT_EQ(TrialCodeByName("GRADIENT_TRIALS"), GRADIENT_TRIALS);
  EXPECT_EQ(GRADIENT_TRIALS, 138);
  EXPECT_EQ(TrialCodeByName("THREATFLAT_TRIALS"), 142);
  // One space between names and none at the end. The order is a fixed list, not by number:
  // TEST_RANK, 108, follows COMBAT_TRIALS, 132.
  EXPECT_EQ(TrialCodeNames(),
            "COMBAT_TRIALS TEST_RANK ROLE_TRIALS LOCKSTEP_TRIALS SIMULATION_TRIALS TEST_TRACK BALANCE_THREAT "
            "UNIVERSAL_TRIALS SINGLE_TRIAL GRADIENT_TRIALS UNITIMPACT_TRIALS UNITEQUIP_TRIALS TUNEENC_TRIALS "
            "THREATFLAT_TRIALS");
}

TEST_F(TrialCommands, TheToggleCodesStopARunningTrial) {
  EnableDeveloperCodes();
  // This fixture sets up no battle, so the test chooses the current arena itself before it touches
  // the flag.
  RArena::SetCurrent(0);
  RArena* arena = RArena::Get();
  // Only the flag is raised and no trial is begun. The command takes the raised flag as a running
  // trial, so it clears it and returns true to say that the code was handled.
  arena->mSimulationFlag = 1;
  EXPECT_TRUE(TrialCommand(GRADIENT_TRIALS));
  EXPECT_FALSE(arena->mSimulationFlag);
}

}  // namespace
