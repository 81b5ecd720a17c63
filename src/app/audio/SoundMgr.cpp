/*
 * Loads the cue files into sound buffers, plays them by number, and passes music on to a pair of
 * streams. Each cue has a slot that stays empty when its file is missing or unreadable, and
 * playing an empty slot returns -1. The settings are read at each play request, so a changed
 * switch or volume counts from the next one. Shutdown takes the instance out of Get() before it
 * releases anything.
 */
#include "app/audio/SoundMgr.h"

#include <algorithm>
#include <cstdio>

#include "app/settings/SoundSettings.h"
#include "battle/RArena.h"
#include "core/dev/ProfileTimer.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"
#include "core/math/Random.h"
#include "platform/sound/WavFile.h"

using namespace snd;

namespace {

CSoundMgr* gSoundMgr = nullptr;

uint32_t DrawFxBuffer() { return RandFxU32(); }

}  // namespace

CSoundMgr::CSoundMgr() {
  // Registered before Init, so Get() already answers while the cues load.
  gSoundMgr = this;
  mStreams = std::make_unique<StreamPair>();
  Init();
}

CSoundMgr::~CSoundMgr() {
  if (!mShutDown) Shutdown();
}

CSoundMgr* CSoundMgr::Get() { return gSoundMgr; }

void CSoundMgr::Init() {
  ProfileTimer timer;
  timer.Start("CSoundMgr::Init()");
  for (auto& s : mCueSound) s.reset();
  mDevice = std::make_unique<CSoundDevice>(DrawFxBuffer);
  // On failure the slots stay empty and mVoices stays null, but the streams made earlier remain.
  // Users of Voices() must expect null.
  if (!Succeeded(mDevice->Initialize()) || !Succeeded(mDevice->SetPrimaryBufferFormat(1, 22050, 16))) return;
  for (int cue = 1; cue < kCueCount; ++cue) LoadCue(cue);
  mVoices = std::make_unique<VoiceBank>();
}

void CSoundMgr::LoadCue(int cue) {
  const SoundCueRow& row = SoundCue(cue);
  if (row.path.empty()) return;
  FILE* file = PakFOpen(row.path.c_str(), "rb");
  if (!file) return;
  size_t size = 0;
  std::unique_ptr<char[]> bytes = PakReadAll(file, size);
  PakFClose(file);
  WavInfo wav;
  if (!bytes || !ParseWav(reinterpret_cast<const uint8_t*>(bytes.get()), size, &wav)) {
    // The cue stays silent; the file is named once.
    ReportUnreadableFile(row.path, "not a mono 8 or 16 bit PCM WAVE file in the canonical layout");
    return;
  }
  mCueFormat[size_t(cue)] = wav.format;
  // Cues 1 to 70 get four buffers so that they can overlap themselves; Entry (71) and each voice
  // clip get one.
  const int buffers = cue <= 70 ? 4 : 1;
  mDevice->CreateFromMemory(&mCueSound[size_t(cue)], bytes.get() + wav.dataOffset, uint32_t(wav.dataSize),
                            wav.format, BUFFER_CTRL_VOLUME, buffers);
}

CSound* CSoundMgr::CueSound(int cue) const {
  return cue >= 0 && cue < kCueCount ? mCueSound[size_t(cue)].get() : nullptr;
}

int CSoundMgr::PlayCue(int cue, int offset, bool restart) {
  // A trial's battles play silently.
  if (const RArena* arena = RArena::Get(); arena && arena->mSimulationFlag) return -1;
  // if (cue > kLastEffectCue && (RArena::CurrentIndex() == 1 || HUD::Get()->CurrentScreenIndex() == 36)) return -1;
  const SoundSettings& settings = GetSoundSettings();
  const bool voice = cue > kLastEffectCue;
  if (!(settings.soundFlags & (voice ? SOUND_VOICES_ON : SOUND_EFFECTS_ON))) return -1;
  // Cue 0 and negative numbers pass the switch test above as effects and are turned away here.
  CSound* sound = cue >= 1 && cue < kCueCount ? mCueSound[size_t(cue)].get() : nullptr;
  if (!sound) return -1;
  if (restart && sound->IsPlaying()) {
    sound->Stop();
    sound->Reset();
  }
  // Successive plays alternate by 0.01 dB. With default settings Click, offset -1200, gets -2201
  // and then -2202.
  int v = settings.soundVolume[voice ? SOUND_CHANNEL_VOICES : SOUND_CHANNEL_EFFECTS] + SoundCue(cue).offset -
          mPlayCounter % 2 - 1;
  ++mPlayCounter;
  v = std::max(v, VOLUME_MIN);
  const int playing = sound->PlayingCount();
  // Each copy already playing takes off 2.02 dB: the extra is +202 with none, 0 with one and -202
  // with two, so a lone Click at -2201 plays at -1999.
  return sound->Play(0, 0, v + offset + 202 * (1 - playing), 0, 0);
}

// A negative first counts as 0; kFirstVoiceCue would stop the voices and leave the effects
// running.
void CSoundMgr::StopAllCues(int first) {
  for (int cue = std::max(first, 0); cue < kCueCount; ++cue)
    if (mCueSound[size_t(cue)]) mCueSound[size_t(cue)]->Stop();
}

void CSoundMgr::StopCueBuffer(int cue, int buffer) {
  if (CSound* sound = CueSound(cue)) sound->StopBuffer(buffer);
}

void CSoundMgr::StopTestCues() {
  // By the present table these are Bomb, CannonA and F_Soldier_1_UNITSELECT_0, and 342 is
  // M_Soldier_2_UNITSELECT_0. They shift when the cue tables change.
  for (int cue : {20, 21, 174})
    if (mCueSound[size_t(cue)]) mCueSound[size_t(cue)]->Stop();
  StopAllCues(342);
}

void CSoundMgr::StreamCue(int n, bool force, bool repeat) {
  const std::string path = StreamCuePath(n);
  if (!path.empty())
    PlayStream(path.c_str(), force, repeat, 0.0f);
  else if (mStreams)
    mStreams->StopAll();
}

void CSoundMgr::PlayStream(const char* path, bool force, bool repeat, float length) {
  if (!mStreams) return;
  // A null path stops the streams, and so does any request made while music is switched off, even
  // without force.
  if (path && (GetSoundSettings().soundFlags & SOUND_MUSIC_ON)) {
    if (!force && mStreams->IsPlaying()) return;
    mStreams->Play(path, repeat, length);
    mStreams->RefreshVolumes();
  } else {
    mStreams->StopAll();
  }
}

bool CSoundMgr::IsMusicPlaying() const { return mStreams && mStreams->IsPlaying(); }

void CSoundMgr::OnFocus() {
  if (mStreams) mStreams->RefreshVolumes();
}

void CSoundMgr::Update(float frameDelta) {
  mClock += frameDelta;
  if (mStreams) mStreams->Update(frameDelta);
}

std::string CSoundMgr::CueName(int cue) const { return SoundCue(cue).name; }

void CSoundMgr::Shutdown() {
  mShutDown = true;
  // Cleared only while it still names this object, so a manager registered later stays reachable.
  if (gSoundMgr == this) gSoundMgr = nullptr;
  if (mStreams) {
    mStreams->Stream(0).Close();
    mStreams->Stream(1).Close();
  }
  mStreams.reset();
  // The sounds go before the device that created them.
  for (auto& s : mCueSound) s.reset();
  mDevice.reset();
  mVoices.reset();
}
