#pragma once
// The cutscenes written in code, and the one factory of the cutscene table.
//
// The opening over the planet (INTRO_1, with its hold for the true
// mission, the lander's pose and engine flame), the storm attack
// (INTRO_ATTACK: its music, lightning, sky drift, the lander's descent and
// dying engine), the first mission's scenes (cutscenes/FirstMission), the
// launch (ORMHOLD_LAUNCH, both instances, drawing the rising base; its end
// launches the base and starts ORMHOLD_ARRIVE), the arrival
// (ORMHOLD_ARRIVE), the three faction sieges as frozen battle dressing, and
// the two closing scenes (END, END_BEST).

#include <array>
#include <string>

#include "cutscenes/PlayScript.h"
#include "cutscenes/SceneStructures.h"

// The storm attack's lightning: a salvo is due once the effect time since
// the last passes b + r, b = 0.05 + 0.15 (1 - s)^2 with s = clamp((time -
// 16) / 8), r a random value below b (its fraction of b drawn once for
// each wait).
struct LightningStorm {
  float last = 0;       // effect time of the last salvo
  float fraction = -1;  // r / b of the current wait, -1 before it is drawn
};
bool StormSalvoDue(LightningStorm& storm, float sceneTime, float effectTime);

// The object of a table id (null for 25 and outside the table).
PlayScript* MakeCutscene(int id);



class CUTSCENE_INTRO_1 : public PlayScript {
 public:
  bool ShowsPlanet() override { return true; }
  void Start() override;
  void Update(float frameDelta) override;
  void RenderOverlay() override;
  void PostRender() override;
  void PlaceLander(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) override;

  bool mSoundPlayed = false;
  bool mAccepted = false;  // the hold's first frame has been taken
  std::string mDate;
  bool mTrailResetPending = false;
};

class CUTSCENE_INTRO_ATTACK : public PlayScript {
 public:
  void Start() override;
  void Update(float frameDelta) override;
  void RenderOverlay() override;
  void PostRender() override;
  void PlaceLander(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) override;
  void AdjustDrift(Vec3& drift) override;

  float mLastDrift[3] = {};
  bool mMusicPending = false;
  std::string mDate;
  bool mSoundPlayed = false;
};

class CUTSCENE_ORMHOLD_LAUNCH : public PlayScript {
 public:
  float Speed() override { return 1.0f; }
  bool RenderScene() override;
  void Start() override;
  void Update(float frameDelta) override;
  void End() override;

  float mRing[32][3] = {};
  // The launch explosions not yet gone off in this play.
  std::array<bool, kLaunchExplosions> mArmed{};
};

class CUTSCENE_ORMHOLD_ARRIVE : public PlayScript {
 public:
  float Speed() override { return 1.0f; }
  bool ShowsLander() override { return false; }
  void Start() override;
  void Update(float frameDelta) override;
  void End() override;
  // The base starts 80 units lower and a full turn behind, settling at the end.
  void AdjustStructureAngle(float& degrees) override;
};

// The three sieges: the scene stays current, frozen, as the dressing of
// that faction's battle.
class SiegeDressing : public PlayScript {
 public:
  SiegeDressing(SiegeKind kind, int encounter) : mKind(kind), mEncounter(encounter) {}
  bool RenderScene() override;
  void Start() override;
  SiegeKind mKind;
  int mEncounter;
};

// The end card at a size: the HUD atlas icons drawn (228, then the
// ending's own, -1 for none) as offsets of their top-left corners from the
// screen centre with their square sizes, and the height of the text's
// centre under the screen centre.
struct EndCard {
  struct Icon {
    int sprite = -1;
    Vec2 offset{0, 0};
    float size = 0;
  };
  std::array<Icon, 2> icons;
  float textY = 0;
};
EndCard EndCardLayout(float size, int endingIcon);

class CUTSCENE_END : public PlayScript {
 public:
  float Speed() override { return 1.0f; }
  bool ShowsPlanet() override { return true; }
  bool ShowsLander() override { return false; }
  void Start() override;
  void Update(float frameDelta) override;
  void RenderOverlay() override;
  // The achievement icon of the end card, -1 for none.
  virtual int EndingIcon() { return -1; }
};

class CUTSCENE_END_BEST : public CUTSCENE_END {
 public:
  int EndingIcon() override { return 230; }
};
