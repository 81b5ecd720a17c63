#pragma once
// The graphics device: the one object every drawer of the game reaches the
// GPU through. Two implementations share this interface: OpenGL 3.3 core
// (GLDevice) and a null device that keeps every state, counts every call and
// draws nothing (NullDevice), for tests and the headless modes.
//
// The device follows the conventions of the Direct3D 9 device the game was
// written for, so the drawers' numbers keep their meaning:
// - Matrices are 16 floats, row-vector convention (a point p becomes p x M,
//   translation in elements 12 to 14), handed over and uploaded as they are.
//   In GLSL, `M * v` computes the row-vector product v x M.
// - Clip-space depth runs 0 to 1; clip y = +1 is the top of the target.
// - Pixel centres sit on integer coordinates, as on the original device: the
//   device moves every draw by half a pixel (once, in its projection step),
//   so 2D drawing that aims at -0.5 edges lands texel for pixel.
// - Colours are packed 0xAARRGGBB: in memory (vertex colours, texels) the
//   bytes are blue, green, red, alpha.
// - Texels are uploaded in the order given: row 0 of a level is v = 0. The
//   texture handler's buffers run bottom-up, and drawers' texture coordinates
//   already account for that.
// - Render-target textures hold row 0 = the top of the picture, as Direct3D
//   stores them, so a target sampled as a texture comes out right side up and
//   target read-back needs no flip.
// - Culling names the screen winding that is removed: Cull::CounterClockwise
//   (the initial mode) removes triangles that appear counter-clockwise on
//   screen, on the back buffer and on render targets alike.
// - Viewports are given from the top left of the current target. Setting a
//   render target resets the viewport to that whole target.
// - Every state starts at the Direct3D default (listed with each enum below);
//   note that lighting starts ON and stage 0 alpha starts as "select texture".
// - Redundant sets are filtered: a state set to its current value does not
//   reach OpenGL (states reach it at the next draw).
// - Fog, lighting, materials and texture stage operations serve the
//   fixed-function draws (those outside an effect pass); blending, depth,
//   culling, fill, colour mask, alpha test, clip planes and samplers apply to
//   every draw.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gfx {

class Effect;
struct EffectDesc;

enum ClearFlags : unsigned {
  CLEAR_TARGET = 1,
  CLEAR_ZBUFFER = 2,
  CLEAR_STENCIL = 4,
};

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

// An image read back from the device: top-down rows of RGBA bytes.
struct ReadbackImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// ---------------------------------------------------------------------------
// States

enum class Compare : uint32_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class Blend : uint32_t {
  Zero, One, SrcColour, InvSrcColour, SrcAlpha, InvSrcAlpha,
  DestAlpha, InvDestAlpha, DestColour, InvDestColour
};
enum class BlendOp : uint32_t { Add, Subtract, RevSubtract, Min, Max };
// Which on-screen winding is removed.
enum class Cull : uint32_t { None, Clockwise, CounterClockwise };
enum class Fill : uint32_t { Point, Wireframe, Solid };
enum class FogMode : uint32_t { None, Exp, Exp2, Linear };

// Render states and their initial values. Every value is 32 bits; the float
// states (fog start, end, density) hold the float's bits: use
// SetRenderStateF / GetRenderStateF.
enum class RenderState : uint32_t {
  DepthEnable,      // bool, true (a depth surface is bound)
  DepthWrite,       // bool, true
  DepthFunc,        // Compare, LessEqual
  BlendEnable,      // bool, false
  SrcBlend,         // Blend, One
  DestBlend,        // Blend, Zero
  BlendOp,          // BlendOp, Add
  AlphaTestEnable,  // bool, false
  AlphaRef,         // 0..255, 0; a pixel passes when (alpha x 255) AlphaFunc ref
  AlphaFunc,        // Compare, Always
  CullMode,         // Cull, CounterClockwise
  FillMode,         // Fill, Solid
  ColourWriteMask,  // bits 1 red, 2 green, 4 blue, 8 alpha; 0xF
  FogEnable,        // bool, false (fixed-function draws only)
  FogColour,        // 0xAARRGGBB, 0
  FogVertexMode,    // FogMode, None: fog factor per vertex from view-space depth
  FogTableMode,     // FogMode, None: fog factor per pixel; wins over the vertex mode
  FogStart,         // float, 0
  FogEnd,           // float, 1
  FogDensity,       // float, 1
  Lighting,         // bool, TRUE
  Ambient,          // 0xAARRGGBB, 0
  SpecularEnable,   // bool, false
  ClipPlaneMask,    // bit i enables clip plane i (0..5), 0
  Count
};

