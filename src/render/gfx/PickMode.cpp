// Pick mode, bounds capture and the debug-line list.

#include <algorithm>
#include <bit>
#include <cmath>

#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Pick.h"

namespace Gfx {

namespace {

// The top index doubles as the number of names in a hit record, because the bottom slot is left
// out of records. The write position counts 32-bit words.
struct PickState {
  int renderMode = GFX_RENDER;
  Vec3 rayOrigin{0, 0, 0};
  Vec3 rayDirection{0, 0, 0};
  uint32_t* buffer = nullptr;
  int size = 0;
  int writePos = 0;
  int hits = 0;
  uint32_t names[kMaxPickNames + 1] = {};
  int top = 0;       // index of the top name; 0 is the bottom slot
  int overflow = 0;  // pushes beyond the stack, counted so pops stay paired
};

struct BoundsState {
  int mode = CAPTURE_STOPPED;
  BoundsBox boxes[kMaxBoundsBoxes];
  int count = 0;
  int open = -1;  // the box being collected into; -1 when the array was full
  int draws = 0;
  int vertices = 0;
  BoundsState() {
    for (auto& b : boxes) Empty(b);
  }
  // An empty box is inside out, with its minimum above its maximum, so the first point widened
  // into it sets both: x = 5 gives 5 and 5.
  static void Empty(BoundsBox& b) {
    std::fill(b.min, b.min + 3, 1e30f);
    std::fill(b.max, b.max + 3, -1e30f);
  }
};

PickState gPick;
BoundsState gBounds;
DebugLine gLines[kMaxDebugLines];
int gLineCount = 0;

Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The ray parameter of the hit on the triangle, or a negative value.
float RayTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Solves o + t*d = a + u*e1 + v*e2 by the Möller-Trumbore method. For a = (0, 0, 0), b = (1, 0,
  // 0), c = (0, 1, 0) and a ray from (0.25, 0.25, -2) along (0, 0, 1), u and v are 0.25 and t is
  // 2.
  Vec3 e1 = Sub(b, a), e2 = Sub(c, a);
  Vec3 p = Cross(d, e2);
  float det = Dot(e1, p);
  // A determinant near 0 means the ray runs parallel to the triangle or the triangle has no area,
  // and dividing by it would give useless values. Testing the absolute value lets both faces be
  // hit.
  if (std::fabs(det) < 1e-12f) return -1;
  float inv = 1.0f / det;
  Vec3 s = Sub(o, a);
  float u = Dot(s, p) * inv;
  if (u < 0 || u > 1) return -1;
  Vec3 q = Cross(s, e1);
  float v = Dot(d, q) * inv;
  // Together with u >= 0 these bounds keep the point inside all three edges.
  if (v < 0 || u + v > 1) return -1;
  return Dot(e2, q) * inv;
}

// Vertices are carried into world space because the pick ray is given there.
Vec3 WorldOf(const Vertex& v) { return TransformPoint(Vec3(v.x, v.y, v.z)); }

// One hit for the first triangle the ray meets; true when one was hit.
bool TestTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  const Vec3& o = gPick.rayOrigin;
  const Vec3& d = gPick.rayDirection;
  float t = RayTriangle(o, d, WorldOf(a), WorldOf(b), WorldOf(c));
  if (t < 0) return false;
  // The parameter counts lengths of the direction vector, which need not be 1: a direction of
  // length 2 with t = 3 is a distance of 6.
  Vec3 along(d.x * t, d.y * t, d.z * t);
  AddPickHit(std::sqrt(Dot(along, along)));
  return true;
}

void Widen(BoundsBox& box, const Vec3& p) {
  const float v[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) {
    box.min[i] = std::min(box.min[i], v[i]);
    box.max[i] = std::max(box.max[i], v[i]);
  }
}

// Opens the next box, or none when all are in use.
int OpenBox() {
  // The count doubles as the index of the next free box, so a full array is refused before
  // anything is touched.
  if (gBounds.count >= kMaxBoundsBoxes) return -1;
  BoundsState::Empty(gBounds.boxes[gBounds.count]);
  return gBounds.count++;
}

}  // namespace

// The hit count is read before the mode changes, and only leaving pick mode reports it. It is not
// cleared here; SetPickBuffer does that.
int RenderMode(int mode) {
  int hits = gPick.renderMode == GFX_SELECT ? gPick.hits : 0;
  gPick.renderMode = mode;
  return hits;
}

int GetRenderMode() { return gPick.renderMode; }

void SetPickRay(const Vec3& origin, const Vec3& direction) {
  gPick.rayOrigin = origin;
  gPick.rayDirection = direction;
}

