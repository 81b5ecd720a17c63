#pragma once
// What the arena's drawing asks of the current cutscene, which sits above
// it: its own structures in place of the site's central one, its steps
// before and after the arena's passes, the turning of the structures, the
// lander's placement, the drift of the sky and the lander's trail. The
// cutscene table installs the links when it is made and removes them when
// it goes; without them, or with no cutscene current, the arena draws as it
// is.

#include "core/math/Vec3.h"

struct CutsceneHookLinks {
  // True: the cutscene drew its own structures (or wants none).
  bool (*renderScene)() = nullptr;
  void (*preRender)() = nullptr;
  void (*postRender)() = nullptr;
  void (*adjustStructureAngle)(float& degrees) = nullptr;
  bool (*showsLander)() = nullptr;
  void (*placeLander)(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) = nullptr;
  void (*adjustDrift)(Vec3& drift) = nullptr;
  float (*trailScale)() = nullptr;
};
void SetCutsceneHookLinks(const CutsceneHookLinks& links);
const CutsceneHookLinks& GetCutsceneHookLinks();

// The calls through the links, each the arena's own behaviour without them.
bool CutsceneRendersScene();
void CutscenePreRender();
void CutscenePostRender();
void CutsceneAdjustStructureAngle(float& degrees);
bool CutsceneShowsLander();
void CutscenePlaceLander(Vec3& offset, float (&rotation)[4], float& scale, bool& flag);
void CutsceneAdjustDrift(Vec3& drift);
float CutsceneTrailScale();
