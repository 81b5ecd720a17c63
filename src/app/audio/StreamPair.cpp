/*
 * Plays music on two alternating slots. A change of track starts the new name on the other slot
 * while the old one fades, and a repeating track is relaunched there once its play time passes its
 * length. Update must run with each frame's delta, since it advances the fades and the play time
 * and calls both streams' own Update.
 */
#include "app/audio/StreamPair.h"

void StreamPair::Slot::Clear() {
  mRelaunched = false;
  mPlayTime = 0.0f;
  mFading = false;
  mFadeTime = 0.0f;
}

StreamPair::StreamPair() {
  for (Slot& s : mSlots) {
    s.mStream = std::make_unique<COggStream>();
    s.mStream->Init();
  }
}

void StreamPair::Start(int slot) {
  mSlots[slot].Clear();
  mSlots[slot].mStream->Open(mName);
  mSlots[slot].mStream->Play();
}

bool StreamPair::Play(const std::string& path, bool repeat, float length) {
  mRepeat = repeat;
  mLength = length;
  COggStream& current = *mSlots[mCurrent].mStream;
  // A repeated request keeps the track running, yet the new repeat flag and length already apply.
  if (path == mName && current.IsPlaying()) return true;
  if (current.IsPlaying()) {
    mSlots[mCurrent].mFading = true;
    mCurrent = 1 - mCurrent;
    mName = path;
    Start(mCurrent);
  } else {
    mCurrent = 0;
    mName = path;
    Start(0);
    mSlots[1].Clear();
    mSlots[1].mStream->Stop();
  }
  return true;
}

void StreamPair::Update(float dt) {
  for (Slot& s : mSlots) {
    if (s.mFading) {
      s.mFadeTime += dt;
      if (s.mFadeTime > kFadeSeconds) {
        s.Clear();
        s.mStream->Stop();
      } else {
        s.mStream->SetVolume(FadeVolume(s.mFadeTime));
      }
    }
    s.mStream->Update();
  }
  Slot& current = mSlots[mCurrent];
  if (mRepeat && !current.mRelaunched) {
    current.mPlayTime += dt;
    if (mLength < current.mPlayTime) {
      current.mRelaunched = true;
      // The outgoing slot is not marked as fading, so its tail plays out under the restart.
      mCurrent = 1 - mCurrent;
      Start(mCurrent);
    }
  }
}

void StreamPair::StopAll() {
  for (Slot& s : mSlots) s.mStream->Stop();
  mRepeat = false;
}

bool StreamPair::IsPlaying() const { return mSlots[0].mStream->IsPlaying() || mSlots[1].mStream->IsPlaying(); }

void StreamPair::RefreshVolumes() {
  for (Slot& s : mSlots)
    if (s.mStream->IsPlaying()) s.mStream->SetVolume(0);
}

void StreamPair::ApplyMusicVolume() {
  for (Slot& s : mSlots) s.mStream->SetVolume(s.mFading ? FadeVolume(s.mFadeTime) : 0);
}
