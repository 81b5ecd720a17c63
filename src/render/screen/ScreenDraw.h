#pragma once
// The fixed pieces of screen drawing the frame, the menus and the start-up
// screens share: the default view and states, the frustum of the game views
// and the frame's 3D begin and end, full-screen pictures (the loading mark,
// backdrops, the fade), text labels at world positions, and rays through
// screen pixels for mouse picking. Everything is drawn in screen units: x
// from -aspect to +aspect, y from -1 (bottom) to +1 (top), aspect being the
// UI screen's width over its height.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

// Width over height of the UI screen (1 while it has no size).
float ScreenAspect();

// The shell's device reset: viewport, projection and the states of the
// game's views.
void ResetViewDefaults();
// The states the overlays draw with.
void ResetRenderStates();
// Multiplies the current matrix by the game views' frustum.
void SetGameFrustum(float aspect);
void BeginScene3D();
enum SceneViewKind : int { SCENE_VIEW_LOCATION = 0, SCENE_VIEW_PUSHED_BACK = 4 };
void SetupSceneView(int kind);
void EndScene3D();

// Four corners inside a quad primitive the caller has begun.
void DrawQuad2D(float x0, float y0, float x1, float y1, float ua, float va, float ub, float vb);
void DrawTexturedRect(float x0, float y0, float x1, float y1, float ua, float va, float ub, float vb);

void DrawLoadingScreen();

// Where a backdrop of a layout lands, for a screen of the given aspect and a
// picture of w x h pixels.
struct BackdropRect {
  float x0, y0, x1, y1;
  float u0 = 0, u1 = 1;
  bool greyed = false;  // the colour is replaced by 0xFF666666
};
BackdropRect LayoutBackdrop(int layout, float aspect, int width, int height);
void DrawBackdrop(const std::string& image, int layout, uint32_t colour);
void DrawScreenFade(float x);
void DrawWorldLabel(const Vec3& position, const char* text, bool scaleByDistance);

// The ray through a pixel of a viewport: unit direction from the near to the
// far plane, origin 10 units behind the near point.
void ScreenRay(Vec3& origin, Vec3& direction, float px, float py, float width, float height);
struct RayRecord {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 0};
};
void MouseRay(RayRecord& out);
// A world ray in the space of the current world matrix (the direction is not
// renormalised).
void ToLocalRay(const Vec3& origin, const Vec3& direction, Vec3& localOrigin, Vec3& localDirection);
void ToLocalPickRay(Vec3& origin, Vec3& direction);
// Developer routine: where the local pick ray meets the plane z = 0.
Vec3 PickRayGroundPoint();
