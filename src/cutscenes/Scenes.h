#pragma once
// The cutscenes written in code, and the one factory of the cutscene table.
//
// Built: the opening over the planet (INTRO_1, with its hold for the true
// mission), the storm attack (INTRO_ATTACK), the launch (ORMHOLD_LAUNCH,
// both instances, whose end launches the base and starts ORMHOLD_ARRIVE),
// the arrival (ORMHOLD_ARRIVE), the three faction sieges as frozen battle
// dressing, and the two closing scenes (END, END_BEST) with their clocks,
// fades, camera paths and title cards.
//
// Not built: the first-mission scenes (O1_INTRO, O1_FIGHT, O1_RAID,
// O1_OUTRO, O1_ARRIVE) only run their time in the background and end, so
// their finished triggers still fire and the story goes on; the drawing the scenes put in place of
// the arena's (the player ship's path, the rising base with its rock ring
// and launch dust, the siege structures, the lander's engine flame and the
// lightning storm) is not drawn, and the arena does not call the scenes'
// structure, lander, drift and trail hooks.

#include <string>

#include "cutscenes/PlayScript.h"

// The object of a table id (null for 25 and outside the table).
PlayScript* MakeCutscene(int id);

enum SiegeKind { kSiegeMechanist, kSiegeDominion, kSiegeOrder };
// A faction's siege of the Ormhold in place of the arena's structures:
// returns true (the arena draws none of its own). Not built: the siege
// structures and their explosions are not drawn.
bool SiegeScene(SiegeKind kind, bool explosions);

// A scene not built in code: it only keeps its clock, in the background
// (it holds nothing, freezes nothing and cannot be skipped), and ends when
// its time is up, its trigger fired.
class UnbuiltScene : public PlayScript {
 public:
  UnbuiltScene(float duration, float speed) : mLength(duration), mRate(speed) {}
  float Speed() override { return mRate; }
  void Start() override;
  void Update(float frameDelta) override;
  float mLength, mRate;
};

class CUTSCENE_INTRO_1 : public PlayScript {
 public:
  bool ShowsPlanet() override { return true; }
  void Start() override;
  void Update(float frameDelta) override;
  void RenderOverlay() override;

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
