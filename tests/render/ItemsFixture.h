/*
 * Installs a recording device as the global D3DDevice and puts the shared Gfx state at known
 * values before each test. A draw first has its surrounding state copied into a list and then goes
 * on to the null device, so tests read the list afterwards to check order and state. Tests start
 * on the fixed path; installing an effect moves them to the shader path, and draws then record its
 * parameters too. Models belong to the fixture and stay valid until TearDown, which releases
 * everything before the device.
 */
#pragma once
// Builders, models and the render queue on a null device that remembers
// every indexed and plain draw with the state it was made in, so tests can
// see which draw came when. Models are small meshes the tests make.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "models/StaticModel.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/NullDevice.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

// State copied at the moment of one draw; the effect fields keep their defaults when no effect is
// installed or it lacks the parameter.
struct ItemsDrawSeen {
  bool indexed = false;
  int primitives = 0;
  float deviceWorldX = 0;  // the uploaded world translation (fixed path)
  float effectWorldX = 0;  // "g_mWorld" translation (shader path)
  float modelColourR = 0;  // "gModelCol" red
  gfx::Cull cull = gfx::Cull::None;
  std::string technique;   // the effect's current technique
  bool inPass = false;     // an effect pass was open
  const gfx::BaseTexture* stage0 = nullptr;
};

class ItemsRecordingDevice : public gfx::NullDevice {
 public:
  ItemsRecordingDevice() : gfx::NullDevice(64, 64) {}
  void DrawIndexedPrimitive(gfx::Primitive type, int baseVertex, int minIndex, int numVertices, int startIndex,
                            int primitiveCount) override {
    // Noted before the base class sees the draw, so the list holds what was asked for, even a draw
    // the null device then rejects.
    Note(true, primitiveCount);
    gfx::NullDevice::DrawIndexedPrimitive(type, baseVertex, minIndex, numVertices, startIndex, primitiveCount);
  }
  void DrawPrimitive(gfx::Primitive type, int startVertex, int primitiveCount) override {
    Note(false, primitiveCount);
    gfx::NullDevice::DrawPrimitive(type, startVertex, primitiveCount);
  }

  std::vector<ItemsDrawSeen> mDraws;

