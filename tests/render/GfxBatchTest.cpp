/*
 * Feeds vertices through Begin, the Vertex calls and End, then compares the stored batch and the
 * null device's counters with what each mode should give. A vertex copies the current colour,
 * texture coordinate and, in its two-dimensional forms, depth at the moment it is given. End
 * submits the batch but leaves it readable, so several tests inspect it afterwards; the next Begin
 * starts it again. The fixture resets the process-wide drawing state and opens a frame before each
 * test.
 */
#include <cstring>

#include "GfxFixture.h"
#include "render/gfx/DrawCalls.h"

using namespace Gfx;
using gfx::Primitive;
using GfxBatchTest = GfxTest;

TEST_F(GfxBatchTest, EachModeDrawsItsPrimitiveAndCount) {
  struct Case {
    int mode, vertices;
    bool draws;
    Primitive type;
    int primitives;
    int batch;  // vertices in the batch after the calls
  };
  // For quads the batch holds expanded vertices: the fourth corner adds three slots, so 4 corners
  // fill 6 slots and draw 6 / 3 = 2 triangles, and 8 corners fill 12 and draw 4.
  const Case cases[] = {
      {GFX_LINES, 5, true, Primitive::LineList, 2, 5},   // the fifth vertex is ignored
      {GFX_LINES, 1, false, Primitive::LineList, 0, 1},
      {GFX_LINE_STRIP, 4, true, Primitive::LineStrip, 3, 4},
      {GFX_LINE_STRIP_2, 2, true, Primitive::LineStrip, 1, 2},
      {GFX_LINE_STRIP, 1, false, Primitive::LineStrip, 0, 1},
      {GFX_QUAD_STRIP, 3, false, Primitive::TriangleStrip, 0, 3},
      {GFX_QUAD_STRIP, 4, true, Primitive::TriangleStrip, 2, 4},
      {GFX_QUADS, 4, true, Primitive::TriangleList, 2, 6},
      {GFX_QUADS, 8, true, Primitive::TriangleList, 4, 12},
      {GFX_QUADS, 3, true, Primitive::TriangleList, 1, 3},  // an unfinished quad draws its first triangle
      {GFX_TRIANGLES, 7, true, Primitive::TriangleList, 2, 7},
      {GFX_TRIANGLES, 2, false, Primitive::TriangleList, 0, 2},
      {GFX_POINTS, 3, true, Primitive::PointList, 3, 3},
      {GFX_TRIANGLE_FAN, 5, true, Primitive::TriangleFan, 3, 5},
      {GFX_TRIANGLE_FAN_2, 3, true, Primitive::TriangleFan, 1, 3},
      {GFX_TRIANGLE_FAN, 2, false, Primitive::TriangleFan, 0, 2},
      {GFX_TRIANGLE_STRIP, 3, true, Primitive::TriangleStrip, 1, 3},
      {99, 6, false, Primitive::PointList, 0, 6},
      {GFX_SELECT, 6, false, Primitive::PointList, 0, 6},  // a render mode, not a primitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " with " << c.vertices);
    // The device counters keep running through the table, so each case is judged by the
    // difference.
    int drawsBefore = Counts().drawPrimitiveUP;
    long long primsBefore = Counts().primitivesDrawn;
    Begin(c.mode);
    for (int i = 0; i < c.vertices; ++i) Vertex3(float(i), 0, 0);
    End();
    EXPECT_EQ(GetBatchCount(), c.batch);
    EXPECT_EQ(Counts().drawPrimitiveUP - drawsBefore, c.draws ? 1 : 0);
    EXPECT_EQ(Counts().primitivesDrawn - primsBefore, c.primitives);
    Primitive type;
    int count = 0;
    // Asks for the mapping directly, with the expanded count rather than the number of corners
    // given. The outputs are read only when it reports something to draw.
    EXPECT_EQ(PrimitiveForMode(c.mode, c.batch, type, count), c.draws);
    if (c.draws) {
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(count, c.primitives);
    }
  }
  // Modes and counts that cannot draw must be held back before the device; being refused there
  // would show in this counter.
  EXPECT_EQ(Counts().drawsRejected, 0);
  EXPECT_EQ(Dev().GetFvf(), kVertexFormat);
}

