#pragma once
// The scene view through which the battle arena's 3D scene is seen: a view
// distance zoomed by the mouse wheel, an arrow-key pan, and the frame's
// camera values (eye, look and the pick ray under the mouse). The Game
// makes the one instance; the shell's frame and the environment map's faces
// draw the 3D scene through it (DrawMap).

#include <cstdint>

class CWorldMap {
 public:
  virtual ~CWorldMap() = default;
  // The mouse wheel: -1 or +1; the distance shrinks or grows by a fifth
  // within [6, 10 x half the screen height / 32].
  virtual void Zoom(int step);
  // Each frame: the pan by the arrow keys, then the location camera keeps
  // its matrices as the previous frame's.
  virtual void Update();
  virtual void Draw() {}

  float mScale = 1.0f;
  float mDistance = 1.0f;
  float mPanX = 0.0f, mPanY = 0.0f;
};

// Until its first refresh the ray looks straight down from (0, 0, 1).
struct PickRay {
  float origin[3] = {0, 0, 1};
  float direction[3] = {0, 0, -1};
};

class CRenderMap : public CWorldMap {
 public:
  CRenderMap();
  ~CRenderMap() override;
  CRenderMap(const CRenderMap&) = delete;
  CRenderMap& operator=(const CRenderMap&) = delete;

  static CRenderMap* Get();
  // Draws the 3D scene through the instance, with the matrix stacks as they
  // stand; nothing without one.
  static void DrawMap();
  // The speaker portrait in force (the story's portrait table).
  static int32_t PortraitIndex(int row, int column);

  // The frame's scene: the clear in the sky colour, the star and cloud
  // backdrop while no battle map is live, then the arena's scene
  // (SceneViewDraw.cpp).
  void Draw() override;

  // Eye and look from the location camera; the ray under the mouse through
  // the current world, view and projection matrices.
  void UpdatePickRay();
  void GetPickRay(PickRay& out) const { out = mPickRay; }

  float mEye[3] = {};
  float mLook[3] = {};
  PickRay mPickRay;
};
