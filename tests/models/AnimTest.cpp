// Clip playback (fades, speeds, held poses, blended sampling, aim) and the
// skinned palette: bone callbacks, lean, techniques and the palette upload.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ModelsFixture.h"
#include "models/anim/AnimTrack.h"
#include "models/anim/Skinning.h"
#include "models/fbx/FbxScene.h"
#include "models/rig/Rig.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

namespace {

const AnimClip kA{0, 10, 0, 0};
const AnimClip kB{10, 20, 0, 0};
const AnimClip kC{20, 24, 0, 0};

// A chain of n bones, bone i one unit above its parent, whose x translation
// key at frame f is f (for the roots) and rotation key f x 10 degrees about z.
Rig Chain(int n, int frames) {
  Rig rig;
  rig.bones.resize(size_t(n));
  rig.palette.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    Bone& b = rig.bones[size_t(i)];
    b.name = "Model::B" + std::to_string(i);
    b.depth = i;
    b.restTranslation = {0, i == 0 ? 0.0f : 1.0f, 0};
    b.parent = i == 0 ? nullptr : &rig.bones[size_t(i - 1)];
    for (int f = 0; f < frames; ++f) {
      b.translationKeys.push_back({float(f), 0, 0});
      b.rotationKeys.push_back(QuatFromEulerDegrees({0, 0, float(f) * 10}));
    }
  }
  return rig;
}

}  // namespace

TEST(AnimTrackTest, SetClipOfThePlayingClipOnlyChangesItsSpeed) {
  AnimTrack track;
  track.current = {0, 10, 4.5f, 1};
  track.SetClip(kA, 2);
  EXPECT_FALSE(track.blending);
  EXPECT_FLOAT_EQ(track.current.position, 4.5f);
  EXPECT_FLOAT_EQ(track.current.speed, 2);
}

TEST(AnimTrackTest, FadesStartAtTheSameOffsetReverseAndRestart) {
  AnimTrack track;
  track.current = {0, 10, 7.5f, 1};
  track.SetClip(kB, 1);
  EXPECT_TRUE(track.blending);
  EXPECT_EQ(track.next.start, 10);
  EXPECT_FLOAT_EQ(track.next.position, 7.5f);

  // A -> B at 0.3, back to A: B -> A at 0.7.
  track.t = 0.3f;
  track.SetClip(kA, 0.5f);
  EXPECT_EQ(track.current.start, 10);
  EXPECT_EQ(track.next.start, 0);
  EXPECT_FLOAT_EQ(track.next.speed, 0.5f);
  EXPECT_FLOAT_EQ(track.t, 0.7f);

  // Fading B -> A, asking for C: A becomes current at once, C fades in.
  track.SetClip(kC, 1);
  EXPECT_EQ(track.current.start, 0);
  EXPECT_EQ(track.next.start, 20);
  EXPECT_FLOAT_EQ(track.t, 0);

  // Retiming the incoming clip changes nothing else.
  track.t = 0.4f;
  track.SetClip(kC, 3);
  EXPECT_FLOAT_EQ(track.next.speed, 3);
  EXPECT_FLOAT_EQ(track.t, 0.4f);
}

TEST(AnimTrackTest, UpdateAdvancesSixFramesASecondAndEndsTheFadeAfterOne) {
  AnimTrack track;
  track.current = {0, 10, 0, 1};
  track.Update(0.05f);
  EXPECT_NEAR(track.current.position, 0.3f, 1e-6f);
  // Wraps into the range.
  track.current.position = 9.9f;
  track.Update(0.05f);
  EXPECT_NEAR(track.current.position, 0.2f, 1e-5f);

  track.SetClip(kC, 1);
  for (int i = 0; i < 19; ++i) track.Update(0.05f);
  EXPECT_TRUE(track.blending);
  track.Update(0.06f);
  EXPECT_FALSE(track.blending);
  EXPECT_EQ(track.current.start, 20);

  // A held pose keeps position 0.
  AnimTrack held;
  held.current = {5, 5, 0, 1};
  held.Update(0.5f);
  EXPECT_EQ(held.current.position, 0);
}

