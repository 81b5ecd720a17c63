// The hardpoint loadout: the fresh records, building, replacing, upgrading
// and dismantling, the upgrade choices of the selected module and the labels.

#include <gtest/gtest.h>

#include <string>

#include "core/data/CDatum.h"
#include "strategy/base/Hardpoints.h"

namespace {

// Fills the shared datum registry with two modules and four upgrades, then checks a set of sixteen
// hardpoints against it. SetUp and TearDown both clear the registry, because entries left over
// from another test would shift the indices used here. Modules and upgrades are known by their
// position in their section: upgrades are numbered straight through, whichever module they stand
// under, so Shield Ring (module 1) owns 0, 1 and 3 and Gun Deck (module 0) owns 2.
class HardpointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDatumRegistry& registry = CDatumRegistry::Get();
    registry.Clear();
    const std::pair<char, const char*> lines[] = {
        {'D', "BASE_MODULES"}, {'N', "Gun Deck"},   {'N', "Shield Ring"},  {'D', "MODULE_UPGRADES"},
        {'F', "Shield Ring"},  {'N', "Capacitor"},  {'N', "Emitter"},      {'F', "Gun Deck"},
        {'N', "Autoloader"},   {'F', "Shield Ring"}, {'N', "Deflector"}};
    for (const auto& [tag, text] : lines) registry.ReadLine(tag, text);
  }
  void TearDown() override { CDatumRegistry::Get().Clear(); }
  Hardpoints mHardpoints;
};

TEST_F(HardpointsTest, FreshInstanceHasSixteenNamedEmptyHardpoints) {
  ASSERT_EQ(mHardpoints.Count(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(mHardpoints.Label(i), "Hardpoint: " + std::to_string(i));
  EXPECT_EQ(mHardpoints.mSelected, -1);
  EXPECT_EQ(mHardpoints.ModuleChoices(), 2);
  EXPECT_EQ(mHardpoints.UpgradeCount(), 0);
  EXPECT_EQ(mHardpoints.UpgradeChoices(), 0);
  EXPECT_EQ(mHardpoints.UpgradeChoice(0), -1);
}

TEST_F(HardpointsTest, UpgradesBelongToTheSelectedModule) {
  mHardpoints.mSelected = 3;
  // The hardpoint is selected but nothing is built on it, so the lookup answers with a fixed text
  // instead of an upgrade name.
  EXPECT_EQ(mHardpoints.SelectedUpgradeName(0), "No Module");
  mHardpoints.SetModule(3, 1);  // Shield Ring: Capacitor, Emitter, Deflector
  EXPECT_EQ(mHardpoints.Label(3), "<#ED7>Shield Ring<#>");
  EXPECT_EQ(mHardpoints.UpgradeChoices(), 3);
  EXPECT_EQ(mHardpoints.UpgradeChoice(0), 0);
  EXPECT_EQ(mHardpoints.UpgradeChoice(2), 3);  // Deflector, past Gun Deck's Autoloader
  EXPECT_EQ(mHardpoints.UpgradeChoice(3), -1);

  // AddUpgrade takes the registry index, RemoveUpgrade the place in the loadout's own list: after
  // adding 1, 3 and 0, removing place 1 takes out 3 and leaves 1, 0.
  mHardpoints.AddUpgrade(3, 1);
  mHardpoints.AddUpgrade(3, 3);
  mHardpoints.AddUpgrade(3, 0);
  mHardpoints.RemoveUpgrade(3, 1);  // Deflector goes, the gap closes
  mHardpoints.RemoveUpgrade(3, 7);  // out of range: nothing
  ASSERT_EQ(mHardpoints.UpgradeCount(), 2);
  EXPECT_EQ(mHardpoints.SelectedUpgradeName(0), "Emitter");
  EXPECT_EQ(mHardpoints.SelectedUpgradeName(1), "Capacitor");

  // Building again replaces the loadout and drops its upgrades.
  mHardpoints.SetModule(3, 0);
  EXPECT_EQ(mHardpoints.UpgradeCount(), 0);
  EXPECT_EQ(mHardpoints.UpgradeChoices(), 1);
  EXPECT_EQ(mHardpoints.UpgradeChoice(0), 2);
  EXPECT_EQ(mHardpoints.Label(3), "<#ED7>Gun Deck<#>");
  mHardpoints.mSelected = 4;
  // The colour tag goes with the selection, so once hardpoint 4 is selected the same module shows
  // its bare name.
  EXPECT_EQ(mHardpoints.Label(3), "Gun Deck");
}

TEST_F(HardpointsTest, OutsideTheSixteenNothingChanges) {
  mHardpoints.SetModule(16, 0);
  mHardpoints.SetModule(-1, 0);
  mHardpoints.AddUpgrade(16, 0);
  mHardpoints.AddUpgrade(5, 0);  // no loadout yet
  mHardpoints.RemoveUpgrade(-1, 0);
  for (const auto& hardpoint : mHardpoints.mHardpoints) EXPECT_EQ(hardpoint.mLoadout, nullptr);
  EXPECT_EQ(mHardpoints.Label(16), "");
}

}  // namespace
