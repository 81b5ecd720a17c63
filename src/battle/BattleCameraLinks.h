#pragma once
// What the battle asks of the shell's cameras: whether the camera rig is on
// one of its shots, a cut to one of its distant shots, the location
// camera's eye and the world ray through the cursor. The shell installs them at start-up
// (app/shell/LayerLinks.cpp); until then there is no rig (no shot, no cut)
// and no eye.

#include "platform/xmath/XMath.h"

struct BattleCameraLinks {
  // The rig's current shot; negative for none, a script's camera, or no rig.
  int (*currentShot)() = nullptr;
  // Cuts to one of the farthest shots; nothing without a rig.
  void (*pickDistantShot)() = nullptr;
  // The eye of the location camera in use.
  xm::Vector3 (*locationEye)() = nullptr;
  // The world ray through the mouse cursor; false without a view.
  bool (*cursorRay)(xm::Vector3& origin, xm::Vector3& direction) = nullptr;
};
void SetBattleCameraLinks(const BattleCameraLinks& links);
const BattleCameraLinks& GetBattleCameraLinks();