enum class Filter : uint32_t { None, Point, Linear };
enum class Address : uint32_t { Wrap, Mirror, Clamp };

// Sampler states per stage, initial: filters Point, mip None, Wrap.
enum class SamplerState : uint32_t { MagFilter, MinFilter, MipFilter, AddressU, AddressV, AddressW, Count };

enum class TexOp : uint32_t { Disable, SelectArg1, SelectArg2, Modulate, Add };
enum class TexArg : uint32_t { Diffuse, Current, Texture };

// Fixed-function texture stages (0 and 1 are drawn; the others keep state).
// Initial: stage 0 colour Modulate(Texture, Current), alpha SelectArg1
// (Texture, Current); other stages Disable. TexCoordIndex defaults to the
// stage number. A stage with no texture reads the texture as opaque white.
enum class StageState : uint32_t { ColourOp, ColourArg1, ColourArg2, AlphaOp, AlphaArg1, AlphaArg2, TexCoordIndex, Count };

enum class TransformKind : uint32_t { World, View, Projection };

inline constexpr int kMaxStages = 8;      // texture and sampler stages
inline constexpr int kMaxLights = 3;      // lights 0 to 2
inline constexpr int kMaxClipPlanes = 6;

struct ColourF {
  float r = 0, g = 0, b = 0, a = 0;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

// A fixed-function light. Spot lights are lit as point lights.
struct Light {
  LightType type = LightType::Directional;
  ColourF diffuse, specular, ambient;
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 0, 1};  // the direction the light travels
  float range = 0, falloff = 0;
  float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float theta = 0, phi = 0;
};

// The lit colour is emissive + ambient x material ambient + the lights. The
// diffuse material comes from the vertex colour when the vertex has one.
struct Material {
  ColourF diffuse, ambient, specular, emissive;
  float power = 0;
};

// ---------------------------------------------------------------------------
// Vertices

