#pragma once
// The fixed tables of the game's sounds: the 378 sound cues (effects, then
// the crew's combat voice clips), the streamed sound cues, the bark kinds,
// the job names the clips use, and the score cues of the music. The sound
// generator of the build reads the same tables, so every file named here
// is made.

#include <string>

struct SoundCueRow {
  std::string path;  // "SFX/" + file name + ".wav"; empty for row 0
  int offset = 0;    // hundredths of a decibel added to the channel volume
  std::string name;
};

constexpr int kCueCount = 378;
constexpr int kLastEffectCue = 71;  // rows 1..71 play on the effects channel
constexpr int kFirstVoiceCue = 72;

// Row n of the cue table, 0..377.
const SoundCueRow& SoundCue(int n);

// Streamed sound cues: 1..10 are "Sounds/1.ogg" .. "Sounds/10.ogg"; any
// other number has no file (empty).
constexpr int kStreamCueCount = 11;
std::string StreamCuePath(int n);

constexpr int kBarkKindCount = 6;
enum BarkKind { BARK_DEATH, BARK_ENGAGING, BARK_EXERT, BARK_MOVEORDER, BARK_NEEDHELP, BARK_UNITSELECT };
const char* BarkKindName(int kind);
float BarkCooldown(int kind);
// DEATH, ENGAGING, EXERT and NEEDHELP disarm themselves when they play.
bool BarkIsOneShot(int kind);
// Only EXERT, MOVEORDER and UNITSELECT wait out the cooldown.
bool BarkIsCooldownGated(int kind);

constexpr int kVoiceJobCount = 5;
// "Soldier", "Scavenger", "Engineer", "Researcher", "Medic" (jobs 0..4).
const char* VoiceJobName(int job);

struct ScoreCue {
  const char* name;
  float length;  // musical length in seconds; 0 plays once
};
constexpr int kScoreCueCount = 13;
const ScoreCue& ScoreCueAt(int index);
