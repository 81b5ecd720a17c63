#pragma once
// What the battle asks of the shell's cameras: whether the camera rig is on
// one of its shots, a cut to one of its distant shots and the location
// camera's eye. The shell installs them at start-up
// (app/shell/LayerLinks.cpp); until then there is no rig (no shot, no cut)
// and no eye. The ray through the cursor is the view's (BattlePickLinks in
// battle/BattlePicking.h).

#include "platform/xmath/XMath.h"

struct BattleCameraLinks {
  // The rig's current shot; negative for none, a script's camera, or no rig.
  int (*currentShot)() = nullptr;
  // Cuts to one of the farthest shots; nothing without a rig.
  void (*pickDistantShot)() = nullptr;
  // The eye of the location camera in use.
  xm::Vector3 (*locationEye)() = nullptr;
};
void SetBattleCameraLinks(const BattleCameraLinks& links);
const BattleCameraLinks& GetBattleCameraLinks();
