#pragma once
// Natural lightning of a stormy battle map: a random tree of jagged
// segments built once when the shot starts (one trail point a segment on
// trail 0: position the start, direction the end, width the start width,
// birth the end width), drawn as glowing pins for half a second with a
// triple flicker, lighting the scene through one transient light.

#include <vector>

#include "effects/weapons/FXControl.h"

class FXLightning : public FXControl {
 public:
  struct Segment {
    Vec3 start, end;
    float startWidth, endWidth;
  };

  void Start(FXShot& shot) override;
  // The bolt neither moves nor lands of its own.
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;

  // Every segment replaced by its two halves about a jittered middle.
  static void Subdivide(std::vector<Segment>& segments);
  // A branch off a segment other than the first and the last.
  static void AddBranch(std::vector<Segment>& segments, const Vec3& target, float vLow, float vHigh, float w1,
                        float w2);
  // The bolt's segments from source to target.
  static std::vector<Segment> Build(const Vec3& source, const Vec3& target);
};

// The three flashes of falling strength over the phase t = elapsed / duration.
float LightningBrightness(float t);
