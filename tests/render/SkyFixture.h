/*
 * Takes a snapshot of each draw, so that a test can look at what was bound at that moment after
 * the drawer has changed it again. The fixture owns the device, effect, texture handler and ball,
 * and points the global device, the drawing layer and the sky inputs at them. Set-up builds them
 * in the order they need one another and empties the draw list last; teardown detaches each global
 * before the object behind it goes.
 */
#pragma once
// The sky drawers on a null device that records every draw with the states
// it ran under, in a temporary working folder holding small pictures for the
// sky's texture slots, with an effect of the sky's techniques and a ball
// model for the built-in slots.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkyMeshes.h"
#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "imaging/BmpFile.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/sky/SkyInputs.h"
#include "render/textures/Texturehandler.h"
#include "support/ScratchFolder.h"

class RecordingDevice : public gfx::NullDevice {
 public:
  using NullDevice::NullDevice;
  // Vertices are copied just for draws from user memory; for others stride stays 0 and bytes
  // empty. The texture and declaration are plain pointers, not owned, meant for comparing while
  // their objects live.
  struct Draw {
    gfx::Primitive type;
    int primitives = 0, vertices = 0;
    bool indexed = false;
    int stride = 0;
    std::vector<uint8_t> bytes;  // user-pointer vertices
    std::array<uint32_t, size_t(gfx::RenderState::Count)> states{};
    const gfx::BaseTexture* texture0 = nullptr;
    std::string technique;  // empty for a fixed-function draw
    float fader = -1;
    uint32_t fvf = 0;
    const gfx::VertexDecl* decl = nullptr;

    uint32_t State(gfx::RenderState s) const { return states[size_t(s)]; }
    // Reads the bytes as vertices of type V, which must be trivially copyable and match the stride
    // drawn with. The division drops an incomplete last vertex: 80 bytes as a 24-byte V give 3.
    template <class V>
    std::vector<V> As() const {
      std::vector<V> out(bytes.size() / sizeof(V));
      if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(V));
      return out;
    }
  };
  std::vector<Draw> draws;

 protected:
  void BackendDraw(const DrawCall& call) override {
    Draw d;
    d.type = call.type;
    d.primitives = call.primitives;
    d.vertices = call.vertices;
    d.indexed = call.indexed;
    // Copied now, since the drawer may reuse or free its memory as soon as the call returns: 4
    // vertices of 24 bytes make 96.
    if (call.userData) {
      d.stride = call.userStride;
      const auto* p = static_cast<const uint8_t*>(call.userData);
      d.bytes.assign(p, p + size_t(call.vertices) * size_t(call.userStride));
    }
    for (size_t i = 0; i < d.states.size(); ++i) d.states[i] = GetRenderState(gfx::RenderState(i));
    d.texture0 = GetTexture(0);
    d.fvf = GetFvf();
    d.decl = GetVertexDecl();
    if (const gfx::Effect* fx = ActiveEffect()) {
      d.technique = fx->GetTechnique();
      // The same -1 that marks a draw without an effect, until a value is read.
      float f = -1;
      fx->GetFloats("gUIFader", &f, 1);
      d.fader = f;
    }
    draws.push_back(std::move(d));
  }
};

class SkyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Comes first, as the options file and the pictures below are written under relative names.
    ASSERT_TRUE(mScratch.MakeAndEnter("sky"));
    mDir = mScratch.Path();
    mOldFallback = PakManager::sDiskFallback;
    PakManager::sDiskFallback = true;
    SetDebugOptions("CACHE_TEX 0\n");

    mDevice = std::make_unique<RecordingDevice>(640, 480);
    // The drawing layer reaches the device through this global, so it has to be set before the
    // resets that follow.
    D3DDevice = mDevice.get();
    Gfx::Reset();
    Gfx::SetEndHook(nullptr);
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::ResetFrameLists();
    Gfx::SetShaderActive(false);
    Gfx::SetShaderPath(true);
    Gfx::SetColour(0xFFFFFFFFu);
    Gfx::ResetTransformCache();
    Gfx::SetInFrame(true);
    // Tests that look at a batch before its End leave Begins open.
    while (Gfx::GetBeginBalance() > 0) Gfx::SubBeginBalance();
    while (Gfx::GetBeginBalance() < 0) Gfx::AddBeginBalance();

    for (const char* name : {"Clouds/MapCloud.bmp", "Clouds/MapCloud1.bmp", "Stars.BMP", "Clouds/Cirrus.BMP"})
      WriteFlatBmp(name);
    // The pictures are already on disk here, since loadtextures looks for the files.
    mHandler = std::make_unique<Texturehandler>();
    mHandler->loadtextures();

    gfx::EffectDesc desc;
    for (const char* name : {"g_mWVP", "g_mWorld"}) desc.params.push_back({name, gfx::ParamType::Matrix, 1, {}, {}, {}});
    desc.params.push_back({"gUIFader", gfx::ParamType::Float, 1, {1.0f}, {}, {}});
    desc.params.push_back({"g_txScene", gfx::ParamType::Texture, 1, {}, {}, {}});
    for (const char* name : {"ColColTex", "SimpleColTex", "RenderWorldDirectCT", "RenderStar", "RenderBeam"})
      desc.techniques.push_back({name, {{"P0", "", "", {}}}});
    // Called through the base class, which accepts the call with the description alone.
    mEffect = static_cast<gfx::Device&>(*mDevice).CreateEffect(desc);
    Gfx::SetEffect(mEffect.get());

    mBall = MakeTestBall(4, 8);
    sBall = mBall.get();
    GetSkyInputs() = SkyInputs{};
    // Answers every slot with the same ball. The lambda captures nothing, which is why the ball is
    // reached through a static member.
    GetSkyInputs().builtinMesh = [](int) -> const MeshBuffer* { return sBall; };
    mDevice->draws.clear();
  }

  // The inputs are reset first because their mesh hook hands out the ball. The effect is detached
  // before it is freed, and the device goes after the objects made on it. Options are read again
  // at the end, once the folder with the test's own file is gone.
  void TearDown() override {
    GetSkyInputs() = SkyInputs{};
    sBall = nullptr;
    mBall.reset();
    Gfx::SetEffect(nullptr);
    mEffect.reset();
    mHandler.reset();
    Gfx::SetInFrame(false);
    D3DDevice = nullptr;
    mDevice.reset();
    PakManager::sDiskFallback = mOldFallback;
    mScratch.Remove();
    LoadDebugOpts();
  }

  // The stream closes at the end of its statement, so the text is complete when it is loaded. A
  // test can call this again to change options midway.
  static void SetDebugOptions(const char* text) {
    std::ofstream("DebugOpts.txt") << text;
    LoadDebugOpts();
  }
  static void WriteFlatBmp(const std::string& name) {
    CreatePathFolders(name);
    BmpFile bmp;
    bmp.Allocate(2, 2);
    // Twelve bytes are 2 x 2 pixels at three bytes each, filled with one mid grey.
    std::memset(bmp.mPixels, 0x80, 12);
    ASSERT_TRUE(bmp.Save(name.c_str()));
  }

  // Goes from slot to texture id to texture, giving a pointer to compare with a draw's texture0.
  const gfx::BaseTexture* SlotTexture(int slot) const { return mHandler->GetTexture(mHandler->gettextureid(slot)); }
  std::vector<RecordingDevice::Draw>& Draws() { return mDevice->draws; }
  uint32_t RS(gfx::RenderState s) const { return mDevice->GetRenderState(s); }

  static inline const MeshBuffer* sBall = nullptr;
  std::unique_ptr<RecordingDevice> mDevice;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<gfx::Effect> mEffect;
  std::unique_ptr<MeshBuffer> mBall;
  testsupport::ScratchFolder mScratch;
  std::filesystem::path mDir;
  bool mOldFallback = false;
};
