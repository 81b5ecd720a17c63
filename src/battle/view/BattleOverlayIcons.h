#pragma once
// The overlays' quads from the interface's icon atlas (the HUD sprite
// sheet): an icon over any two edges in the world, camera-facing icons and
// the layered glow of the unit view's highlights. IconPass binds the sheet
// and the textured overlay technique with the world matrix at identity.

#include <cstdint>

#include "core/math/Vec3.h"

namespace BattleOverlays {

// The camera's right and up axes of the current view.
void CameraAxes(Vec3& right, Vec3& up);

// One quad of icon n: corner, corner + right, corner + right + up, corner +
// up, in the current colour, inside a quad batch the caller has begun.
void IconQuad(int icon, const Vec3& corner, const Vec3& right, const Vec3& up);
// A camera-facing square of side size centred on the point.
void IconBillboard(int icon, const Vec3& centre, float size, uint32_t colour);
// A square of side size lying flat, centred on the point.
void IconFlat(int icon, const Vec3& centre, float size, uint32_t colour);

// One glow layer i of RenderGlow: its size factor 6 x (1 + 0.2 i) and its
// alpha 16, 8, 2 (0 past the third).
struct GlowLayer {
  float size;
  int alpha;
};
GlowLayer GlowLayerOf(int i);

class IconPass {
 public:
  // depthTest: whether the quads are hidden behind the scene.
  explicit IconPass(bool depthTest);
  ~IconPass();
  IconPass(const IconPass&) = delete;
  IconPass& operator=(const IconPass&) = delete;
  bool Ok() const { return mOk; }

 private:
  bool mOk;
};

}  // namespace BattleOverlays
