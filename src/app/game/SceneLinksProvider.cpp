/*
 * Fills a table of function pointers through which the cutscenes reach the location camera, the
 * camera rig, the base pan, the sound and the title card. The functions keep no state: each looks
 * up its target when called, and those for the rig and the sound manager do nothing, or report
 * kNone, while it is absent.
 */
#include "app/game/SceneLinksProvider.h"

#include "app/audio/Music.h"
#include "app/audio/SoundMgr.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/CameraShot.h"
#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "app/shell/LocationTitle.h"
#include "cutscenes/SceneLinks.h"

namespace {

// The default overview shot: 8 plus the default shot setting, which this
// game keeps at 0.
constexpr int kOverviewShot = 8;

bool CameraWorld(xm::Matrix& out) {
  out = CLocCam::Get().mCamera;
  return true;
}

// A cutscene hands over the camera's placement in the world, while the location camera takes a
// view matrix, which is its inverse.
void SetCameraWorld(const xm::Matrix& world) { CLocCam::Get().SetView(InverseOf(world)); }

int RigShot() {
  const CameraRig* rig = CameraRig::Get();
  return rig ? rig->Current() : CameraRig::kNone;
}

void SetRigShot(int shot) {
  if (CameraRig* rig = CameraRig::Get()) rig->SetCurrent(shot);
}

void AimBasePan(const xm::Vector3& current, const xm::Vector3& wanted) {
  // The cast is unchecked: the smoother for SHOT_ARENA has to be a SoftPanOrmhold.
  static_cast<SoftPanOrmhold&>(SoftPan::ForMode(SHOT_ARENA)).SetTarget(current, wanted);
}

void PlayCue(int cue) {
  if (CSoundMgr* sound = CSoundMgr::Get()) sound->PlayCue(cue, 0, false);
}

void StreamCue(int cue) {
  if (CSoundMgr* sound = CSoundMgr::Get()) sound->StreamCue(cue, false, false);
}

void PlayScore(int cue) { Music::Get().PlayScore(cue, false); }

}  // namespace

void InstallSceneLinks() {
  SceneLinks links;
  links.cameraWorld = &CameraWorld;
  links.setCameraWorld = &SetCameraWorld;
  links.rigShot = &RigShot;
  links.setRigShot = &SetRigShot;
  links.overviewShot = [] { return kOverviewShot; };
  links.aimBasePan = &AimBasePan;
  links.playCue = &PlayCue;
  links.streamCue = &StreamCue;
  links.playScore = &PlayScore;
  links.drawTitle = &DrawLocationTitle;
  SetSceneLinks(links);
}

void RemoveSceneLinks() { SetSceneLinks(SceneLinks{}); }
