#pragma once
// The cube map of the surroundings that the battle scene reflects: the map
// view drawn from the weather centre into six 128 x 128 faces, copied into
// the cloud layer's cube texture. Rendered again only after a mark: every
// device reset or loss, a game load, a battle set-up.

#include <cstdint>
#include <memory>

#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"

namespace gfx {
class CubeTexture;
class DepthSurface;
class Texture;
}  // namespace gfx

// What the cube map reads of the battle and the world map; their owners set
// these. Without a cube texture the faces are drawn but kept nowhere;
// without a map drawer the faces hold the clear colour.
struct EnvMapInputs {
  Vec3 weatherCentre{90, 90, 0};
  gfx::CubeTexture* (*cloudCube)() = nullptr;
  void (*drawMap)() = nullptr;
};
EnvMapInputs& GetEnvMapInputs();

class EnvMap {
 public:
  static constexpr int kFaceSize = 128;
  static constexpr int kFaceBytes = kFaceSize * kFaceSize * 4;
  static constexpr uint32_t kClearColour = 0xFFFFFFFFu;
  static constexpr float kFieldOfView = 1.5707964f;
  static constexpr float kNear = 1.0f, kFar = 800.0f;
  static constexpr int kCreateFailed = -1;

  static EnvMap& Get();
  // Whether the object exists and has its face target (it is not made by
  // asking).
  static bool HasTarget();

  int OnResetDevice();
  void OnLostDevice();
  void Render();
  void RenderFace(int face);
  void CopyFace(int face);

  // Where face i looks and which way is up, in the cube's face order.
  static Vec3 FaceDirection(int face);
  static Vec3 FaceUp(int face);

  gfx::Texture* FaceTarget() const { return mTarget.get(); }
  const xm::Matrix& Projection() const { return mProjection; }
  const xm::Matrix& View() const { return mView; }

  ~EnvMap();

 private:
  EnvMap();
  xm::Matrix mProjection;
  xm::Matrix mView;
  std::unique_ptr<gfx::Texture> mTarget;
  std::unique_ptr<gfx::DepthSurface> mDepth;
};

// Set by every reset and loss, a game load and a battle set-up; cleared by
// EnvMap::Render.
void MarkEnvMapDirty();
bool IsEnvMapDirty();
// True while a face is drawn, so the map view can leave out what must not
// show in reflections.
bool IsEnvMapRendering();
