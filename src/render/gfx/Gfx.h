#pragma once
// The immediate-mode drawing layer every 2D and 3D drawer uses: set a colour
// and a texture coordinate, begin a primitive by a mode code, give vertices,
// end it; keep the world, view and projection stacks; switch states by the
// layer's own codes (GfxCodes.h). Vertices collect in one large batch that
// End hands to the device in one user-pointer draw; the batch is flushed
// early only when it is nearly full.

#include <cstddef>
#include <cstdint>

#include "platform/gfx/Device.h"
#include "render/gfx/GfxMath.h"
#include "render/gfx/GfxCodes.h"

namespace Gfx {

// The batch vertex: the device's flexible format 0x142 (position, diffuse
// colour, one 2D texture coordinate).
struct Vertex {
  float x, y, z;
  uint32_t colour;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(Vertex) == 24);

inline constexpr uint32_t kVertexFormat = gfx::VF_POSITION | gfx::VF_DIFFUSE | gfx::VF_TEX1;
static_assert(kVertexFormat == 0x142);
inline constexpr int kBatchSize = 319992;
// A vertex that would leave fewer than this many free slots flushes first.
inline constexpr int kFlushMargin = 12;
inline constexpr float kDefaultDepth = 0.999f;
inline constexpr int kStackDepth = 16;

// ---- colour and vertex attributes
inline void SetColour(uint32_t argb);
inline uint32_t GetColour();
void SetColour3f(float r, float g, float b);
void SetColourVec3(const Vec3& colour);
void SetColour4f(float r, float g, float b, float a);
void SetColourVec4(const Vec4& colour);
inline void SetTexCoord(float u, float v);
void SetTexCoordv(const float uv[2]);
void SetNormal(const Vec3& n);
void SetNormal(float x, float y, float z);
const Vec3& GetNormal();
void SetDepth(float z);
void ResetDepth();
float GetDepth();

// ---- primitives
void Begin(int mode);
inline void Vertex3(float x, float y, float z);
inline void Vertex2(float x, float y);
void Vertex2v(const float xy[2]);
void Vertex3v(const Vec3& p);
void Vertex3v(const float xyz[3]);
// Draws the batch (or hands it to the end hook, or tests it in pick mode).
// Returns the end hook's result when one is installed, else 0.
int End();
// Only while the in-frame flag is set; the target code is ignored.
void BindTexture(int target, int textureId);

// Callers that call End by hand keep the Begin/End balance with these.
void AddBeginBalance();
void SubBeginBalance();
int GetBeginBalance();

// Installed by the 2D drawing to turn point lists into sprites: End calls it
// in place of drawing. Null removes it.
using EndHook = int (*)();
void SetEndHook(EndHook hook);
EndHook GetEndHook();

// The batch as it stands (End does not empty it; the next Begin does).
const Vertex* GetBatch();
int GetBatchCount();
int GetMode();

// The device primitive and count that End draws for a mode and vertex
// count; false when nothing is drawn.
bool PrimitiveForMode(int mode, int vertexCount, gfx::Primitive& type, int& primitiveCount);

// The frame-render callback sets the flag around its drawing; outside it End
// draws nothing and BindTexture binds nothing.
void SetInFrame(bool inFrame);
bool IsInFrame();
// Draws End has handed on this frame; the shell zeroes it at frame start.
void ResetFrameDrawCount();
int GetFrameDrawCount();

// ---- matrices
int MatrixMode(int code);
int GetMatrixMode();
void PushMatrix();
void PopMatrix();
// Entries above the bottom one on a stack (a StackIndex; 0 = only the
// bottom entry, and for an index that names no stack).
int GetStackDepth(int stack);
void LoadIdentity();
void LoadMatrix(const xm::Matrix& m);
void MultMatrix(const xm::Matrix& m);
void Translate(float x, float y, float z);
void TranslateVec(const Vec3& v);
void Rotate(float degrees, float x, float y, float z);
void RotateRad(float radians, float x, float y, float z);
void RotateQuaternion(const Quat& q);
void Scale(float x, float y, float z);
void Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
void Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
const xm::Matrix& GetWorldMatrix();
const xm::Matrix& GetViewMatrix();
const xm::Matrix& GetProjectionMatrix();
const xm::Matrix& GetStackTop(int stack);
const xm::Matrix& GetCurrentMatrix();
Vec3 GetWorldAxisX();
Vec3 GetWorldPosition();
// World x view x projection, in one matrix that the next call overwrites.
const xm::Matrix& GetWorldViewProj();
// Always through the world stack, whichever stack is selected.
Vec3 TransformPoint(const Vec3& p);
Vec3 TransformNormal(const Vec3& direction, float scale);
// Hands the matrices whose bytes changed since the last upload to the device.
void UploadTransforms();
// Forgets the uploaded matrices, so all three reach the device again.
void ResetTransformCache();
// The matrices last handed to the device.
const xm::Matrix& GetUploadedMatrix(int stack);

// World point to screen fractions (0..1, y down) with depth 1 / w; w = 0
// gives (0, 0, -1).
Vec3 ProjectToScreen(const Vec3& world);
// The ray through a pixel of a viewport of the given size: the eye (view
// depth 0) and the unit direction towards view depth 1.
void PixelToWorldRay(float px, float py, float width, float height, Vec3& origin, Vec3& direction);

// ---- states
void Enable(int code);
void Disable(int code);
bool IsTexturingEnabled();
void BlendFunc(int source, int destination);
void CullFace(int code);
void DepthMask(bool on);
void DepthFunc(int code);
void AlphaFunc(int function, float reference);
bool IsBlendEnabled();
void SetClipPlanes(uint32_t mask);
void SetShaderActive(bool active);
bool IsShaderActive();

// ---- lights and fog
void Light(int lightCode, int parameter, const float* values);
// The light record of code 18, 19 or 60; null for other codes.
const gfx::Light* GetLight(int lightCode);
void LightAmbient(int parameter, const float rgba[4]);
void Fog(int parameter, float value);
void FogColour(int parameter, const Vec3& colour);
void FogMode(int mode);

// Copies kept for shaders.
struct ShaderLighting {
  float lightDir[3][4];
  float ambient[4];
  float fogStart;
  float fogEnd;
};
const ShaderLighting& GetShaderLighting();

// ---- frame
void SetClearColour(float r, float g, float b, float a);
uint32_t GetClearColour();
void Clear(unsigned bits);
void ClearAll();
// Kept for the drawers; the device viewport is not touched.
void SetViewport(int x, int y, int width, int height);
// Query code 1 writes x, y, width, height.
void GetViewport(int query, int out[4]);
// Restores the lights and the stacks; called when the device is created.
void Reset();

// ---- inline vertex path (the hot loop of every drawer)
namespace detail {
struct BatchState {
  int count = 0;
  // The count at which the next vertex takes the slow path: the early flush,
  // or the fourth corner of a quad.
  int slowAt = kBatchSize - kFlushMargin;
  int mode = 0;
  int quadStart = 0;  // the batch slot of the current quad's first corner
  uint32_t colour = 0;
  float u = 0, v = 0;
  float depth = kDefaultDepth;
};
extern BatchState gBatch;
extern Vertex gVertices[kBatchSize];
void SlowVertex(float x, float y, float z);
}  // namespace detail

inline void Vertex3(float x, float y, float z) {
  detail::BatchState& b = detail::gBatch;
  if (b.count >= b.slowAt) [[unlikely]] {
    detail::SlowVertex(x, y, z);
    return;
  }
  // One store of the whole vertex; the attributes are read before it.
  detail::gVertices[b.count] = Vertex{x, y, z, b.colour, b.u, b.v};
  ++b.count;
}

inline void Vertex2(float x, float y) { Vertex3(x, y, detail::gBatch.depth); }

// The batch's vertex memory, lent whole to a drawer that writes vertices of
// its own layout there (the puff billboards, 64-byte vertices); no
// immediate-mode drawing may run while it is lent.
inline constexpr size_t kBatchBytes = sizeof(Vertex) * size_t(kBatchSize);
inline void* BatchMemory() { return detail::gVertices; }

inline void SetColour(uint32_t argb) { detail::gBatch.colour = argb; }
inline uint32_t GetColour() { return detail::gBatch.colour; }
inline void SetTexCoord(float u, float v) {
  detail::gBatch.u = u;
  detail::gBatch.v = v;
}

}  // namespace Gfx
