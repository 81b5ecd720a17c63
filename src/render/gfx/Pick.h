#pragma once
// Instruments that ride on the drawing layer: pick mode (primitives are
// tested against the pick ray instead of drawn, and hits leave records with
// the name stack), bounds capture (world boxes around the primitives drawn
// between a start and a stop) and the per-frame list of debug lines.

#include <cstdint>

#include "render/gfx/GfxMath.h"


namespace Gfx {

inline constexpr int kMaxPickNames = 34;   // pushed names above the bottom slot
inline constexpr int kMaxPickHits = 65;
inline constexpr int kMaxBoundsBoxes = 120;
inline constexpr int kMaxDebugLines = 32000;
inline constexpr uint32_t kHitRecordEnd = 0xFFFFFFFFu;
inline constexpr float kPickDistanceScale = 1.0f / 2048.0f;

// 51 draws, 49 picks. Returns the hit count when pick mode is left, else 0.
int RenderMode(int mode);
int GetRenderMode();

// The ray that pick mode tests against, in world space.
void SetPickRay(const Vec3& origin, const Vec3& direction);
void GetPickRay(Vec3& origin, Vec3& direction);

// The caller's buffer of `size` 32-bit words. A record that would not fit
// in it is not written.
void SetPickBuffer(int size, uint32_t* buffer);
void InitNames();
void LoadName(uint32_t name);
void PushName(uint32_t name);
void PopName();
// Pushed names above the bottom slot.
int GetNameCount();
// Writes a hit record (count, distance / 2048, the names, 0xFFFFFFFF);
// returns the name count.
int AddPickHit(float distance);
// Tests a sphere against the pick ray and records a hit at the distance
// where the ray enters it (0 when the origin is inside). True on a hit.
bool AddPickSphere(const Vec3& centre, float radius);
int GetHitCount();

struct BoundsBox {
  float min[3];
  float max[3];
};
enum BoundsCaptureMode { CAPTURE_OFF = 0, CAPTURE_ARMED = 1, CAPTURE_COLLECTING = 2, CAPTURE_STOPPED = 3 };

void BeginBoundsCapture();
void EndBoundsCapture();
void StopBoundsCapture();
int GetBoundsCaptureMode();
// Opens a new box from centre - radius to centre + radius.
void AddBoundsSphere(const Vec3& centre, float radius);
int GetBoundsBoxCount();
const BoundsBox& GetBoundsBox(int index);
int GetCaptureDraws();
int GetCaptureVertices();

struct DebugLine {
  float from[3];
  float to[3];
  uint32_t colour;
};
static_assert(sizeof(DebugLine) == 28);

// Null when the frame's list is full and the line was dropped.
DebugLine* AddDebugLine(const Vec3& from, const Vec3& to, uint32_t colour);
// The segment between two points carried through the world matrix.
DebugLine* AddDebugSegment(const Vec3& a, const Vec3& b, uint32_t colour);
// The 12 edges of a cube of half size x 1.1 around the centre, through the
// world matrix.
void DrawDebugBox(const Vec3& centre, float halfSize);
int GetDebugLineCount();
const DebugLine* GetDebugLines();
// Boxes and debug lines live for one frame.
void ResetFrameLists();

namespace detail {
// Called by End.
void PickTestBatch();
void CaptureBatchBounds();
}  // namespace detail

}  // namespace Gfx
