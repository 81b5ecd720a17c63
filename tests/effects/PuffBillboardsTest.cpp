// The puff billboards: frame lookup, atlas cells, row flags, the vertex
// fields, the batch's flush, and the environment tint of lit types.

#include <vector>

#include "EffectsFixture.h"
#include "effects/puffs/PuffBillboards.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"

namespace {

// Colours are packed as 0xAARRGGBB. Shifting the unsigned value leaves the top byte alone, 0 to
// 255, with no mask.
uint32_t Alpha(uint32_t c) { return c >> 24; }

// A type whose keyframes differ in every colour, so the segment shows.
PuffType Stepped() {
  PuffType type;
  type.Init();
  // The first ColA value runs 0, 0.1, 0.2 up to 0.5, so an interpolated result tells both the
  // segment and the fraction: 0.25 can only be halfway between keyframes 2 and 3.
  for (int k = 0; k < kPuffKeyframes; ++k) type.keys[k].Section(PS_COL_A)[0] = 0.1f * float(k);
  // Computes totalDuration, which the lookups below take as an argument.
  type.FixDurations();
  return type;
}

// The lookup answers two questions at once: which of 64 atlas frames to show and how far it is
// towards the next, and what the keyframe values are at that age, written to out.
TEST(PuffFrame, LookupAtItsEdges) {
  PuffType type = Stepped();
  PuffKeyframe out;
  struct Case {
    float age, life, timeScale, phase;
    bool flipSpeed;
    int frame;
    float fraction;
  };
  // Phase moves the start: 0.5 * 64 = 32, and 0.99 * 64 = 63.36 gives frame 63 with fraction 0.36.
  // At age 2 the animation has advanced 60 frames; run backwards that wraps to 64 - 60 = 4.
  for (const Case c : {Case{0, 2, 10, 0, false, 0, 0.0f}, Case{2, 2, 10, 0, false, 60, 0.0f},
                       Case{2, 2, 10, 0, true, 4, 0.0f}, Case{0, 2, 10, 0.5f, false, 32, 0.0f},
                       Case{0, 2, 10, 0.99f, false, 63, 0.36f}}) {
    // The third Meta value reverses the animation. It is written in both directions so that one
    // case does not leak into the next.
    type.keys[0].Section(PS_META)[2] = c.flipSpeed ? 1.0f : 0.0f;
    const PuffFrame f = LookupPuffFrame(c.age, c.life, c.timeScale, c.phase, type.totalDuration, out, type.keys,
                                        kPuffKeyframes);
    EXPECT_EQ(f.frame, c.frame) << c.age << " " << c.phase;
    EXPECT_NEAR(f.fraction, c.fraction, 1e-3f) << c.age << " " << c.phase;
  }
  type.keys[0].Section(PS_META)[2] = 0.0f;
  // Age 0: keyframe 0 unchanged.
  LookupPuffFrame(0, 2, 10, 0, type.totalDuration, out, type.keys, kPuffKeyframes);
  EXPECT_FLOAT_EQ(out.Section(PS_COL_A)[0], 0.0f);
  // Durations 1 x 5 and t = 0.5: segment 2 at f = 0.5.
  LookupPuffFrame(1, 2, 10, 0, type.totalDuration, out, type.keys, kPuffKeyframes);
  EXPECT_FLOAT_EQ(out.Section(PS_COL_A)[0], 0.25f);
  // Beyond the total, segment 4 extrapolates.
  LookupPuffFrame(2.4f, 2, 10, 0, type.totalDuration, out, type.keys, kPuffKeyframes);
  EXPECT_NEAR(out.Section(PS_COL_A)[0], 0.4f + 0.1f * 2.0f, 1e-5f);
  // Speed scales the frame rate: twice as fast wraps 120 to 56.
  type.keys[0].Section(PS_META)[3] = 2.0f;
  // 60 * 2 = 120 frames, less one turn of 64, leaves 56.
  EXPECT_EQ(LookupPuffFrame(2, 2, 10, 0, type.totalDuration, out, type.keys, kPuffKeyframes).frame, 56);
  // A single keyframe is used as it stands.
  LookupPuffFrame(1, 2, 10, 0, type.totalDuration, out, type.keys + 3, 1);
  EXPECT_FLOAT_EQ(out.Section(PS_COL_A)[0], 0.3f);
}

// The atlas is 16 by 16 cells, so frame 37 = 2 * 16 + 5. Flipping swaps two edges of the cell and
// leaves the cell itself the same.
TEST(PuffFrame, CellsFlipsAndRowFlags) {
  PuffKeyframe key;
  key.SetDefaults();
  const PuffUV uv = PuffAtlasUV(key, 37);  // column 5, row 2
  EXPECT_FLOAT_EQ(uv.left, 5.0f / 16.0f);
  EXPECT_FLOAT_EQ(uv.top, 2.0f / 16.0f);
  EXPECT_FLOAT_EQ(uv.right, 6.0f / 16.0f);
  EXPECT_FLOAT_EQ(uv.bottom, 3.0f / 16.0f);
  // The first Meta value mirrors left and right; the second, set below, mirrors top and bottom.
  // The two are independent.
  key.Section(PS_META)[0] = 1.0f;
  const PuffUV flipped = PuffAtlasUV(key, 37);
  EXPECT_FLOAT_EQ(flipped.left, 6.0f / 16.0f);
  EXPECT_FLOAT_EQ(flipped.right, 5.0f / 16.0f);
  EXPECT_FLOAT_EQ(flipped.top, 2.0f / 16.0f);
  key.Section(PS_META)[1] = 1.0f;
  EXPECT_FLOAT_EQ(PuffAtlasUV(key, 37).top, 3.0f / 16.0f);
  for (int frame = 0; frame < 64; ++frame) {
    float rowEnd, last;
    // The flags mark frames whose successor is not the next cell to the right. Frame 63 ends a row
    // too but raises just the second flag, because its successor is frame 0.
    PuffRowFlags(frame, rowEnd, last);
    PuffVertex v{};
    PuffKeyframe plain;
    plain.SetDefaults();
    // The three extra numbers travel in the alpha bytes of colours 2, 3 and 4. The fraction 0.5
    // becomes 0.5 * 255 = 127.5, cut to 127.
    FillPuffVertex(plain, v, 0.5f, rowEnd, last);
    const bool endsRow = frame == 15 || frame == 31 || frame == 47;
    EXPECT_EQ(Alpha(v.colours[3]), endsRow ? 255u : 0u) << frame;
    EXPECT_EQ(Alpha(v.colours[4]), frame == 63 ? 255u : 0u) << frame;
    EXPECT_EQ(Alpha(v.colours[2]), 127u);
  }
}

// A contrast c and offset k are stored as c and k + 0.5 - 0.5c. Used as slope and intercept, the
// pair gives c * (x - 0.5) + 0.5 + k, so contrast turns about the middle value 0.5.
TEST(PuffVertexFields, ContrastPairsAndColours) {
  PuffKeyframe key;
  key.SetDefaults();
  PuffVertex v{};
  FillPuffVertex(key, v, 0.0f, 0.0f, 0.0f);
  // (c, k + 0.5 − 0.5·c) of Fire (−2.8, −0.5), Density (3.7, 1.26), Shade (1, 0).
  EXPECT_FLOAT_EQ(v.tex0[2], -2.8f);
  EXPECT_FLOAT_EQ(v.tex0[3], -0.5f + 0.5f + 1.4f);
  EXPECT_FLOAT_EQ(v.tex1[0], 3.7f);
  // 1.26 + 0.5 - 1.85 = -0.09; for Shade, 0 + 0.5 - 0.5 = 0.
  EXPECT_FLOAT_EQ(v.tex1[1], 1.26f + 0.5f - 1.85f);
  EXPECT_FLOAT_EQ(v.tex1[2], 1.0f);
  EXPECT_FLOAT_EQ(v.tex1[3], 0.0f);
  // ColA with sideLight 1 as alpha; ColC (1, 0.5, 0): 0xFFFF7F00 but for its alpha.
  EXPECT_EQ(v.colours[0], 0xFF191919u);
  EXPECT_EQ(v.colours[2], 0x00FF7F00u);
  // The mask drops the alpha byte, which carries the last-frame flag and not part of the colour.
  EXPECT_EQ(v.colours[4] & 0xFFFFFFu, 0xFFE5CCu);
}

// Gives the batch a device that draws nothing and a fixed camera looking along +y, so corners can
// be worked out by hand and draws counted.
class BatchTest : public ParticleWorld {
 protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    // The global is a plain pointer that does not own the device; mDevice does.
    D3DDevice = mDevice.get();
    ParticleLinks links;
    links.cameraAxes = [](Vec3& right, Vec3& up, Vec3& look) {
      right = Vec3(1, 0, 0), up = Vec3(0, 0, 1), look = Vec3(0, 1, 0);
    };
    SetParticleLinks(links);
    // The counters are global, so draws of an earlier test would otherwise be counted here.
    Gfx::ResetDrawCounters();
  }
  void TearDown() override {
    // Cleared before the device is destroyed, so the global does not dangle; the base fixture
    // comes down last, in reverse of SetUp.
    D3DDevice = nullptr;
    mDevice.reset();
    ParticleWorld::TearDown();
  }
  std::unique_ptr<gfx::NullDevice> mDevice;
};

