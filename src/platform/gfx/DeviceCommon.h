#pragma once
// The part both devices share: every state with its initial value, the
// filtering of redundant sets, the bindings, the call counters, the checks
// of the draw calls and the resources with their copies in memory. The
// OpenGL device adds the drawing through the Backend* hooks.

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/EffectBackend.h"

namespace gfx {

class DeviceCommon;

// Base of every resource: knows its device while both live.
class Resource {
 public:
  enum class Type : uint8_t { Texture, Cube, Depth, VertexBuffer, IndexBuffer, Decl };
  Resource(DeviceCommon* dev, Type type);
  virtual ~Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  DeviceCommon* Dev() const { return mDevice; }
  Type ResourceType() const { return mType; }
  // Called instead of the device when it goes first.
  void Detach() { mDevice = nullptr; }
  uint32_t gl = 0;      // the OpenGL object (texture, renderbuffer, buffer)
  uint32_t glFbo = 0;   // render targets: their framebuffer, made on first use
  // Managed textures: the levels (a bit each) whose OpenGL storage holds no
  // pixels yet; each is zero-filled before the texture is first used unless
  // an upload has filled it by then.
  uint32_t glUnfilled = 0;

 protected:
  // Derived destructors call this first, while they are still whole.
  void Retire();

 private:
  DeviceCommon* mDevice;
  Type mType;
};

// The memory copies of a texture's levels (a cube's: face by face) and their
// lock bookkeeping. A copy is made when its level is first locked, from
// calloc (fresh zero pages that the caller's writes fill in). A device that
// keeps the pixels itself (OpenGL) lets the copy of an uploaded level go and
// makes it again, read back from its own storage, when the level is locked
// later; a level written through such a later lock keeps its copy from then
// on, since it is one that is rewritten again and again.
class LevelStore {
 public:
  LevelStore(Resource* owner, int count);
  ~LevelStore();
  LevelStore(const LevelStore&) = delete;
  LevelStore& operator=(const LevelStore&) = delete;
  // Copy `index` (face and level name it to the device); null when locked.
  uint8_t* Lock(int index, size_t bytes, int face, int level, unsigned flags);
  // Uploads the copy unless the lock was read-only.
  void Unlock(int index, int face, int level);
  // The whole of copy `index` from `src`: handed straight to a device that
  // keeps the pixels (the copy goes, unless the level is one that is
  // rewritten), else through a lock and an unlock.
  bool Write(int index, size_t bytes, int face, int level, const uint8_t* src);
  // The copy of a locked or just unlocked level; null when there is none.
  const uint8_t* Bytes(int index) const { return mCopies[size_t(index)].bytes.get(); }
  // Frees every copy (the owner's destructor, while the device is known).
  void Release();

 private:
  struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  struct Copy {
    std::unique_ptr<uint8_t, FreeBytes> bytes;
    size_t size = 0;
    unsigned lockFlags;
    bool uploaded = false;  // the device holds these pixels
    bool kept = false;      // rewritten after its upload: the copy stays
  };
  void Drop(Copy& c);
  Resource* mOwner;
  std::vector<Copy> mCopies;
};

class TextureImpl final : public Texture, public Resource {
 public:
  TextureImpl(DeviceCommon* dev, int w, int h, int levels, bool renderTarget);
  ~TextureImpl() override;
  TextureKind Kind() const override { return mRenderTarget ? TextureKind::RenderTarget : TextureKind::Managed; }
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  int Levels() const override { return mLevels; }
  LockedRect Lock(int level, unsigned flags) override;
  void Unlock(int level) override;
  bool WriteLevel(int level, const uint8_t* bgra) override;
  bool DeferLowerLevels(LevelMaker make) override;
  // Whether levels 1 and up are still to be made.
  bool LowerLevelsDeferred() const { return bool(mLevelMaker); }
  // Makes the deferred levels now (nothing when none are deferred).
  void MakeDeferredLevels();
  // The level's copy while it is being uploaded (null for render targets).
  const uint8_t* LevelBytes(int level) const { return mRenderTarget ? nullptr : mStore.Bytes(level); }
  bool IsRenderTarget() const { return mRenderTarget; }

