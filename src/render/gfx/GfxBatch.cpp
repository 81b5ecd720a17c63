// Colours, vertex attributes, the batch and the draw at End.

#include <algorithm>
#include <cmath>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxState.h"
#include "render/gfx/Pick.h"
#include "render/textures/Texturehandler.h"

namespace Gfx {

namespace detail {
// Collects vertices, each with the current colour and texture coordinate, in one static array and
// turns them into a draw. Begin empties the batch and sets the mode, the inline Vertex3 appends
// until the count reaches slowAt, SlowVertex then flushes or completes a quad, and End passes the
// batch to the hook, the pick test or the device. Colour, texture coordinate and depth are not
// reset by Begin or End, so they carry over to the next primitive.
BatchState gBatch;
Vertex gVertices[kBatchSize];
}  // namespace detail

using detail::gBatch;
using detail::gVertices;
using detail::State;
using detail::WrappedByte;

namespace {

// x 255, truncated, clamped to a byte.
uint32_t ClampedByte(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  return uint32_t(f * 255.0f);
}

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

}  // namespace

void SetColour3f(float r, float g, float b) {
  gBatch.colour = Pack(255, ClampedByte(r), ClampedByte(g), ClampedByte(b));
}

void SetColourVec3(const Vec3& c) { gBatch.colour = Pack(255, WrappedByte(c.x), WrappedByte(c.y), WrappedByte(c.z)); }

void SetColour4f(float r, float g, float b, float a) {
  // Only alpha is clamped here. A colour channel above 1 wraps: 1.5 becomes 382, which is stored
  // as 126.
  gBatch.colour = Pack(ClampedByte(a), WrappedByte(r), WrappedByte(g), WrappedByte(b));
}

void SetColourVec4(const Vec4& c) { SetColour4f(c.x, c.y, c.z, c.w); }

void SetTexCoordv(const float uv[2]) { SetTexCoord(uv[0], uv[1]); }

void SetNormal(const Vec3& n) { State().normal = n; }
void SetNormal(float x, float y, float z) { State().normal = Vec3(x, y, z); }
const Vec3& GetNormal() { return State().normal; }

void SetDepth(float z) { gBatch.depth = z; }
void ResetDepth() { gBatch.depth = kDefaultDepth; }
float GetDepth() { return gBatch.depth; }

namespace {

constexpr int kFlushAt = kBatchSize - kFlushMargin;

void UpdateSlowAt() {
  // In quad mode the limit is the fourth corner: with quadStart 6, slots 6 to 8 take the fast path
  // and the vertex at count 9 goes to SlowVertex.
  gBatch.slowAt = gBatch.mode == GFX_QUADS ? std::min(kFlushAt, gBatch.quadStart + 3) : kFlushAt;
}

}  // namespace

void Begin(int mode) {
  ++State().beginBalance;
  gBatch.count = 0;
  if (mode == GFX_QUADS) gBatch.quadStart = 0;
  gBatch.mode = mode;
  // The limit depends on both mode and quadStart, so this must follow their assignment.
  UpdateSlowAt();
}

void Vertex2v(const float xy[2]) { Vertex2(xy[0], xy[1]); }
void Vertex3v(const Vec3& p) { Vertex3(p.x, p.y, p.z); }
void Vertex3v(const float xyz[3]) { Vertex3(xyz[0], xyz[1], xyz[2]); }

namespace detail {

void SlowVertex(float x, float y, float z) {
  // The limit, 319980, divides by 2, 3 and 6, so lines, triangles and expanded quads are flushed
  // between whole primitives, not in the middle of one.
  if (gBatch.count >= kFlushAt) {
    // Draw the batch as it stands and start the same primitive again with
    // this vertex; strips and fans restart here.
    const int mode = gBatch.mode;
    // End lowers the begin balance and Begin raises it again, so a flush leaves the caller's
    // balance as it was.
    End();
    Begin(mode);
  }
  gVertices[gBatch.count] = Vertex{x, y, z, gBatch.colour, gBatch.u, gBatch.v};
  ++gBatch.count;
  if (gBatch.mode == GFX_QUADS && gBatch.count - gBatch.quadStart == 4) {
    // A quad (a, b, c, d) becomes the triangles (a, b, c) and (d, a, c).
    const int n = gBatch.count;
    // With corners in slots 0 to 3, slot 4 repeats slot 0 and slot 5 repeats slot 2; the next quad
    // then starts at slot 6.
    gVertices[n] = gVertices[n - 4];
    gVertices[n + 1] = gVertices[n - 2];
    gBatch.count = n + 2;
    gBatch.quadStart = gBatch.count;
  }
  UpdateSlowAt();
}

}  // namespace detail

// Incomplete primitives are dropped: 7 vertices in triangle mode give 2 triangles. An unknown mode
// leaves both outputs unwritten, so they may be read only after a true result.
bool PrimitiveForMode(int mode, int n, gfx::Primitive& type, int& count) {
  switch (mode) {
    case GFX_LINES:
      type = gfx::Primitive::LineList;
      count = n / 2;
      break;
    case GFX_LINE_STRIP:
    case GFX_LINE_STRIP_2:
      type = gfx::Primitive::LineStrip;
      count = n >= 2 ? n - 1 : 0;
      break;
    case GFX_QUAD_STRIP:
      type = gfx::Primitive::TriangleStrip;
      // Each pair after the first adds two triangles, so 6 vertices give 4.
      count = n >= 4 ? n - 2 : 0;
      break;
    case GFX_QUADS:
    case GFX_TRIANGLES:
      type = gfx::Primitive::TriangleList;
      count = n / 3;
      break;
    case GFX_POINTS:
      type = gfx::Primitive::PointList;
      count = n;
      break;
    case GFX_TRIANGLE_FAN:
    case GFX_TRIANGLE_FAN_2:
      type = gfx::Primitive::TriangleFan;
      count = n >= 3 ? n - 2 : 0;
      break;
    case GFX_TRIANGLE_STRIP:
      type = gfx::Primitive::TriangleStrip;
      count = n >= 3 ? n - 2 : 0;
      break;
    default:
      return false;
  }
  return count > 0;
}

int End() {
  auto& s = State();
  --s.beginBalance;
  // The hook comes before the pick test and the in-frame check, so it runs in either case and its
  // result goes to the caller.
  if (s.endHook) return s.endHook();
  if (GetRenderMode() == GFX_SELECT && gBatch.count > 0) {
    detail::PickTestBatch();
    return 0;
  }
  if (!s.inFrame) return 0;

  UploadTransforms();
  D3DDevice->SetRenderState(gfx::RenderState::Lighting, 0);
  detail::CaptureBatchBounds();
  ++s.frameDraws;

  gfx::Primitive type;
  int primitives = 0;
  bool draws = PrimitiveForMode(gBatch.mode, gBatch.count, type, primitives);
  if (gBatch.count > 0) {
    // With a shader active, its own pipeline setup must stay bound, so the fixed-function state is
    // set only without one.
    if (!s.shaderActive) {
      D3DDevice->UseFixedFunction();
      D3DDevice->SetFvf(kVertexFormat);
    }
    if (draws) DrawPrimitiveUP(type, primitives, gVertices, sizeof(Vertex));
  }
  return 0;
}

void BindTexture(int /*target*/, int textureId) {
  if (!State().inFrame) return;
  if (const Texturehandler* handler = Texturehandler::Get()) handler->Bind(textureId, 0);
}

void AddBeginBalance() { ++State().beginBalance; }
void SubBeginBalance() { --State().beginBalance; }
int GetBeginBalance() { return State().beginBalance; }

void SetEndHook(EndHook hook) { State().endHook = hook; }
EndHook GetEndHook() { return State().endHook; }

const Vertex* GetBatch() { return gVertices; }
int GetBatchCount() { return gBatch.count; }
int GetMode() { return gBatch.mode; }

void SetInFrame(bool inFrame) { State().inFrame = inFrame; }
bool IsInFrame() { return State().inFrame; }
void ResetFrameDrawCount() { State().frameDraws = 0; }
int GetFrameDrawCount() { return State().frameDraws; }

}  // namespace Gfx
