#pragma once
// The open field's sky scene: several thousand cloud puffs drifting round
// the city point, drawn as camera-facing quads from a 4 x 4 atlas of
// "Particles/Cloud.BMP", lit by the current sky record. Built on the first draw or by the arena's
// set-up in the open field; a battle's start recomputes the corner offsets.
// Lit by the current sky record (SkyPresets), with the floating city
// among them (FloatingBase), the lander over the static set-up, and a
// two-sheet cloud floor below, and the reflection cube bound for them. Each
// frame draws only the puffs the view can see, and sorts them again only
// when the view or the puffs have moved past one another. Not built yet:
// the cutscenes' split of the puffs round the city.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"

namespace gfx {
class CubeTexture;
}

struct CloudPuff {
  Vec3 position{0, 0, 0};
  Vec3 second{0, 0, 0};
  float restHeight[2] = {0, 0};
  float rise = 100.0f;  // seconds since the puff restarted its rise; at rest from 10
  float angle = 0.0f, sinA = 0.0f, cosA = 1.0f;
  float size = 1.0f;
  int32_t cell = 0;  // atlas cell 0..11; 15 a puff that does not turn
  Vec3 corners[4];
};

class CloudPuffs {
 public:
  static constexpr int kPuffs = 4800;
  static constexpr int kClusters = 100;
  static constexpr int kPerCluster = 48;
  static constexpr float kSpan = 800.0f;

  static CloudPuffs& Get();
  CloudPuffs();
  ~CloudPuffs();

  // The atlas cell's corner (u, v): 0.125 wide, 0.25 high.
  static void AtlasUV(int cell, float& u, float& v);

  // Builds the puffs round the map's middle (width and height of the map).
  void Build(float mapWidth = 128.0f, float mapHeight = 128.0f);
  // The corner offsets of every puff again, faced to the view in force and
  // again to the next frame's camera (a battle's start).
  void Scatter();
  // The corners of a puff's quad faced to the camera's right and up axes.
  static void FaceCorners(CloudPuff& p, const Vec3& right, const Vec3& up);
  // The nearest 1000 puffs of the drawing order are faced every frame, the
  // others by a window of 1000 that moves on each frame; all of them on the
  // first frame after a scatter.
  void RefreshCorners(const Vec3& right, const Vec3& up);
  static constexpr int kFaceEveryFrame = 1000;
  // One frame of motion: drift along x while the city is hidden (wrapping
  // 800 back past city x + 400 and rising again), and the turn of every puff
  // not of cell 15.
  void Move(float dt, bool cityShown);
  // Clears the depth buffer and draws the puffs back to front.
  void Render();
  // The puffs in front of the city (those past the split).
  void RenderFront() const;

  // The back-to-front key of a puff, the farther the smaller (drawn first):
  // without the city the squared distance from the eye's (x, y) at height
  // 0, with it the place along the view direction in x and y, both negated.
  static float SortKey(const CloudPuff& p, const Vec3& eye, const Vec3& look, bool cityShown);
  // Sorts the drawing order and sets the split. The last order stands while
  // it is still back to front under this frame's keys (neither the view nor
  // the puffs moved past one another); otherwise it is sorted afresh, ties
  // in puff order.
  void Order(const Vec3& eye, const Vec3& look, bool cityShown);
  // The view's six bounding planes (a, b, c, d), facing inward with normals
  // of unit length: a point lies inside when a x + b y + c z + d >= 0 for
  // each of them.
  struct ViewVolume {
    float plane[6][4];
  };
  // The volume a view-projection sees (row vectors, depth 0..1).
  static ViewVolume VolumeOf(const xm::Matrix& viewProj);
  // Whether any of the puff's quad can lie in the volume: its corners lie
  // within its size times the square root of 2 of its position, or as far
  // as its farthest corner.
  static bool InView(const CloudPuff& p, const ViewVolume& volume);
  // The frame's drawing list: the order without the puffs wholly outside
  // the volume, and how many of them lie before the split.
  void Cull(const ViewVolume& volume);
  // The cloud floor's texture scroll: effect time x -0.2 while the city is
  // hidden; still while it shows.
  static float FloorScroll(double effectTime, bool cityShown);
  static constexpr float kFloorReach = 160.0f;

  // The reflection cube: 128 x 128 faces, made when the device is reset
  // (and the reflections marked for a redraw), released when it is lost.
  static constexpr int kReflectionEdge = 128;
  // Face i's colour (ARGB): blue 255, green 64 i, red 256 - 64 i, each a byte.
  static uint32_t ReflectionFaceColour(int face);
  void CreateReflectionCube();
  void ReleaseReflectionCube();
  const gfx::CubeTexture* ReflectionCube() const { return mReflection.get(); }
  static constexpr int kFloorAlpha = 0x66;

  std::vector<CloudPuff> mPuffs;
  Vec3 mCity{90.0f, 90.0f, 4.0f};
  float mDriftMin = -310.0f, mDriftMax = 490.0f;
  std::vector<int32_t> mOrder;  // puff indices back to front
  int32_t mSplit = 0;           // puffs of the order before it lie behind the city
  std::vector<float> mKeys;     // each puff's key of the last ordering
  int mSorts = 0;               // orderings that had to sort
  std::vector<int32_t> mDrawn;  // the order's puffs in view, back to front
  int32_t mDrawnSplit = 0;      // those of them behind the city
  int32_t mWindow = 0;          // the first of the farther puffs faced next
  bool mFaceAll = false;        // a scatter asks for every puff on the next frame
  bool mLayersShown = true;     // this frame draws the puffs and the floor
  bool mDrawPuffs = true;       // off: the sky scene without its puffs (frame comparisons)
  std::unique_ptr<gfx::CubeTexture> mReflection;

 private:
  void DrawPuffs(int first, int last) const;
  void DrawFloor(bool cityShown) const;
};
