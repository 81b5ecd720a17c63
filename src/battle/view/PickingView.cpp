/*
 * Supplies the battle's cursor ray from MouseRay's origin and direction, failing before that call
 * while D3DDevice is null and leaving out untouched.
 */
#include "battle/view/PickingView.h"

#include "battle/BattlePicking.h"
#include "render/gfx/D3DDevice.h"
#include "render/screen/ScreenDraw.h"

namespace PickingView {

bool CursorRay(Ray& out) {
  if (!D3DDevice) return false;
  RayRecord ray;
  MouseRay(ray);
  out.origin = ray.origin;
  out.direction = ray.direction;
  return true;
}

void Install() {
  BattlePickLinks links;
  links.cursorRay = &CursorRay;
  SetBattlePickLinks(links);
}

}  // namespace PickingView
