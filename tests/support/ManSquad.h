#pragma once
// The first squad slots manned as the squad page would man them: crew on
// duty (awake or in reserve, no dummy), marked deployed.

#include <gtest/gtest.h>

#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace testsupport {

inline void ManTheSquad(int count = 2) {
  CPlayer& player = CPlayer::Get();
  int placed = 0;
  for (int i = 0; i < player.CrewCount() && placed < count; ++i) {
    CUnit* member = player.Unit(i);
    if (!member || member->mDummy || (member->mState != CS_AWAKE && member->mState != CS_RESERVE)) continue;
    member->mDeployed = true;
    player.SetSquadSlot(78 + placed++, ItemRef::Encode(IK_CREW, i));
  }
  ASSERT_EQ(placed, count);
}

}  // namespace testsupport
