#pragma once
// Billow particles drawn as camera-facing puffs through the technique
// "Smoky3". The quads sample the 64-frame atlas "Out/Fluid/Billow/Anim.BMP"
// (16 cells of 64 x 64 a row, frames 0..63 in the first four rows); per
// puff the vertices carry the frame's uv rectangle, the fraction towards
// the next frame, three contrast pairs and five colours of the puff type's
// keyframes interpolated at the particle's age.
//
// A batch borrows the drawing layer's batch vertex memory from Begin to
// End, so no other immediate-mode drawing may run in between.

#include "core/math/Vec3.h"
#include "effects/puffs/PuffTypes.h"
#include "render/engine/VertexDecls.h"

using PuffVertex = D3D_PUFF_VERT;

inline constexpr const char* kBillowAtlas = "Out/Fluid/Billow/Anim.BMP";
inline constexpr int kPuffVertexCapacity = 119997;

// The frame, the fraction towards the next frame and the keyframe at an age.
struct PuffFrame {
  int frame = 0;
  float fraction = 0.0f;
};
// `out` receives the interpolated keyframe.
PuffFrame LookupPuffFrame(float age, float life, float timeScale, float phase, float totalDuration,
                          PuffKeyframe& out, const PuffKeyframe* keys, int keyCount);

struct PuffUV {
  float left, top, right, bottom;
};
// The frame's cell, mirrored by keyframe 0's FlipX and FlipY.
PuffUV PuffAtlasUV(const PuffKeyframe& key0, int frame);

// The contrast pair (c, k + 0.5 - 0.5·c) of a section's Contrast and Brightness.
void ContrastPair(const float* section, float out[2]);
// Colour 4 marks a frame that ends an atlas row (15, 31, 47), colour 5 the
// last frame (63).
void PuffRowFlags(int frame, float& rowEnd, float& lastFrame);
// The contrast pairs and the five colours of a vertex.
void FillPuffVertex(const PuffKeyframe& key, PuffVertex& v, float fraction, float rowEnd, float lastFrame);

class PuffBillboards {
 public:
  // Render states (depth writes off, no culling, alpha blending; not
  // restored by End), the atlas, the puff declaration and "Smoky3"; fixes
  // the Durations of every puff type.
  void Begin();
  // One puff of six vertices; a full store is drawn first.
  void Add(const Vec3& position, float age, float life, float timeScale, float phase, float halfSize,
           PuffType& type);
  // Draws what is pending, then ends the pass and the effect.
  void End();
  // Draws what is pending without ending the pass.
  void Flush();

  int Count() const { return mCount; }
  const PuffVertex* Vertices() const { return mVertices; }
  // Draw calls this batch has made.
  int Draws() const { return mDraws; }

 private:
  Vec3 mRight{1, 0, 0};
  Vec3 mUp{0, 0, 1};
  PuffVertex* mVertices = nullptr;
  int mCount = 0;
  int mCapacity = kPuffVertexCapacity;
  int mDraws = 0;
  bool mBegun = false;
  PuffKeyframe mKey;
};

// Binds the atlas as "g_txScene" and uploads "g_mWVP".
void BindBillowTexture();
// The puff declaration and the first pass of "Smoky3".
void BeginSmokyPass();
void EndSmokyPass();
// The fluid editor's view of the edited puff type: six keyframe tiles, the
// interpolated look large and small.
void DrawPuffPreview(float effectTime);
