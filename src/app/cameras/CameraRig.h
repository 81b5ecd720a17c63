#pragma once
// The camera shots of a battle arena, the current one among them, and the
// section of the saved game that keeps the two pans. The game object makes
// the battle's rig and deletes it; the shell steps it every frame; the
// newest rig is the one CameraRig::Get gives.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/cameras/CameraShot.h"

class SArc;
class SoftPan;

class CameraRig {
 public:
  static constexpr int kNone = -1;
  static constexpr int kScript = -2;
  // Remembered list positions: the first track shot, the first after the
  // glides and the first fixed arena shot.
  static constexpr int kFirstTrack = 2;
  static constexpr int kAfterGlides = 30;
  static constexpr int kFirstArena = 31;
  // The manual pan stands right after the glides.
  static constexpr int kManual = kAfterGlides;
  // The base pan: the shot a reset outside terrain mode makes current.
  static constexpr int kBasePan = kFirstArena + 8;

  CameraRig();
  ~CameraRig();
  CameraRig(const CameraRig&) = delete;
  CameraRig& operator=(const CameraRig&) = delete;

  static CameraRig* Get();

  int Count() const { return static_cast<int>(mShots.size()); }
  int Current() const { return mCurrent; }
  void SetCurrent(int shot) { mCurrent = shot; }
  RCamera* Shot(int n) const { return n >= 0 && n < Count() ? mShots[n].get() : nullptr; }
  bool IsPanShot(int n) const { return Shot(n) && Shot(n)->IsPan(); }

  // Every shot in list order, the current one applied right after its update.
  void Update(float dt);
  void Update(float dt, ShotScene scene);
  // At the start of an encounter: the shot-reset view, a first shot, and
  // every shot back at its start.
  void Reset();
  void Reset(const ShotScene& scene);
  // Kind 4 selects none; kind 1 the previous shot, any other the next,
  // passing through none.
  void CycleShot(int kind);
  // One of the farthest three quarters of the candidate shots.
  void PickDistantShot();
  void PickDistantShot(const ShotScene& scene);
  // "ScriptCam" for -2, "FreeCam" for anything that is no shot.
  std::string ShotName(int n) const;

  // The camera section of the saved game: the base pan, the manual pan and
  // the arena view index (204 bytes).
  static void Serialise(SArc& arc);
  // The same section over given pans and view index (a load's staging copies).
  static void SerialiseSection(SArc& arc, SoftPan& basePan, SoftPan& manualPan, int32_t& arenaView);
  // What the shots read of the battle this frame.
  static ShotScene CurrentScene();

 private:
  std::vector<std::unique_ptr<RCamera>> mShots;
  std::vector<std::pair<int, float>> mDistances;
  int mCurrent = kNone;
};