TEST_F(GfxBatchTest, QuadsSplitIntoTwoTrianglesSharingTheDiagonal) {
  Begin(GFX_QUADS);
  // Each corner gets its own colour, position and coordinate, so a duplicated corner that lost one
  // of them would be noticed.
  const uint32_t colours[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
  for (int i = 0; i < 4; ++i) {
    SetColour(colours[i]);
    SetTexCoord(float(i), 0.5f);
    Vertex2(float(i), float(10 + i));
  }
  ASSERT_EQ(GetBatchCount(), 6);
  // (a, b, c, d) becomes (a, b, c) and (d, a, c).
  const int order[6] = {0, 1, 2, 3, 0, 2};
  // This pointer is used again after more vertices are added, so the test relies on the batch
  // storage staying in place.
  const Vertex* v = GetBatch();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(v[k].x, float(order[k]));
    EXPECT_EQ(v[k].y, float(10 + order[k]));
    EXPECT_EQ(v[k].z, kDefaultDepth);
    EXPECT_EQ(v[k].colour, colours[order[k]]);
    EXPECT_EQ(v[k].u, float(order[k]));
  }
  // A second quad in the same primitive starts its corners afresh.
  Vertex2(0, 0);
  Vertex2(1, 0);
  Vertex2(1, 1);
  Vertex2(0, 1);
  EXPECT_EQ(GetBatchCount(), 12);
  // Slots 9 to 11 hold d, a, c of the second quad: slot 10 repeats its first corner (0, 0) and
  // slot 11 its third (1, 1).
  EXPECT_EQ(v[10].x, 0.0f);
  EXPECT_EQ(v[11].x, 1.0f);
  EXPECT_EQ(v[11].y, 1.0f);
}

TEST_F(GfxBatchTest, NearlyFullBatchIsDrawnAndRestartedWithTheNewVertex) {
  constexpr int kTrigger = kBatchSize - kFlushMargin;  // 319,980
  static_assert(kTrigger == 319980);
  const int balance = GetBeginBalance();
  Begin(GFX_TRIANGLES);
  SetColour(0xFF112233u);
  for (int i = 0; i < kTrigger; ++i) Vertex3(1, 2, 3);
  EXPECT_EQ(GetBatchCount(), kTrigger);
  // Reaching the limit does not draw by itself; the flush waits for the next vertex.
  EXPECT_EQ(Counts().drawPrimitiveUP, 0);

  // Changed after the batch is full, so the vertex that causes the flush must carry the new values
  // through the restart.
  SetColour(0xFFABCDEFu);
  SetTexCoord(0.25f, 0.75f);
  Vertex3(7, 8, 9);
  // The full batch went out without the new vertex...
  EXPECT_EQ(Counts().drawPrimitiveUP, 1);
  // 319,980 / 3 = 106,660 whole triangles, so the split leaves no triangle cut in two.
  EXPECT_EQ(Counts().primitivesDrawn, kTrigger / 3);
  // ...which opens the next one, with its own position, colour and coordinate.
  ASSERT_EQ(GetBatchCount(), 1);
  EXPECT_EQ(GetMode(), GFX_TRIANGLES);
  const Vertex& first = GetBatch()[0];
  EXPECT_EQ(first.x, 7.0f);
  EXPECT_EQ(first.y, 8.0f);
  EXPECT_EQ(first.z, 9.0f);
  EXPECT_EQ(first.colour, 0xFFABCDEFu);
  EXPECT_EQ(first.u, 0.25f);
  EXPECT_EQ(first.v, 0.75f);
  Vertex3(0, 0, 0);
  Vertex3(0, 0, 0);
  End();
  EXPECT_EQ(Counts().drawPrimitiveUP, 2);
  EXPECT_EQ(GetBeginBalance(), balance);  // the restart kept Begin and End paired
}