TEST(AnimTrackTest, BlendWeightIsASmoothStep) {
  AnimTrack track;
  const float cases[][2] = {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}};
  for (const auto& c : cases) {
    track.t = c[0];
    EXPECT_FLOAT_EQ(track.BlendWeight(), c[1]);
  }
}

TEST(AnimTrackTest, ApplyToRigSamplesAndBlendsKeys) {
  Rig rig = Chain(3, 30);
  AnimTrack track;
  track.current = {4, 10, 1.5f, 1};
  track.ApplyToRig(rig);
  // Frame 5.5: root x 5.5; bone 2 (depth 2) keeps its rest translation.
  EXPECT_NEAR(rig.bones[0].local(3, 0), 5.5f, 1e-5f);
  EXPECT_NEAR(rig.bones[2].local(3, 1), 1.0f, 1e-5f);
  EXPECT_NEAR(rig.bones[2].local(3, 0), 0.0f, 1e-5f);

  // Fading from frame 5 to frame 21 at t = 0.5: weight 0.5, x 13.
  track.current = {4, 10, 1, 1};
  track.next = {20, 28, 1, 1};
  track.blending = true;
  track.t = 0.5f;
  track.ApplyToRig(rig);
  EXPECT_NEAR(rig.bones[0].local(3, 0), 13.0f, 1e-4f);
  // The rotation halfway between 50 and 210 degrees about z along the
  // shorter arc.
  const Quat q = QuatFromEulerDegrees({0, 0, 130});
  xm::Matrix want;
  QuatToMatrix(q, want);
  EXPECT_NEAR(std::fabs(rig.bones[0].local(0, 0)), std::fabs(want(0, 0)), 1e-4f);

  // No clip yet: the rest pose.
  track = AnimTrack{};
  track.ApplyToRig(rig);
  EXPECT_NEAR(rig.bones[0].local(3, 0), 0.0f, 1e-6f);
}

