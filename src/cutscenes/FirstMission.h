#pragma once
// The first mission's cutscenes in the jungle: the landing (O1_INTRO), the
// fight (O1_FIGHT), the raid (O1_RAID), the lift-off (O1_OUTRO) and the
// lander's arrival over the base (O1_ARRIVE), with the shared start of the
// first-mission battle and the player ship's flight path.
// The fight fills the enemy side of a battle it builds with its own
// creatures (the battle's scene spawn); the raid's raiders join the won
// battle, and the raid takes the engineers off the field as they come on.

#include <string>

#include "core/math/Vec3.h"
#include "cutscenes/PlayScript.h"

// The first-mission battle (the story entry "O1"'s encounter at its site;
// without the story the site of record 29 as encounter 1), the lander's
// trip over, the ship's light moved and game speed level 3.
void StartFirstMission();
// The light of tag 2, when one is on, moved over the ship's crash site at
// (62.39856, 64.34858) with radius 40.
inline constexpr int kShipLightTag = 2;
inline constexpr float kShipLight[3] = {62.39856f, 64.34858f, 40.0f};
void MoveShipLight();
// The player ship's pose along its path at x in 0..1 (its position and its
// three angles in degrees); from 0.6 it climbs away.
void PlayerShipPose(float x, Vec3& position, Vec3& angles);
// The ship drawn at that pose, its light moved, the particles carried with
// it, and while x is below 0.01 the bursts of its crash site.
void DrawPlayerShipPath(float x);
// The plants of the first five kinds within 8 of the ship's crash site sunk
// out of sight.
void ClearFoliageNearShip();

// The wait of the lift-off and the fight on player flag 22 (the Evac
// button). A skip (the player's Escape, or the auto-play's skip timer) sets
// the flag, so a run that cannot press the button still goes on. True
// while the scene waits.
bool WaitsForEvac();

class CUTSCENE_O1_ROOT : public PlayScript {
 public:
  void OnTerrainBuilt() override { ClearFoliageNearShip(); }
};

class CUTSCENE_O1_INTRO : public CUTSCENE_O1_ROOT {
 public:
  bool RenderScene() override;
  void Start() override;
  void Update(float frameDelta) override;
  void RenderOverlay() override;
  std::string mDate;
};

class CUTSCENE_O1_RAID : public CUTSCENE_O1_ROOT {
 public:
  float Speed() override { return 1.0f; }
  bool RenderScene() override;
  void Start() override;
  bool mEventFired[5] = {};
  bool mMessageShown = false;
};

class CUTSCENE_O1_OUTRO : public CUTSCENE_O1_ROOT {
 public:
  float Speed() override { return 1.0f; }
  bool RenderScene() override;
  void Start() override;
  void Update(float frameDelta) override;
  bool mSoundPlayed = false;
};

class CUTSCENE_O1_FIGHT : public CUTSCENE_O1_OUTRO {
 public:
  void Start() override;
};

class CUTSCENE_O1_ARRIVE : public CUTSCENE_O1_ROOT {
 public:
  void Start() override;
  void Update(float frameDelta) override;
  void End() override;
  void PlaceLander(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) override;
  void AdjustDrift(Vec3& drift) override;
  float TrailScale() override;
};