TEST_F(GfxBatchTest, QuadBatchesFlushOnAQuadBoundary) {
  Begin(GFX_QUADS);
  // 53,330 quads fill 319,980 slots exactly; the next corner flushes.
  for (int q = 0; q < 53330; ++q)
    for (int k = 0; k < 4; ++k) Vertex2(float(k), 0);
  EXPECT_EQ(GetBatchCount(), 319980);
  for (int k = 0; k < 4; ++k) Vertex2(float(k), 5);
  // Only the flushed quads count so far, at two triangles each; the new quad waits for End.
  EXPECT_EQ(Counts().primitivesDrawn, 2 * 53330);
  ASSERT_EQ(GetBatchCount(), 6);
  // Slot 3 is the new quad's fourth corner, x = 3, and slot 4 its first again, x = 0. A corner
  // count carried wrongly over the flush would mix them up.
  EXPECT_EQ(GetBatch()[3].x, 3.0f);
  EXPECT_EQ(GetBatch()[4].x, 0.0f);  // the split still pairs the new quad's corners
  End();
}

TEST_F(GfxBatchTest, OutsideTheFrameNothingIsDrawnOrBound) {
  SetInFrame(false);
  Begin(GFX_TRIANGLES);
  Vertex3(1, 0, 0);
  Vertex3(2, 0, 0);
  Vertex3(3, 0, 0);
  End();
  EXPECT_EQ(Counts().drawPrimitiveUP, 0);
  EXPECT_EQ(Counts().setTransform, 3);  // only the fixture's upload
  EXPECT_EQ(GetFrameDrawCount(), 0);
  // The batch stays as it was.
  EXPECT_EQ(GetBatchCount(), 3);
  EXPECT_EQ(GetBatch()[2].x, 3.0f);

  // Compared with the count before the call, since binding outside the frame must not reach the
  // device.
  int texturesBound = Counts().setTexture;
  BindTexture(GFX_TEXTURE_2D, 0);
  EXPECT_EQ(Counts().setTexture, texturesBound);

  SetInFrame(true);
  End();  // an End by hand after the frame starts draws what is there
  EXPECT_EQ(Counts().drawPrimitiveUP, 1);
}

TEST_F(GfxBatchTest, EndSwitchesLightingOffAndUsesTheFixedPathUnlessAShaderRuns) {
  // Switched on by hand so that End has something to switch off.
  Dev().SetRenderState(gfx::RenderState::Lighting, 1);
  Begin(GFX_POINTS);
  Vertex3(0, 0, 0);
  End();
  EXPECT_EQ(RS(gfx::RenderState::Lighting), 0u);
  EXPECT_EQ(Counts().useFixedFunction, 1);
  EXPECT_EQ(GetFrameDrawCount(), 1);

  SetShaderActive(true);
  Begin(GFX_POINTS);
  Vertex3(0, 0, 0);
  End();
  EXPECT_EQ(Counts().useFixedFunction, 1);  // the shader's program stays
  EXPECT_EQ(Counts().drawPrimitiveUP, 2);
  // An empty batch neither resets the path nor draws, but still counts.
  SetShaderActive(false);
  Begin(GFX_POINTS);
  End();
  EXPECT_EQ(Counts().useFixedFunction, 1);
  EXPECT_EQ(Counts().drawPrimitiveUP, 2);
  // Three Ends inside the frame count as three, though the device saw two draws.
  EXPECT_EQ(GetFrameDrawCount(), 3);
}

namespace {
int gHookCalls = 0;
int CountingHook() {
  ++gHookCalls;
  // The first call returns 42, a value the test can recognise as the hook's own when End passes it
  // on.
  return 41 + gHookCalls;
}
}  // namespace

