#pragma once
// The crew's combat voices: the voice bank turns a job, a sex and a bark
// kind into the next clip of one voice, and CombatVoice keeps the barks of
// one speaker from piling up.

#include <vector>

#include "app/audio/SoundCues.h"

struct VoiceSet {
  int mNext[kBarkKindCount] = {};
  std::vector<int> mClips[kBarkKindCount];  // cue numbers
  int mVoiceNumber = 0;
};

class VoiceBank {
 public:
  // Sorts the voice rows of the cue table into sets by job, sex and voice.
  VoiceBank();
  // Plays the next clip of one voice of that job and sex (sex 0 male,
  // 1 female); returns the cue number chosen, or -1 when there is none.
  int Play(int pick, int job, int sex, int kind);
  const std::vector<VoiceSet>& Voices(int job, int sex) const { return mLists[size_t(Index(job, sex))]; }

 private:
  static int Index(int job, int sex) { return 5 * job + sex; }
  std::vector<VoiceSet> mLists[25];
};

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