void GetPickRay(Vec3& origin, Vec3& direction) {
  origin = gPick.rayOrigin;
  direction = gPick.rayDirection;
}

// Starts a new run of records at the head of the buffer. The pointer is kept, not the contents, so
// the buffer must outlive the picking. A negative size becomes 0, into which no record fits.
void SetPickBuffer(int size, uint32_t* buffer) {
  gPick.buffer = buffer;
  gPick.size = std::max(size, 0);
  gPick.writePos = 0;
  gPick.hits = 0;
}

void InitNames() {
  gPick.top = 0;
  gPick.overflow = 0;
  gPick.names[0] = 0;
}

// While pushes are in overflow the current name has no slot, and writing here would change the
// last name that was stored.
void LoadName(uint32_t name) {
  if (gPick.overflow == 0) gPick.names[gPick.top] = name;
}

// With 34 names stored, a 35th push only raises the overflow count, and its pop lowers it again,
// leaving the 34th name on top.
void PushName(uint32_t name) {
  if (gPick.top >= kMaxPickNames || gPick.overflow > 0) {
    ++gPick.overflow;
    return;
  }
  gPick.names[++gPick.top] = name;
}

void PopName() {
  if (gPick.overflow > 0)
    --gPick.overflow;
  else if (gPick.top > 0)
    --gPick.top;
}

int GetNameCount() { return gPick.top; }

// A record takes three words besides its names, so two names need five. The distance is stored as
// the bits of a float: 2048 is written as 1.0. A record that is dropped is not counted as a hit,
// yet the name count is still returned.
int AddPickHit(float distance) {
  int count = gPick.top;
  int words = count + 3;
  if (gPick.hits < kMaxPickHits && gPick.buffer && gPick.writePos + words <= gPick.size) {
    uint32_t* out = gPick.buffer + gPick.writePos;
    *out++ = uint32_t(count);
    *out++ = std::bit_cast<uint32_t>(distance * kPickDistanceScale);
    for (int i = 1; i <= count; ++i) *out++ = gPick.names[i];
    *out = kHitRecordEnd;
    gPick.writePos += words;
    ++gPick.hits;
  }
  return count;
}

// Solves t*t + 2*b*t + c = 0 for the points where the ray crosses the sphere. All terms are
// divided by the squared length of the direction, hence the early return for a zero direction.
bool AddPickSphere(const Vec3& centre, float radius) {
  const Vec3& o = gPick.rayOrigin;
  const Vec3& d = gPick.rayDirection;
  float dd = Dot(d, d);
  if (dd == 0) return false;
  Vec3 oc = Sub(o, centre);
  float b = Dot(oc, d) / dd;
  float c = (Dot(oc, oc) - radius * radius) / dd;
  float disc = b * b - c;
  if (disc < 0) return false;
  // The nearer crossing, negative when the origin is inside. From the origin along (0, 0, 2) to a
  // sphere at (0, 0, 10) of radius 2, b is -5, c is 24 and t is 4, which scaled by the direction's
  // length gives a distance of 8.
  float t = -b - std::sqrt(disc);
  if (-b + std::sqrt(disc) < 0) return false;  // entirely behind the origin
  AddPickHit(std::max(0.0f, t * std::sqrt(dd)));
  return true;
}

int GetHitCount() { return gPick.hits; }

// Only arms the capture; the box is opened by the next captured batch. Boxes collected earlier in
// the frame stay.
void BeginBoundsCapture() {
  gBounds.mode = CAPTURE_ARMED;
  gBounds.draws = 0;
  gBounds.vertices = 0;
}

// Either of the next two calls ends collecting, and they differ just in the mode reported
// afterwards. Boxes and totals remain readable.
void EndBoundsCapture() { gBounds.mode = CAPTURE_STOPPED; }
void StopBoundsCapture() { gBounds.mode = CAPTURE_OFF; }
int GetBoundsCaptureMode() { return gBounds.mode; }

// The new box also becomes the open one, so batches widen it while a capture is collecting. An
// armed capture opens its own box at its first batch instead.
void AddBoundsSphere(const Vec3& centre, float radius) {
  int i = OpenBox();
  gBounds.open = i;
  if (i < 0) return;
  BoundsBox& b = gBounds.boxes[i];
  b.min[0] = centre.x - radius, b.min[1] = centre.y - radius, b.min[2] = centre.z - radius;
  b.max[0] = centre.x + radius, b.max[1] = centre.y + radius, b.max[2] = centre.z + radius;
}

