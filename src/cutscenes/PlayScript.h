#pragma once
// The base of every cutscene, and the helpers its scenes share. A cutscene
// has no scene of its own: the frame render calls the current cutscene's
// RenderOverlay every frame, and the cutscene control
// (cutscenes/CutsceneControl) drives its clock through Start, Speed,
// Update, IsFinished and End.
//
// The battle arena calls the drawing hooks through the links the cutscene
// table installs (battle/view/CutsceneHooks); the battle terrain calls
// OnTerrainBuilt through its built hook, which the table installs too.

#include <cstdint>

#include "app/cameras/Easing.h"
#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"

struct GenCtx;

class PlayScript {
 public:
  PlayScript() = default;
  virtual ~PlayScript() = default;
  PlayScript(const PlayScript&) = delete;
  PlayScript& operator=(const PlayScript&) = delete;

  // True: the cutscene drew its own structures in place of the arena's
  // central one (or wants none), and the arena does not draw it.
  virtual bool RenderScene() { return false; }
  // The arena's frame render, before its passes.
  virtual void PreRender() {}
  // The frame render with no menu up, after the UI and the tooltip: title
  // cards and texts.
  virtual void RenderOverlay() {}
  // The arena, at the end of its scene drawing.
  virtual void PostRender() {}
  // The angle (degrees) at which the arena turns its structures' moving parts.
  virtual void AdjustStructureAngle(float& /*degrees*/) {}
  virtual bool ShowsLander() { return true; }
  // The lander ship's offset, rotation (three angles in degrees and the
  // lander tweak's fourth value), scale and draw flag, before it is drawn.
  virtual void PlaceLander(Vec3& /*offset*/, float (& /*rotation*/)[4], float& /*scale*/, bool& /*flag*/) {}
  // The drift of the moving sky layer this frame.
  virtual void AdjustDrift(Vec3& /*drift*/) {}
  virtual float TrailScale() { return 1.0f; }
  // After the battle terrain was built or loaded.
  virtual void OnTerrainBuilt() {}
  // True: the arena draws the world-map planet as the frame's backdrop.
  virtual bool ShowsPlanet() { return false; }
  // Cutscene seconds per game second.
  virtual float Speed() { return 2.0f; }
  // After StartCutscene cleared time, progress and step.
  virtual void Start() {}
  // Once, when the cutscene finished, after it stopped being current.
  virtual void End() {}
  virtual bool IsFinished() { return mTime > mDuration; }
  // Every frame, after the clock was advanced.
  virtual void Update(float /*frameDelta*/) {}

  int32_t mId = -1;
  float mTime = 0;
  float mDuration = 5.0f;
  float mProgress = 0;  // time / duration, clamped to 0..1
  float mStep = 0;      // the last step added to the time
};

// min(time / ramp, (duration - time) / ramp) clamped to 0..1.
float FadeWindow(float time, float duration, float ramp);
// a / b clamped to 0..1 (0 when b is 0).
float ClampRatio(float a, float b);
// 1 - (1 - x)^2.
float EaseOut(float x);

// Three keys blended along x in 0..1: A to B easing out, B to C easing in,
// the two mixed by smoothstep; passes through A at 0 and C at 1.
xm::Vector4 ThreeKeyBlend(const xm::Vector4& a, const xm::Vector4& b, const xm::Vector4& c, float x);
// The camera form: the look axis (row 2) is the normalised blend of the
// looks, the eye (row 3) the plain blend; right and up are rebuilt with +z
// as world up, so the camera never rolls.
xm::Matrix ThreeKeyBlend(const xm::Matrix& a, const xm::Matrix& b, const xm::Matrix& c, float x);

// Three camera keys of a path.
struct CameraKeys {
  xm::Matrix key[3];
};
// Moves the location camera along the keys at t, unless the cutscene is
// frozen (flag bit 1) or the rig has no shot (-1, the player's camera).
void CameraPath(float t, const CameraKeys& keys);
// A small yaw and pitch wobble from the value noise over the effect time.
void CameraShake();
// The view turned by the angle (radians) about z.
void CameraRoll(float angle);

// a + r (b - a) / 32767, r from the game's copy of the C generator.
float RandomRange(float a, float b);
Vec3 RandomUnitVector();

// The battle arena at the encounter's site (its set-up and index) unless it
// is there already; -1 is the default set-up with no encounter. The start
// fires no campaign action.
void StartEncounterOnce(int encounter);
// The same with the site set-up of another encounter record.
void StartEncounterAtSite(int site, int encounter);
// The arena out of the tactical view, the first queue of the event
// scheduler cleared and the battlefield reset.
void ClearBattleScene();
// The big panel's screen hidden.
void HideBigPanel();
