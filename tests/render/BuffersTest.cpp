/*
 * Exercises mesh buffers and draw counters on the device that the fixture supplies, reading its
 * call counts and its number of live resources to see what really reached it. A mesh is described
 * through its count and stride fields first, and Create then sizes the buffers from them. The draw
 * test resets the counters itself before it counts. The last test needs no device and compares
 * shared counters with their earlier values.
 */
#include <cstring>

#include "NullDeviceFixture.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/MeshBuffer.h"
#include "render/gfx/RenderStats.h"

using BuffersTest = NullDeviceTest;

TEST_F(BuffersTest, MeshWithoutIndicesHasOnlyAVertexBuffer) {
  MeshBuffer mesh;
  EXPECT_EQ(mesh.mVertexCount, 0);
  EXPECT_EQ(mesh.mVertexBuffer, nullptr);
  mesh.mVertexCount = 10;
  mesh.mVertexStride = 36;
  mesh.Create("terrain");
  ASSERT_NE(mesh.mVertexBuffer, nullptr);
  // Ten vertices of 36 bytes each give 360.
  EXPECT_EQ(mesh.mVertexBuffer->Size(), 360u);
  EXPECT_EQ(mesh.mIndexBuffer, nullptr);
  EXPECT_EQ(Counts().createIndexBuffer, 0);
  // Counted after Create, so releasing the single vertex buffer must lower it by exactly one.
  int live = Dev().LiveResources();
  mesh.Release();
  EXPECT_EQ(mesh.mVertexBuffer, nullptr);
  EXPECT_EQ(Dev().LiveResources(), live - 1);
}

TEST_F(BuffersTest, IndexedMeshLocksAndFillsBothBuffers) {
  int live = Dev().LiveResources();
  {
    MeshBuffer mesh;
    mesh.mVertexCount = 4;
    mesh.mVertexStride = 24;
    mesh.mIndexCount = 6;
    mesh.Create(nullptr);
    ASSERT_NE(mesh.mIndexBuffer, nullptr);
    // Six indices of four bytes each; that this equals the vertex stride of 24 is chance.
    EXPECT_EQ(mesh.mIndexBuffer->Size(), 24u);
    EXPECT_EQ(mesh.mIndexBuffer->Format(), gfx::IndexFormat::U32);

    auto* idx = static_cast<uint32_t*>(mesh.LockIndices(gfx::LOCK_NONE));
    ASSERT_NE(idx, nullptr);
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(idx, quad, sizeof quad);
    mesh.UnlockIndices();

    ASSERT_NE(mesh.LockVertices(gfx::LOCK_NONE), nullptr);
    mesh.UnlockVertices();
    // A discard lock from an offset reaches only the tail of the buffer.
    auto* tail = static_cast<uint8_t*>(mesh.LockVerticesDiscard(48));
    ASSERT_NE(tail, nullptr);
    mesh.UnlockVertices();
    auto* whole = static_cast<uint8_t*>(mesh.LockVertices(gfx::LOCK_READONLY));
    // 48 bytes is two vertices of 24. Comparing the pointers works only while both locks give
    // addresses in the same storage.
    EXPECT_EQ(tail - whole, 48);
    mesh.UnlockVertices();

    auto* check = static_cast<uint32_t*>(mesh.LockIndices(gfx::LOCK_READONLY));
    EXPECT_EQ(std::memcmp(check, quad, sizeof quad), 0);
    mesh.UnlockIndices();
    EXPECT_EQ(Dev().LiveResources(), live + 2);
  }
  // The destructor releases both.
  EXPECT_EQ(Dev().LiveResources(), live);
}

TEST_F(BuffersTest, CountedDrawsSumPerFrameAndKeepTheMaximum) {
  Gfx::ResetDrawCounters();
  float tri[3 * 6] = {};
  for (int i = 0; i < 10; ++i) Gfx::DrawPrimitive(gfx::Primitive::TriangleList, 0, 1);
  for (int i = 0; i < 5; ++i) Gfx::DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 3, 0, 1);
  // The stride of 24 bytes is six floats, so the three vertices of a triangle fill tri exactly.
  for (int i = 0; i < 100; ++i) Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, 1, tri, 24);
  EXPECT_EQ(Gfx::GetDrawCounters().plain, 10);
  EXPECT_EQ(Gfx::GetDrawCounters().indexed, 5);
  EXPECT_EQ(Gfx::GetDrawCounters().userPointer, 100);
  EXPECT_EQ(Gfx::SumDrawCounters(), 115);
  // The maximum outlives a reset, so a busier earlier test may have left it above 115.
  EXPECT_GE(Gfx::GetDrawCounters().maxPerFrame, 115);
  // The counted calls forward every draw to the device.
  EXPECT_EQ(Counts().drawPrimitive, 10);
  EXPECT_EQ(Counts().drawIndexedPrimitive, 5);
  EXPECT_EQ(Counts().drawPrimitiveUP, 100);

  // A quieter frame leaves the maximum where it was.
  Gfx::ResetDrawCounters();
  Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, 1, tri, 24);
  EXPECT_EQ(Gfx::SumDrawCounters(), 1);
  EXPECT_GE(Gfx::GetDrawCounters().maxPerFrame, 115);
}

TEST(RenderStats, CountersOnlyGrow) {
  // The counts are shared by the whole process and are not reset here, so only differences can be
  // checked.
  int before[3] = {RenderStats::Get(0), RenderStats::Get(1), RenderStats::Get(2)};
  RenderStats::Increment(RenderStats::IMAGE_DECODES);
  RenderStats::Increment(RenderStats::IMAGE_DECODES);
  RenderStats::Increment(RenderStats::OBJ_MODELS);
  EXPECT_EQ(RenderStats::Get(0), before[0] + 1);
  EXPECT_EQ(RenderStats::Get(1), before[1]);
  EXPECT_EQ(RenderStats::Get(2), before[2] + 2);
}
