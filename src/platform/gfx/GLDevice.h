#pragma once
// The OpenGL 3.3 core implementation of the device, through libepoxy.
//
// Every target, the back buffer included, is a framebuffer object whose row
// 0 is the top of the picture (as Direct3D stores targets); EndScene copies
// the back buffer to the window upside down, so the window shows it the
// right way up. States reach OpenGL only at a draw, clear or copy, and only
// where they differ from what OpenGL already has.

#include <array>
#include <map>
#include <unordered_map>

#include "platform/gfx/DeviceCommon.h"

namespace gfx {

class GLDevice : public DeviceCommon {
 public:
  GLDevice(int width, int height);
  ~GLDevice() override;

  bool IsNull() const override { return false; }
  // False when the built-in program could not be built (the log says why).
  bool Ok() const { return mOk; }
  const std::string& Log() const { return mLog; }
  // OpenGL state calls issued so far, for the tests of the state filter.
  long long GLStateCalls() const { return mGLStateCalls; }

  struct Program {
    uint32_t id = 0;
    int adjust = -1, clip = -1, clipMask = -1, alpha = -1;
    // Effect programs: per parameter its location, uploaded version, texture
    // unit and sampler object.
    std::vector<int> paramLoc;
    std::vector<uint64_t> paramVersion;
    std::vector<int> paramUnit;
    std::vector<uint32_t> paramSampler;
    std::vector<bool> paramMips;  // the parameter's sampler reads lower levels
    std::unordered_map<int, std::vector<uint8_t>> cache;  // last value per location
  };
  void DeleteProgram(Program& p);

 protected:
  void BackendCreate(Resource* res) override;
  void BackendDestroy(Resource* res) override;
  void BackendUpload(Resource* res, int face, int level, const uint8_t* bytes) override;
  void BackendBufferUpload(Resource* res, size_t offset, size_t size, bool discard) override;
  void BackendDeferLevels(TextureImpl* tex, bool deferred) override;
  // A texture sampled through a mip filter gets its deferred levels now.
  void MakeSampledLevels(const BaseTexture* tex);
  void BackendDraw(const DrawCall& call) override;
  void BackendClear(unsigned flags, uint32_t colour, float z, unsigned stencil) override;
  void BackendResize() override;
  void BackendPresent() override;
  bool BackendCopy(const TextureImpl* src, TextureImpl* dst, bool linear) override;
  bool BackendReadPixels(const TextureImpl* target, std::vector<uint8_t>& bgra) override;
  bool BackendHoldsTexels() const override { return true; }
  bool BackendReadTexels(const Resource* res, int face, int level, uint8_t* out) override;

  std::unique_ptr<EffectPassProgram> CompilePass(const EffectDesc& desc, const EffectPassDesc& pass,
                                                 std::string* log) override;
  void CommitPass(Effect* fx) override;

 private:
  struct FixedLocs;
  bool Link(Program& p, const std::string& vs, const std::string& fs, std::string* log);
  uint32_t FboFor(uint32_t colour, uint32_t depth);
  void DropFbos(uint32_t colour, uint32_t depth);
  void BindTarget();
  void UseProgram(Program& p);
  void ApplyPrelude(Program& p);
  void ApplyFixed();
  void ApplyEffectParams(Program& p);
  void ApplyRaster();
  void ApplyStages();
  void ApplyVertexInput(const DrawCall& call);
  void BindUnitTexture(int unit, const BaseTexture* tex);
  // Zero-fills the levels of a managed texture that no upload has filled.
  void FillUnfilledLevels(const Resource* res);
  // A level of the bound 2D texture from these pixels: defined by them when
  // it has no storage yet, else overwritten.
  void DefineOrWriteLevel(TextureImpl* t, int level, const uint8_t* bytes);
  void BindScratch(uint32_t target, uint32_t tex);
  void SetUniform(Program& p, int loc, int kind, const void* data, int count);
  void ForgetBindings();

  bool mOk = false;
  std::string mLog;
  long long mGLStateCalls = 0;
  uint32_t mVao = 0, mStreamVbo = 0, mBackColour = 0;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> mFbos;
  Program mFixed;
  std::unique_ptr<FixedLocs> mFixedLocs;
  std::array<uint32_t, kMaxStages> mStageSamplers{};
  std::array<std::array<uint32_t, size_t(SamplerState::Count)>, kMaxStages> mAppliedSS{};

  // What OpenGL has now (~0u or -1: not known).
  struct Shadow {
    uint32_t fbo = ~0u;
    int viewport[4] = {-1, -1, -1, -1};
    float depthRange[2] = {-1, -1};
    uint32_t program = ~0u;
    int blend = -1, depthTest = -1, depthMask = -1, cull = -1;
    uint32_t blendSrc = ~0u, blendDst = ~0u, blendEq = ~0u, depthFunc = ~0u, frontFace = ~0u, polygonMode = ~0u;
    unsigned colourMask = ~0u;
    int activeUnit = -1;
    std::array<uint32_t, 32> tex2D, texCube, sampler;
    // vertex input
    const void* inputKey = nullptr;
    uint32_t vbo = ~0u, ebo = ~0u;
    size_t offset = 0;
    int stride = -1;
    Shadow() {
      tex2D.fill(~0u);
      texCube.fill(~0u);
      sampler.fill(~0u);
    }
  } mGL;
};

}  // namespace gfx
