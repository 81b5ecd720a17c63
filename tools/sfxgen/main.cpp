// sfxgen: the starter sounds and music, made at build time.
//   sfxgen --out DIR --work DIR
// Writes below --out: "SFX/<effect>.wav" for the effect cues, the crew's
// voice clips "SFX/<clip>.wav" (spoken by espeak-ng), "Music/Score/*.ogg",
// "Music/ogg/*.ogg" with "Music/music.csv", and "Sounds/1.ogg".."10.ogg".

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/audio/SoundCues.h"
#include "platform/sound/WavFile.h"
#include "sfxgen/Composer.h"
#include "sfxgen/Effects.h"
#include "sfxgen/Voices.h"

namespace {

bool MakeEffects(const std::string& outDir) {
  for (int cue = 1; cue <= kLastEffectCue; ++cue) {
    const SoundCueRow& row = SoundCue(cue);
    if (row.name == "DedovuSoft") continue;  // plays Dedovu's file
    const synth::Signal s = MakeEffect(row.name);
    if (s.empty()) {
      std::fprintf(stderr, "sfxgen: no recipe for %s\n", row.name.c_str());
      return false;
    }
    const std::vector<int16_t> pcm = synth::ToPcm16(s);
    const std::string path = outDir + "/" + row.path;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << snd::MakeWav(snd::Pcm16(1, kEffectRate), pcm.data(), pcm.size() * 2);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, work;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    if (!std::strcmp(argv[i], "--work")) work = argv[i + 1];
  }
  if (out.empty() || work.empty()) {
    std::fprintf(stderr, "usage: sfxgen --out DIR --work DIR\n");
    return 2;
  }
  if (!MakeEffects(out) || !MakeVoiceClips(out, work) || !MakeMusic(out)) return 1;
  return 0;
}