int GetBoundsBoxCount() { return gBounds.count; }
// The index must lie from 0 to GetBoundsBoxCount() - 1.
const BoundsBox& GetBoundsBox(int index) { return gBounds.boxes[index]; }
int GetCaptureDraws() { return gBounds.draws; }
int GetCaptureVertices() { return gBounds.vertices; }

// The returned pointer leads into the shared list, and its slot is reused after ResetFrameLists.
DebugLine* AddDebugLine(const Vec3& from, const Vec3& to, uint32_t colour) {
  if (gLineCount >= kMaxDebugLines) return nullptr;
  DebugLine& l = gLines[gLineCount++];
  l = DebugLine{{from.x, from.y, from.z}, {to.x, to.y, to.z}, colour};
  return &l;
}

DebugLine* AddDebugSegment(const Vec3& a, const Vec3& b, uint32_t colour) {
  return AddDebugLine(TransformPoint(a), TransformPoint(b), colour);
}

void DrawDebugBox(const Vec3& c, float halfSize) {
  float h = halfSize * 1.1f;
  // Bits 0, 1 and 2 of the number pick the larger x, y and z: corner 5 lies at +x, -y, +z.
  auto corner = [&](int i) {
    return Vec3(c.x + (i & 1 ? h : -h), c.y + (i & 2 ? h : -h), c.z + (i & 4 ? h : -h));
  };
  // Corners 0..3 lie on the face at the smaller z, 4..7 on the larger.
  static const int kRing[4] = {0, 1, 3, 2};
  // Neighbours in the ring 0, 1, 3, 2 differ in one bit, so each step follows an edge and not a
  // diagonal.
  for (int k = 0; k < 4; ++k) {
    int a = kRing[k], b = kRing[(k + 1) % 4];
    AddDebugSegment(corner(a), corner(b), 0x40FF4400u);
  }
  // Adding 4 changes only z, which joins each corner to its partner on the other face.
  for (int k = 0; k < 4; ++k) AddDebugSegment(corner(kRing[k]), corner(kRing[k] + 4), 0x40FF8888u);
  for (int k = 0; k < 4; ++k) {
    int a = kRing[k] + 4, b = kRing[(k + 1) % 4] + 4;
    AddDebugSegment(corner(a), corner(b), 0x40FF0044u);
  }
}

int GetDebugLineCount() { return gLineCount; }
const DebugLine* GetDebugLines() { return gLines; }

// Only the counts are reset, as boxes are emptied on opening and lines overwritten on adding. A
// capture still collecting widens nothing until another box is opened.
void ResetFrameLists() {
  gBounds.count = 0;
  gBounds.open = -1;
  gLineCount = 0;
}

namespace detail {

// Stops at the first triangle hit in batch order, which need not be the nearest, so a batch leaves
// at most one record. A fan of five vertices is tested as (0, 1, 2), (0, 2, 3) and (0, 3, 4).
// Modes not listed are not picked.
void PickTestBatch() {
  const Vertex* v = GetBatch();
  int n = GetBatchCount();
  switch (GetMode()) {
    case GFX_QUADS:  // the batch already holds two triangles per quad
      for (int k = 0; k + 2 < n; k += 3)
        if (TestTriangle(v[k], v[k + 1], v[k + 2])) return;
      break;
    case GFX_TRIANGLE_FAN:
    case GFX_TRIANGLE_FAN_2:
      for (int i = 2; i < n; ++i)
        if (TestTriangle(v[0], v[i - 1], v[i])) return;
      break;
    default:
      break;
  }
}

void CaptureBatchBounds() {
  if (gBounds.mode == CAPTURE_OFF || gBounds.mode == CAPTURE_STOPPED) return;
  // The box is opened at the first batch rather than at the start call, so a capture without draws
  // uses up none.
  if (gBounds.mode == CAPTURE_ARMED) {
    gBounds.open = OpenBox();
    gBounds.mode = CAPTURE_COLLECTING;
  }
  const Vertex* v = GetBatch();
  int n = GetBatchCount();
  ++gBounds.draws;
  gBounds.vertices += n;
  // Draws and vertices are counted above even when no box was free.
  if (gBounds.open < 0) return;
  BoundsBox& box = gBounds.boxes[gBounds.open];
  const xm::Matrix& world = GetUploadedMatrix(STACK_WORLD);
  for (int i = 0; i < n; ++i) {
    xm::Vector4 p = xm::Transform(xm::Vector3{v[i].x, v[i].y, v[i].z}, world);
    Widen(box, Vec3(p.x, p.y, p.z));
  }
}

}  // namespace detail

}  // namespace Gfx