TEST(AnimTrackTest, AimTurnsBonesTwoToFourFromTheRestPose) {
  Rig rig = Chain(6, 3);
  rig.ApplyAim(0.3f, 0.2f, 0.1f);
  const xm::Matrix& b2 = rig.bones[2].local;
  EXPECT_NEAR(b2(0, 0), std::cos(0.1f), 1e-5f);
  EXPECT_NEAR(b2(0, 1), std::sin(0.1f), 1e-5f);
  EXPECT_NEAR(rig.bones[3].local(1, 1), std::cos(0.2f), 1e-5f);
  EXPECT_NEAR(rig.bones[4].local(0, 0), std::cos(0.2f), 1e-5f);
  EXPECT_NEAR(rig.bones[4].local(0, 2), -std::sin(0.2f), 1e-5f);
  EXPECT_NEAR(rig.bones[5].local(0, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(rig.bones[5].local(3, 1), 1.0f, 1e-6f);  // keys are not read
}

class SkinningTest : public ModelsFixture {
 protected:
  void SetUp() override {
    ModelsFixture::SetUp();
    gfx::EffectDesc desc;
    auto param = [&](const char* name, gfx::ParamType type, int count) {
      gfx::EffectParamDesc p;
      p.name = name;
      p.type = type;
      p.count = count;
      desc.params.push_back(p);
    };
    param("CurNumBones", gfx::ParamType::Int, 1);
    param("g_mViewProj", gfx::ParamType::Matrix, 1);
    param("g_mWorld", gfx::ParamType::Matrix, 1);
    param("amPalette", gfx::ParamType::Matrix, 48);
    param("gModelCol", gfx::ParamType::Vector, 1);
    for (const char* t : {"NoSkin", "Skinning20", "Skinning20Out"}) desc.techniques.push_back({t, {{"P0", "", "", {}}}});
    mEffect = Dev().CreateEffect(desc, nullptr);
    Gfx::SetEffect(mEffect.get());
    Gfx::SetShaderPath(true);
    ResetLargestBoneCount();
  }
  void TearDown() override {
    SkinTechniqueOverride = nullptr;
    BoneLean = {};
    while (BoneCallbackCount() > 0) PopBoneCallback();
    Gfx::SetEffect(nullptr);
    mEffect.reset();
    ModelsFixture::TearDown();
  }
  std::unique_ptr<gfx::Effect> mEffect;
};

TEST_F(SkinningTest, TechniqueByBoneCountAndOverride) {
  SkinTechniqueOverride = "Skinning20Out";
  Rig one = Chain(1, 1);
  one.UpdatePalette();
  EXPECT_EQ(mEffect->GetTechnique(), "NoSkin");
  Rig two = Chain(2, 1);
  two.UpdatePalette();
  EXPECT_EQ(mEffect->GetTechnique(), "Skinning20Out");
  SkinTechniqueOverride = nullptr;
  two.UpdatePalette();
  EXPECT_EQ(mEffect->GetTechnique(), "Skinning20");
  float colour[4] = {};
  mEffect->GetFloats("gModelCol", colour, 4);
  EXPECT_EQ(colour[2], 0.0f);
  EXPECT_EQ(colour[1], 1.0f);
  float bones[1] = {};
  mEffect->GetFloats("CurNumBones", bones, 1);
  EXPECT_EQ(bones[0], 3.0f);
}

TEST_F(SkinningTest, PaletteUploadStopsAtTheLargestBoneCountSeen) {
  Rig big = Chain(30, 1);
  big.UpdatePalette();
  EXPECT_EQ(LargestBoneCount(), 30);
  // A palette longer than any bone count (a cache's paletteCount) uploads
  // only as many matrices as the largest rig had bones.
  Rig odd = Chain(20, 1);
  odd.palette.assign(40, xm::Scaling(2, 2, 2));
  odd.UpdatePalette();
  std::vector<float> palette(48 * 16);
  mEffect->GetFloats("amPalette", palette.data(), int(palette.size()));
  EXPECT_FLOAT_EQ(palette[29 * 16], 2.0f);  // element 29 came from the odd rig
  EXPECT_NE(palette[30 * 16], 2.0f);
}

TEST_F(SkinningTest, LeanBendsEachWeightedBoneByItsShare) {
  Rig rig = Chain(3, 1);
  rig.bones[1].leanWeight = 0.9f;
  PushBoneCallback(LeanBoneCallback);
  BoneLean = {1e-10f, 0};
  rig.UpdatePalette();
  EXPECT_NEAR(rig.palette[1](0, 0), 1.0f, 1e-6f);
  BoneLean = {10, 0};
  rig.UpdatePalette();
  // -9 degrees about y for the bone of weight 0.9; the others stay.
  const xm::Matrix want = rig.bones[1].skinOffset * rig.bones[1].global * xm::RotationY(-9 * 0.017453293f);
  EXPECT_NEAR(rig.palette[1](0, 2), want(0, 2), 1e-5f);
  EXPECT_NEAR(rig.palette[1](0, 2), std::sin(9 * 0.017453293f), 1e-5f);
  EXPECT_NEAR(rig.palette[0](0, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(rig.palette[2](0, 2), 0.0f, 1e-6f);
  PopBoneCallback();
}

TEST_F(SkinningTest, CallbackStackHoldsThreeAndBendChainNeedsTwentyFiveBones) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PushBoneCallback(BendChainCallback));
  EXPECT_FALSE(PushBoneCallback(LeanBoneCallback));
  PopBoneCallback();  // the refused push's pop
  EXPECT_EQ(BoneCallbackCount(), 3);
  while (BoneCallbackCount() > 0) PopBoneCallback();

  PushBoneCallback(BendChainCallback);
  BoneLean = {1, 0};
  Rig small = Chain(10, 1);
  small.UpdatePalette();  // too few bones: left unbent, no crash
  EXPECT_NEAR(small.palette[2](0, 0), 1.0f, 1e-6f);
  Rig big = Chain(25, 1);
  big.UpdatePalette();
  // Bone 2 turns by 0.05 x pi/2 about z (negated).
  EXPECT_NEAR(big.palette[2](0, 1), -std::sin(0.05f * 1.5707964f), 1e-5f);
  EXPECT_NEAR(big.palette[3](0, 0), 1.0f, 1e-6f);
}

TEST(TransformPointTest, KeepsXyzWithoutDividingByW) {
  xm::Matrix m = xm::Translation(1, 2, 3);
  m(3, 3) = 5;
  xm::Vector3 out;
  TransformPoint(out, m, {1, 1, 1});
  EXPECT_FLOAT_EQ(out.x, 2);
  EXPECT_FLOAT_EQ(out.z, 4);
}
