#pragma once
// Short-lived texts anchored in the battle scene ("BREAK" over a unit whose
// armour broke, "Door Locked"): they rise and fade over half a second or two
// seconds. This is their state, their ageing and where each one stands in a
// frame; the overlay pass that draws them (and the numbers over the units)
// is LabelOverlay.

#include <cstdint>
#include <list>
#include <string>

#include "core/math/Vec3.h"
#include "render/screen/GfxRoot.h"

struct WorldLabel {
  std::string mText;
  float mAge = 0.0f;
  Vec3 mAnchor{0.0f, 0.0f, 0.0f};
  uint8_t mSized = 0;
  uint32_t mColour = 0xFFFFFFFFu;
  float mJitterX = 0.0f;  // [-1, 1]
  float mJitterY = 0.0f;  // [0, 1]
  int32_t mKind = 0;      // 0 short (0.5 s); 1 and 2 long (2 s)

  float Life() const { return mKind != 0 ? 2.0f : 0.5f; }
  float Phase() const { return mAge / Life(); }
};

// Where a label of list 1 stands in a frame, relative to its projected
// anchor: the anchor's lift in world units (kind 1 projects 1.5 above the
// ground), the offset in multiples of the text step and its alpha 0..255.
struct LabelPose {
  float mAnchorLift = 0.0f;
  bool mGroundAnchor = false;  // kind 1: the anchor's height is replaced
  float mDx = 0.0f, mDy = 0.0f;
  int mAlpha = 0;
  int mFont = 3;
};
LabelPose PoseOf(const WorldLabel& label);

class WorldLabels : public GfxRootPart {
 public:
  WorldLabels();
  ~WorldLabels() override;

  static WorldLabels* Get();
  // While the arena runs a headless simulation nothing is added.
  static void SetSimulating(bool simulating);
  static bool Simulating();

  void Add(int list, const Vec3& anchor, const std::string& text, uint8_t sized, int kind, uint32_t colour);
  void AddFlat(float x, float y, const std::string& text, int kind, uint32_t colour);
  void AddWorld(const Vec3& anchor, const std::string& text, uint8_t sized);
  void PushBack(int list, const WorldLabel& label);
  // The frame step by the game clock's effect step.
  void Update(float frameDelta) override;
  // Ages by dt; with the clock's speed level below 2 (effects frozen) every
  // label goes at once.
  void Step(float dt, int speedLevel);
  void Clear();
  // The 2D overlay pass over the current viewport (LabelOverlay::Draw).
  void Draw() const;
  // List 0 in the 3D scene, rising and fading (its caller, the world
  // effects pass, is not run by the game).
  void Draw3D() const;

  const std::list<WorldLabel>& List(int i) const { return mLists[i == 1 ? 1 : 0]; }

 private:
  std::list<WorldLabel> mLists[2];
};

// The shown value of a number: above 1000 down to a multiple of 250, above
// 100 of 25, above 10 of 5.
void RoundDisplayNumber(int& n);
