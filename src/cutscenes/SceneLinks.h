#pragma once
// What the cutscenes ask of the shell above them: the location camera, the
// battle camera rig's current shot, the base-pan smoother, sound cues and
// the title card. The shell installs them at the Game's cutscene step
// (app/game/SceneLinksProvider); without them the scenes leave the camera
// alone and play no sound.

#include <cstdint>
#include <string>

#include "platform/xmath/XMath.h"

struct SceneLinks {
  // The location camera's world matrix (rows right, up, look, eye), and
  // setting it (the view matrix becomes its inverse).
  bool (*cameraWorld)(xm::Matrix& out) = nullptr;
  void (*setCameraWorld)(const xm::Matrix& world) = nullptr;
  // The rig's current shot index (-1 none, -2 held by a cutscene) and
  // setting it; the default overview shot (8 plus the default shot setting).
  int (*rigShot)() = nullptr;
  void (*setRigShot)(int shot) = nullptr;
  int (*overviewShot)() = nullptr;
  // SoftPanOrmhold::SetTarget.
  void (*aimBasePan)(const xm::Vector3& current, const xm::Vector3& wanted) = nullptr;
  void (*playCue)(int cue) = nullptr;
  // CSoundMgr::StreamCue, and a music score from its start.
  void (*streamCue)(int cue) = nullptr;
  void (*playScore)(int cue) = nullptr;
  // DrawLocationTitle (colour, alpha, title, subtitle).
  void (*drawTitle)(uint32_t colour, float alpha, const std::string& title, const std::string& subtitle) = nullptr;
};
void SetSceneLinks(const SceneLinks& links);
const SceneLinks& GetSceneLinks();

// -1 (no shot) without the links.
int SceneRigShot();
void SceneSetRigShot(int shot);
