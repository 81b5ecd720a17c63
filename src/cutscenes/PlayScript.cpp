/*
 * Gives cutscene scripts their shared tools: time ramps, three-key blends, camera moves, random
 * values, and the starting and clearing of a battle. The camera functions reach the camera through
 * the scene links and use the rig's shot number as a gate: at -1 they leave the camera alone.
 * CameraPath sets the whole camera matrix, while CameraShake and CameraRoll modify the one they
 * read back, so they belong after it in a frame.
 */
#include "cutscenes/PlayScript.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/EncounterStart.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "core/math/Noise.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/SceneLinks.h"
#include "events/TriggerRegistry.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/HUD.h"
#include "platform/os/CRand.h"

// Rises over ramp, holds at 1 and falls over the last ramp. With duration 4 and ramp 2, times 1
// and 3 both give 0.5. Without a positive ramp it is a hard on and off, and a duration under two
// ramps never reaches 1.
float FadeWindow(float time, float duration, float ramp) {
  if (!(ramp > 0)) return time >= 0 && time <= duration ? 1.0f : 0.0f;
  return std::clamp(std::min(time / ramp, (duration - time) / ramp), 0.0f, 1.0f);
}

// A zero divisor gives 0, so a scene without a length stays at its start.
float ClampRatio(float a, float b) { return b == 0 ? 0.0f : std::clamp(a / b, 0.0f, 1.0f); }

float EaseOut(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }

namespace {

float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

xm::Vector4 Lerp(const xm::Vector4& a, const xm::Vector4& b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
}

}  // namespace

// Starts exactly at a and ends exactly at c, but only passes near b: at x = 0.5 the weights are
// 0.125, 0.75 and 0.125, so keys 0, 10, 0 give 7.5.
xm::Vector4 ThreeKeyBlend(const xm::Vector4& a, const xm::Vector4& b, const xm::Vector4& c, float x) {
  const xm::Vector4 first = Lerp(a, b, EaseOut(x));
  const xm::Vector4 second = Lerp(b, c, x * x);
  return Lerp(first, second, Smooth(x));
}

xm::Matrix ThreeKeyBlend(const xm::Matrix& a, const xm::Matrix& b, const xm::Matrix& c, float x) {
  const xm::Matrix keys[3] = {a, b, c};
  return CameraCurve3(x, keys);
}

void CameraPath(float t, const CameraKeys& keys) {
  if (GetCutsceneFlags() & 2) return;
  // Any shot but -1 is switched to -2, the value under which the path drives the camera; the
  // second test stops if that did not take hold.
  if (SceneRigShot() != -1) SceneSetRigShot(-2);
  if (SceneRigShot() != -2) return;
  if (const auto set = GetSceneLinks().setCameraWorld) set(ThreeKeyBlend(keys.key[0], keys.key[1], keys.key[2], t));
}

void CameraShake() {
  const SceneLinks& links = GetSceneLinks();
  xm::Matrix world;
  if (SceneRigShot() == -1 || !links.cameraWorld || !links.setCameraWorld || !links.cameraWorld(world)) return;
  const float u = static_cast<float>(GameClock::EffectTime() * 0.5);
  // Yaw and pitch sample different places in the noise, so they do not sway in step; subtracting
  // 0.5 centres the sway.
  const float yaw = (ValueNoise2D(u + 123.456f, 227.196f, true) - 0.5f) * 0.02f;
  const float pitch = (ValueNoise2D(u, 123.456f, true) - 0.5f) * 0.02f;
  links.setCameraWorld(xm::RotationYawPitchRoll(yaw, pitch, 0) * world);
}

// Rolls about the line of sight by turning the view matrix and inverting it back to a world
// matrix. If either inverse fails, the camera stays as it was.
void CameraRoll(float angle) {
  const SceneLinks& links = GetSceneLinks();
  xm::Matrix world;
  if (SceneRigShot() == -1 || !links.cameraWorld || !links.setCameraWorld || !links.cameraWorld(world)) return;
  xm::Matrix view;
  if (!xm::Inverse(view, world)) return;
  xm::Matrix rolled = view * xm::RotationZ(angle), back;
  if (xm::Inverse(back, rolled)) links.setCameraWorld(back);
}

float RandomRange(float a, float b) {
  return a + static_cast<float>(os::CRand()) * (b - a) / static_cast<float>(os::CRAND_MAX);
}

// A uniform z with a uniform angle spreads the points evenly over the sphere. A z of 0.6 leaves a
// radius of 0.8; the max keeps rounding from giving the root a negative number.
Vec3 RandomUnitVector() {
  const float z = static_cast<float>(os::CRand()) * 2.0f / static_cast<float>(os::CRAND_MAX) - 1.0f;
  const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const float angle = static_cast<float>(os::CRand()) * 2.0f * 3.14159265f / static_cast<float>(os::CRAND_MAX);
  return Vec3(radius * std::cos(angle), radius * std::sin(angle), z);
}

// The encounter number doubles as the site number; a negative one asks for the default set-up.
void StartEncounterOnce(int encounter) { StartEncounterAtSite(encounter, encounter); }

void StartEncounterAtSite(int site, int encounter) {
  // The scene dresses this battle itself: the encounter's start does not
  // fire the campaign's actions, whose "INIT ENC:" rows would start a
  // cutscene in place of the one being started.
  const TriggerMute mute;
  const RArena* arena = RArena::Get();
  if (encounter < 0) {
    // The default set-up: only a live battle map needs leaving.
    if (!arena || arena->mLiveFlag || arena->mEncounterIndex != -1) StartEncounter(StaticDefaultSetup(), -1);
    return;
  }
  // Only the encounter is compared, so asking for the current one again, even at another site,
  // leaves the battle running.
  if (arena && arena->mEncounterIndex == encounter) return;
  EncImp* e = EncTable::Get().At(site);
  if (!e) return;
  StartEncounter(e->SiteGenCtx(), encounter);
}

// Without an arena, only the first event queue is cleared.
void ClearBattleScene() {
  // The arena leaves the tactical view (the strategic clock runs again
  // beneath the scene). The battle keeps no scripted camera shot of its own
  // here (the rig's held shot is the cutscenes'), so there is none to stop.
  if (RArena* arena = RArena::Get()) arena->mLiveFlag = 0;
  EventScheduler::Get().ClearFirstQueue();
  if (RArena* arena = RArena::Get()) arena->mField.Reset();
}

void HideBigPanel() {
  if (HUD* hud = HUD::Get()) hud->ShowScreen(-1);
}
