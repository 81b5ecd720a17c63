#pragma once
// What the developer menu shows of the shell above it: the music's score
// paths, the battle camera rig's shot and the location camera. The shell
// installs the functions when the game starts (InstallDeveloperLinks); a
// null one shows as an empty text or zeros.

#include <string>

#include "core/math/Vec3.h"

struct DevMenuLinks {
  // "Music/Score/" + cue name + ".ogg" for score cue n (0..12).
  std::string (*scorePath)(int cue) = nullptr;
  // The camera rig's current shot index and the name of a shot.
  int (*currentShot)() = nullptr;
  std::string (*shotName)(int shot) = nullptr;
  // The location camera's eye and look direction.
  Vec3 (*cameraEye)() = nullptr;
  Vec3 (*cameraLook)() = nullptr;
};

DevMenuLinks& GetDevMenuLinks();
