#pragma once
// The music stream player: two streams, so a new track starts at full
// volume while the previous one fades out over 8 seconds, and a track with
// a musical length shorter than its file restarts on the other stream.

#include <memory>
#include <string>

#include "app/audio/OggStream.h"

class StreamPair {
 public:
  static constexpr float kFadeSeconds = 8.0f;

  struct Slot {
    std::unique_ptr<COggStream> mStream;
    bool mRelaunched = false;
    float mPlayTime = 0.0f;
    bool mFading = false;
    float mFadeTime = 0.0f;
    void Clear();
  };

  StreamPair();
  bool Play(const std::string& path, bool repeat, float length);
  // dt: the frame's delta in seconds.
  void Update(float dt);
  void StopAll();
  bool IsPlaying() const;
  void RefreshVolumes();
  void ApplyMusicVolume();

  const std::string& Name() const { return mName; }
  int Current() const { return mCurrent; }
  bool Repeat() const { return mRepeat; }
  const Slot& SlotAt(int i) const { return mSlots[i]; }
  COggStream& Stream(int i) { return *mSlots[i].mStream; }

 private:
  void Start(int slot);
  static int FadeVolume(float fadeTime) { return int(fadeTime * -10000.0f * 0.125f); }

  std::string mName;
  int mCurrent = 0;
  bool mRepeat = false;
  float mLength = 0.0f;
  Slot mSlots[2];
};
