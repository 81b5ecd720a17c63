/*
 * Implements the part of the graphics device that does not touch the GPU: it keeps the states,
 * bindings and resource list, checks each draw, and hands accepted work to the Backend calls.
 * Resources belong to the caller, while the device holds plain pointers to them; a resource calls
 * Retire as it is destroyed, and ResourceDestroyed then clears the bindings that name it. Texture
 * writes go through LevelStore, which decides whether a copy of a level stays in memory, and
 * buffer writes go through BufferStore, which always keeps one. Draws take their layout from
 * InputElements, pass CheckDraw and a range check, and reach BackendDraw through Draw. Device
 * setters count the call before they judge its arguments, so refused calls show in the counters
 * too.
 */
#include "platform/gfx/DeviceCommon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/gfx/Effect.h"

namespace gfx {

namespace {

// All bits set marks a level that is not locked. Zero cannot serve, because LOCK_NONE is 0 and is
// a real lock.
constexpr unsigned kUnlocked = ~0u;

// Counts the levels down to 1 x 1, halving both sides and holding the shorter one at 1. An 8 x 2
// texture goes 8 x 2, 4 x 1, 2 x 1, 1 x 1 and gives 4.
int FullChain(int w, int h) {
  int levels = 1;
  while (w > 1 || h > 1) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    ++levels;
  }
  return levels;
}

// Sizes must agree with the offsets ElementsOfFvf hands out, since strides and draw range checks
// are both summed from them.
int ElementBytes(DeclType t) {
  switch (t) {
    case DeclType::Float1: return 4;
    case DeclType::Float2: return 8;
    case DeclType::Float3: return 12;
    case DeclType::Float4: return 16;
    case DeclType::Colour: return 4;
  }
  return 0;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// Counted in 64 bits: a count that needs more vertices than an int holds
// draws nothing rather than wrapping to a small one.
int VertexCountFor(Primitive type, int n) {
  // Zero is the answer for every count that cannot be drawn, and CheckDraw turns it into a
  // rejected draw.
  if (n <= 0) return 0;
  const long long p = n;
  long long v = 0;
  switch (type) {
    case Primitive::PointList: v = p; break;
    case Primitive::LineList: v = 2 * p; break;
    case Primitive::LineStrip: v = p + 1; break;
    case Primitive::TriangleList: v = 3 * p; break;
    // Strips and fans share two vertices between neighbours, so 3 triangles need 5 vertices, where
    // a list needs 9.
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: v = p + 2; break;
  }
  // For example, 715827883 listed triangles need 2147483649 vertices, two more than an int holds,
  // so the result is 0.
  return v <= std::numeric_limits<int>::max() ? int(v) : 0;
}

// Lays the elements out back to back in the fixed order position, normal, colour, texture
// coordinates. Format 0x142 gives a position at 0, a colour at 12 and one coordinate set at 16.
std::vector<VertexElement> ElementsOfFvf(uint32_t fvf) {
  std::vector<VertexElement> e;
  uint16_t off = 0;
  if (fvf & VF_POSITION) {
    e.push_back({off, DeclType::Float3, DeclUsage::Position, 0});
    off += 12;
  }
  if (fvf & VF_NORMAL) {
    e.push_back({off, DeclType::Float3, DeclUsage::Normal, 0});
    off += 12;
  }
  if (fvf & VF_DIFFUSE) {
    e.push_back({off, DeclType::Colour, DeclUsage::Colour, 0});
    off += 4;
  }
  // These bits hold a number, not one flag per set: 0x200 means two sets and 0x300 means three.
  // The loop stops at eight sets, the most that have attribute names.
  const int tex = int((fvf & VF_TEXCOUNT_MASK) >> 8);
  for (int i = 0; i < tex && i < 8; ++i) {
    e.push_back({off, DeclType::Float2, DeclUsage::TexCoord, uint8_t(i)});
    off += 8;
  }
  return e;
}

// Adds up the element sizes, which leaves no padding: 0x142 gives 12 + 4 + 8 = 24.
int VertexFormatStride(uint32_t fvf) {
  int n = 0;
  for (const VertexElement& e : ElementsOfFvf(fvf)) n += ElementBytes(e.type);
  return n;
}

// --- resources ---------------------------------------------------------------

Resource::Resource(DeviceCommon* dev, Type type) : mDevice(dev), mType(type) {}

Resource::~Resource() = default;

// Called from the destructors of the concrete classes, not from ~Resource: ResourceDestroyed uses
// dynamic_cast to find out what is going away, and by the time ~Resource runs the derived part no
// longer exists. Clearing mDevice makes a second call do nothing.
void Resource::Retire() {
  if (mDevice) mDevice->ResourceDestroyed(this);
  mDevice = nullptr;
}

LevelStore::LevelStore(Resource* owner, int count) : mOwner(owner), mCopies(size_t(std::max(count, 0))) {
  for (Copy& c : mCopies) c.lockFlags = kUnlocked;
}

LevelStore::~LevelStore() { Release(); }

// Frees one copy and takes its size off the device's total. The size has to be the one added in
// Lock, or TextureCopyBytes would drift.
void LevelStore::Drop(Copy& c) {
  if (!c.bytes) return;
  if (DeviceCommon* dev = mOwner->Dev()) dev->TextureCopyBytesChanged(-(long long)c.size);
  c.bytes.reset();
  c.size = 0;
}

void LevelStore::Release() {
  for (Copy& c : mCopies) Drop(c);
}

// Opens one level for access and returns its memory, or null if it is already locked or no memory
// is available. The caller has checked the index. An existing copy is reused as it is; otherwise
// one is made here, and Unlock decides whether it stays.
uint8_t* LevelStore::Lock(int index, size_t bytes, int face, int level, unsigned flags) {
  Copy& c = mCopies[size_t(index)];
  if (c.lockFlags != kUnlocked) return nullptr;
  if (!c.bytes) {
    DeviceCommon* dev = mOwner->Dev();
    if (!c.uploaded) {
      // Nothing was ever uploaded for this level, so there is nothing to read back and it starts
      // as zeros.
      c.bytes.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
    } else {
      // The device holds the pixels: read them back unless they are to be
      // dropped anyway.
      c.bytes.reset(static_cast<uint8_t*>(std::malloc(bytes)));
      // A failed read-back leaves zeros rather than uninitialised memory. Under LOCK_DISCARD the
      // memory stays uninitialised, so the caller must write every byte it wants to keep.
      if (c.bytes && !(flags & LOCK_DISCARD) && !(dev && dev->BackendReadTexels(mOwner, face, level, c.bytes.get())))
        std::memset(c.bytes.get(), 0, bytes);
      // A writable lock on a level that was already uploaded marks it as one that gets rewritten.
      // Its copy then survives Unlock, and the next lock needs no read-back from the device.
      // Read-only locks do not set the mark.
      if (!(flags & LOCK_READONLY)) c.kept = true;
    }
    if (!c.bytes) return nullptr;
    c.size = bytes;
    if (dev) dev->TextureCopyBytesChanged((long long)bytes);
  }
  c.lockFlags = flags;
  return c.bytes.get();
}

// Closes the lock, uploads unless it was read-only, and then drops the copy if the device can
// supply the pixels again. Unlocking a level that is not locked does nothing.
void LevelStore::Unlock(int index, int face, int level) {
  Copy& c = mCopies[size_t(index)];
  if (c.lockFlags == kUnlocked) return;
  const unsigned flags = c.lockFlags;
  c.lockFlags = kUnlocked;
  DeviceCommon* dev = mOwner->Dev();
  if (!dev) return;
  if (!(flags & LOCK_READONLY)) {
    dev->TextureUploaded(mOwner, face, level, c.bytes.get());
    c.uploaded = true;
  }
  // All three conditions matter: a level never uploaded exists nowhere else, a kept one will be
  // wanted again, and a device that holds no texels has this copy as its sole source.
  if (c.uploaded && !c.kept && dev->BackendHoldsTexels()) Drop(c);
}

// Replaces a whole level. Where the device holds texels and the level is not marked as kept, the
// caller's pixels go straight to the upload; otherwise they pass through the memory copy so that
// it stays current.
bool LevelStore::Write(int index, size_t bytes, int face, int level, const uint8_t* src) {
  Copy& c = mCopies[size_t(index)];
  if (c.lockFlags != kUnlocked || !src) return false;
  DeviceCommon* dev = mOwner->Dev();
  if (dev && dev->BackendHoldsTexels() && !c.kept) {
    // A copy can still be here, for instance the zeros from a read-only lock taken before the
    // first upload. It must go, or a later Lock would return it instead of the new pixels.
    Drop(c);
    dev->TextureUploaded(mOwner, face, level, src);
    c.uploaded = true;
    return true;
  }
  // Every byte is about to be overwritten, so LOCK_DISCARD spares a read-back.
  uint8_t* copy = Lock(index, bytes, face, level, LOCK_DISCARD);
  if (!copy) return false;
  std::memcpy(copy, src, bytes);
  Unlock(index, face, level);
  return true;
}

TextureImpl::TextureImpl(DeviceCommon* dev, int w, int h, int levels, bool renderTarget)
    : Resource(dev, Type::Texture),
      mWidth(w),
      mHeight(h),
      mLevels(levels),
      mRenderTarget(renderTarget),
      mStore(this, renderTarget ? 0 : levels) {}

TextureImpl::~TextureImpl() {
  // Release comes before Retire because Drop reports the freed bytes through the owner's Dev(),
  // which is null after Retire. The store's own destructor then finds nothing left to free.
  mStore.Release();
  Retire();
}

LockedRect TextureImpl::Lock(int level, unsigned flags) {
  // A render target's store has no entries at all, so this test must come before mStore is
  // indexed.
  if (mRenderTarget || level < 0 || level >= mLevels) return {};
  // The deferred maker has to run before a lower level is opened; if it ran later, it would
  // overwrite what the caller wrote.
  if (level > 0) MakeDeferredLevels();
  uint8_t* bits = mStore.Lock(level, size_t(LevelWidth(level)) * LevelHeight(level) * 4, 0, level, flags);
  if (!bits) return {};
  return {bits, LevelWidth(level) * 4};
}

void TextureImpl::Unlock(int level) {
  if (mRenderTarget || level < 0 || level >= mLevels) return;
  mStore.Unlock(level, 0, level);
}

bool TextureImpl::WriteLevel(int level, const uint8_t* bgra) {
  if (mRenderTarget || level < 0 || level >= mLevels) return false;
  if (level > 0) MakeDeferredLevels();
  return mStore.Write(level, size_t(LevelWidth(level)) * LevelHeight(level) * 4, 0, level, bgra);
}

// Stores the maker and tells the device that the lower levels are not there yet. It needs a device
// that holds texels, because level 0 is later read back from it to feed the maker.
bool TextureImpl::DeferLowerLevels(LevelMaker make) {
  DeviceCommon* dev = Dev();
  if (mRenderTarget || mLevels <= 1 || !make || !dev || !dev->BackendHoldsTexels()) return false;
  mLevelMaker = std::move(make);
  dev->TextureLevelsDeferred(this, true);
  return true;
}

void TextureImpl::MakeDeferredLevels() {
  if (!mLevelMaker) return;
  // The maker is taken out of the member before it runs: it calls WriteLevel on the lower levels,
  // which comes back into this method, and the empty member ends that recursion at once. The
  // explicit null is needed because a moved-from std::function has no guaranteed state.
  LevelMaker make = std::move(mLevelMaker);
  mLevelMaker = nullptr;
  DeviceCommon* dev = Dev();
  if (!dev) return;
  std::vector<uint8_t> level0(size_t(mWidth) * size_t(mHeight) * 4);
  const bool read = dev->BackendReadTexels(this, 0, 0, level0.data());
  // The device is told that the levels are no longer deferred before the maker starts to write
  // them.
  dev->TextureLevelsDeferred(this, false);
  if (read) make(*this, level0);  // else the levels stay zeros
}

CubeTextureImpl::CubeTextureImpl(DeviceCommon* dev, int edge, int levels)
    : Resource(dev, Type::Cube), mEdge(edge), mLevels(levels), mStore(this, 6 * levels) {}

CubeTextureImpl::~CubeTextureImpl() {
  mStore.Release();
  Retire();
}

LockedRect CubeTextureImpl::Lock(int face, int level, unsigned flags) {
  if (face < 0 || face >= 6 || level < 0 || level >= mLevels) return {};
  // Copies are stored face by face, each with its full chain: with 4 levels, face 2 level 1 is
  // entry 2 x 4 + 1 = 9 of 24.
  uint8_t* bits = mStore.Lock(face * mLevels + level, size_t(LevelWidth(level)) * LevelHeight(level) * 4, face,
                              level, flags);
  if (!bits) return {};
  return {bits, LevelWidth(level) * 4};
}

void CubeTextureImpl::Unlock(int face, int level) {
  if (face < 0 || face >= 6 || level < 0 || level >= mLevels) return;
  mStore.Unlock(face * mLevels + level, face, level);
}

DepthSurfaceImpl::DepthSurfaceImpl(DeviceCommon* dev, int w, int h)
    : Resource(dev, Type::Depth), mWidth(w), mHeight(h) {}

DepthSurfaceImpl::~DepthSurfaceImpl() { Retire(); }

// The memory starts as zeros, and a failed allocation throws, so a constructed store of nonzero
// size always has its memory.
BufferStore::BufferStore(size_t bytes) : mBytes(static_cast<uint8_t*>(std::calloc(bytes, 1))), mByteCount(bytes) {
  if (!mBytes && bytes > 0) throw std::bad_alloc();
}

void* BufferStore::Lock(size_t offset, size_t size, unsigned flags) {
  // Testing the offset first keeps the subtractions below from wrapping. Comparing size with what
  // remains, instead of adding offset and size, avoids overflow as well. In a 100-byte buffer,
  // offset 40 with size 0 locks 60 bytes.
  if (mLocked || offset > mByteCount) return nullptr;
  if (size == 0) size = mByteCount - offset;
  if (size > mByteCount - offset) return nullptr;
  mLocked = true;
  mOffset = offset;
  mSize = size;
  mFlags = flags;
  return mBytes.get() + offset;
}

// Returns true, with the range filled in, only when there is something to upload. The version
// moves on in just that case, which is how IndexBufferImpl::MaxIndex notices that its remembered
// result is stale.
bool BufferStore::Unlock(size_t& offset, size_t& size) {
  if (!mLocked) return false;
  mLocked = false;
  if (mFlags & LOCK_READONLY) return false;
  ++mVersion;
  offset = mOffset;
  size = mSize;
  return true;
}

VertexBufferImpl::VertexBufferImpl(DeviceCommon* dev, size_t bytes, BufferUsage usage)
    : Resource(dev, Type::VertexBuffer), store(bytes), mUsage(usage) {}

VertexBufferImpl::~VertexBufferImpl() { Retire(); }

// The range variables are set only if the store's Unlock returns true, so that test must stay to
// the left of the upload. Without a device, the write still lands in the memory copy.
void VertexBufferImpl::Unlock() {
  size_t off, size;
  const bool discard = store.LockFlags() & LOCK_DISCARD;
  if (store.Unlock(off, size) && Dev()) Dev()->BufferUploaded(this, off, size, discard);
}

IndexBufferImpl::IndexBufferImpl(DeviceCommon* dev, size_t bytes, IndexFormat format, BufferUsage usage)
    : Resource(dev, Type::IndexBuffer), store(bytes), mFormat(format), mUsage(usage) {}

IndexBufferImpl::~IndexBufferImpl() { Retire(); }

void IndexBufferImpl::Unlock() {
  size_t off, size;
  const bool discard = store.LockFlags() & LOCK_DISCARD;
  if (store.Unlock(off, size) && Dev()) Dev()->BufferUploaded(this, off, size, discard);
}

// Largest index in a range, scanned from the memory copy. One result is remembered, valid while
// the version, start and count all match, so repeated draws of the same range skip the scan. The
// range is not checked here: the caller must already know it lies inside the buffer.
uint32_t IndexBufferImpl::MaxIndex(int first, int count) {
  if (mScanVersion == store.Version() && mScanFirst == first && mScanCount == count) return mScanMax;
  uint32_t m = 0;
  const uint8_t* p = store.Data();
  if (mFormat == IndexFormat::U16) {
    for (int i = 0; i < count; ++i) {
      uint16_t v;
      // Copied out byte by byte, so the read depends neither on alignment nor on the type of the
      // storage.
      std::memcpy(&v, p + size_t(first + i) * 2, 2);
      m = std::max<uint32_t>(m, v);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      uint32_t v;
      std::memcpy(&v, p + size_t(first + i) * 4, 4);
      m = std::max(m, v);
    }
  }
  mScanVersion = store.Version();
  mScanFirst = first;
  mScanCount = count;
  mScanMax = m;
  return m;
}

VertexDeclImpl::VertexDeclImpl(DeviceCommon* dev, std::span<const VertexElement> elements)
    : Resource(dev, Type::Decl), mElements(elements.begin(), elements.end()) {}

VertexDeclImpl::~VertexDeclImpl() { Retire(); }

// --- device ------------------------------------------------------------------

DeviceCommon::DeviceCommon(int width, int height) : mWidth(width), mHeight(height) {
  mViewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
  auto rs = [&](RenderState s, uint32_t v) { mRS[size_t(s)] = v; };
  rs(RenderState::DepthEnable, 1);
  rs(RenderState::DepthWrite, 1);
  rs(RenderState::DepthFunc, uint32_t(Compare::LessEqual));
  rs(RenderState::BlendEnable, 0);
  rs(RenderState::SrcBlend, uint32_t(Blend::One));
  rs(RenderState::DestBlend, uint32_t(Blend::Zero));
  rs(RenderState::BlendOp, uint32_t(BlendOp::Add));
  rs(RenderState::AlphaTestEnable, 0);
  rs(RenderState::AlphaRef, 0);
  rs(RenderState::AlphaFunc, uint32_t(Compare::Always));
  rs(RenderState::CullMode, uint32_t(Cull::CounterClockwise));
  rs(RenderState::FillMode, uint32_t(Fill::Solid));
  rs(RenderState::ColourWriteMask, 0xF);
  rs(RenderState::FogEnable, 0);
  rs(RenderState::FogColour, 0);
  rs(RenderState::FogVertexMode, uint32_t(FogMode::None));
  rs(RenderState::FogTableMode, uint32_t(FogMode::None));
  rs(RenderState::FogStart, std::bit_cast<uint32_t>(0.0f));
  rs(RenderState::FogEnd, std::bit_cast<uint32_t>(1.0f));
  rs(RenderState::FogDensity, std::bit_cast<uint32_t>(1.0f));
  rs(RenderState::Lighting, 1);
  rs(RenderState::Ambient, 0);
  rs(RenderState::SpecularEnable, 0);
  rs(RenderState::ClipPlaneMask, 0);
  for (int s = 0; s < kMaxStages; ++s) {
    auto& ss = mSS[s];
    ss[size_t(SamplerState::MagFilter)] = uint32_t(Filter::Point);
    ss[size_t(SamplerState::MinFilter)] = uint32_t(Filter::Point);
    ss[size_t(SamplerState::MipFilter)] = uint32_t(Filter::None);
    ss[size_t(SamplerState::AddressU)] = uint32_t(Address::Wrap);
    ss[size_t(SamplerState::AddressV)] = uint32_t(Address::Wrap);
    ss[size_t(SamplerState::AddressW)] = uint32_t(Address::Wrap);
    auto& ts = mTSS[s];
    ts[size_t(StageState::ColourOp)] = uint32_t(s == 0 ? TexOp::Modulate : TexOp::Disable);
    ts[size_t(StageState::ColourArg1)] = uint32_t(TexArg::Texture);
    ts[size_t(StageState::ColourArg2)] = uint32_t(TexArg::Current);
    ts[size_t(StageState::AlphaOp)] = uint32_t(s == 0 ? TexOp::SelectArg1 : TexOp::Disable);
    ts[size_t(StageState::AlphaArg1)] = uint32_t(TexArg::Texture);
    ts[size_t(StageState::AlphaArg2)] = uint32_t(TexArg::Current);
    ts[size_t(StageState::TexCoordIndex)] = uint32_t(s);
  }
  for (auto& t : mTransforms) std::copy(kIdentity, kIdentity + 16, t.begin());
  for (Light& l : mLights) l.diffuse = {1, 1, 1, 0};
  // Made directly rather than through CreateDepthSurface, so this surface is not entered in
  // mResources and gets no BackendCreate call.
  mBackDepth = std::make_unique<DepthSurfaceImpl>(this, width, height);
  mDepth = mBackDepth.get();
}

DeviceCommon::~DeviceCommon() {
  // The surface's destructor calls back into ResourceDestroyed, which uses the bindings and
  // mResources. Resetting it here guarantees that those members are still alive.
  mBackDepth.reset();
  DetachAll();
}

// Cuts the ties to effects and resources, which their owners may keep longer than the device. A
// second call finds both lists empty and does nothing more.
void DeviceCommon::DetachAll() {
  for (Effect* fx : mEffects) fx->DetachDevice();
  mEffects.clear();
  mActiveEffect = nullptr;
  mActiveProgram = nullptr;
  for (Resource* r : mResources) {
    BackendDestroy(r);
    r->Detach();
  }
  mResources.clear();
}

// Clears every binding that refers to the resource, then lets the backend free its side. The
// object is still complete at this point, so the casts can tell its kind. Further pointer bindings
// added to the device need a matching line here, or they would dangle.
void DeviceCommon::ResourceDestroyed(Resource* res) {
  if (auto* tex = dynamic_cast<const BaseTexture*>(res)) {
    for (auto& t : mTextures)
      if (t == tex) t = nullptr;
    for (Effect* fx : mEffects) fx->ForgetTexture(tex);
    // Losing the current target falls back to the back buffer, and the viewport has to follow
    // because the old one was measured against the lost target.
    if (mTarget && static_cast<const BaseTexture*>(mTarget) == tex) {
      mTarget = nullptr;
      mViewport = Viewport{0, 0, mWidth, mHeight, 0.0f, 1.0f};
    }
    // The map is keyed by address, so an entry left behind could pass its colour to a later
    // texture created at the same address.
    mClearColours.erase(tex);
  }
  if (auto* ds = dynamic_cast<DepthSurface*>(res); ds && ds == mDepth) mDepth = nullptr;
  if (mStream.vb && static_cast<const Resource*>(mStream.vb) == res) mStream = Stream{};
  if (mIndices && static_cast<const Resource*>(mIndices) == res) mIndices = nullptr;
  // With the declaration gone, InputElements returns the elements of the last SetFvf.
  if (mDecl && dynamic_cast<const VertexDecl*>(res) == mDecl) mDecl = nullptr;
  BackendDestroy(res);
  mResources.erase(res);
}

void DeviceCommon::SetBackBufferSize(int width, int height) {
  mWidth = width;
  mHeight = height;
  mBackDepth->Resize(width, height);
  BackendResize();
  // While a render target is bound the viewport belongs to that target and stays as it is.
  if (!mTarget) mViewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
}

bool DeviceCommon::BeginScene() {
  ++mCounters.beginScene;
  if (mInScene) return false;
  mInScene = true;
  return true;
}

void DeviceCommon::EndScene() {
  ++mCounters.endScene;
  mInScene = false;
  BackendPresent();
}

void DeviceCommon::Clear(unsigned flags, uint32_t colour, float z, unsigned stencil) {
  ++mCounters.clear;
  // A clear that asked for depth alone ends up with no flags here and never reaches the backend.
  if (!DepthBound()) flags &= ~unsigned(CLEAR_ZBUFFER | CLEAR_STENCIL);
  // Remembered per target, with null standing for the back buffer; the default BackendReadPixels
  // answers from this map.
  if (flags & CLEAR_TARGET) mClearColours[mTarget ? static_cast<const BaseTexture*>(mTarget) : nullptr] = colour;
  if (flags) BackendClear(flags, colour, z, stencil);
}

void DeviceCommon::SetViewport(const Viewport& vp) {
  ++mCounters.setViewport;
  // A viewport must lie inside the current target; one that reaches past it
  // is refused and the last one stays, as the interface the game was written
  // for does. The game asks for a viewport of its UI size when that is larger
  // than a small window: refused, the whole window keeps showing the UI,
  // scaled to it, where the mouse in UI units expects it.
  const int64_t right = int64_t(vp.x) + vp.width, bottom = int64_t(vp.y) + vp.height;
  // Touching the edge is allowed: on a target 800 wide, x 600 with width 200 ends at 800 and is
  // accepted. The 64-bit sums keep large values from wrapping into range.
  if (vp.x < 0 || vp.y < 0 || vp.width < 0 || vp.height < 0 || right > TargetWidth() || bottom > TargetHeight())
    return;
  mViewport = vp;
}

void DeviceCommon::SetRenderState(RenderState state, uint32_t value) {
  ++mCounters.setRenderState;
  if (size_t(state) >= mRS.size()) return;
  // A repeated value counts as a call but not as a change, so the two counters show how many sets
  // were redundant.
  if (mRS[size_t(state)] == value) return;
  ++mCounters.renderStateChanges;
  mRS[size_t(state)] = value;
}

uint32_t DeviceCommon::GetRenderState(RenderState state) const {
  return size_t(state) < mRS.size() ? mRS[size_t(state)] : 0;
}

void DeviceCommon::SetSamplerState(int stage, SamplerState state, uint32_t value) {
  ++mCounters.setSamplerState;
  if (stage < 0 || stage >= kMaxStages || size_t(state) >= size_t(SamplerState::Count)) return;
  mSS[stage][size_t(state)] = value;
}

uint32_t DeviceCommon::GetSamplerState(int stage, SamplerState state) const {
  if (stage < 0 || stage >= kMaxStages || size_t(state) >= size_t(SamplerState::Count)) return 0;
  return mSS[stage][size_t(state)];
}

void DeviceCommon::SetStageState(int stage, StageState state, uint32_t value) {
  ++mCounters.setStageState;
  if (stage < 0 || stage >= kMaxStages || size_t(state) >= size_t(StageState::Count)) return;
  mTSS[stage][size_t(state)] = value;
}

uint32_t DeviceCommon::GetStageState(int stage, StageState state) const {
  if (stage < 0 || stage >= kMaxStages || size_t(state) >= size_t(StageState::Count)) return 0;
  return mTSS[stage][size_t(state)];
}

void DeviceCommon::SetTexture(int stage, const BaseTexture* tex) {
  ++mCounters.setTexture;
  if (stage < 0 || stage >= kMaxStages) return;
  mTextures[stage] = tex;
}

const BaseTexture* DeviceCommon::GetTexture(int stage) const {
  return stage >= 0 && stage < kMaxStages ? mTextures[stage] : nullptr;
}

void DeviceCommon::SetTransform(TransformKind kind, const float m[16]) {
  ++mCounters.setTransform;
  if (size_t(kind) >= mTransforms.size()) return;
  std::copy(m, m + 16, mTransforms[size_t(kind)].begin());
  ++mTransformVersion;
}

const float* DeviceCommon::GetTransform(TransformKind kind) const {
  // An unknown kind reads the last matrix, the projection, so the result is never null.
  return mTransforms[std::min<size_t>(size_t(kind), 2)].data();
}

void DeviceCommon::SetLight(int index, const Light& light) {
  ++mCounters.setLight;
  if (index < 0 || index >= kMaxLights) return;
  mLights[index] = light;
  // Lights, their enable flags and the material share this one version number; a change to any of
  // the three moves it.
  ++mLightVersion;
}

// Out-of-range indices are clamped, so asking for light 7 returns light 2.
const Light& DeviceCommon::GetLight(int index) const { return mLights[std::clamp(index, 0, kMaxLights - 1)]; }

void DeviceCommon::LightEnable(int index, bool on) {
  ++mCounters.lightEnable;
  if (index < 0 || index >= kMaxLights) return;
  mLightOn[index] = on;
  ++mLightVersion;
}

bool DeviceCommon::IsLightEnabled(int index) const { return index >= 0 && index < kMaxLights && mLightOn[index]; }

void DeviceCommon::SetMaterial(const Material& m) {
  ++mCounters.setMaterial;
  mMaterial = m;
  ++mLightVersion;
}

void DeviceCommon::SetClipPlane(int index, const float plane[4]) {
  ++mCounters.setClipPlane;
  if (index < 0 || index >= kMaxClipPlanes) return;
  std::copy(plane, plane + 4, mClipPlanes[index].begin());
}

const float* DeviceCommon::GetClipPlane(int index) const {
  return mClipPlanes[std::clamp(index, 0, kMaxClipPlanes - 1)].data();
}

void DeviceCommon::SetVertexDecl(const VertexDecl* decl) {
  ++mCounters.setVertexDecl;
  mDecl = decl;
}

void DeviceCommon::SetFvf(uint32_t fvf) {
  ++mCounters.setFvf;
  mFvf = fvf;
  // Worked out once here, so draws need not decode the format again. Clearing the declaration
  // below is what makes the later of SetFvf and SetVertexDecl win.
  mFvfElements = ElementsOfFvf(fvf);
  mDecl = nullptr;
}

void DeviceCommon::SetStreamSource(const VertexBuffer* vb, size_t offset, int stride) {
  ++mCounters.setStreamSource;
  // The cast is unchecked, so the buffer must come from a device of this family. Offset and stride
  // are stored as given and tested at each draw.
  mStream = Stream{static_cast<const VertexBufferImpl*>(vb), offset, stride};
}

void DeviceCommon::SetIndices(const IndexBuffer* ib) {
  ++mCounters.setIndices;
  mIndices = static_cast<const IndexBufferImpl*>(ib);
}

void DeviceCommon::UseFixedFunction() {
  ++mCounters.useFixedFunction;
  mActiveEffect = nullptr;
  mActiveProgram = nullptr;
}

std::span<const VertexElement> DeviceCommon::InputElements() const {
  if (mDecl) return mDecl->Elements();
  return mFvfElements;
}

// Fills in the counts of the call and tests what all draws share: a drawable count, a position
// element, and a stride that covers the furthest element. The caller must set userData and
// userStride beforehand, since they decide which stride is tested.
bool DeviceCommon::CheckDraw(Primitive type, int primitiveCount, DrawCall& call) {
  call.type = type;
  call.primitives = primitiveCount;
  call.vertices = VertexCountFor(type, primitiveCount);
  if (call.vertices <= 0 || int(type) > int(Primitive::TriangleFan)) return false;
  bool hasPosition = false;
  int extent = 0;
  for (const VertexElement& e : InputElements()) {
    hasPosition |= e.usage == DeclUsage::Position;
    // The end of the furthest element, whatever the order of the list. For format 0x142 it is 16 +
    // 8 = 24, so a stride of 20 is refused.
    extent = std::max(extent, e.offset + ElementBytes(e.type));
  }
  if (!hasPosition) return false;
  const int stride = call.userData ? call.userStride : mStream.stride;
  return stride >= extent && stride > 0;
}

void DeviceCommon::Draw(const DrawCall& call) {
  mCounters.verticesDrawn += call.vertices;
  mCounters.primitivesDrawn += call.primitives;
  BackendDraw(call);
}

namespace {
// Whether vertices first .. first + count - 1 of the stream lie in its buffer.
bool StreamHolds(const VertexBufferImpl* vb, size_t offset, int stride, long long first, long long count,
                 int extent) {
  if (!vb || first < 0 || count <= 0) return false;
  // The last vertex needs only its elements, not a full stride: 4 vertices with stride 32 and
  // extent 24 end at 3 x 32 + 24 = 120, so a 120-byte buffer is enough.
  const long long end = (long long)offset + (first + count - 1) * stride + extent;
  return end <= (long long)vb->Size();
}
}  // namespace

void DeviceCommon::DrawPrimitive(Primitive type, int startVertex, int primitiveCount) {
  ++mCounters.drawPrimitive;
  DrawCall call{};
  call.startVertex = startVertex;
  int extent = 0;
  for (const VertexElement& e : InputElements()) extent = std::max(extent, e.offset + ElementBytes(e.type));
  // CheckDraw must run first, because it fills in call.vertices, which the range check reads.
  if (!CheckDraw(type, primitiveCount, call) ||
      !StreamHolds(mStream.vb, mStream.offset, mStream.stride, startVertex, call.vertices, extent)) {
    ++mCounters.drawsRejected;
    return;
  }
  Draw(call);
}

// The caller's minIndex and numVertices are not relied on; the range is taken from the indices
// themselves.
void DeviceCommon::DrawIndexedPrimitive(Primitive type, int baseVertex, int minIndex, int numVertices,
                                        int startIndex, int primitiveCount) {
  (void)minIndex;
  (void)numVertices;
  ++mCounters.drawIndexedPrimitive;
  DrawCall call{};
  call.indexed = true;
  call.baseVertex = baseVertex;
  call.startIndex = startIndex;
  bool ok = CheckDraw(type, primitiveCount, call) && mIndices && startIndex >= 0;
  if (ok) {
    call.indexCount = call.vertices;
    // MaxIndex updates its remembered scan, which is why the const is removed; the buffer's
    // contents do not change.
    auto* ib = const_cast<IndexBufferImpl*>(mIndices);
    const size_t total = ib->Size() / ib->IndexBytes();
    // This has to hold before MaxIndex reads the indices, as the scan has no bounds check of its
    // own.
    ok = size_t(startIndex) + size_t(call.indexCount) <= total;
    if (ok) {
      int extent = 0;
      for (const VertexElement& e : InputElements()) extent = std::max(extent, e.offset + ElementBytes(e.type));
      // With base 10 and largest index 5 the draw reaches vertex 15, so the check below asks for
      // 16 vertices from the start of the stream.
      const uint32_t maxIndex = ib->MaxIndex(startIndex, call.indexCount);
      // Every index must land inside the vertex buffer (the smallest index is
      // at least 0, so a non-negative base covers the low end).
      ok = baseVertex >= 0 &&
           StreamHolds(mStream.vb, mStream.offset, mStream.stride, 0, (long long)baseVertex + maxIndex + 1, extent);
    }
  }
  if (!ok) {
    ++mCounters.drawsRejected;
    return;
  }
  Draw(call);
}

void DeviceCommon::DrawPrimitiveUP(Primitive type, int primitiveCount, const void* vertices, int stride) {
  ++mCounters.drawPrimitiveUP;
  DrawCall call{};
  // Set before CheckDraw so that it tests the caller's stride instead of the bound stream's. The
  // size of the caller's memory is unknown here: it must hold every vertex the primitive count
  // needs.
  call.userData = vertices;
  call.userStride = stride;
  if (!vertices || !CheckDraw(type, primitiveCount, call)) {
    ++mCounters.drawsRejected;
    return;
  }
  Draw(call);
}

std::unique_ptr<Texture> DeviceCommon::CreateTexture(int width, int height, int levels) {
  ++mCounters.createTexture;
  if (width <= 0 || height <= 0 || width > mCaps.maxTextureWidth || height > mCaps.maxTextureHeight || levels < 0)
    return nullptr;
  const int full = FullChain(width, height);
  // Zero asks for the full chain and a larger request is cut to it: an 8 x 8 texture asked for 10
  // levels gets 4.
  auto tex = std::make_unique<TextureImpl>(this, width, height, levels == 0 ? full : std::min(levels, full), false);
  mResources.insert(tex.get());
  BackendCreate(tex.get());
  return tex;
}

std::unique_ptr<Texture> DeviceCommon::CreateRenderTarget(int width, int height) {
  ++mCounters.createTexture;
  if (width <= 0 || height <= 0 || width > mCaps.maxTextureWidth || height > mCaps.maxTextureHeight) return nullptr;
  auto tex = std::make_unique<TextureImpl>(this, width, height, 1, true);
  mResources.insert(tex.get());
  BackendCreate(tex.get());
  return tex;
}

std::unique_ptr<CubeTexture> DeviceCommon::CreateCubeTexture(int edge, int levels) {
  ++mCounters.createCubeTexture;
  if (edge <= 0 || edge > mCaps.maxTextureWidth || levels < 0) return nullptr;
  const int full = FullChain(edge, edge);
  auto tex = std::make_unique<CubeTextureImpl>(this, edge, levels == 0 ? full : std::min(levels, full));
  mResources.insert(tex.get());
  BackendCreate(tex.get());
  return tex;
}

std::unique_ptr<DepthSurface> DeviceCommon::CreateDepthSurface(int width, int height) {
  ++mCounters.createDepthSurface;
  if (width <= 0 || height <= 0 || width > mCaps.maxTextureWidth || height > mCaps.maxTextureHeight) return nullptr;
  auto ds = std::make_unique<DepthSurfaceImpl>(this, width, height);
  mResources.insert(ds.get());
  BackendCreate(ds.get());
  return ds;
}

std::unique_ptr<VertexBuffer> DeviceCommon::CreateVertexBuffer(size_t bytes, BufferUsage usage) {
  ++mCounters.createVertexBuffer;
  if (bytes == 0) return nullptr;
  auto vb = std::make_unique<VertexBufferImpl>(this, bytes, usage);
  mResources.insert(vb.get());
  BackendCreate(vb.get());
  return vb;
}

std::unique_ptr<IndexBuffer> DeviceCommon::CreateIndexBuffer(size_t bytes, IndexFormat format, BufferUsage usage) {
  ++mCounters.createIndexBuffer;
  const size_t unit = format == IndexFormat::U16 ? 2 : 4;
  // Whole indices only, so the division in DrawIndexedPrimitive leaves no remainder.
  if (bytes == 0 || bytes % unit) return nullptr;
  auto ib = std::make_unique<IndexBufferImpl>(this, bytes, format, usage);
  mResources.insert(ib.get());
  BackendCreate(ib.get());
  return ib;
}

std::unique_ptr<VertexDecl> DeviceCommon::CreateVertexDecl(std::span<const VertexElement> elements) {
  ++mCounters.createVertexDecl;
  if (elements.empty()) return nullptr;
  auto decl = std::make_unique<VertexDeclImpl>(this, elements);
  mResources.insert(decl.get());
  BackendCreate(decl.get());
  return decl;
}

std::unique_ptr<Effect> DeviceCommon::CreateEffect(const EffectDesc& desc, std::string* log) {
  ++mCounters.createEffect;
  auto fx = std::make_unique<Effect>(this, this, desc);
  // A failed build destroys the effect on return, and the caller gets null.
  if (!fx->Build(log)) return nullptr;
  return fx;
}

void DeviceCommon::SetRenderTarget(Texture* target) {
  ++mCounters.setRenderTarget;
  auto* rt = static_cast<TextureImpl*>(target);
  // A refused target leaves both the old target and its viewport in place.
  if (rt && (!rt->IsRenderTarget() || rt->Dev() != this)) return;
  // The depth surface is not touched, so a caller that changes target has to choose the matching
  // depth surface itself.
  mTarget = rt;
  mViewport = Viewport{0, 0, TargetWidth(), TargetHeight(), 0.0f, 1.0f};
}

void DeviceCommon::SetDepthSurface(DepthSurface* depth) {
  ++mCounters.setDepthSurface;
  mDepth = depth;
}

int DeviceCommon::TargetWidth() const { return mTarget ? mTarget->Width() : mWidth; }
int DeviceCommon::TargetHeight() const { return mTarget ? mTarget->Height() : mHeight; }

bool DeviceCommon::CopyRenderTarget(const Texture* src, Texture* dst, bool linear) {
  ++mCounters.copyRenderTarget;
  auto* s = static_cast<const TextureImpl*>(src);
  auto* d = static_cast<TextureImpl*>(dst);
  if ((s && !s->IsRenderTarget()) || (d && !d->IsRenderTarget()) || (s && s == d)) return false;
  // The remembered clear colour travels with the copy. If the source was never cleared, the
  // destination keeps its own entry.
  if (auto it = mClearColours.find(s ? static_cast<const BaseTexture*>(s) : nullptr); it != mClearColours.end())
    mClearColours[d ? static_cast<const BaseTexture*>(d) : nullptr] = it->second;
  return BackendCopy(s, d, linear);
}

bool DeviceCommon::ReadTargetPixels(const Texture* target, std::vector<uint8_t>& bgra) {
  ++mCounters.readTargetPixels;
  auto* t = static_cast<const TextureImpl*>(target);
  if (t && !t->IsRenderTarget()) return false;
  return BackendReadPixels(t, bgra);
}

// Without pixels, a target shows the last colour it was cleared to, which is
// what a frame that only clears would show.
bool DeviceCommon::BackendReadPixels(const TextureImpl* target, std::vector<uint8_t>& bgra) {
  const int w = target ? target->Width() : mWidth, h = target ? target->Height() : mHeight;
  uint32_t c = 0;
  if (auto it = mClearColours.find(target ? static_cast<const BaseTexture*>(target) : nullptr);
      it != mClearColours.end())
    c = it->second;
  bgra.resize(size_t(w) * h * 4);
  // On a little-endian machine the packed colour is already in BGRA order: 0xFF102030 is stored as
  // 30 20 10 FF. A target never cleared reads as zeros.
  for (size_t i = 0; i < bgra.size(); i += 4) std::memcpy(&bgra[i], &c, 4);
  return true;
}

bool DeviceCommon::ReadBack(ReadbackImage& out) {
  ++mCounters.readBack;
  std::vector<uint8_t> px;
  if (!BackendReadPixels(mTarget, px)) return false;
  out.width = TargetWidth();
  out.height = TargetHeight();
  out.rgba.resize(px.size());
  // Swaps blue and red, so the bytes 30 20 10 FF become 10 20 30 FF.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    out.rgba[i] = px[i + 2];
    out.rgba[i + 1] = px[i + 1];
    out.rgba[i + 2] = px[i];
    out.rgba[i + 3] = px[i + 3];
  }
  return true;
}

// --- effects -------------------------------------------------------------------

namespace {
struct NullPassProgram final : EffectPassProgram {};
}  // namespace

// The default accepts every pass without looking at its shaders and returns an empty program, so
// effects can be built and bound without a GPU.
std::unique_ptr<EffectPassProgram> DeviceCommon::CompilePass(const EffectDesc&, const EffectPassDesc&, std::string*) {
  return std::make_unique<NullPassProgram>();
}

void DeviceCommon::BindPass(Effect* fx, EffectPassProgram* program) {
  ++mCounters.effectBeginPass;
  mActiveEffect = fx;
  mActiveProgram = program;
}

void DeviceCommon::UnbindPass(Effect* fx) {
  ++mCounters.effectEndPass;
  // Another pass or UseFixedFunction may have taken over since this effect was bound; the test
  // keeps a late unbind from switching off someone else's program.
  if (mActiveEffect == fx) {
    mActiveEffect = nullptr;
    mActiveProgram = nullptr;
  }
}

void DeviceCommon::EffectDestroyed(Effect* fx) {
  // Both pointers are cleared together, as the active program was bound along with this effect and
  // must not be used after it.
  if (mActiveEffect == fx) {
    mActiveEffect = nullptr;
    mActiveProgram = nullptr;
  }
  std::erase(mEffects, fx);
}

}  // namespace gfx