TEST_F(GfxBatchTest, EndHookTakesThePlaceOfTheDraw) {
  // The counter outlives a test, so a repeated run in the same process needs it cleared.
  gHookCalls = 0;
  SetEndHook(CountingHook);
  Begin(GFX_POINTS);
  Vertex2(0, 0);
  EXPECT_EQ(End(), 42);
  EXPECT_EQ(gHookCalls, 1);
  EXPECT_EQ(Counts().drawPrimitiveUP, 0);
  EXPECT_EQ(GetFrameDrawCount(), 0);
  // The hook stays in place over later Ends until it is cleared; without one, End draws and
  // returns 0.
  SetEndHook(nullptr);
  Begin(GFX_POINTS);
  Vertex2(0, 0);
  EXPECT_EQ(End(), 0);
  EXPECT_EQ(Counts().drawPrimitiveUP, 1);
}

TEST_F(GfxBatchTest, ColourSettersPackTheirOwnWay) {
  struct Case {
    const char* what;
    void (*set)();
    uint32_t expected;
  };
  // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F. Where a setter
  // wraps, the low byte is kept: 2 gives 510 = 0x1FE and so 0xFE, 1.5 gives 382 = 0x17E and so
  // 0x7E, and -0.5 gives -127 and so 0x81. The three-float setter clamps instead, and the
  // four-float one clamps only its alpha, so an alpha of 2 is 0xFF and one of -1 is 0.
  const Case cases[] = {
      {"4f alpha clamped", [] { SetColour4f(1, 0, 0, 2); }, 0xFFFF0000u},
      {"3f clamped", [] { SetColour3f(2, -1, 0.5f); }, 0xFFFF007Fu},
      {"4f colour wraps", [] { SetColour4f(2, 0.5f, -0.5f, 0.5f); }, 0x7FFE7F81u},
      {"vec3 wraps", [] { SetColourVec3(Vec3(1.5f, 1, 0)); }, 0xFF7EFF00u},
      {"vec4 as 4f", [] { SetColourVec4(Vec4{0, 0, 1, -1}); }, 0x000000FFu},
      {"as given", [] { SetColour(0x12345678u); }, 0x12345678u},
      {"huge values stay bytes", [] { SetColourVec3(Vec3(1e30f, -1e30f, 0)); }, 0xFF000000u},
  };
  for (const auto& c : cases) {
    c.set();
    EXPECT_EQ(GetColour(), c.expected) << c.what;
  }
  SetClearColour(1, 0.5f, 0, 1);
  EXPECT_EQ(GetClearColour(), 0xFFFF7F00u);

  // Every vertex takes the colour current when it is given.
  Begin(GFX_LINES);
  SetColour(0xFF00FF00u);
  Vertex2(0, 0);
  SetColour(0xFF0000FFu);
  Vertex2(1, 1);
  EXPECT_EQ(GetBatch()[0].colour, 0xFF00FF00u);
  EXPECT_EQ(GetBatch()[1].colour, 0xFF0000FFu);
  End();
}

TEST_F(GfxBatchTest, TwoDimensionalVerticesUseTheDepth) {
  // The depth is sticky: both two-dimensional forms below take 0.25 until ResetDepth, while the
  // three-dimensional forms bring their own z.
  SetDepth(0.25f);
  Begin(GFX_POINTS);
  Vertex2(1, 2);
  const float xy[2] = {3, 4};
  Vertex2v(xy);
  ResetDepth();
  Vertex2(5, 6);
  const float xyz[3] = {7, 8, 9};
  Vertex3v(xyz);
  Vertex3v(Vec3(10, 11, 12));
  End();
  const Vertex* v = GetBatch();
  EXPECT_EQ(v[0].z, 0.25f);
  EXPECT_EQ(v[1].y, 4.0f);
  EXPECT_EQ(v[1].z, 0.25f);
  EXPECT_EQ(v[2].z, kDefaultDepth);
  // Comparing with kDefaultDepth alone would pass for whatever value it had; the bit pattern, that
  // of 0.999f, pins the constant itself.
  uint32_t bits;
  std::memcpy(&bits, &v[2].z, 4);
  EXPECT_EQ(bits, 0x3F7FBE77u);
  EXPECT_EQ(v[3].z, 9.0f);
  EXPECT_EQ(v[4].x, 10.0f);
  // The normal is kept but never enters a vertex.
  SetNormal(1, 2, 3);
  EXPECT_EQ(GetNormal().y, 2.0f);
}
