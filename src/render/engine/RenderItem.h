#pragma once
// Render items: textured static models that appear many times a frame
// (rocks, walls, crew bodies), drawn through the render queue. An item names
// one or two registered models and a material for each.

#include <string>

#include "platform/xmath/XMath.h"

class CSModel;
class CMetaDataCTN;
class RenderQueue;
struct RenderMaterial;
struct RenderQueueEntry;

class CRenderItem {
 public:
  virtual ~CRenderItem();
  // Pass 0 or 1: records the item's draws for that pass into the queue.
  virtual void Prepare(RenderQueue& queue, int pass, const RenderQueueEntry& entry) = 0;
  // Min (3 floats) then max (3 floats).
  virtual const float* GetBounds() const = 0;
  virtual void GetSphere(xm::Vector3& centre, float& radius) const = 0;
  virtual void DrawOutline(int level);
  virtual const CMetaDataCTN* GetCTNMesh();
  virtual CSModel* GetModel() const;
  virtual RenderMaterial* GetMaterial() const;
};

class CRenderSimple : public CRenderItem {
 public:
  void Prepare(RenderQueue& queue, int pass, const RenderQueueEntry& entry) override;
  const float* GetBounds() const override { return mBounds; }
  void GetSphere(xm::Vector3& centre, float& radius) const override;
  // The first model a little enlarged, for the selection outline; nothing
  // for level 2 or above.
  void DrawOutline(int level) override;
  const CMetaDataCTN* GetCTNMesh() override;
  CSModel* GetModel() const override { return mModel; }
  RenderMaterial* GetMaterial() const override { return mMaterial; }

  // Bounds and sphere from the first model's bounds.
  void TakeModelBounds();

  CSModel* mModel = nullptr;
  CSModel* mSecondModel = nullptr;
  RenderMaterial* mMaterial = nullptr;
  RenderMaterial* mSecondMaterial = nullptr;
  float mBounds[6] = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
  xm::Vector3 mCentre{0, 0, 0};
  float mRadius = 1e-9f;
};

// Changes the world matrix for the second model, relative to the item's.
using RenderMotionCallback = void (*)();

class CRenderMotion : public CRenderSimple {
 public:
  void Prepare(RenderQueue& queue, int pass, const RenderQueueEntry& entry) override;
  RenderMotionCallback mMotion = nullptr;
};

// The technique new materials take; set before items are made. The name
// must stay alive as long as the materials.
void SetRenderItemTechnique(const char* technique);
const char* GetRenderItemTechnique();

// The item of model base + ".obj" with the texture base + "Col.BMP" (or
// + ".png") and its height map base + "_H.BMP".
CRenderSimple* CreateRenderItem(const std::string& modelBase, const std::string& textureBase, bool flipV, bool png);
// A simple item of two models, the second with its own texture base.
CRenderSimple* CreateRenderItemPair(const std::string& modelBase, const std::string& textureBase,
                                    const std::string& secondModelBase, const std::string& secondTextureBase,
                                    bool flipV, bool png);
// A motion item of one model and its texture; the callback moves nothing
// until a second model is set.
CRenderMotion* CreateRenderMotion(const std::string& modelBase, const std::string& textureBase,
                                  RenderMotionCallback motion, bool flipV, bool png);
// A motion item of two models sharing one texture.
CRenderMotion* CreateRenderMotionPair(const std::string& modelBase, const std::string& secondModelBase,
                                      const std::string& textureBase, RenderMotionCallback motion, bool flipV,
                                      bool png);
// The registered model of that file name, the cached one, or one loaded,
// turned into the game's axes and registered.
CSModel* LoadRenderItemModel(const std::string& name, bool flipV);