 private:
  int mWidth, mHeight, mLevels;
  bool mRenderTarget;
  LevelStore mStore;  // managed only
  LevelMaker mLevelMaker;
};

class CubeTextureImpl final : public CubeTexture, public Resource {
 public:
  CubeTextureImpl(DeviceCommon* dev, int edge, int levels);
  ~CubeTextureImpl() override;
  TextureKind Kind() const override { return TextureKind::Cube; }
  int Width() const override { return mEdge; }
  int Height() const override { return mEdge; }
  int Levels() const override { return mLevels; }
  LockedRect Lock(int face, int level, unsigned flags) override;
  void Unlock(int face, int level) override;
  const uint8_t* FaceBytes(int face, int level) const { return mStore.Bytes(face * mLevels + level); }

 private:
  int mEdge, mLevels;
  LevelStore mStore;
};

class DepthSurfaceImpl final : public DepthSurface, public Resource {
 public:
  DepthSurfaceImpl(DeviceCommon* dev, int w, int h);
  ~DepthSurfaceImpl() override;
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  void Resize(int w, int h) { mWidth = w; mHeight = h; }

 private:
  int mWidth, mHeight;
};

// The memory copy, the lock bookkeeping and the range checks of both kinds
// of buffer.
// A buffer's bytes, all zeros until written. They come from calloc, so a
// large buffer is fresh zero pages that cost memory only where they are
// written.
class BufferStore {
 public:
  explicit BufferStore(size_t bytes);
  void* Lock(size_t offset, size_t size, unsigned flags);
  // The range to upload, or false when nothing is to be uploaded.
  bool Unlock(size_t& offset, size_t& size);
  const uint8_t* Data() const { return mBytes.get(); }
  size_t Size() const { return mByteCount; }
  uint64_t Version() const { return mVersion; }
  unsigned LockFlags() const { return mFlags; }

 private:
  struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, FreeBytes> mBytes;
  size_t mByteCount;
  bool mLocked = false;
  size_t mOffset = 0, mSize = 0;
  unsigned mFlags = 0;
  uint64_t mVersion = 0;
};

class VertexBufferImpl final : public VertexBuffer, public Resource {
 public:
  VertexBufferImpl(DeviceCommon* dev, size_t bytes, BufferUsage usage);
  ~VertexBufferImpl() override;
  size_t Size() const override { return store.Size(); }
  void* Lock(size_t offset, size_t size, unsigned flags) override { return store.Lock(offset, size, flags); }
  void Unlock() override;
  BufferUsage Usage() const { return mUsage; }
  BufferStore store;

 private:
  BufferUsage mUsage;
};

class IndexBufferImpl final : public IndexBuffer, public Resource {
 public:
  IndexBufferImpl(DeviceCommon* dev, size_t bytes, IndexFormat format, BufferUsage usage);
  ~IndexBufferImpl() override;
  size_t Size() const override { return store.Size(); }
  IndexFormat Format() const override { return mFormat; }
  void* Lock(size_t offset, size_t size, unsigned flags) override { return store.Lock(offset, size, flags); }
  void Unlock() override;
  BufferUsage Usage() const { return mUsage; }
  int IndexBytes() const { return mFormat == IndexFormat::U16 ? 2 : 4; }
  // The largest index among `count` indices from `first` (cached per range).
  uint32_t MaxIndex(int first, int count);
  BufferStore store;

 private:
  IndexFormat mFormat;
  BufferUsage mUsage;
  uint64_t mScanVersion = ~0ull;
  int mScanFirst = -1, mScanCount = -1;
  uint32_t mScanMax = 0;
};

class VertexDeclImpl final : public VertexDecl, public Resource {
 public:
  VertexDeclImpl(DeviceCommon* dev, std::span<const VertexElement> elements);
  ~VertexDeclImpl() override;
  std::span<const VertexElement> Elements() const override { return mElements; }

 private:
  std::vector<VertexElement> mElements;
};

// Elements of a flexible vertex format, as a declaration would list them.
std::vector<VertexElement> ElementsOfFvf(uint32_t fvf);

class DeviceCommon : public Device, public EffectBackend {
 public:
  DeviceCommon(int width, int height);
  ~DeviceCommon() override;

  DeviceCaps Caps() const override { return mCaps; }
  void SetBackBufferSize(int width, int height) override;
  int BackBufferWidth() const override { return mWidth; }
  int BackBufferHeight() const override { return mHeight; }
  bool BeginScene() override;
  void EndScene() override;
  void Clear(unsigned flags, uint32_t colour, float z, unsigned stencil) override;
  void SetViewport(const Viewport& vp) override;
  Viewport GetViewport() const override { return mViewport; }

