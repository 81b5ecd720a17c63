/*
 * Holds the sound tables and answers look-ups by number. Cue numbers are positions in a table
 * built at the first SoundCue call: the effects in their written order, then the voice clips
 * sorted by name. Adding, removing or renaming a row therefore renumbers the cues after it, along
 * with the numbers other code uses for them. Look-ups of rows, names, paths and cooldowns answer a
 * number out of range with something empty or 0.
 */
#include "app/audio/SoundCues.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Row i becomes cue i + 1, because cue 0 stays empty: CursorOver is cue 1 and Entry is cue 71.
struct EffectRow {
  const char* name;
  // In hundredths of a decibel, so -1800 is 18 dB quieter and 1000 is 10 dB louder.
  int offset;
};

const EffectRow kEffects[kLastEffectCue] = {
    {"CursorOver", -1800}, {"Duh", -800}, {"Click", -1200}, {"Discard", -1200}, {"ChangeView", -400},
    {"SpeedDown", -800}, {"SpeedUp", -800}, {"Ting", -600}, {"Tinkle", -200}, {"Error", 0},
    {"Clonk", 0}, {"Explode", -600}, {"Upgrade", -500}, {"Page1", -1200}, {"Page2", -1200},
    {"Dedovu", 0}, {"DedovuSoft", -1200}, {"FireBurst", -500}, {"Fireball2", 0}, {"Bomb", 0},
    {"CannonA", 0}, {"CannonB", 0}, {"Laser", 0}, {"CannonReload", 0}, {"ExplosiveGrenadeA", 0},
    {"ExplosiveGrenadeB", 0}, {"ExplosiveGrenadeC", 0}, {"GrenadeLauncherA", 0}, {"GrenadeLauncherB", 0},
    {"MachineGunA", 0}, {"MachineGunB", 0}, {"MajorExplosion", 0}, {"Mine", 0}, {"MinigunCooldownA", 0},
    {"MinigunCooldownB", 0}, {"MinigunShootingA", 0}, {"MinigunShootingB", 0}, {"MinigunWarmup", 0},
    {"RailgunA", 0}, {"RailgunB", 0}, {"RifleA", 0}, {"RifleB", 0}, {"RifleC", 0},
    {"RocketLauncherExplosion", 0}, {"RocketLauncherInFlightA", 0}, {"RocketLauncherInFlightB", 0},
    {"RocketLauncherInFlightC", 0}, {"RocketLauncherLaunchSound", 0}, {"ShotgunA", 0}, {"ShotgunB", 0},
    {"ShotgunC", 0}, {"SmokeGrenade", 0}, {"SniperRifleA", 0}, {"SniperRifleB", 0}, {"SniperRifleC", 0},
    {"SniperRifleD", 0}, {"StormStaffLightning", 0}, {"StormStaffA", 0}, {"StormStaffB", 0},
    {"StormStaffC", 0}, {"TorpedoExplosion", 0}, {"TorpedoLaunched", 0}, {"VortexGun", 0},
    {"TorpedoLaunch", 0}, {"Plasma", 0}, {"MortarInFlight", 0}, {"MortarFiringA", 0}, {"MortarFiringB", 0},
    {"InsectChitter", 1000}, {"Launch", 1000}, {"Entry", 200},
};

// In BarkKind order, as are the cooldowns and the clip counts below. The words are also part of
// the clip file names.
const char* const kKinds[kBarkKindCount] = {"DEATH", "ENGAGING", "EXERT", "MOVEORDER", "NEEDHELP", "UNITSELECT"};
// Seconds. Kinds that do not wait have a value too, since their bark still holds back the kinds
// that do.
const float kCooldowns[kBarkKindCount] = {0.1f, 0.1f, 0.2f, 0.25f, 0.1f, 0.25f};
const char* const kJobs[kVoiceJobCount] = {"Soldier", "Scavenger", "Engineer", "Researcher", "Medic"};

// The 18 voices: clips per kind and the voice's offset.
struct VoiceRow {
  const char* voice;
  // Clips are numbered from 0, and a count of 0 means no clip of that kind: F_Engineer_0 has 7 for
  // DEATH and none for ENGAGING.
  int clips[kBarkKindCount];
  int offset;
};
// The counts add up to 306, exactly the cues 72 to 377. One clip more pushes the last name in the
// sort out of the table.
const VoiceRow kVoices[] = {
    {"F_Engineer_0", {7, 0, 12, 4, 0, 1}, 0},      {"F_Medic_0", {5, 1, 0, 3, 3, 2}, 0},
    {"F_Researcher_0", {4, 1, 2, 4, 4, 2}, 0},     {"F_Scavenger_0", {4, 1, 3, 3, 3, 1}, 0},
    {"F_Soldier_0", {4, 1, 6, 3, 4, 3}, 0},        {"F_Soldier_1", {3, 1, 2, 3, 2, 3}, 0},
    {"M_Engineer_1", {4, 1, 5, 2, 1, 2}, 0},       {"M_Engineer_2", {5, 1, 7, 3, 0, 2}, 0},
    {"M_Medic_1", {3, 1, 6, 3, 1, 1}, 0},          {"M_Medic_2", {3, 1, 4, 3, 1, 2}, 0},
    {"M_Researcher_1", {7, 1, 12, 4, 4, 2}, 0},    {"M_Researcher_2", {4, 1, 4, 4, 1, 2}, -200},
    {"M_Scavenger_1", {3, 1, 5, 2, 1, 1}, 0},      {"M_Scavenger_2", {2, 1, 4, 2, 1, 1}, 0},
    {"M_Scavenger_3", {2, 1, 6, 2, 1, 1}, 0},      {"M_Soldier_2", {8, 1, 4, 3, 4, 3}, -500},
    {"M_Soldier_3", {5, 1, 0, 3, 1, 3}, 0},        {"M_Soldier_4", {5, 1, 4, 3, 4, 3}, -200},
};

