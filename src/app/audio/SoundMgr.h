#pragma once
// The sound manager: every sound cue loaded at start-up, played by number
// on the effects or voice channel; the music stream player; the voice bank.
// One instance, made in start-up state 1 and shut down at exit.

#include <array>
#include <memory>
#include <string>

#include "app/audio/SoundCues.h"
#include "app/audio/StreamPair.h"
#include "app/audio/VoiceBank.h"
#include "platform/sound/SoundDevice.h"

class CSoundMgr {
 public:
  // Becomes the instance, opens the music streams, then loads the cues.
  CSoundMgr();
  ~CSoundMgr();
  CSoundMgr(const CSoundMgr&) = delete;
  CSoundMgr& operator=(const CSoundMgr&) = delete;

  // Null before creation and after Shutdown.
  static CSoundMgr* Get();

  void Init();
  // The index of the buffer used, or -1 when nothing played.
  int PlayCue(int cue, int offset, bool restart);
  void StopAllCues(int first);
  void StopCueBuffer(int cue, int buffer);
  void StopTestCues();
  void StreamCue(int n, bool force, bool repeat);
  void PlayStream(const char* path, bool force, bool repeat, float length);
  bool IsMusicPlaying() const;
  void OnFocus();
  // Once per frame with the frame's delta in seconds.
  void Update(float frameDelta);
  std::string CueName(int cue) const;
  void Shutdown();

  CSound* CueSound(int cue) const;
  const snd::PcmFormat& CueFormat(int cue) const { return mCueFormat[size_t(cue)]; }
  StreamPair* Streams() const { return mStreams.get(); }
  VoiceBank* Voices() const { return mVoices.get(); }
  // Seconds of frame time the manager has been updated for; the bark
  // cooldowns count down on it.
  float Clock() const { return mClock; }

 private:
  void LoadCue(int cue);

  std::unique_ptr<CSoundDevice> mDevice;
  std::array<std::unique_ptr<CSound>, kCueCount> mCueSound;
  std::array<snd::PcmFormat, kCueCount> mCueFormat;
  std::unique_ptr<StreamPair> mStreams;
  std::unique_ptr<VoiceBank> mVoices;
  int mPlayCounter = 0;
  float mClock = 0.0f;
  bool mShutDown = false;
};
