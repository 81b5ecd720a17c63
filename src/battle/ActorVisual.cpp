#include "battle/ActorVisual.h"

#include "core/math/Random.h"

ActorVisual::ActorVisual(RActor* owner) : mOwner(owner) {
  mGunSide = static_cast<int32_t>(RandGameU32() & 1u);
  mIdleClock = RandGameFloat(1.0f);
  // PickModelKind();
}
