#pragma once
// Two small batches of glowing world effects: stars (camera-facing squares
// that swing a little, a developer display) and beams (ribbons of three
// segments between two points, faded in at the start and out at the end).
// Records queue up during the frame; each render call draws its whole queue
// in one user-pointer draw and empties it.
//
// Vertices are the 36-byte D3D_CTN_VERT. A star corner's normal holds its
// offset from the centre in view-space x and y (z: -0.002575), which the
// "RenderStar" vertex shader adds after the projection (x already squeezed
// by the screen's height over width); the fixed-function path turns it back
// by the inverse view rotation and adds it to the position in memory. A beam
// vertex's normal holds its half-width offset across the beam as the camera
// sees it, turned into world space: "RenderBeam" adds it to the position
// before the projection, and the fixed-function path adds it in memory.

#include <cstdint>
#include <vector>

namespace gfx {
class VertexDecl;
}

struct StarRecord {
  float position[3];  // world space
  uint32_t colour;    // 0xAARRGGBB
  float size;
};
static_assert(sizeof(StarRecord) == 20);

struct BeamRecord {
  float start[3];
  float end[3];
  uint32_t colourA;  // from 20 percent along
  uint32_t colourB;  // to 80 percent along
  float width;
  int32_t flags;     // kBeamScrollSlow or kBeamScrollFast
  float phase;       // added to the scrolled texture u
};
static_assert(sizeof(BeamRecord) == 44);

struct CtnVertex {
  float position[3];
  float normal[3];
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(CtnVertex) == 36);

inline constexpr int32_t kBeamScrollSlow = 8;
inline constexpr int32_t kBeamScrollFast = 16;

class StarBeamBatches {
 public:
  static constexpr int kQueueLimit = 1048;
  // Draw-time limits; above the queue limit, so they never act.
  static constexpr int kStarDrawLimit = 10000;
  static constexpr int kBeamDrawLimit = 3333;
  static constexpr int kVerticesPerStar = 6;
  static constexpr int kVerticesPerBeam = 18;
  static constexpr float kStarDepthNudge = -0.002575f;

  // The renderer core's batches.
  static StarBeamBatches& Get();

  // False (and the record dropped) once the queue holds kQueueLimit.
  bool AddStar(const StarRecord& star);
  bool AddBeam(const BeamRecord& beam);
  int StarCount() const { return int(mStars.size()); }
  int BeamCount() const { return int(mBeams.size()); }

  // Stars are drawn only while debug option 4 is on; both empty their queue.
  void RenderStars();
  void RenderBeams();

  // Turns point lists of the drawing layer into stars at their
  // world-transformed positions (size: alpha x 32 / 255); other primitives
  // draw as usual.
  void InstallPointHook();
  static void RemovePointHook();

  // GameClock's effect time in seconds, which swings the stars and scrolls
  // the beams; the frame sets it before the batches draw.
  void SetEffectTime(float seconds) { mEffectTime = seconds; }
  // The declaration the batches draw with; without one, the renderer core's
  // D3D_CTN_VERT, and without a core the equivalent flexible format.
  void SetVertexDecl(const gfx::VertexDecl* decl) { mDecl = decl; }

  // The vertices of a draw, exposed for inspection: hx and hy are the
  // horizontal and vertical half-sizes per unit of star size; f is the beam
  // width factor; view is the view matrix the beams face (16 floats).
  static void BuildStarVertices(const StarRecord* stars, int count, float time, float hx, float hy,
                                std::vector<CtnVertex>& out);
  static void BuildBeamVertices(const BeamRecord* beams, int count, float time, float widthFactor,
                                const float view[16], std::vector<CtnVertex>& out);

 private:
  void DrawStarsShaded(int count);
  void DrawStarsFixed(int count);
  void SetVertexInput();

  std::vector<StarRecord> mStars;
  std::vector<BeamRecord> mBeams;
  std::vector<CtnVertex> mVertices;  // shared by both batches
  float mEffectTime = 0.0f;
  const gfx::VertexDecl* mDecl = nullptr;
};
