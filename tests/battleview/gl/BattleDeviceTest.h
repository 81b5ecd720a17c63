#pragma once
// The packed device for the battle's pictures: the arenas keep terrain
// objects on the device, released before it closes; the arenas themselves
// outlive the device, as they outlive the game's.

#include "battle/RArena.h"
#include "support/PackedDeviceTest.h"

class BattleDeviceTest : public testsupport::PackedDeviceTest {
 protected:
  void ReleaseDeviceObjects() override { RArena::ReleaseDeviceObjects(); }
};
