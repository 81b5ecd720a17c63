// The focused unit and the focus by squad icon, the region query, and the
// player's special commands with their action slots.

#include <gtest/gtest.h>

#include <map>

#include "app/audio/SoundCues.h"
#include "battle/BattleFixture.h"
#include "battle/TacticalInput.h"
#include "strategy/base/Player.h"

namespace {

using battletest::BattleTest;

// Drives the shared battlefield through its public calls and reads the outcome back from the
// units, the action slots and the player's flags. The focus and hover pointers, the slots and the
// squad settings outlive a single call, so the steps within a test build on each other and their
// order matters. A bark is detected by its cooldown: zero means silence, a positive value means
// the unit spoke. Number keys reach the battlefield through a one-entry mailbox, which a test
// fills before the call that consumes it.
class Focus : public BattleTest {};

TEST_F(Focus, ANewFocusBarksUnlessQuietAndTheSameUnitIsSilent) {
  RActor* a = Add(1, Vec3(10, 10, 0), 100.0f, 0, true);
  RActor* b = Add(1, Vec3(12, 10, 0), 100.0f, 0, true);
  // With a zero cooldown, a bark could not be told from silence in the checks below.
  const float select = BarkCooldown(BARK_UNITSELECT);
  ASSERT_GT(select, 0.0f);

  // The return value is not the former focus: it is null here, and b in the quiet call below,
  // although a held the focus until then.
  EXPECT_EQ(RActor::SetFocused(a, false), nullptr);
  EXPECT_EQ(RActor::GetFocused(), a);
  EXPECT_FLOAT_EQ(a->mVoice.mCooldown, select);

  // Cleared by hand so that a second bark would show up as a positive cooldown.
  a->mVoice.mCooldown = 0.0f;
  RActor::SetFocused(a, false);
  EXPECT_FLOAT_EQ(a->mVoice.mCooldown, 0.0f) << "focusing the focused unit again plays no bark";

  EXPECT_EQ(RActor::SetFocused(b, true), b);
  EXPECT_EQ(RActor::GetFocused(), b);
  EXPECT_FLOAT_EQ(b->mVoice.mCooldown, 0.0f);
}

TEST_F(Focus, ByIconTakesTheFirstGroupHeadOfThatSquad) {
  RActor* alpha = Add(1, Vec3(10, 10, 0), 100.0f, 0, true);
  // Group value -1 marks this unit as ungrouped. It stands ahead of bravo2, so a search by squad
  // alone would wrongly stop here, while bravo3 shows that the first match wins.
  RActor* bravo1 = Add(1, Vec3(11, 10, 0), 100.0f, -1, true);
  RActor* bravo2 = Add(1, Vec3(12, 10, 0), 100.0f, 0, true);
  RActor* bravo3 = Add(1, Vec3(13, 10, 0), 100.0f, 0, true);
  alpha->mCrew->mFireteam = 0;
  bravo1->mCrew->mFireteam = bravo2->mCrew->mFireteam = bravo3->mCrew->mFireteam = 1;
  Add(2, Vec3(50, 50, 0));  // an enemy reports squad -1

  Field().FocusByIcon(1, false);
  EXPECT_EQ(RActor::GetFocused(), bravo2) << "the ungrouped unit is passed over";
  EXPECT_GT(bravo2->mVoice.mCooldown, 0.0f);
  Field().FocusByIcon(0, true);
  EXPECT_EQ(RActor::GetFocused(), alpha);
  EXPECT_FLOAT_EQ(alpha->mVoice.mCooldown, 0.0f);
  // A search without a match clears the focus; alpha, focused just before, does not keep it.
  Field().FocusByIcon(-1, false);
  EXPECT_EQ(RActor::GetFocused(), nullptr) << "no unit of side 1 is in squad -1";
}

TEST_F(Focus, ADeletedUnitTakesTheFocusAndHoverWithIt) {
  RActor* a = Add(1, Vec3(10, 10, 0));
  RActor::SetFocused(a, true);
  // The lock is set as well, because a lock left behind would outlive the unit it was holding.
  RActor::sFocusLock = true;
  RActor::SetHovered(a);
  Field().ClearActors();
  EXPECT_EQ(RActor::GetFocused(), nullptr);
  EXPECT_FALSE(RActor::sFocusLock);
  EXPECT_EQ(RActor::GetHovered(), nullptr);
}

TEST_F(BattleTest, RegionQueryVisitsEachUnitOnce) {
  // In the square around (20, 20) with reach 1 (18..22): the first, third and last.
  RActor* in1 = Add(1, Vec3(18, 22, 0));
  // Only x is out of bounds here (22.5 against 22), and only y for the unit at 17.5, so each axis
  // is tested alone.
  Add(2, Vec3(22.5f, 20, 0));
  RActor* in2 = Add(2, Vec3(21.9f, 18.1f, 0));
  Add(1, Vec3(20, 17.5f, 0));
  Add(1, Vec3(60, 60, 0));
  RActor* in3 = Add(2, Vec3(22, 18, 0));
  std::map<RActor*, int> seen;
  std::vector<RActor*> order;
  Field().RegionBegin(20, 20, 1);
  while (RActor* u = Field().RegionNext()) {
    ++seen[u];
    order.push_back(u);
  }
  // Units come back in the order they were added, and the two on corners of the square count as
  // inside.
  EXPECT_EQ(order, (std::vector<RActor*>{in1, in2, in3}));
  for (const auto& [unit, n] : seen) EXPECT_EQ(n, 1);
  EXPECT_EQ(Field().RegionNext(), nullptr);
  // A new query starts again at the first unit.
  Field().RegionBegin(60, 60, 0);
  // The unit at (60, 60) is found only if the query starts over, since the previous one had run to
  // its end.
  EXPECT_NE(Field().RegionNext(), nullptr);
  EXPECT_EQ(Field().RegionNext(), nullptr);
}

class Commands : public BattleTest {};

TEST_F(Commands, SlotsOfTheCombatCodes) {
  // Several codes share a slot: 0 and 1 give slot 0, 2 to 4 slot 1, 5 to 7 slot 2 and 8 to 12 slot
  // 3. From 13 on, each code has its own slot, so 15 gives 6.
  const int expected[18] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8};
  for (int code = 0; code < 18; ++code) EXPECT_EQ(ActionSlotOfCommand(code), expected[code]) << code;
  EXPECT_EQ(ActionSlotOfCommand(-1), -1);
  EXPECT_EQ(ActionSlotOfCommand(18), -1);
  // Only slots 1 to 3 hold squad settings, numbered one lower; the slots on either side give -1.
  EXPECT_EQ(SquadSettingOfSlot(0), -1);
  EXPECT_EQ(SquadSettingOfSlot(1), 0);
  EXPECT_EQ(SquadSettingOfSlot(3), 2);
  EXPECT_EQ(SquadSettingOfSlot(4), -1);
}