enum class Primitive : uint32_t { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

// Vertices a primitive count of that type needs.
int VertexCountFor(Primitive type, int primitiveCount);

// Flexible vertex format bits. Elements follow in this order: position
// (3 floats), normal (3 floats), diffuse colour (BGRA bytes), then the
// texture coordinate sets (2 floats each). Our immediate vertex is
// VF_POSITION | VF_DIFFUSE | VF_TEX1 (0x142, 24 bytes).
enum VertexFormatBits : uint32_t {
  VF_POSITION = 0x002,
  VF_NORMAL = 0x010,
  VF_DIFFUSE = 0x040,
  VF_TEX1 = 0x100,
  VF_TEX2 = 0x200,
  VF_TEXCOUNT_MASK = 0xF00,
};
// Bytes per vertex of a flexible format.
int VertexFormatStride(uint32_t fvf);

enum class DeclType : uint8_t { Float1, Float2, Float3, Float4, Colour /* BGRA bytes, 0..1 */ };
enum class DeclUsage : uint8_t { Position, Normal, Colour, TexCoord, Tangent, Binormal };

// One element of stream 0.
struct VertexElement {
  uint16_t offset;
  DeclType type;
  DeclUsage usage;
  uint8_t usageIndex = 0;  // texture coordinates 0..7, colours 0..1
};

// GLSL attribute names bound to each element, for effect shaders:
//   aPosition, aNormal, aColour0, aColour1, aTexCoord0 .. aTexCoord7,
//   aTangent, aBinormal.
// A colour the vertex lacks reads as opaque white; other missing elements
// read as (0, 0, 0, 1).
class VertexDecl {
 public:
  virtual ~VertexDecl() = default;
  virtual std::span<const VertexElement> Elements() const = 0;
};

enum class BufferUsage : uint8_t { Static, Dynamic };
enum class IndexFormat : uint8_t { U16, U32 };

enum LockFlags : unsigned {
  LOCK_NONE = 0,
  LOCK_READONLY = 1,    // the unlock uploads nothing
  LOCK_DISCARD = 2,     // the old contents may be dropped
  LOCK_NOOVERWRITE = 4,
};

// Buffers keep a copy in memory: a lock returns a pointer into it and the
// unlock uploads the locked range. Locks do not nest.
class VertexBuffer {
 public:
  virtual ~VertexBuffer() = default;
  virtual size_t Size() const = 0;
  // Bytes from offset to offset + size (size 0: to the end); null when the
  // range is outside the buffer or a lock is open.
  virtual void* Lock(size_t offset, size_t size, unsigned flags) = 0;
  virtual void Unlock() = 0;
};

class IndexBuffer {
 public:
  virtual ~IndexBuffer() = default;
  virtual size_t Size() const = 0;
  virtual IndexFormat Format() const = 0;
  virtual void* Lock(size_t offset, size_t size, unsigned flags) = 0;
  virtual void Unlock() = 0;
};

// ---------------------------------------------------------------------------
// Textures: 32-bit BGRA (A8R8G8B8) only.

struct LockedRect {
  uint8_t* bits = nullptr;  // null when the lock failed
  int pitch = 0;            // bytes per row: always width x 4
};

enum class TextureKind : uint8_t { Managed, RenderTarget, Cube };

class BaseTexture {
 public:
  virtual ~BaseTexture() = default;
  virtual TextureKind Kind() const = 0;
  virtual int Width() const = 0;   // level 0 (a cube: the edge)
  virtual int Height() const = 0;
  virtual int Levels() const = 0;
  int LevelWidth(int level) const { return std::max(1, Width() >> level); }
  int LevelHeight(int level) const { return std::max(1, Height() >> level); }
};

// A managed texture (locked and filled level by level) or a render target
// (drawn into, sampled, read back with ReadTargetPixels; never locked).
class Texture : public BaseTexture {
 public:
  // The level's pixels in memory (the last contents written or uploaded);
  // the unlock uploads them unless the lock was read-only. Null for render
  // targets and levels out of range. A level never written reads as zeros,
  // except under LOCK_DISCARD, whose contents are undefined.
  virtual LockedRect Lock(int level, unsigned flags = LOCK_NONE) = 0;
  virtual void Unlock(int level) = 0;
  // Writes a whole level from the caller's pixels (BGRA, width x 4 bytes a
  // row), as a lock, a copy of every row and an unlock would; a device that
  // keeps the pixels itself takes them straight from the caller, with no
  // copy of the level in memory. False for render targets, levels out of
  // range and a locked level.
  virtual bool WriteLevel(int level, const uint8_t* bgra) = 0;
  // Makes levels 1 and up only when something first needs them: a draw
  // that samples the texture through a mip filter, or a lock or a write of
  // one of them. `make` is handed a copy of level 0's pixels as they are
  // then and writes the lower levels with WriteLevel. Called before level 0
  // is written, so that the device keeps room for level 0 alone until then.
  // False (and nothing deferred) where the device keeps no pixels of its
  // own, or for a single level: the caller then writes them itself.
  using LevelMaker = std::function<void(Texture& texture, std::vector<uint8_t>& level0)>;
  virtual bool DeferLowerLevels(LevelMaker /*make*/) { return false; }
};

// Faces in Direct3D's order and orientation: +X, -X, +Y, -Y, +Z, -Z; row 0 of
// a face is its top (v = 0), looking along the face's axis from the centre.
class CubeTexture : public BaseTexture {
 public:
  virtual LockedRect Lock(int face, int level, unsigned flags = LOCK_NONE) = 0;
  virtual void Unlock(int face, int level) = 0;
};

// A depth (and stencil) buffer for render targets.
class DepthSurface {
 public:
  virtual ~DepthSurface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

struct DeviceCaps {
  int maxTextureWidth = 8192, maxTextureHeight = 8192;
  int vertexShaderMajor = 3, pixelShaderMajor = 3;
};

// Calls counted by every device (the null device exists for them): one count
// per entry point, plus what reached the draws.
struct DeviceCounters {
  int beginScene = 0, endScene = 0, clear = 0, setViewport = 0, readBack = 0;
  int setRenderState = 0, renderStateChanges = 0;
  int setSamplerState = 0, setStageState = 0, setTexture = 0;
  int setTransform = 0, setLight = 0, lightEnable = 0, setMaterial = 0, setClipPlane = 0;
  int setVertexDecl = 0, setFvf = 0, setStreamSource = 0, setIndices = 0, useFixedFunction = 0;
  int drawPrimitive = 0, drawIndexedPrimitive = 0, drawPrimitiveUP = 0, drawsRejected = 0;
  int setRenderTarget = 0, setDepthSurface = 0, copyRenderTarget = 0, readTargetPixels = 0;
  int createTexture = 0, createCubeTexture = 0, createVertexBuffer = 0, createIndexBuffer = 0;
  int createDepthSurface = 0, createVertexDecl = 0, createEffect = 0;
  int effectBegin = 0, effectBeginPass = 0, effectEndPass = 0, effectEnd = 0;
  long long verticesDrawn = 0, primitivesDrawn = 0;
};
using NullCounters = DeviceCounters;

class Device {
 public:
  virtual ~Device() = default;

