/*
 * Builds voice sets from cue names once, then serves clips from them by rotation. The constructor
 * splits names at underscores into sex, job, voice number and kind, skips rows that don't fit, and
 * stores cue numbers. Play picks a set by job and sex and steps that set's own counter for the
 * kind.
 */
#include "app/audio/VoiceBank.h"

#include <cstdlib>
#include <string>

#include "app/audio/SoundMgr.h"

namespace {

std::vector<std::string> SplitKeepingEmpty(const std::string& text, char by) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == by)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

template <int N>
int Position(const std::string& name, const char* (*nameAt)(int)) {
  for (int i = 0; i < N; ++i)
    if (name == nameAt(i)) return i;
  return -1;
}

}  // namespace

VoiceBank::VoiceBank() {
  for (int row = kFirstVoiceCue; row < kCueCount; ++row) {
    const std::vector<std::string> f = SplitKeepingEmpty(SoundCue(row).name, '_');
    if (f.size() < 5) continue;
    // Any first field other than M counts as sex 1.
    const int sex = f[0] == "M" ? 0 : 1;
    const int job = Position<kVoiceJobCount>(f[1], VoiceJobName);
    const int voice = std::atoi(f[2].c_str());
    const int kind = Position<kBarkKindCount>(f[3], BarkKindName);
    if (job < 0 || kind < 0) continue;
    std::vector<VoiceSet>& list = mLists[size_t(Index(job, sex))];
    VoiceSet* set = nullptr;
    for (VoiceSet& s : list)
      if (s.mVoiceNumber == voice) {
        set = &s;
        break;
      }
    if (!set) {
      list.emplace_back();
      set = &list.back();
      set->mVoiceNumber = voice;
    }
    set->mClips[kind].push_back(row);
  }
}

int VoiceBank::Play(int pick, int job, int sex, int kind) {
  if (job < 0 || job >= kVoiceJobCount || sex < 0 || sex > 1 || kind < 0 || kind >= kBarkKindCount) return -1;
  std::vector<VoiceSet>& list = mLists[size_t(Index(job, sex))];
  if (list.empty()) return -1;
  const int size = int(list.size());
  // The double remainder keeps a negative pick in range: -1 with three voices gives 2.
  VoiceSet& set = list[size_t(((pick % size) + size) % size)];
  const std::vector<int>& clips = set.mClips[kind];
  if (clips.empty()) return -1;
  // The counter steps before it is read, so three clips first play in the order 1, 2, 0.
  set.mNext[kind] = (set.mNext[kind] + 1) % int(clips.size());
  const int cue = clips[size_t(set.mNext[kind])];
  if (CSoundMgr* mgr = CSoundMgr::Get()) mgr->PlayCue(cue, 0, false);
  return cue;
}