  void SetRenderState(RenderState state, uint32_t value) override;
  uint32_t GetRenderState(RenderState state) const override;
  void SetSamplerState(int stage, SamplerState state, uint32_t value) override;
  uint32_t GetSamplerState(int stage, SamplerState state) const override;
  void SetStageState(int stage, StageState state, uint32_t value) override;
  uint32_t GetStageState(int stage, StageState state) const override;
  void SetTexture(int stage, const BaseTexture* tex) override;
  const BaseTexture* GetTexture(int stage) const override;

  void SetTransform(TransformKind kind, const float m[16]) override;
  const float* GetTransform(TransformKind kind) const override;
  void SetLight(int index, const Light& light) override;
  const Light& GetLight(int index) const override;
  void LightEnable(int index, bool on) override;
  bool IsLightEnabled(int index) const override;
  void SetMaterial(const Material& m) override;
  const Material& GetMaterial() const override { return mMaterial; }
  void SetClipPlane(int index, const float plane[4]) override;
  const float* GetClipPlane(int index) const override;

  void SetVertexDecl(const VertexDecl* decl) override;
  void SetFvf(uint32_t fvf) override;
  uint32_t GetFvf() const override { return mDecl ? 0 : mFvf; }
  const VertexDecl* GetVertexDecl() const override { return mDecl; }
  void SetStreamSource(const VertexBuffer* vb, size_t offset, int stride) override;
  void SetIndices(const IndexBuffer* ib) override;
  void UseFixedFunction() override;

  void DrawPrimitive(Primitive type, int startVertex, int primitiveCount) override;
  void DrawIndexedPrimitive(Primitive type, int baseVertex, int minIndex, int numVertices, int startIndex,
                            int primitiveCount) override;
  void DrawPrimitiveUP(Primitive type, int primitiveCount, const void* vertices, int stride) override;

  std::unique_ptr<Texture> CreateTexture(int width, int height, int levels) override;
  std::unique_ptr<Texture> CreateRenderTarget(int width, int height) override;
  std::unique_ptr<CubeTexture> CreateCubeTexture(int edge, int levels) override;
  std::unique_ptr<DepthSurface> CreateDepthSurface(int width, int height) override;
  std::unique_ptr<VertexBuffer> CreateVertexBuffer(size_t bytes, BufferUsage usage) override;
  std::unique_ptr<IndexBuffer> CreateIndexBuffer(size_t bytes, IndexFormat format, BufferUsage usage) override;
  std::unique_ptr<VertexDecl> CreateVertexDecl(std::span<const VertexElement> elements) override;
  std::unique_ptr<Effect> CreateEffect(const EffectDesc& desc, std::string* log) override;

  void SetRenderTarget(Texture* target) override;
  Texture* GetRenderTarget() const override { return mTarget; }
  void SetDepthSurface(DepthSurface* depth) override;
  DepthSurface* GetDepthSurface() const override { return mDepth; }
  DepthSurface* DefaultDepthSurface() override { return mBackDepth.get(); }
  bool CopyRenderTarget(const Texture* src, Texture* dst, bool linear) override;
  bool ReadTargetPixels(const Texture* target, std::vector<uint8_t>& bgra) override;
  bool ReadBack(ReadbackImage& out) override;

  const DeviceCounters& Counters() const override { return mCounters; }
  size_t TextureCopyBytes() const override { return mTextureCopyBytes; }
  bool InScene() const { return mInScene; }

  // Called by resources.
  void ResourceDestroyed(Resource* res);
  // The level's pixels reached the resource: `bytes`, the whole level.
  void TextureUploaded(Resource* res, int face, int level, const uint8_t* bytes) {
    BackendUpload(res, face, level, bytes);
  }
  // Whether a texture level's copy may go once uploaded, and the read-back
  // that makes it again (false: the pixels could not be read).
  virtual bool BackendHoldsTexels() const { return false; }
  virtual bool BackendReadTexels(const Resource*, int /*face*/, int /*level*/, uint8_t* /*out*/) { return false; }
  // The texture's levels 1 and up are deferred (or, with false, about to
  // be made).
  void TextureLevelsDeferred(TextureImpl* tex, bool deferred) { BackendDeferLevels(tex, deferred); }
  void TextureCopyBytesChanged(long long delta) { mTextureCopyBytes = size_t((long long)mTextureCopyBytes + delta); }
  void BufferUploaded(Resource* res, size_t offset, size_t size, bool discard) {
    BackendBufferUpload(res, offset, size, discard);
  }