  virtual bool IsNull() const = 0;
  virtual DeviceCaps Caps() const = 0;

  // The framework tells the device the size of the back buffer on creation
  // and after every reset. The back buffer has its own depth surface.
  virtual void SetBackBufferSize(int width, int height) = 0;
  virtual int BackBufferWidth() const = 0;
  virtual int BackBufferHeight() const = 0;

  // EndScene also presents: the back buffer is copied to the window's
  // framebuffer, ready for the framework's buffer swap.
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;

  // Clears the current viewport of the current target (colour 0xAARRGGBB),
  // whatever the colour-write mask; depth and stencil only when a depth
  // surface is bound.
  virtual void Clear(unsigned flags, uint32_t colour, float z, unsigned stencil) = 0;
  // Refused (the viewport stays) when it reaches outside the current target.
  virtual void SetViewport(const Viewport& vp) = 0;
  virtual Viewport GetViewport() const = 0;

  // Reads the current target (the back buffer or a render target) as it
  // would be shown.
  virtual bool ReadBack(ReadbackImage& out) = 0;

  // --- states ---
  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(RenderState state) const = 0;
  void SetRenderStateF(RenderState s, float v) { SetRenderState(s, std::bit_cast<uint32_t>(v)); }
  float GetRenderStateF(RenderState s) const { return std::bit_cast<float>(GetRenderState(s)); }
  virtual void SetSamplerState(int stage, SamplerState state, uint32_t value) = 0;
  virtual uint32_t GetSamplerState(int stage, SamplerState state) const = 0;
  virtual void SetStageState(int stage, StageState state, uint32_t value) = 0;
  virtual uint32_t GetStageState(int stage, StageState state) const = 0;

  // Typed shorthands over the calls above.
  void SetBlend(bool on) { SetRenderState(RenderState::BlendEnable, on); }
  void SetBlendFunc(Blend src, Blend dst) {
    SetRenderState(RenderState::SrcBlend, uint32_t(src));
    SetRenderState(RenderState::DestBlend, uint32_t(dst));
  }
  void SetAlphaTest(bool on, uint32_t ref) {
    SetRenderState(RenderState::AlphaTestEnable, on);
    SetRenderState(RenderState::AlphaRef, ref);
  }
  void SetCull(Cull c) { SetRenderState(RenderState::CullMode, uint32_t(c)); }
  void SetFilters(int stage, Filter f) {
    SetSamplerState(stage, SamplerState::MagFilter, uint32_t(f));
    SetSamplerState(stage, SamplerState::MinFilter, uint32_t(f));
    SetSamplerState(stage, SamplerState::MipFilter, uint32_t(f));
  }
  void SetAddress(int stage, Address a) {
    SetSamplerState(stage, SamplerState::AddressU, uint32_t(a));
    SetSamplerState(stage, SamplerState::AddressV, uint32_t(a));
  }

  // Textures bound to stages 0..7 (null unbinds). Destroying a bound texture
  // unbinds it.
  virtual void SetTexture(int stage, const BaseTexture* tex) = 0;
  virtual const BaseTexture* GetTexture(int stage) const = 0;

