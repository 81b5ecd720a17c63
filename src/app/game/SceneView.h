#pragma once
// The scene view through which the battle arena's 3D scene is seen: a view
// distance zoomed by the mouse wheel, an arrow-key pan, and the frame's
// camera values (eye, look and the pick ray under the mouse). The Game
// makes the one instance. Drawing the scene through it is not built yet:
// the arena, the sky backdrop and the camera rig draw on their own.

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
  virtual void DrawLabels() {}

  float mScale = 1.0f;
  float mDistance = 1.0f;
  float mPanX = 0.0f, mPanY = 0.0f;
};

struct PickRay {
  float origin[3] = {};
  float direction[3] = {};
};

class CRenderMap : public CWorldMap {
 public:
  CRenderMap();
  ~CRenderMap() override;
  CRenderMap(const CRenderMap&) = delete;
  CRenderMap& operator=(const CRenderMap&) = delete;

  static CRenderMap* Get();
  // The speaker portrait in force (the story's portrait table).
  static int32_t PortraitIndex(int row, int column);

  // Eye and look from the location camera. The ray under the mouse needs
  // the frame's projection, which this view does not own yet; it stays as
  // last set.
  void UpdatePickRay();
  void GetPickRay(PickRay& out) const { out = mPickRay; }

  float mEye[3] = {};
  float mLook[3] = {};
  PickRay mPickRay;
};
