// Which clip a battle unit plays: the choice by motor kind, class, brain
// state, movement, the flyers' flapping cycle, the hit and death clips,
// and a new track starting out of step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/AnimChoice.h"
#include "battle/RActor.h"
#include "core/tweaks/TweakVal.h"
#include "core/tweaks/Tweaks.h"

namespace {

struct Case {
  const char* name;
  uint32_t kind;
  int cls;
  int state;
  bool moving;
  int start, end;  // the frames of the take the clip plays
  float speed;
  double effectTime = 0.0;
  uint8_t variation = 0;
  int armour = -1;
  bool alive = true;
  float sinceHit = 1000.0f;
};

// Frames of the shared take: idle 0..11, walk 12..17, run 18..21, aim
// 22..27, fire 28..31, hit 32..35, die 36..47.
const Case kCases[] = {
    {"walker engaging aims", AMK_WALK, 5, 1, false, 22, 28, 1},
    {"walker in state 2 fires", AMK_WALK, 5, 2, true, 28, 32, 1},
    {"walker closing in walks", AMK_WALK, 5, 3, true, 12, 18, 1},
    {"walker closing in, standing, aims", AMK_WALK, 5, 3, false, 22, 28, 1},
    {"class 2 approaching runs", AMK_WALK, 2, 4, true, 18, 22, 1},
    {"class 21 approaching runs", AMK_WALK, 21, 4, true, 18, 22, 1},
    {"class 10 moves its legs at half speed", AMK_WALK, 10, 4, true, 18, 22, 0.5f},
    {"walker approaching, standing, idles", AMK_WALK, 5, 4, false, 0, 12, 1},
    {"sprinting walker runs at double speed", AMK_WALK, 5, 5, true, 18, 22, 2},
    {"class 10 in state 0 runs at its double speed", AMK_WALK, 10, 0, true, 18, 22, 1},
    {"standing walker in state 5 idles", AMK_WALK, 5, 5, false, 0, 12, 1},
    {"dead unit holds the end of the fall", AMK_WALK, 5, 1, false, 47, 47, 1, 0, 0, -1, false},
    {"hit unit reels", AMK_WALK, 5, 1, false, 32, 36, 1, 0, 0, -1, true, 0.2f},
    {"the hit is over after half a second", AMK_WALK, 5, 1, false, 22, 28, 1, 0, 0, -1, true, 0.6f},
    {"class 19 attacking aims", AMK_FLY, 19, 7, true, 22, 28, 1},
    {"class 27 resting stands", AMK_FLY, 27, 6, true, 0, 12, 1},
    {"hoverer attacking", AMK_HOVER, 5, 9, true, 22, 28, 1},
    {"hoverer resting", AMK_HOVER, 5, 6, true, 0, 12, 1},
    {"hoverer of armour 0 attacking aims like a walker", AMK_HOVER, 5, 7, true, 22, 28, 1, 0, 0, 0},
    {"hoverer of armour 0 stands", AMK_HOVER, 5, 3, true, 0, 12, 1, 0, 0, 0},
    {"class 25 hovers by the flyers' rules", AMK_HOVER, 25, 8, true, 12, 18, 1, 3.0},
    {"flyer in state 6 hovers", AMK_FLY, 5, 6, true, 0, 12, 1},
    {"flyer in state 7 attacks hovering", AMK_FLY, 5, 7, true, 22, 28, 1},
    {"flyer approaching flaps in the first 7 s", AMK_FLY, 5, 8, true, 12, 18, 1, 3.0},
    {"flyer approaching glides in the last 3 s", AMK_FLY, 5, 8, true, 12, 12, 1, 8.0},
    {"the variation shifts the cycle", AMK_FLY, 5, 8, true, 12, 12, 1, 3.0, 5},
    {"the cycle repeats every 10 s", AMK_FLY, 5, 8, true, 12, 18, 1, 16.5},
    {"flyer closing in flaps firing", AMK_FLY, 5, 9, true, 28, 32, 1, 1.0},
    {"flyer closing in glides aiming", AMK_FLY, 5, 9, true, 22, 22, 1, 7.5},
    {"flyer on the ground rests", AMK_FLY, 5, 3, false, 0, 0, 1},
};

AnimChoiceInputs Inputs(const Case& c) {
  AnimChoiceInputs in;
  in.kindFlags = c.kind;
  in.classIndex = c.cls;
  in.brainState = c.state;
  in.moving = c.moving;
  in.effectTime = c.effectTime;
  in.variation = c.variation;
  in.armourItem = c.armour;
  in.alive = c.alive;
  in.sinceHit = c.sinceHit;
  return in;
}

}  // namespace

TEST(UnitAnimChoice, ClipTableByKindClassStateAndMovement) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const AnimPick pick = PickAnimation(Inputs(c));
    const AnimClip* clip = GetAnimClip(pick.clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->start, c.start);
    EXPECT_EQ(clip->end, c.end);
    EXPECT_FLOAT_EQ(pick.speed, c.speed);
  }
}

