/*
 * Holds the single tactical input object, saves and loads its record, and answers whether the
 * attack modifier is on.
 */
#include "battle/TacticalInput.h"

#include <limits>

#include "core/files/KeyState.h"
#include "core/files/SArc.h"
#include "core/tweaks/Tweaks.h"
#include "platform/framework/VirtualKeys.h"

namespace {

TacticalInput* sInstance = nullptr;

// The instance lives until the program ends.
struct Owner {
  ~Owner() {
    delete sInstance;
    sInstance = nullptr;
  }
} sOwner;

void TweakPage(int) { TacticalInput::Get(); }

}  // namespace

void TacticalInputRecord::Serialise(SArc& arc) {
  int32_t words = kSlotWords;
  if (!arc.SerialiseCount(words, std::numeric_limits<int32_t>::max(), 4)) return;
  for (int32_t i = 0; i < words; ++i) {
    // A stored count above kSlotWords is read into a throwaway to keep the archive in step; a
    // smaller one leaves the remaining slots untouched.
    int32_t surplus = 0;
    arc.SerialiseInt(i < kSlotWords ? mSlotWords[i] : surplus);
  }
  for (Vec3* point : {&mCursorPoint, &mSavedPoints[0], &mSavedPoints[1]}) {
    arc.SerialiseFloat(point->x);
    arc.SerialiseFloat(point->y);
    arc.SerialiseFloat(point->z);
  }
  // Older saves hold three more pairs here, which must be read past.
  if (arc.IsLoading() && SaveVersion < 132) {
    for (int i = 0; i < 3; ++i) {
      int32_t word = 0;
      float value = 0.0f;
      arc.SerialiseInt(word);
      arc.SerialiseFloat(value);
    }
  }
}

TacticalInput& TacticalInput::Get() {
  // The constructor stores the pointer itself; assigning it only afterwards would let TweakPage's
  // call build a second instance.
  if (!sInstance) new TacticalInput;
  return *sInstance;
}

TacticalInput::TacticalInput() {
  // The tweak page asks for the instance at once; it is this one.
  sInstance = this;
  mBarks.Reset();
  Tweaks::Get().AddPage(TweakPage);
}

bool IsAttackModifier(bool flag) { return flag || IsKeyDown(fw::VK_SHIFT); }