 private:
  void Note(bool indexed, int primitives) {
    ItemsDrawSeen d;
    d.indexed = indexed;
    d.primitives = primitives;
    // Element 12 starts the fourth row of the 4x4 matrix, which holds the translation:
    // Translate(7, 0, 0) reads back as 7.
    d.deviceWorldX = GetTransform(gfx::TransformKind::World)[12];
    d.cull = gfx::Cull(GetRenderState(gfx::RenderState::CullMode));
    d.stage0 = GetTexture(0);
    if (gfx::Effect* fx = Gfx::GetEffect()) {
      float m[16] = {};
      if (fx->GetFloats("g_mWorld", m, 16) == 16) d.effectWorldX = m[12];
      float c[4] = {};
      if (fx->GetFloats("gModelCol", c, 4) == 4) d.modelColourR = c[0];
      d.technique = fx->GetTechnique();
      d.inPass = fx->InPass();
    }
    mDraws.push_back(d);
  }
};

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mDevice = std::make_unique<ItemsRecordingDevice>();
    D3DDevice = mDevice.get();
    Gfx::Reset();
    Gfx::SetEndHook(nullptr);
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::SetShaderActive(false);
    Gfx::SetColour(0xFFFFFFFFu);
    Gfx::SetTexCoord(0, 0);
    Gfx::ResetTransformCache();
    // The world matrix has to be selected first, as LoadIdentity and the tests' later Translate
    // calls act on the current mode's matrix.
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
    Gfx::SetInFrame(true);
    Gfx::SetShaderPath(false);
    Gfx::SetFixedFunctionTexture(nullptr);
    mSimpDecl = mDevice->CreateVertexDecl(kSimpVertElements);
    mCtnDecl = mDevice->CreateVertexDecl(kCtnVertElements);
    SetSimpVertexDecl(mSimpDecl.get());
    SetCtnVertexDecl(mCtnDecl.get());
  }
  void TearDown() override {
    // Gfx and the declaration setters were given raw pointers, so these are cleared before the
    // objects behind them are destroyed; the device goes last because it made them.
    Gfx::SetEffect(nullptr);
    Gfx::SetShaderPath(true);
    Gfx::SetInFrame(false);
    SetSimpVertexDecl(nullptr);
    SetCtnVertexDecl(nullptr);
    mEffect.reset();
    mModels.clear();
    mSimpDecl.reset();
    mCtnDecl.reset();
    D3DDevice = nullptr;
    mDevice.reset();
  }

  // An effect with the queue's parameters and techniques of the given pass
  // counts, installed on the shader path.
  void UseEffect(std::vector<std::pair<std::string, int>> techniques) {
    gfx::EffectDesc desc;
    auto param = [&](const char* name, gfx::ParamType type) {
      gfx::EffectParamDesc p;
      p.name = name;
      p.type = type;
      desc.params.push_back(p);
    };
    for (const char* name : {"g_mWVP", "g_mWorld"}) param(name, gfx::ParamType::Matrix);
    for (const char* name : {"gModelCol", "g_vEye"}) param(name, gfx::ParamType::Vector);
    for (const char* name : {"g_txScene", "g_txSceneNM"}) param(name, gfx::ParamType::Texture);
    for (auto& [name, passes] : techniques) {
      gfx::EffectTechniqueDesc t{name, {}};
      // Passes are named by index: {"Two", 2} gives P0 and P1, and a count of 0 gives a technique
      // without passes.
      for (int p = 0; p < passes; ++p) t.passes.push_back({"P" + std::to_string(p), "", "", {}});
      desc.techniques.push_back(t);
    }
    mEffect = mDevice->CreateEffect(desc, nullptr);
    // A failure here returns from UseEffect only; the calling test runs on without the new effect
    // installed.
    ASSERT_NE(mEffect, nullptr);
    Gfx::SetEffect(mEffect.get());
    Gfx::SetShaderPath(true);
  }

  // A model whose vertices are given (normals, tangent frames and uv as
  // given) and indexed by `indices`.
  CSModel* MakeModel(const std::string& name, const std::vector<D3D_SIMP_VERT>& verts,
                     const std::vector<uint32_t>& indices) {
    auto model = std::make_unique<CSModel>(int32_t(mModels.size()), name);
    auto mesh = std::make_unique<MeshBuffer>();
    mesh->mVertexCount = int32_t(verts.size());
    // Must equal the size of D3D_SIMP_VERT, since the copy below uses the same 60: position 12, uv
    // 8, colour 4, and 12 each for normal, tangent and binormal.
    mesh->mVertexStride = 60;
    mesh->mIndexCount = int32_t(indices.size());
    mesh->mPrimitiveCount = int32_t(indices.size() / 3);
    // Create is passed only a name, so the counts and stride have to be set before it; the copies
    // below then fill the buffers.
    mesh->Create("test");
    std::memcpy(mesh->LockVertices(gfx::LOCK_NONE), verts.data(), verts.size() * 60);
    mesh->UnlockVertices();
    std::memcpy(mesh->LockIndices(gfx::LOCK_NONE), indices.data(), indices.size() * 4);
    mesh->UnlockIndices();
    model->mMesh = std::move(mesh);
    // The bounds are fixed and not derived from the vertices: Triangle reaches x = 2, outside this
    // box.
    model->mBoundsMin = {-1, -1, 0};
    model->mBoundsMax = {1, 1, 2};
    mModels.push_back(std::move(model));
    // The pointer survives later calls, as a growing vector moves the unique_ptrs and not the
    // models.
    return mModels.back().get();
  }

  static D3D_SIMP_VERT Vert(float x, float y, float z, float u = 0, float v = 0) {
    D3D_SIMP_VERT p{};
    p.pos = {x, y, z};
    p.u = u;
    p.v = v;
    p.colour = 0xFF808080u;
    p.normal = {0, 0, 1};
    p.tangent = {1, 0, 0};
    p.binormal = {0, 1, 0};
    return p;
  }

  // One triangle, vertex i at x = i (u = i too).
  CSModel* Triangle(const std::string& name = "tri") {
    // All three points lie on the x axis, so the triangle has no area; it serves to trace vertices
    // by x or u.
    return MakeModel(name, {Vert(0, 0, 0, 0), Vert(1, 0, 0, 1), Vert(2, 0, 0, 2)}, {0, 1, 2});
  }

  // Declared first, so that it is destroyed last even if TearDown did not run.
  std::unique_ptr<ItemsRecordingDevice> mDevice;
  std::unique_ptr<gfx::Effect> mEffect;
  std::unique_ptr<gfx::VertexDecl> mSimpDecl, mCtnDecl;
  std::vector<std::unique_ptr<CSModel>> mModels;
};
