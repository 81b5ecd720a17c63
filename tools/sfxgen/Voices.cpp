/*
 * Produces the spoken clips by running the espeak-ng program once per voice cue. The cue's name
 * decides everything: its prefix picks the speaker, its kind and number pick the line. The spoken
 * WAV is read back from a scratch file, filtered to sound like a radio, and written under the
 * cue's own path. The cues are handled one after another, sharing that scratch file, and the first
 * failure ends the run.
 */
#include "sfxgen/Voices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/audio/SoundCues.h"
#include "platform/sound/WavFile.h"
#include "sfxgen/Synth.h"

extern char** environ;

using namespace synth;

namespace {

constexpr int kVoiceRate = 11025;

// The lines of each kind; a voice starts at its own place in the list.
const std::vector<std::string> kDeath = {
    "Aaargh!", "No... not now.", "I'm done for...", "Tell them I held the line.",
    "Gaah!", "It's getting dark...", "Sorry... commander.", "Keep the Ormhold flying...",
};
const std::vector<std::string> kExert = {
    "Ugh!", "Argh!", "I'm hit!", "Ow! That hurt.", "Just a scratch!", "Gah!",
    "Still standing!", "Hurk!", "Keep it together.", "Ahh!", "That stings!", "Not yet!",
};
const std::vector<std::string> kNeedHelp = {
    "We need backup down here!", "They're everywhere!", "Medic! Anyone!", "Fall back to the lander!",
};
const std::vector<std::string> kEngaging[kVoiceJobCount] = {
    {"Contact! Opening fire!", "Targets in sight, firing!"},
    {"Hostiles! Engaging!", "Found trouble. Shooting!"},
    {"Turrets hot, engaging!", "Lighting them up!"},
    {"They're here! Firing!", "Hostile specimens, engaging!"},
    {"Taking them on!", "Covering fire!"},
};
const std::vector<std::string> kMove[kVoiceJobCount] = {
    {"Advancing.", "Moving.", "On my way.", "Roger, relocating."},
    {"Heading out.", "Going.", "On it.", "Moving quiet."},
    {"Repositioning.", "Moving.", "On my way.", "Got it."},
    {"Moving to the marker.", "Understood.", "Going now.", "Relocating."},
    {"Coming through.", "Moving.", "On my way.", "Right away."},
};
const std::vector<std::string> kSelect[kVoiceJobCount] = {
    {"Ready for the drop.", "Orders?", "Squad here."},
    {"Eyes open.", "What are we digging up?", "Waiting."},
    {"Tools ready.", "Engineer here.", "What needs fixing?"},
    {"Sensors online.", "Yes, commander?", "Data ready."},
    {"Medic here.", "Who's hurt?", "Standing by."},
};

struct Speaker {
  const char* voice;  // as the clip names spell it
  const char* espeak;
  int pitch;
  int speed;
};
// A speaker's position here also shifts the choice of lines in LineFor, so reordering or inserting
// rows changes what existing clips say.
const Speaker kSpeakers[] = {
    {"F_Engineer_0", "en+f2", 60, 165},      {"F_Medic_0", "en-gb+f4", 55, 160},
    {"F_Researcher_0", "en-us+f1", 65, 170}, {"F_Scavenger_0", "en+f5", 50, 175},
    {"F_Soldier_0", "en-gb+f3", 45, 170},    {"F_Soldier_1", "en-us+f2", 58, 180},
    {"M_Engineer_1", "en+m1", 40, 160},      {"M_Engineer_2", "en-us+m3", 35, 170},
    {"M_Medic_1", "en-gb+m2", 45, 155},      {"M_Medic_2", "en+m4", 50, 165},
    {"M_Researcher_1", "en-gb-x-rp+m5", 55, 160}, {"M_Researcher_2", "en-us+m6", 45, 150},
    {"M_Scavenger_1", "en-gb-scotland+m3", 40, 170}, {"M_Scavenger_2", "en+m7", 30, 175},
    {"M_Scavenger_3", "en-us+m2", 50, 180},  {"M_Soldier_2", "en+m3", 25, 170},
    {"M_Soldier_3", "en-gb+m1", 35, 175},    {"M_Soldier_4", "en-us+m4", 30, 165},
};

// Matches the voice name plus an underscore at the start of the clip name, so M_Medic_1 doesn't
// claim a clip of a voice called M_Medic_10. Without a match it returns null and leaves index
// untouched.
const Speaker* FindSpeaker(const std::string& clip, int* index) {
  for (size_t i = 0; i < std::size(kSpeakers); ++i) {
    const std::string v = kSpeakers[i].voice;
    if (clip.compare(0, v.size() + 1, v + "_") == 0) {
      *index = int(i);
      return &kSpeakers[i];
    }
  }
  return nullptr;
}

// Finds the job name enclosed in underscores; a clip that names no job falls back to job 0.
int JobOf(const std::string& clip) {
  for (int j = 0; j < kVoiceJobCount; ++j)
    if (clip.find(std::string("_") + VoiceJobName(j) + "_") != std::string::npos) return j;
  return 0;
}

// Reads a name that ends in kind and number. F_Medic_0_DEATH_2 has kind DEATH, n = 2 and speaker
// index 1, so it picks (2 + 3) % 8 = 5, "It's getting dark...". The pools must not be empty,
// because their size is the divisor.
std::string LineFor(const std::string& clip, int speaker) {
  const size_t last = clip.rfind('_');
  const int n = std::atoi(clip.c_str() + last + 1);
  const std::string kind = clip.substr(0, last).substr(clip.substr(0, last).rfind('_') + 1);
  const int job = JobOf(clip);
  auto pick = [&](const std::vector<std::string>& pool) { return pool[size_t(n + speaker * 3) % pool.size()]; };
  if (kind == "DEATH") return pick(kDeath);
  if (kind == "EXERT") return pick(kExert);
  if (kind == "NEEDHELP") return pick(kNeedHelp);
  if (kind == "ENGAGING") return pick(kEngaging[job]);
  if (kind == "MOVEORDER") return pick(kMove[job]);
  // A kind not named above gets a selection line.
  return pick(kSelect[job]);
}

// Runs espeak-ng directly (no shell) and returns the WAV it wrote.
bool Speak(const Speaker& s, const std::string& text, const std::string& wavPath, std::string* bytes) {
  const std::string pitch = std::to_string(s.pitch), speed = std::to_string(s.speed);
  // The "--" ends the options, so a line that began with a dash would still be spoken. Each
  // argument is passed as it is, and quotes or apostrophes need no escaping.
  std::vector<std::string> args = {"espeak-ng", "-v", s.espeak, "-p", pitch, "-s", speed, "-a", "160",
                                   "-w", wavPath, "--", text};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the process has
  // been started. The list must end in a null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // Waiting makes sure the WAV is complete before it is read. A non-zero exit or death by a signal
  // counts as failure.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::ifstream in(wavPath, std::ios::binary);
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that can't be opened reads as empty, so this catches it too.
  return !bytes->empty();
}

// Trims the silence, band-limits like a field radio and halves the rate.
std::string Radio(const snd::WavInfo& info, const std::string& bytes) {
  // Takes two bytes per sample, which is why the caller turns away anything but 16-bit data first.
  const size_t n = info.dataSize / 2;
  Signal s(n);
  for (size_t i = 0; i < n; ++i) {
    int16_t v;
    std::memcpy(&v, bytes.data() + info.dataOffset + 2 * i, 2);
    s[i] = float(v) / 32768.0f;
  }
  const int rate = int(info.format.samplesPerSec);
  size_t first = 0, last = s.size();
  while (first < last && std::fabs(s[first]) < 0.004f) ++first;
  while (last > first && std::fabs(s[last - 1]) < 0.004f) --last;
  // Keeps 20 ms before the first loud sample and 50 ms after the last, so soft consonants and
  // breaths aren't clipped. The test guards the unsigned subtraction against wrapping below zero.
  first = first > size_t(rate / 50) ? first - size_t(rate / 50) : 0;
  last = std::min(s.size(), last + size_t(rate / 20));
  s = Signal(s.begin() + long(first), s.begin() + long(last));
  HighPass(s, 280.0f, rate);
  // The low passes do two jobs: they give the narrow radio sound, and they weaken what lies above
  // half the new rate, which would fold back as false tones when samples are skipped.
  LowPass(s, 3600.0f, rate);
  LowPass(s, 4200.0f, rate);
  Saturate(s, 1.6f);
  Signal out;
  // A source at 22050 Hz gives step 2, so every second sample is kept. One below 22050 gives step
  // 1 and stays at its own rate.
  const int step = std::max(1, rate / kVoiceRate);
  for (size_t i = 0; i < s.size(); i += size_t(step)) out.push_back(s[i]);
  Fades(out, kVoiceRate, 0.01f, 0.02f);
  Normalise(out, 0.85f);
  const std::vector<int16_t> pcm = ToPcm16(out);
  // The header states the rate actually reached, not kVoiceRate, so the pitch is right when the
  // source rate isn't a multiple.
  return snd::MakeWav(snd::Pcm16(1, uint32_t(rate / step)), pcm.data(), pcm.size() * 2);
}

}  // namespace

// Returns false at the first clip that fails, with a message; clips already written stay in place,
// and so may the scratch file.
bool MakeVoiceClips(const std::string& outDir, const std::string& workDir) {
  std::filesystem::create_directories(workDir);
  const std::string tmp = workDir + "/spoken.wav";
  for (int cue = kFirstVoiceCue; cue < kCueCount; ++cue) {
    const std::string& clip = SoundCue(cue).name;
    int speaker = 0;
    const Speaker* s = FindSpeaker(clip, &speaker);
    std::string bytes;
    snd::WavInfo info;
    // The order of these tests matters: the speaker must exist before it is used, and info holds a
    // format only once ParseWav has succeeded.
    if (!s || !Speak(*s, LineFor(clip, speaker), tmp, &bytes) ||
        !snd::ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &info) ||
        info.format.bitsPerSample != 16) {
      std::fprintf(stderr, "sfxgen: espeak-ng could not speak %s (is the espeak-ng package installed?)\n",
                   clip.c_str());
      return false;
    }
    const std::string path = outDir + "/" + SoundCue(cue).path;
    // Creates the clip's folder first, because opening a file for writing doesn't create folders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << Radio(info, bytes);
  }
  std::filesystem::remove(tmp);
  return true;
}