// A puff is six vertices, so 19999 of them make 119994. The next would reach 120000, so Add first
// draws what is there and then starts again with its own six.
TEST_F(BatchTest, NineteenThousandNineHundredNinetyNinePuffsFitTheNextFlushes) {
  PuffType& type = GetPuffType(PT_SMOKE);
  PuffBillboards batch;
  batch.Begin();
  EXPECT_EQ(D3DDevice->GetRenderState(gfx::RenderState::DepthWrite), 0u);
  for (int i = 0; i < 19999; ++i) batch.Add(Vec3(0, 0, 0), 0.5f, 2.0f, 10.0f, 0.0f, 1.0f, type);
  EXPECT_EQ(batch.Count(), 119994);
  EXPECT_EQ(batch.Draws(), 0);
  batch.Add(Vec3(0, 0, 0), 0.5f, 2.0f, 10.0f, 0.0f, 1.0f, type);
  EXPECT_EQ(batch.Draws(), 1);
  EXPECT_EQ(batch.Count(), 6);
  EXPECT_EQ(Gfx::GetDrawCounters().userPointer, 1);
  // End draws the six vertices left over, making the second draw.
  batch.End();
  EXPECT_EQ(batch.Draws(), 2);
  EXPECT_EQ(Gfx::GetDrawCounters().userPointer, 2);
}

