#pragma once
// A battle unit's buffs and ailments: the timed effects applied to it and the
// 27 stat values they sum to, rebuilt every frame. The rest of the battle
// reads the values by index; flag-like stats count as set over 0.5 and
// percent stats enter as a factor 1 + v / 100.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/StatusEffect.h"

class RActor;

enum ActorStat : int {
  AS_HIT_BONUS = 0,        // percent points on the hit chance
  AS_RADIO = 1,            // visibility bonus 0.3
  AS_BINOCULARS = 2,       // visibility bonus 0.4
  AS_GOGGLES = 3,          // visibility bonus 0.5, no line-of-sight penalty
  AS_EVASION = 4,          // percent
  AS_PSI_RESIST = 5,       // percent, weakens psi effects
  AS_WALK_SPEED = 6,       // percent
  AS_TIME_SCALE = 7,       // percent of the unit's own time scale
  AS_DAMAGE_DEALT = 8,     // percent
  AS_DAMAGE_TAKEN = 9,     // percent
  AS_SIDE_DAMAGE_TAKEN = 10,  // percent, for the whole side
  AS_INCAPACITATED = 11,   // no target search, re-planning or firing
  AS_WANDERING = 12,
  AS_HELD = 13,            // the motor stops
  AS_TERROR = 14,
  AS_CONFUSED = 15,        // attacks its own side
  AS_SHIELD_DRAIN = 16,    // shield loss per second
  AS_ARMOUR_DRAIN = 17,    // armour durability loss per second
  AS_HEALTH_DRAIN = 18,    // health loss per second
  AS_REGENERATION = 19,    // per second
  AS_DEPLOY_FIRST = 20,    // a leader deploys its first follower
  AS_DEPLOY_SECOND = 21,   // a leader deploys its second follower
  AS_STUNNED = 22,         // own time scale 0
  AS_CLOAKED = 23,         // visibility to attackers halved
  AS_EMP = 24,
  AS_BOMB_EXPOSURE = 25,   // added to a bomber's skill against this unit
  AS_STORM_DAMAGE_TAKEN = 26,  // percent
  AS_COUNT = 27
};

class ActorStats {
 public:
  explicit ActorStats(RActor* owner);
  ~ActorStats();
  ActorStats(const ActorStats&) = delete;
  ActorStats& operator=(const ActorStats&) = delete;

  // Stat i as summed by the last tick; 0 outside 0..26.
  float Get(int i) const;
  bool IsSet(int i) const { return Get(i) > 0.5f; }
  // Adds to stat i; an index outside 0..26 is ignored.
  void AddToStat(int i, float amount);

  // Applies an item's effect pairs as a new timed effect. The source (null
  // for none) is the unit whose deed or weapon applies it; strength scales
  // the magnitude, durationFactor the item's base duration. An item without
  // pairs adds nothing.
  void AddEffect(const RActor* source, int item, float strength, float durationFactor);
  // Sums the effects into the stats, then ages them by the game step dt and
  // drops those that have run past their duration; an effect still counts in
  // the frame in which it expires.
  void Tick(float dt);
  // Sets stats 0..26 to 0.
  void ClearStats();
  // Appends a ready-made effect; it counts from the next tick.
  void AppendEffect(std::unique_ptr<StatusEffect> effect);

  // The tooltip's status block: each coloured effect once, in the order first
  // applied; empty when there is none.
  void StatusText(std::string& out) const;

  RActor* Owner() const { return mOwner; }
  const std::vector<std::unique_ptr<StatusEffect>>& Effects() const { return mEffects; }
  int32_t LastEffect() const { return mLastEffect; }
  float SinceLastEffect() const { return mSinceLastEffect; }

 private:
  RActor* mOwner;
  std::vector<std::unique_ptr<StatusEffect>> mEffects;  // in order of application
  float mStat[AS_COUNT] = {};
  int32_t mLastEffect = -1;
  float mSinceLastEffect = 0.0f;
};