TEST(UnitAnimChoice, AttackStatesAndTableBounds) {
  for (int s = -1; s <= 10; ++s) EXPECT_EQ(IsAttackState(s), s == 1 || s == 2 || s == 7 || s == 9) << s;
  EXPECT_EQ(GetAnimClip(-1), nullptr);
  EXPECT_EQ(GetAnimClip(kAnimClipCount), nullptr);
}

// A new walker is already blending from the idle pose into its move loop,
// half-way, at a random phase, before its brain state is applied; the
// choice then keeps the playing clip without restarting it.
TEST(UnitAnimChoice, NewTracksStartOutOfStepAndSteadyClipsKeepPlaying) {
  AnimChoiceInputs walker;
  walker.kindFlags = AMK_WALK;
  walker.classIndex = 2;
  walker.brainState = 3;
  walker.moving = true;
  AnimTrack a, b;
  ChooseAnimation(walker, a, 0.0f);
  ChooseAnimation(walker, b, 0.0f);
  EXPECT_EQ(a.current.start, 0);
  EXPECT_EQ(a.current.end, 12);
  EXPECT_EQ(a.next.start, 18);
  EXPECT_EQ(a.next.end, 22);
  EXPECT_TRUE(a.blending);
  EXPECT_FLOAT_EQ(a.BlendWeight(), 0.5f);
  EXPECT_GE(a.current.position, 0.0f);
  EXPECT_LT(a.current.position, 1.0f);
  EXPECT_GE(a.next.position, 0.0f);
  EXPECT_LT(a.next.position, 2.0f);
  EXPECT_NE(a.current.position, b.current.position);

  // The fade ends after one second; the run then plays on, 6 frames a second.
  ChooseAnimation(walker, a, 1.0f);
  EXPECT_FALSE(a.blending);
  EXPECT_EQ(a.current.start, 18);
  const float before = a.current.position;
  ChooseAnimation(walker, a, 0.25f);
  EXPECT_EQ(a.current.start, 18);
  EXPECT_FALSE(a.blending);
  EXPECT_NEAR(a.current.position, std::fmod(before + 1.5f, 4.0f), 1e-4f);

  AnimChoiceInputs flyer;
  flyer.kindFlags = AMK_FLY;
  flyer.classIndex = 5;
  flyer.brainState = 6;
  AnimTrack f;
  ChooseAnimation(flyer, f, 0.0f);
  EXPECT_EQ(f.current.start, 22);  // from the hovering attack
  EXPECT_EQ(f.next.start, 0);      // into the hover
  EXPECT_TRUE(f.blending);
}

namespace {

TweakToggleRec* Toggle(const char* name) {
  TweakVal* val = Tweaks::Get().Find(name);
  return val ? static_cast<TweakToggleRec*>(val->Target()) : nullptr;
}

}  // namespace

// The developer cycle replaces the choice: a new clip every 4 s, walkers
// through stand, aim, fire, walk, run, flyers through their six; with
// "anim.Stick" the playing clip keeps on unchanged.
TEST(UnitAnimChoice, DeveloperCycleAndStick) {
  AnimTrack track;
  AnimChoiceInputs walker;
  walker.kindFlags = AMK_WALK;
  walker.brainState = 1;
  ChooseAnimation(walker, track, 0.0f);  // registers the toggles
  TweakToggleRec* cycle = Toggle("anim.CycleAnims");
  TweakToggleRec* stick = Toggle("anim.Stick");
  ASSERT_NE(cycle, nullptr);
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(cycle->on, 0);
  EXPECT_EQ(stick->on, 0);
  cycle->on = 1;
  struct Row {
    bool flies;
    double time;
    int start, end;
    float speed;
  };
  const Row rows[] = {
      {false, 1.0, 0, 12, 2},   {false, 5.0, 22, 28, 2},  {false, 9.0, 28, 32, 2}, {false, 13.0, 12, 18, 1},
      {false, 17.0, 18, 22, 2}, {false, 21.0, 0, 12, 2},  {true, 1.0, 0, 12, 1},   {true, 5.0, 12, 18, 1},
      {true, 9.0, 12, 12, 1},   {true, 13.0, 22, 28, 1},  {true, 17.0, 28, 32, 1}, {true, 21.0, 22, 22, 1},
  };
  for (const Row& r : rows) {
    AnimChoiceInputs in = walker;
    in.kindFlags = r.flies ? AMK_FLY : AMK_WALK;
    in.effectTime = r.time;
    AnimTrack t;
    ChooseAnimation(in, t, 0.0f);
    // The clip asked for is the one the track fades into.
    EXPECT_EQ(t.next.start, r.start) << r.flies << " " << r.time;
    EXPECT_EQ(t.next.end, r.end) << r.flies << " " << r.time;
    EXPECT_FLOAT_EQ(t.next.speed, r.speed) << r.flies << " " << r.time;
  }
  stick->on = 1;
  AnimTrack held;
  held.current = {28, 32, 1.0f, 1.0f};
  AnimChoiceInputs late = walker;
  late.effectTime = 5.0;
  ChooseAnimation(late, held, 0.25f);
  EXPECT_EQ(held.current.start, 28);
  EXPECT_FALSE(held.blending);
  EXPECT_NEAR(held.current.position, 1.0f + 1.5f, 1e-4f);
  stick->on = 0;
  cycle->on = 0;
}