  // --- fixed-function transform and lighting ---
  virtual void SetTransform(TransformKind kind, const float m[16]) = 0;
  virtual const float* GetTransform(TransformKind kind) const = 0;
  virtual void SetLight(int index, const Light& light) = 0;
  virtual const Light& GetLight(int index) const = 0;
  virtual void LightEnable(int index, bool on) = 0;
  virtual bool IsLightEnabled(int index) const = 0;
  virtual void SetMaterial(const Material& m) = 0;
  virtual const Material& GetMaterial() const = 0;
  // Plane (a, b, c, d) keeps points with a x + b y + c z + d >= 0: world
  // space for fixed-function draws, clip space for effect draws.
  virtual void SetClipPlane(int index, const float plane[4]) = 0;
  virtual const float* GetClipPlane(int index) const = 0;

  // --- vertex input ---
  // The last of the two calls decides how stream 0 is read.
  virtual void SetVertexDecl(const VertexDecl* decl) = 0;
  virtual void SetFvf(uint32_t fvf) = 0;
  virtual uint32_t GetFvf() const = 0;  // 0 while a declaration is set
  virtual const VertexDecl* GetVertexDecl() const = 0;
  virtual void SetStreamSource(const VertexBuffer* vb, size_t offset, int stride) = 0;
  virtual void SetIndices(const IndexBuffer* ib) = 0;
  // Ends any effect program: the following draws use the built-in
  // fixed-function program (until an effect pass begins).
  virtual void UseFixedFunction() = 0;

  // --- draws (counted; a draw without a vertex source, or with counts
  // outside its buffers, is rejected and counted as drawsRejected) ---
  virtual void DrawPrimitive(Primitive type, int startVertex, int primitiveCount) = 0;
  virtual void DrawIndexedPrimitive(Primitive type, int baseVertex, int minIndex, int numVertices,
                                    int startIndex, int primitiveCount) = 0;
  virtual void DrawPrimitiveUP(Primitive type, int primitiveCount, const void* vertices, int stride) = 0;

  // --- resources ---
  // levels 0: the full chain down to 1 x 1. Render targets have one level.
  virtual std::unique_ptr<Texture> CreateTexture(int width, int height, int levels) = 0;
  virtual std::unique_ptr<Texture> CreateRenderTarget(int width, int height) = 0;
  virtual std::unique_ptr<CubeTexture> CreateCubeTexture(int edge, int levels) = 0;
  virtual std::unique_ptr<DepthSurface> CreateDepthSurface(int width, int height) = 0;
  virtual std::unique_ptr<VertexBuffer> CreateVertexBuffer(size_t bytes, BufferUsage usage) = 0;
  virtual std::unique_ptr<IndexBuffer> CreateIndexBuffer(size_t bytes, IndexFormat format, BufferUsage usage) = 0;
  virtual std::unique_ptr<VertexDecl> CreateVertexDecl(std::span<const VertexElement> elements) = 0;
  // Null when a shader does not compile or link; the log says why.
  virtual std::unique_ptr<Effect> CreateEffect(const EffectDesc& desc, std::string* log = nullptr) = 0;

  // --- render targets ---
  // Null colour selects the back buffer; null depth leaves the target
  // without depth buffer (no depth test, no depth writes). The back buffer's
  // own depth surface is DefaultDepthSurface(). Setting the colour target
  // resets the viewport to the whole target.
  virtual void SetRenderTarget(Texture* target) = 0;
  virtual Texture* GetRenderTarget() const = 0;
  virtual void SetDepthSurface(DepthSurface* depth) = 0;
  virtual DepthSurface* GetDepthSurface() const = 0;
  virtual DepthSurface* DefaultDepthSurface() = 0;
  // Stretch copy between colour targets; null names the back buffer.
  virtual bool CopyRenderTarget(const Texture* src, Texture* dst, bool linear) = 0;
  // A render target's (or, for null, the back buffer's) pixels as Direct3D
  // keeps them: BGRA bytes, top row first, width x 4 bytes a row.
  virtual bool ReadTargetPixels(const Texture* target, std::vector<uint8_t>& bgra) = 0;

  virtual const DeviceCounters& Counters() const = 0;
  // Bytes of texture pixels the device holds in memory beside the GPU's:
  // the copies of levels being locked, and of levels kept because they are
  // rewritten (a device that holds no pixels of its own keeps every copy).
  virtual size_t TextureCopyBytes() const = 0;
};

// Needs a current OpenGL 3.3 core context; null when the context is unusable.
std::unique_ptr<Device> CreateGLDevice(int width, int height);
std::unique_ptr<Device> CreateNullDevice(int width, int height);

}  // namespace gfx