TEST_F(Commands, ToggleSlotsFlipOnEveryUse) {
  EXPECT_EQ(*Field().GetActionSlot(ACT_SHOW_HUD), 1);
  Field().UseCommand(16);
  EXPECT_EQ(*Field().GetActionSlot(ACT_SHOW_HUD), 0);
  EXPECT_EQ(*Field().GetActionSlot(ACT_SHOW_ICONS), 1);
  Field().UseCommand(16);
  Field().UseCommand(17);
  EXPECT_EQ(*Field().GetActionSlot(ACT_SHOW_HUD), 1);
  EXPECT_EQ(*Field().GetActionSlot(ACT_SHOW_ICONS), 0);
}

TEST_F(Commands, BombWithoutChargesDoesNothingAndWithChargesSpendsOne) {
  RActor* p = Add(1, Vec3(10, 10, 0), 80.0f);
  RActor* e = Add(2, Vec3(50, 50, 0), 60.0f);
  // With no charges the count must stay at 0 rather than drop to -1, and neither side may lose
  // health.
  Field().UseCommand(13);
  Field().UseCommand(14);
  EXPECT_EQ(*Field().GetActionSlot(ACT_MEGA_BOMB), 0);
  EXPECT_FLOAT_EQ(p->mHealth, 80.0f);
  EXPECT_FLOAT_EQ(e->mHealth, 60.0f);

  *Field().GetActionSlot(ACT_MEGA_BOMB) = 2;
  *Field().GetActionSlot(ACT_EMP) = 1;
  Field().UseCommand(13);
  EXPECT_EQ(*Field().GetActionSlot(ACT_MEGA_BOMB), 1);
  Field().UseCommand(14);
  // The single charge is already spent, so this second use must leave the count at 0.
  Field().UseCommand(14);
  EXPECT_EQ(*Field().GetActionSlot(ACT_EMP), 0);
}

