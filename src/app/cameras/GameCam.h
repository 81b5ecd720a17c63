#pragma once
// The camera of the 3D views: the view matrix (world to camera) with its
// inverse, the camera matrix, whose rows are the right, up and look axes and
// the eye. A committed pair is what drawing uses; the location camera of the
// battle arena also keeps a render pair and a look down at the terrain.

#include "platform/xmath/XMath.h"

class SArc;

class CGameCam {
 public:
  // The view a camera starts from, and the one a reset of the camera shots gives.
  static const xm::Matrix kStartView;
  static const xm::Matrix kShotResetView;

  CGameCam();
  virtual ~CGameCam() = default;
  CGameCam(const CGameCam&) = default;
  CGameCam& operator=(const CGameCam&) = default;

  // The committed view onto the drawing layer's current matrix.
  virtual void ApplyView();
  // The committed camera without its eye (sky and billboards).
  virtual void ApplyRotation();
  // Moves along the view axis, faster when high, then re-aims for the height.
  virtual void Zoom(float amount);
  // The height of a point over the ground (the eye when point is null).
  virtual float Height(const xm::Vector3* point) const = 0;
  // True while an interactive pan drives the camera.
  virtual bool IsPanActive();
  virtual void Reset() = 0;
  // A constant the renderer reads.
  virtual float FixedValue() const { return 1.5f; }
  virtual void ResetView() = 0;

  // view = m, camera = its inverse; both also committed and given to the render pair.
  void SetView(const xm::Matrix& m);
  // Commits the current pair.
  void StorePrevious();
  xm::Vector3 GetPosition() const { return Row(mCamera, 3); }

  static xm::Vector3 Row(const xm::Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }
  static void SetRow(xm::Matrix& m, int row, const xm::Vector3& v);

  xm::Matrix mView{}, mCamera{};
  xm::Matrix mDrawView{}, mDrawCamera{};
  xm::Matrix mOverview{};
  xm::Matrix mRenderView{}, mRenderCamera{};
};

// The location camera of the battle arena; one for battles on generated
// terrain and one for the other arena scenes.
class CLocCam : public CGameCam {
 public:
  // The camera in use.
  static CLocCam& Get();
  // Each of the two, for the arena's mode.
  static CLocCam& ForTerrainMode(bool terrainMode);

  static xm::Vector3 Right() { return Row(Get().mCamera, 0); }
  static xm::Vector3 Up() { return Row(Get().mCamera, 1); }
  static xm::Vector3 Look() { return Row(Get().mCamera, 2); }
  static xm::Vector3 Eye() { return Row(Get().mCamera, 3); }

  void ApplyView() override;
  void ApplyRotation() override;
  // The ground lies at height 0 here.
  float Height(const xm::Vector3* point) const override;
  bool IsPanActive() override;
  void Reset() override;
  void ResetView() override { Reset(); }

  // The seven matrices (448 bytes): view, camera, drawView, drawCamera,
  // renderView, renderCamera, overview.
  void Serialise(SArc& arc);
};

// The right or up row of a matrix's inverse.
xm::Vector3 MatrixInverseRight(const xm::Matrix& m);
xm::Vector3 MatrixInverseUp(const xm::Matrix& m);
// The inverse, or the matrix itself when it has none.
xm::Matrix InverseOf(const xm::Matrix& m);
