#include <bit>
#include <vector>

#include "GfxFixture.h"

using namespace Gfx;

namespace {

class PickTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    mBuffer.assign(512, 0xDEADBEEFu);
    SetPickBuffer(int(mBuffer.size()), mBuffer.data());
    InitNames();
    // Looking down -z from (0, 0, 10).
    SetPickRay(Vec3(0, 0, 10), Vec3(0, 0, -1));
  }
  void TearDown() override {
    RenderMode(GFX_RENDER);
    GfxTest::TearDown();
  }
  // A fan of two triangles in the plane z = depth: the first covers x < 0,
  // the second x > 0 around the ray, so only the second is hit.
  void Fan(float depth) {
    Begin(GFX_TRIANGLE_FAN);
    Vertex3(0.5f, -1, depth);
    Vertex3(-5, -1, depth);
    Vertex3(-5, 1, depth);  // first triangle: far to the left of the ray
    Vertex3(5, 1, depth);   // second: (0.5,-1) (-5,1) (5,1) contains x = 0, y = 0
    End();
  }
  std::vector<uint32_t> mBuffer;
};

float Distance(uint32_t word) { return std::bit_cast<float>(word) / kPickDistanceScale; }

}  // namespace

TEST_F(PickTest, PickModeTestsInsteadOfDrawingAndCountsHits) {
  EXPECT_EQ(RenderMode(GFX_SELECT), 0);  // leaving drawing mode
  Fan(4);
  Fan(-2);
  EXPECT_EQ(Counts().drawPrimitiveUP, 0);
  EXPECT_EQ(RenderMode(GFX_RENDER), 2);
  // Records: count 0, distance, end marker.
  EXPECT_EQ(mBuffer[0], 0u);
  EXPECT_FLOAT_EQ(Distance(mBuffer[1]), 6.0f);
  EXPECT_EQ(mBuffer[2], kHitRecordEnd);
  EXPECT_FLOAT_EQ(Distance(mBuffer[4]), 12.0f);
  EXPECT_EQ(mBuffer[6], 0xDEADBEEFu);
}

TEST_F(PickTest, QuadsAreTestedAsTheirTrianglesAndOtherModesNotAtAll) {
  RenderMode(GFX_SELECT);
  Begin(GFX_QUADS);
  Vertex3(-1, -1, 0);
  Vertex3(1, -1, 0);
  Vertex3(1, 1, 0);
  Vertex3(-1, 1, 0);
  End();
  Begin(GFX_TRIANGLES);  // not tested in pick mode
  Vertex3(-1, -1, 0);
  Vertex3(1, -1, 0);
  Vertex3(0, 1, 0);
  End();
  // A quad off the ray.
  Begin(GFX_QUADS);
  Vertex3(3, 3, 0);
  Vertex3(4, 3, 0);
  Vertex3(4, 4, 0);
  Vertex3(3, 4, 0);
  End();
  EXPECT_EQ(RenderMode(GFX_RENDER), 1);
}

TEST_F(PickTest, RecordsCarryThePushedNames) {
  InitNames();
  LoadName(99);  // the bottom slot is never written out
  PushName(7);
  PushName(8);
  EXPECT_EQ(AddPickHit(2048), 2);
  const uint32_t expected[] = {2, std::bit_cast<uint32_t>(1.0f), 7, 8, kHitRecordEnd};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mBuffer[i], expected[i]) << i;
  LoadName(9);  // replaces the top
  PopName();
  PushName(10);
  AddPickHit(0);
  EXPECT_EQ(mBuffer[5], 2u);
  EXPECT_EQ(mBuffer[7], 7u);
  EXPECT_EQ(mBuffer[8], 10u);
}

TEST_F(PickTest, NameStackAndHitBufferNeverOverflow) {
  for (int i = 0; i < kMaxPickNames + 10; ++i) PushName(uint32_t(i));
  EXPECT_EQ(GetNameCount(), kMaxPickNames);
  for (int i = 0; i < 10; ++i) PopName();  // the unstored pushes pop first
  EXPECT_EQ(GetNameCount(), kMaxPickNames);
  for (int i = 0; i < kMaxPickNames + 5; ++i) PopName();
  EXPECT_EQ(GetNameCount(), 0);

  // A buffer of 10 words holds three empty-name records and no part of a fourth.
  std::vector<uint32_t> small(12, 0xDEADBEEFu);
  SetPickBuffer(10, small.data());
  for (int i = 0; i < 5; ++i) AddPickHit(1);
  EXPECT_EQ(GetHitCount(), 3);
  EXPECT_EQ(small[9], 0xDEADBEEFu);
  EXPECT_EQ(small[10], 0xDEADBEEFu);

  // At most 65 records, however large the buffer.
  std::vector<uint32_t> big(1000);
  SetPickBuffer(1000, big.data());
  for (int i = 0; i < 100; ++i) AddPickHit(1);
  EXPECT_EQ(GetHitCount(), kMaxPickHits);
}

