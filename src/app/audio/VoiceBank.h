#pragma once
// The crew's combat voices: the voice bank turns a job, a sex and a bark
// kind into the next clip of one voice; CombatVoice (app/audio/CombatVoice.h)
// keeps the barks of one speaker from piling up.

#include <vector>

#include "app/audio/CombatVoice.h"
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
