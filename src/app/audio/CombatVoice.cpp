/*
 * Decides whether a speaker's bark may play: its kind must be armed, a gated kind must also wait
 * out a cooldown shared by all kinds, and only a crew member of side 0 is heard.
 */
#include "app/audio/CombatVoice.h"

#include <algorithm>

namespace {

CombatVoiceLinks gLinks;

float SoundClock() { return gLinks.soundClock ? gLinks.soundClock() : 0.0f; }

}  // namespace

void SetCombatVoiceLinks(const CombatVoiceLinks& links) { gLinks = links; }
const CombatVoiceLinks& GetCombatVoiceLinks() { return gLinks; }

void CombatVoice::Reset() {
  mCooldown = 0.0f;
  mCooldownSet = SoundClock();
  for (bool& a : mArmed) a = true;
}

float CombatVoice::Cooldown() const {
  // On the sound clock the result falls below 0 once the wait is over: 0.25 set at 10.0 reads 0.15
  // at 10.1.
  return mOwnerCounts ? mCooldown : mCooldown - (SoundClock() - mCooldownSet);
}

void CombatVoice::CountDown(float dt) {
  if (mOwnerCounts && dt > 0.0f) mCooldown = std::max(0.0f, mCooldown - dt);
}

void CombatVoice::Bark(const BarkSpeaker& speaker, int kind) {
  if (kind < 0 || kind >= kBarkKindCount) return;
  // if (IsCutscenePlaying() || GameClock::SpeedLevel() == 5) return;
  if (!mArmed[kind]) return;
  if (BarkIsCooldownGated(kind) && Cooldown() > 0.000000001f) return;
  if (speaker.side != 0 || !speaker.hasCrew) return;
  // Ungated kinds restart the shared wait too, so a DEATH cuts a pending 0.25 to 0.1.
  mCooldown = BarkCooldown(kind);
  mCooldownSet = SoundClock();
  if (gLinks.playVoice) gLinks.playVoice(speaker.statId >> 1, speaker.job, speaker.sex, kind);
  if (BarkIsOneShot(kind)) mArmed[kind] = false;
}