 protected:
  struct Stream {
    const VertexBufferImpl* vb = nullptr;
    size_t offset = 0;
    int stride = 0;
  };
  // What a validated draw hands to the backend.
  struct DrawCall {
    Primitive type;
    int primitives, vertices;
    const void* userData = nullptr;  // DrawPrimitiveUP
    int userStride = 0;
    int startVertex = 0;             // plain draws
    int baseVertex = 0, startIndex = 0, indexCount = 0;  // indexed draws
    bool indexed = false;
  };

  // Hooks for the drawing device; the null device keeps the defaults.
  virtual void BackendCreate(Resource*) {}
  virtual void BackendDestroy(Resource*) {}
  virtual void BackendUpload(Resource*, int /*face*/, int /*level*/, const uint8_t* /*bytes*/) {}
  virtual void BackendBufferUpload(Resource*, size_t, size_t, bool) {}
  virtual void BackendDeferLevels(TextureImpl*, bool /*deferred*/) {}
  virtual void BackendDraw(const DrawCall&) {}
  virtual void BackendClear(unsigned, uint32_t, float, unsigned) {}
  virtual void BackendResize() {}
  virtual void BackendPresent() {}
  virtual bool BackendCopy(const TextureImpl*, TextureImpl*, bool) { return true; }
  // Pixels of a colour target (null: the back buffer), BGRA top row first.
  virtual bool BackendReadPixels(const TextureImpl* target, std::vector<uint8_t>& bgra);

  // EffectBackend defaults (the null device builds every pass).
  std::unique_ptr<EffectPassProgram> CompilePass(const EffectDesc&, const EffectPassDesc&, std::string*) override;
  void BindPass(Effect* fx, EffectPassProgram* program) override;
  void CommitPass(Effect*) override {}
  void UnbindPass(Effect* fx) override;
  void EffectBegun(Effect*) override { ++mCounters.effectBegin; }
  void EffectEnded(Effect*) override { ++mCounters.effectEnd; }
  void EffectCreated(Effect* fx) override { mEffects.push_back(fx); }
  void EffectDestroyed(Effect* fx) override;

  // Releases what the backend holds of every resource and effect and cuts
  // them loose; the drawing device calls it first in its destructor.
  void DetachAll();

  bool DepthBound() const { return mDepth != nullptr; }
  int TargetWidth() const;
  int TargetHeight() const;
  std::span<const VertexElement> InputElements() const;

  DeviceCaps mCaps;
  int mWidth, mHeight;
  Viewport mViewport;
  bool mInScene = false;
  DeviceCounters mCounters;
  size_t mTextureCopyBytes = 0;

  std::array<uint32_t, size_t(RenderState::Count)> mRS{};
  std::array<std::array<uint32_t, size_t(SamplerState::Count)>, kMaxStages> mSS{};
  std::array<std::array<uint32_t, size_t(StageState::Count)>, kMaxStages> mTSS{};
  std::array<const BaseTexture*, kMaxStages> mTextures{};
  std::array<std::array<float, 16>, 3> mTransforms{};
  std::array<Light, kMaxLights> mLights{};
  std::array<bool, kMaxLights> mLightOn{};
  Material mMaterial;
  std::array<std::array<float, 4>, kMaxClipPlanes> mClipPlanes{};
  uint64_t mTransformVersion = 1, mLightVersion = 1;

  const VertexDecl* mDecl = nullptr;
  uint32_t mFvf = 0;
  std::vector<VertexElement> mFvfElements;
  Stream mStream;
  const IndexBufferImpl* mIndices = nullptr;

  TextureImpl* mTarget = nullptr;
  DepthSurface* mDepth = nullptr;
  std::unique_ptr<DepthSurfaceImpl> mBackDepth;

  Effect* mActiveEffect = nullptr;
  EffectPassProgram* mActiveProgram = nullptr;
  std::vector<Effect*> mEffects;
  std::unordered_set<Resource*> mResources;

  std::map<const void*, uint32_t> mClearColours;  // last clear colour per target (null: back buffer)

 private:
  bool CheckDraw(Primitive type, int primitiveCount, DrawCall& call);
  void Draw(const DrawCall& call);
};

}  // namespace gfx