TEST_F(PickTest, SpheresHitFromOutsideAndInside) {
  EXPECT_TRUE(AddPickSphere(Vec3(0, 0, 0), 2));
  EXPECT_FLOAT_EQ(Distance(mBuffer[1]), 8.0f);
  EXPECT_TRUE(AddPickSphere(Vec3(0, 0, 9), 3));  // the origin is inside
  EXPECT_FLOAT_EQ(Distance(mBuffer[4]), 0.0f);
  EXPECT_FALSE(AddPickSphere(Vec3(5, 0, 0), 1));
  EXPECT_FALSE(AddPickSphere(Vec3(0, 0, 20), 1));  // behind the origin
  EXPECT_EQ(GetHitCount(), 2);
}

TEST_F(PickTest, BoundsCaptureEnclosesTheDrawsOfAnArm) {
  auto draw = [](float x) {
    Begin(GFX_LINES);
    Vertex3(x, 0, 0);
    Vertex3(x + 1, 2, -3);
    End();
  };
  draw(100);  // not captured: the capture is stopped
  BeginBoundsCapture();
  MatrixMode(GFX_WORLD);
  Translate(0, 0, 10);
  draw(0);
  draw(5);
  draw(-2);
  EXPECT_EQ(GetBoundsBoxCount(), 1);
  EXPECT_EQ(GetCaptureDraws(), 3);
  EXPECT_EQ(GetCaptureVertices(), 6);
  const BoundsBox& box = GetBoundsBox(0);
  EXPECT_EQ(box.min[0], -2.0f);
  EXPECT_EQ(box.max[0], 6.0f);
  EXPECT_EQ(box.min[2], 7.0f);  // through the uploaded world matrix
  EXPECT_EQ(box.max[2], 10.0f);

  BeginBoundsCapture();  // a second arm in the same frame opens a second box
  draw(50);
  EXPECT_EQ(GetBoundsBoxCount(), 2);
  EXPECT_EQ(GetBoundsBox(1).min[0], 50.0f);
  EndBoundsCapture();
  draw(500);
  EXPECT_EQ(GetBoundsBox(1).max[0], 51.0f);
  ResetFrameLists();
  EXPECT_EQ(GetBoundsBoxCount(), 0);
}

TEST_F(PickTest, BoxesBeyondTheArrayAreNotOpened) {
  for (int i = 0; i < kMaxBoundsBoxes + 5; ++i) AddBoundsSphere(Vec3(float(i), 0, 0), 1);
  EXPECT_EQ(GetBoundsBoxCount(), kMaxBoundsBoxes);
  EXPECT_EQ(GetBoundsBox(kMaxBoundsBoxes - 1).min[0], float(kMaxBoundsBoxes - 2));
  BeginBoundsCapture();
  Begin(GFX_POINTS);
  Vertex3(1000, 0, 0);
  End();  // counted, but no box to widen
  EXPECT_EQ(GetCaptureDraws(), 1);
  EXPECT_EQ(GetBoundsBox(kMaxBoundsBoxes - 1).max[0], float(kMaxBoundsBoxes));
  StopBoundsCapture();
  ResetFrameLists();
}

TEST_F(PickTest, DebugLinesAndBoxes) {
  ResetFrameLists();
  Translate(0, 0, 100);
  ASSERT_NE(AddDebugSegment(Vec3(0, 0, 0), Vec3(1, 0, 0), 0xFF00FF00u), nullptr);
  EXPECT_EQ(GetDebugLines()[0].from[2], 100.0f);
  DrawDebugBox(Vec3(0, 0, 0), 10);
  ASSERT_EQ(GetDebugLineCount(), 13);
  int near = 0, side = 0, far = 0;
  for (int i = 1; i < 13; ++i) {
    const DebugLine& l = GetDebugLines()[i];
    if (l.colour == 0x40FF4400u) {
      ++near;
      EXPECT_FLOAT_EQ(l.from[2], 89.0f);
      EXPECT_FLOAT_EQ(l.to[2], 89.0f);
    } else if (l.colour == 0x40FF8888u) {
      ++side;
      EXPECT_FLOAT_EQ(l.from[0], l.to[0]);
      EXPECT_FLOAT_EQ(l.to[2] - l.from[2], 22.0f);
    } else if (l.colour == 0x40FF0044u) {
      ++far;
      EXPECT_FLOAT_EQ(l.from[2], 111.0f);
    }
  }
  EXPECT_EQ(near, 4);
  EXPECT_EQ(side, 4);
  EXPECT_EQ(far, 4);
  for (int i = 0; i < kMaxDebugLines; ++i) AddDebugLine(Vec3(0, 0, 0), Vec3(0, 0, 0), 0);
  EXPECT_EQ(GetDebugLineCount(), kMaxDebugLines);
  EXPECT_EQ(AddDebugLine(Vec3(0, 0, 0), Vec3(0, 0, 0), 0), nullptr);
  ResetFrameLists();
  EXPECT_EQ(GetDebugLineCount(), 0);
}