TEST_F(Commands, EvacWithoutABattleSetsPlayerFlag22) {
  *Field().GetActionSlot(ACT_EVAC) = 0;
  Field().UseCommand(15);
  EXPECT_TRUE(CPlayer::Get().IsFlag(22));
  EXPECT_EQ(*Field().GetActionSlot(ACT_EVAC), 0);
  EXPECT_FALSE(CPlayer::Get().IsFlag(21));
}

TEST_F(Commands, CameraModeSetAndToggled) {
  Field().UseCommand(1);
  EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 1);
  Field().UseCommand(0);
  EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 0);
  // A negative mode flips the current one; two calls show that it works in both directions.
  Field().SetCameraMode(-1);
  EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 1);
  Field().SetCameraMode(-1);
  EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 0);
}

TEST(SquadSettings, RowsKeysAndReset) {
  RBattlefield& field = *RBattlefield::Get();
  field.ResetSettings();
  // The first argument is one higher than the column in the squad's row: SquadSetting(3, 2) reads
  // SquadRow(2)[2].
  EXPECT_EQ(RBattlefield::SquadSetting(1, 0), 3);
  EXPECT_EQ(RBattlefield::SquadSetting(2, 9), 6);
  EXPECT_EQ(RBattlefield::SquadSetting(3, 4), 8);
  EXPECT_EQ(RBattlefield::SquadRow(7)[3], 6);
  RBattlefield::SquadRow(2)[0] = 4;
  RBattlefield::SquadRow(2)[2] = 11;
  EXPECT_EQ(RBattlefield::SquadSetting(1, 2), 4);
  EXPECT_EQ(RBattlefield::SquadSetting(3, 2), 11);
  // Squad 3 still has its default, so writing to squad 2's row did not spill into the next one.
  EXPECT_EQ(RBattlefield::SquadSetting(1, 3), 3);
  *field.GetActionSlot(ACT_EVAC) = 0;
  *field.GetActionSlot(ACT_MEGA_BOMB) = 3;
  field.ResetSettings();
  EXPECT_EQ(RBattlefield::SquadSetting(1, 2), 3);
  EXPECT_EQ(*field.GetActionSlot(ACT_EVAC), 1);
  EXPECT_EQ(*field.GetActionSlot(ACT_MEGA_BOMB), 0);

  const struct {
    int squad, key;
  } keys[] = {{0, 1}, {4, 5}, {8, 9}, {9, 0}, {10, -1}};
  for (const auto& k : keys) {
    EXPECT_EQ(SquadKeyNumber(k.squad), k.key) << k.squad;
    // Squad 10 has no key, so there is no character to convert back.
    if (k.key >= 0) {
      EXPECT_EQ(SquadFromKey('0' + k.key), k.squad) << k.key;
    }
  }
  EXPECT_EQ(SquadFromKey('a'), -1);
  // '/' comes directly before '0', so it would turn into digit -1 without a lower bound check.
  EXPECT_EQ(SquadFromKey('/'), -1);
}

TEST_F(BattleTest, ANumberKeyMovesTheCrewMemberToThatFireteam) {
  // The enemy is added before the member, which the cases below address as unit 1.
  Add(2, Vec3(50, 50, 0));
  RActor* member = Add(1, Vec3(10, 10, 0), 100.0f, 0, true);
  RActor* creature = Add(1, Vec3(12, 10, 0));
  member->mCrew->mFireteam = 6;
  Mailbox<int32_t>& key = TacticalInput::Get().mPendingKey;
  const struct {
    int32_t key;
    int unit;
    int fireteam;
  } cases[] = {
      {'3', 1, 2}, {'8', 1, 7}, {'9', 1, 7}, {'0', 1, 7}, {'1', 5, 7}, {'2', 2, 7}, {'1', 1, 0},
  };
  // The cases run in sequence on one member: '8' sets fireteam 7, and the next four leave it
  // there, whether through the key, a unit number with nobody behind it, or a creature without
  // crew data.
  for (const auto& c : cases) {
    key.Post(c.key);
    Field().AssignSquadKey(c.unit);
    EXPECT_EQ(member->mCrew->mFireteam, c.fireteam) << char(c.key) << " on unit " << c.unit;
    // Keys without effect must be consumed too, or a stale one would act on the next call.
    int32_t left = 0;
    EXPECT_FALSE(key.Take(left)) << "every pending key is used up";
  }
  Field().AssignSquadKey(1);
  EXPECT_EQ(member->mCrew->mFireteam, 0) << "no key, no change";
  EXPECT_EQ(creature->GetCrew(), nullptr);
}

}  // namespace
