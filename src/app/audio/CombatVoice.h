#pragma once
// The barks of one speaker: CombatVoice keeps them from piling up and hands
// each one that may play to the voice bank of the sound manager. The battle
// keeps these records, so they sit below the shell; the sound manager's
// clock and its voice bank are reached through the links the shell installs
// at start-up (app/shell/LayerLinks.cpp). Until then the clock stands at 0
// and a bark plays nothing.

#include "app/audio/SoundCues.h"

// What a bark needs to know of the battle actor that speaks: its side (0 is
// the player's) and, when it is a crew member, that member's stat id, job
// and sex. The battle fills it from the actor and its crew member.
struct BarkSpeaker {
  int side = 0;
  bool hasCrew = false;
  int statId = 0;
  int job = 0;
  int sex = 0;
};

// The sound manager as a bark reaches it.
struct CombatVoiceLinks {
  // The sound manager's clock in seconds, 0 without a sound manager.
  float (*soundClock)() = nullptr;
  // Plays the next clip of one voice of that job and sex.
  void (*playVoice)(int pick, int job, int sex, int kind) = nullptr;
};
void SetCombatVoiceLinks(const CombatVoiceLinks& links);
const CombatVoiceLinks& GetCombatVoiceLinks();

struct CombatVoice {
  float mCooldown = 0.0f;     // seconds left when it was set
  float mCooldownSet = 0.0f;  // the sound manager's clock at that moment
  bool mArmed[kBarkKindCount] = {true, true, true, true, true, true};
  // A battle unit's record is counted down by the battle, one unit at a
  // time (CountDown); any other counts down with the sound manager's clock.
  bool mOwnerCounts = false;

  void Reset();
  // Seconds of cooldown left.
  float Cooldown() const;
  // A record its owner counts: dt seconds less, not below 0.
  void CountDown(float dt);
  void Bark(const BarkSpeaker& speaker, int kind);
};
