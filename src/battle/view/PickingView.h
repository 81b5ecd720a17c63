#pragma once
// The battle's picks made through what the player sees: the ray through the
// cursor of the view renderer, handed to the battle through
// BattlePickLinks. The shell installs it at start-up.

#include "core/math/Geometry.h"

namespace PickingView {
// The ray through the mouse cursor in world space; false while no device
// (and so no view) exists.
bool CursorRay(Ray& out);
// Installs CursorRay as the battle's cursor ray.
void Install();
}  // namespace PickingView