std::array<SoundCueRow, kCueCount> BuildCueTable() {
  std::array<SoundCueRow, kCueCount> rows;
  for (int i = 0; i < kLastEffectCue; ++i) {
    // The + 1 leaves row 0 with an empty path, which LoadCue and PlayCue treat as no sound.
    SoundCueRow& r = rows[size_t(i + 1)];
    r.name = kEffects[i].name;
    r.offset = kEffects[i].offset;
    // DedovuSoft is Dedovu played quieter.
    r.path = "SFX/" + std::string(r.name == "DedovuSoft" ? "Dedovu" : r.name) + ".wav";
  }
  std::vector<SoundCueRow> clips;
  for (const VoiceRow& v : kVoices)
    for (int k = 0; k < kBarkKindCount; ++k)
      for (int n = 0; n < v.clips[k]; ++n) {
        SoundCueRow r;
        // The name carries voice, kind and number, as in "F_Engineer_0_DEATH_0", which sorts first
        // and becomes cue 72. The same voice's EXERT_1, EXERT_10, EXERT_11 and EXERT_2 become 80,
        // 81, 82 and 83.
        r.name = std::string(v.voice) + "_" + kKinds[k] + "_" + std::to_string(n);
        r.path = "SFX/" + r.name + ".wav";
        r.offset = v.offset;
        clips.push_back(std::move(r));
      }
  // Sorted as text, so "EXERT_10" follows "EXERT_1".
  std::stable_sort(clips.begin(), clips.end(),
                   [](const SoundCueRow& a, const SoundCueRow& b) { return a.name < b.name; });
  // Stops at whichever ends first: surplus clips are dropped, and missing ones would leave empty
  // rows at the end.
  for (size_t i = 0; i < clips.size() && kFirstVoiceCue + i < rows.size(); ++i)
    rows[kFirstVoiceCue + i] = std::move(clips[i]);
  return rows;
}

// Music picks by position: 0 to 3 for stingers, 6 to 8 for ambient and 9 to 12 for story pieces.
const ScoreCue kScore[kScoreCueCount] = {
    {"Combat1", 31.41f}, {"Combat2", 30.96f}, {"Combat3", 30.15f}, {"Boss", 120.25f},
    {"Win", 0.0f},       {"Lose", 0.0f},      {"Amb1", 234.1f},    {"Amb2", 243.63f},
    {"Amb3", 242.27f},   {"Story1", 70.08f},  {"Story2", 62.1f},   {"Story3", 65.84f},
    {"Story4", 59.03f},
};

}  // namespace

const SoundCueRow& SoundCue(int n) {
  // Built once and kept for the whole run, so the returned references stay valid.
  static const std::array<SoundCueRow, kCueCount> kCueTable = BuildCueTable();
  static const SoundCueRow kNone;
  return n >= 0 && n < kCueCount ? kCueTable[size_t(n)] : kNone;
}

std::string StreamCuePath(int n) {
  // Cue 0 has no file either; StreamCue takes the empty path as an order to stop the streams.
  return n >= 1 && n < kStreamCueCount ? "Sounds/" + std::to_string(n) + ".ogg" : std::string();
}

const char* BarkKindName(int kind) { return kind >= 0 && kind < kBarkKindCount ? kKinds[kind] : ""; }
float BarkCooldown(int kind) { return kind >= 0 && kind < kBarkKindCount ? kCooldowns[kind] : 0.0f; }
// Tested by exclusion, so a number outside the enum counts as one-shot too. CombatVoice::Bark
// checks the range before it asks.
bool BarkIsOneShot(int kind) { return kind != BARK_MOVEORDER && kind != BARK_UNITSELECT; }
bool BarkIsCooldownGated(int kind) {
  return kind == BARK_EXERT || kind == BARK_MOVEORDER || kind == BARK_UNITSELECT;
}
const char* VoiceJobName(int job) { return job >= 0 && job < kVoiceJobCount ? kJobs[job] : ""; }

// Out of range gives an empty name, from which ScorePath would build "Music/Score/.ogg"; PlayScore
// checks the range first for that reason.
const ScoreCue& ScoreCueAt(int index) {
  static const ScoreCue kNoScore = {"", 0.0f};
  return index >= 0 && index < kScoreCueCount ? kScore[index] : kNoScore;
}