TEST_F(BatchTest, AQuadOfSixVerticesAroundThePuff) {
  PuffType& type = GetPuffType(PT_EXPLODE);
  // With lighting off the environment tint is left out and the colour can be compared with the
  // type's own.
  type.lit = 0;
  PuffBillboards batch;
  batch.Begin();
  // Size 2 is the distance from the centre to an edge: the top-left corner is (10 - 2, 20, 30 + 2)
  // = (8, 20, 32), and the quad is 4 wide.
  batch.Add(Vec3(10, 20, 30), 0.0f, 2.0f, 10.0f, 0.0f, 2.0f, type);
  ASSERT_EQ(batch.Count(), 6);
  const PuffVertex* v = batch.Vertices();
  // Top-left P + U − R, then top-right, bottom-right, bottom-left, top-left, bottom-right.
  const float want[6][3] = {{8, 20, 32}, {12, 20, 32}, {12, 20, 28}, {8, 20, 28}, {8, 20, 32}, {12, 20, 28}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v[i].pos.x, want[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].pos.z, want[i][2]) << i;
  }
  // At age 0 and phase 0 the frame is 0, the first cell, so its right and bottom edges both lie at
  // 1/16.
  EXPECT_FLOAT_EQ(v[1].tex0[0], 1.0f / 16.0f);
  EXPECT_FLOAT_EQ(v[2].tex0[1], 1.0f / 16.0f);
  // Unlit: ColA as the type has it.
  EXPECT_EQ(v[0].colours[0] & 0xFFFFFFu, 0x191919u);
  batch.End();
}

TEST_F(BatchTest, LitTypesTakeTheEnvironmentTint) {
  PuffType& type = GetPuffType(PT_SMOKE);
  // With red and green at 1 in all keyframes, the vertex colour equals the tint itself, whatever
  // the age.
  for (PuffKeyframe& k : type.keys) k.Section(PS_COL_C)[0] = 1.0f, k.Section(PS_COL_C)[1] = 1.0f;
  type.lit = 1;
  PuffBillboards batch;
  batch.Begin();
  batch.Add(Vec3(0, 0, 0), 0.0f, 2.0f, 10.0f, 0.0f, 1.0f, type);
  // With no effect loaded: half the sum of (0.8, 0.78, 0.72) and (0.6, 0.65, 0.7).
  const uint32_t c = batch.Vertices()[0].colours[2];
  // 0.5 * (0.8 + 0.6) = 0.7 gives 178 and 0.5 * (0.78 + 0.65) = 0.715 gives 182, both cut to whole
  // bytes.
  EXPECT_EQ((c >> 16) & 0xFF, uint32_t(0.7f * 255.0f));
  EXPECT_EQ((c >> 8) & 0xFF, uint32_t(0.715f * 255.0f));
  batch.End();
}

}  // namespace
