#include "battle/AnimChoice.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/RActor.h"
#include "battle/RMotor.h"
#include "core/math/Random.h"
#include "core/tweaks/TweakVal.h"

namespace {

// {start, end, start position, speed}: a clip whose start equals its end
// holds one frame.
constexpr AnimClip kClips[kAnimClipCount] = {
    {0, 0, 0, 1},    // flyer rest: the first idle frame held
    {0, 12, 0, 1},   // stand: the idle loop
    {22, 28, 0, 1},  // aim
    {28, 32, 0, 1},  // fire
    {18, 22, 0, 1},  // run
    {12, 18, 0, 1},  // walk
    {0, 12, 0, 1},   // hover: the idle loop
    {22, 28, 0, 1},  // hover attacking: the aim
    {12, 12, 0, 1},  // glide: the first walk frame held
    {22, 22, 0, 1},  // glide attacking: the first aim frame held
    {12, 18, 0, 1},  // flap: the walk loop
    {28, 32, 0, 1},  // flap attacking: the fire loop
    {32, 36, 0, 1},  // hit
    {47, 47, 0, 1},  // dead: the end of the fall held
};

constexpr int kWalkerCycle[5] = {CLIP_STAND, CLIP_AIM, CLIP_FIRE, CLIP_WALK, CLIP_RUN};
constexpr int kFlyerCycle[6] = {CLIP_HOVER, CLIP_FLAP, CLIP_GLIDE, CLIP_HOVER_ATTACK, CLIP_FLAP_ATTACK,
                                CLIP_GLIDE_ATTACK};

bool Flies(uint32_t kindFlags) { return (kindFlags & (AMK_FLY | AMK_HOVER)) != 0; }

void Set(AnimTrack& track, int clip, float speed) { track.SetClip(kClips[clip], speed); }

// A new track starts blending half-way between two clips at random phases,
// so that units placed together do not move in step.
void StartOutOfStep(AnimTrack& track, int from, int to) {
  Set(track, from, 1.0f);
  Set(track, to, 1.0f);
  track.current.position = RandFxFloat(1.0f);
  track.next.position = 2.0f * RandFxFloat(1.0f);
  track.blending = true;
  track.t = 0.5f;
}

}  // namespace

const AnimClip* GetAnimClip(int i) { return i >= 0 && i < kAnimClipCount ? &kClips[i] : nullptr; }

bool IsAttackState(int state) { return state == 1 || state == 2 || state == 7 || state == 9; }

AnimPick PickAnimation(const AnimChoiceInputs& in) {
  if (!in.alive) return {CLIP_DEAD, 1.0f};
  if (in.sinceHit < kHitClipSeconds) return {CLIP_HIT, 1.0f};
  const int s = in.brainState;
  const bool attack = IsAttackState(s);
  if (!Flies(in.kindFlags)) {
    const float base = in.classIndex == 10 ? 0.5f : 1.0f;
    const int c = in.classIndex;
    const int m = c == 2 || c == 10 || c == 17 || c == 21 ? CLIP_RUN : CLIP_WALK;
    switch (s) {
      case 1: return {CLIP_AIM, 1.0f};
      case 2: return {CLIP_FIRE, 1.0f};
      case 3: return in.moving ? AnimPick{m, base} : AnimPick{CLIP_AIM, 1.0f};
      case 4: return in.moving ? AnimPick{m, base} : AnimPick{CLIP_STAND, 1.0f};
      default: return in.moving ? AnimPick{CLIP_RUN, 2.0f * base} : AnimPick{CLIP_STAND, 1.0f};
    }
  }
  const int c = in.classIndex;
  if (c == 19 || c == 21 || c == 27) return {attack ? CLIP_AIM : CLIP_STAND, 1.0f};
  if ((in.kindFlags & AMK_HOVER) && c != 25) {
    // An armour item of index 0 marks the hoverer that stands like a walker.
    if (in.armourItem != 0) return {attack ? CLIP_HOVER_ATTACK : CLIP_HOVER, 1.0f};
    return {attack ? CLIP_AIM : CLIP_STAND, 1.0f};
  }
  // Each flyer flaps 7 seconds of every 10, offset by its variation.
  const bool flapping = std::fmod(in.effectTime + double(in.variation), 10.0) < 7.0;
  switch (s) {
    case 6: return {CLIP_HOVER, 1.0f};
    case 7: return {CLIP_HOVER_ATTACK, 1.0f};
    case 8: return {flapping ? CLIP_FLAP : CLIP_GLIDE, 1.0f};
    case 9: return {flapping ? CLIP_FLAP_ATTACK : CLIP_GLIDE_ATTACK, 1.0f};
    default: return {CLIP_FLYER_REST, 1.0f};
  }
}

void ChooseAnimation(const AnimChoiceInputs& in, AnimTrack& track, float dt) {
  static TweakToggleRec sCycle("anim.CycleAnims", -1, 0);
  static TweakToggleRec sStick("anim.Stick", -1, 0);
  const bool flies = Flies(in.kindFlags);
  if (sCycle.IsOn()) {
    if (!sStick.IsOn()) {
      const int64_t n = int64_t(in.effectTime * 0.25);
      if (!flies) {
        const int clip = kWalkerCycle[n % 5];
        Set(track, clip, clip == CLIP_WALK ? 1.0f : 2.0f);
      } else {
        Set(track, kFlyerCycle[n % 6], 1.0f);
      }
    }
    track.Update(dt);
    return;
  }
  if (track.current.start == -1) {
    if (flies) StartOutOfStep(track, CLIP_HOVER_ATTACK, CLIP_HOVER);
    else StartOutOfStep(track, CLIP_STAND, CLIP_RUN);
  }
  const AnimPick pick = PickAnimation(in);
  Set(track, pick.clip, pick.speed);
  track.Update(dt);
}

AnimChoiceInputs AnimInputsOf(const RActor& unit) {
  AnimChoiceInputs in;
  in.kindFlags = unit.mKindFlags;
  in.classIndex = unit.mClassIndex;
  in.brainState = unit.mBrain ? unit.mBrain->mState : 0;
  in.moving = unit.mMotor && unit.mMotor->IsManoeuvring();
  in.alive = unit.IsAlive();
  in.sinceHit = unit.mVisual ? unit.mVisual->mSinceHit : 1000.0f;
  in.armourItem = unit.mArmourItem;
  in.variation = unit.mVariation;
  in.effectTime = GameClock::EffectTime();
  return in;
}

void ChooseActorAnimation(RActor& unit, AnimTrack& track) {
  ChooseAnimation(AnimInputsOf(unit), track, GameClock::GameDelta());
}
