// States, counters and draw checks of the device, on the null device.

#include <gtest/gtest.h>

#include <limits>

#include "platform/gfx/NullDevice.h"

namespace {

using gfx::RenderState;
using gfx::SamplerState;
using gfx::StageState;

// The members must stay in step with kFvf: three position floats at byte 0, the colour at 12 and
// one pair of texture coordinates at 16, 24 bytes in all. Draws pass sizeof(V) as the stride, so a
// member added or moved here needs the same change in the format.
struct V {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
constexpr uint32_t kFvf = gfx::VF_POSITION | gfx::VF_DIFFUSE | gfx::VF_TEX1;

TEST(DeviceState, StartsWhereTheOriginalDeviceStarts) {
  // The drawers lean on these: lighting must be switched off, stage 0 alpha
  // takes the texture's until set to modulate, culling removes
  // counter-clockwise triangles.
  gfx::NullDevice dev(64, 64);
  EXPECT_EQ(dev.GetRenderState(RenderState::Lighting), 1u);
  EXPECT_EQ(dev.GetRenderState(RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
  EXPECT_EQ(dev.GetRenderState(RenderState::DepthFunc), uint32_t(gfx::Compare::LessEqual));
  EXPECT_EQ(dev.GetRenderState(RenderState::SrcBlend), uint32_t(gfx::Blend::One));
  EXPECT_EQ(dev.GetRenderState(RenderState::DestBlend), uint32_t(gfx::Blend::Zero));
  EXPECT_EQ(dev.GetRenderState(RenderState::AlphaFunc), uint32_t(gfx::Compare::Always));
  EXPECT_EQ(dev.GetRenderState(RenderState::ColourWriteMask), 0xFu);
  EXPECT_EQ(dev.GetRenderStateF(RenderState::FogEnd), 1.0f);
  EXPECT_EQ(dev.GetStageState(0, StageState::ColourOp), uint32_t(gfx::TexOp::Modulate));
  EXPECT_EQ(dev.GetStageState(0, StageState::AlphaOp), uint32_t(gfx::TexOp::SelectArg1));
  EXPECT_EQ(dev.GetStageState(0, StageState::AlphaArg1), uint32_t(gfx::TexArg::Texture));
  EXPECT_EQ(dev.GetStageState(1, StageState::ColourOp), uint32_t(gfx::TexOp::Disable));
  // Stage 1 starts on coordinate set 1, not 0, so a drawer that puts a second texture on vertices
  // with one set has to set this itself.
  EXPECT_EQ(dev.GetStageState(1, StageState::TexCoordIndex), 1u);
  EXPECT_EQ(dev.GetSamplerState(3, SamplerState::MinFilter), uint32_t(gfx::Filter::Point));
  EXPECT_EQ(dev.GetSamplerState(3, SamplerState::MipFilter), uint32_t(gfx::Filter::None));
  EXPECT_EQ(dev.GetSamplerState(3, SamplerState::AddressV), uint32_t(gfx::Address::Wrap));
  EXPECT_EQ(dev.GetDepthSurface(), dev.DefaultDepthSurface());
  EXPECT_EQ(dev.GetRenderTarget(), nullptr);
  const float* world = dev.GetTransform(gfx::TransformKind::World);
  // In 16 floats laid out as four rows of four, the diagonal sits at 0, 5, 10 and 15, so this
  // checks for the identity.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(world[i], i % 5 == 0 ? 1.0f : 0.0f);
}

TEST(DeviceState, KeepsEveryStateAndCountsOnlyRealChanges) {
  gfx::NullDevice dev(64, 64);
  dev.SetBlend(true);
  dev.SetBlend(true);
  dev.SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::One);
  dev.SetRenderStateF(RenderState::FogStart, 12.5f);
  // SetBlend sends one state each time, SetBlendFunc two and SetRenderStateF one, which makes 2 +
  // 2 + 1 = 5. The second SetBlend(true) repeats the value already held, so only 4 count as
  // changes.
  EXPECT_EQ(dev.Counters().setRenderState, 5);
  EXPECT_EQ(dev.Counters().renderStateChanges, 4);
  EXPECT_EQ(dev.GetRenderState(RenderState::BlendEnable), 1u);
  EXPECT_EQ(dev.GetRenderState(RenderState::DestBlend), uint32_t(gfx::Blend::One));
  EXPECT_EQ(dev.GetRenderStateF(RenderState::FogStart), 12.5f);

  dev.SetFilters(2, gfx::Filter::Linear);
  dev.SetAddress(2, gfx::Address::Clamp);
  EXPECT_EQ(dev.GetSamplerState(2, SamplerState::MagFilter), uint32_t(gfx::Filter::Linear));
  EXPECT_EQ(dev.GetSamplerState(2, SamplerState::MipFilter), uint32_t(gfx::Filter::Linear));
  EXPECT_EQ(dev.GetSamplerState(2, SamplerState::AddressU), uint32_t(gfx::Address::Clamp));
  EXPECT_EQ(dev.GetSamplerState(1, SamplerState::AddressU), uint32_t(gfx::Address::Wrap));

  gfx::Light l;
  l.type = gfx::LightType::Point;
  l.range = 7;
  dev.SetLight(2, l);
  dev.LightEnable(2, true);
  EXPECT_EQ(dev.GetLight(2).type, gfx::LightType::Point);
  EXPECT_EQ(dev.GetLight(2).range, 7.0f);
  EXPECT_TRUE(dev.IsLightEnabled(2));
  EXPECT_FALSE(dev.IsLightEnabled(1));

  const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
  dev.SetTransform(gfx::TransformKind::View, m);
  EXPECT_EQ(dev.GetTransform(gfx::TransformKind::View)[13], 6.0f);
  EXPECT_EQ(dev.Counters().setTransform, 1);

  // Stages, lights and planes outside the device's range are ignored.
  dev.SetSamplerState(gfx::kMaxStages, SamplerState::MagFilter, 1);
  dev.SetTexture(-1, nullptr);
  dev.SetLight(gfx::kMaxLights, l);
  dev.LightEnable(gfx::kMaxLights, true);
  EXPECT_FALSE(dev.IsLightEnabled(gfx::kMaxLights));
  // The set above asked for 1; reading 0 shows that it was dropped and that an out-of-range read
  // gives 0.
  EXPECT_EQ(dev.GetSamplerState(gfx::kMaxStages, SamplerState::MagFilter), 0u);
  EXPECT_EQ(dev.GetRenderState(RenderState::Count), 0u);
}

TEST(DeviceState, DrawsCountVerticesAndPrimitivesByType) {
  struct Case {
    gfx::Primitive type;
    int primitives, vertices;
  };
  // For n primitives: n points, 2n for lines, n + 1 for a line strip, 3n for triangles and n + 2
  // for strips and fans. Four fan triangles therefore take 4 + 2 = 6 vertices.
  const Case cases[] = {{gfx::Primitive::PointList, 5, 5},     {gfx::Primitive::LineList, 2, 4},
                        {gfx::Primitive::LineStrip, 3, 4},     {gfx::Primitive::TriangleList, 2, 6},
                        {gfx::Primitive::TriangleStrip, 2, 4}, {gfx::Primitive::TriangleFan, 4, 6}};
  gfx::NullDevice dev(64, 64);
  dev.SetFvf(kFvf);
  V verts[8] = {};
  long long vertices = 0, primitives = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(gfx::VertexCountFor(c.type, c.primitives), c.vertices) << int(c.type);
    dev.DrawPrimitiveUP(c.type, c.primitives, verts, sizeof(V));
    vertices += c.vertices;
    primitives += c.primitives;
    EXPECT_EQ(dev.Counters().verticesDrawn, vertices) << int(c.type);
    EXPECT_EQ(dev.Counters().primitivesDrawn, primitives) << int(c.type);
  }
  EXPECT_EQ(dev.Counters().drawPrimitiveUP, 6);
  EXPECT_EQ(dev.Counters().drawsRejected, 0);
}

TEST(DeviceState, FlexibleFormatsLayOutLikeTheOriginal) {
  // Position takes 12 bytes, the colour 4 and each texture set 8: 12 + 4 + 8 = 24, then 12 + 8 =
  // 20, then 12 + 16 = 28.
  EXPECT_EQ(gfx::VertexFormatStride(kFvf), 24);
  EXPECT_EQ(gfx::VertexFormatStride(gfx::VF_POSITION | gfx::VF_TEX1), 20);
  EXPECT_EQ(gfx::VertexFormatStride(gfx::VF_POSITION | gfx::VF_TEX2), 28);
  // Position, normal, colour, texture: the 36-byte coloured vertex.
  const auto e = gfx::ElementsOfFvf(gfx::VF_POSITION | gfx::VF_NORMAL | gfx::VF_DIFFUSE | gfx::VF_TEX1);
  ASSERT_EQ(e.size(), 4u);
  // Each offset is the sum of the sizes before it: normal at 12, colour at 12 + 12 = 24, texture
  // at 24 + 4 = 28, and 8 more bytes give the 36.
  EXPECT_EQ(e[1].offset, 12);
  EXPECT_EQ(e[2].offset, 24);
  EXPECT_EQ(e[2].type, gfx::DeclType::Colour);
  EXPECT_EQ(e[3].offset, 28);
}

// Each case leaves the device set up for one bad draw.
class DrawChecks : public ::testing::Test {
 protected:
  // Sets up a quad that draws: four vertices (96 bytes) and six indices, both buffers exactly
  // full, so one step further is already out of range. The vertices are never written, since the
  // tests look only at counts.
  void SetUp() override {
    dev.SetFvf(kFvf);
    vb = dev.CreateVertexBuffer(4 * sizeof(V), gfx::BufferUsage::Static);
    ib = dev.CreateIndexBuffer(6 * 2, gfx::IndexFormat::U16, gfx::BufferUsage::Static);
    SetIndices({0, 1, 2, 0, 2, 3});
    dev.SetStreamSource(vb.get(), 0, sizeof(V));
    dev.SetIndices(ib.get());
  }
  // Writes from the start of the index buffer without a bounds check, so the list may hold at most
  // six entries. A test calls it again to replace the good indices before its draw.
  void SetIndices(std::initializer_list<uint16_t> idx) {
    auto* p = static_cast<uint16_t*>(ib->Lock(0, 0, gfx::LOCK_NONE));
    for (uint16_t i : idx) *p++ = i;
    ib->Unlock();
  }
  // Expects exactly one rejection since the device was made, so a test may use this after a single
  // bad draw. No vertices counted shows that the refused draw was left out of the totals.
  void ExpectRejected(const char* what) {
    EXPECT_EQ(dev.Counters().drawsRejected, 1) << what;
    EXPECT_EQ(dev.Counters().verticesDrawn, 0) << what;
  }
  // Declared before the buffers, so it is destroyed after them: members go in reverse order.
  gfx::NullDevice dev{64, 64};
  std::unique_ptr<gfx::VertexBuffer> vb;
  std::unique_ptr<gfx::IndexBuffer> ib;
};

TEST_F(DrawChecks, DrawsWithinTheBuffersGoThrough) {
  dev.DrawPrimitive(gfx::Primitive::TriangleStrip, 0, 2);  // all four vertices
  dev.DrawPrimitive(gfx::Primitive::PointList, 3, 1);      // the last one
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 4, 0, 2);
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 4, 3, 1);
  EXPECT_EQ(dev.Counters().drawsRejected, 0);
  // Indexed draws add one vertex per index, 6 and 3, not the four distinct vertices they share.
  EXPECT_EQ(dev.Counters().verticesDrawn, 4 + 1 + 6 + 3);
}

TEST_F(DrawChecks, PastTheEndOfTheVertexBuffer) {
  dev.DrawPrimitive(gfx::Primitive::TriangleStrip, 1, 2);
  ExpectRejected("start 1, four vertices");
}

TEST_F(DrawChecks, StreamOffsetCounts) {
  dev.SetStreamSource(vb.get(), 24, sizeof(V));
  dev.DrawPrimitive(gfx::Primitive::TriangleStrip, 0, 2);
  ExpectRejected("offset of one vertex");
}

TEST_F(DrawChecks, StrideShorterThanTheFormat) {
  dev.SetStreamSource(vb.get(), 0, 20);
  dev.DrawPrimitive(gfx::Primitive::PointList, 0, 1);
  ExpectRejected("stride 20 for 24-byte vertices");
}

TEST_F(DrawChecks, FormatWithoutPosition) {
  // A lone colour is 4 bytes and fits the stride of 24, which leaves the missing position as the
  // cause.
  dev.SetFvf(gfx::VF_DIFFUSE);
  dev.DrawPrimitive(gfx::Primitive::PointList, 0, 1);
  ExpectRejected("no position");
}

TEST_F(DrawChecks, NoStream) {
  dev.SetStreamSource(nullptr, 0, 0);
  dev.DrawPrimitive(gfx::Primitive::PointList, 0, 1);
  ExpectRejected("no stream");
}

TEST_F(DrawChecks, IndexPastTheVertices) {
  SetIndices({0, 1, 4, 0, 2, 3});
  // The range passed, four vertices, fits the buffer, so only reading the indices themselves can
  // find the 4. The first triangle uses 0, 1 and 4.
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 4, 0, 1);
  ExpectRejected("index 4 of four vertices");
}

TEST_F(DrawChecks, CountsWhoseVerticesOverflowAnInt) {
  // Three times 0x55555556 is 2 in 32 bits: the six indices would cover it.
  EXPECT_EQ(gfx::VertexCountFor(gfx::Primitive::TriangleList, 0x55555556), 0);
  // A strip needs n + 2 vertices, which an int cannot hold for the largest n; 0 is the answer for
  // such counts.
  EXPECT_EQ(gfx::VertexCountFor(gfx::Primitive::TriangleStrip, std::numeric_limits<int>::max()), 0);
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 4, 0, 0x55555556);
  ExpectRejected("0x55555556 triangles");
}

TEST_F(DrawChecks, BaseVertexMovesTheIndices) {
  // The base is added to each index, so index 3 fetches vertex 4, one past the last.
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 1, 0, 4, 0, 2);
  ExpectRejected("base 1 with index 3");
}

TEST_F(DrawChecks, NegativeBaseVertex) {
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, -1, 0, 4, 0, 1);
  ExpectRejected("base -1");
}

TEST_F(DrawChecks, PastTheEndOfTheIndexBuffer) {
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 4, 4, 1);
  ExpectRejected("indices 4 to 6 of six");
}

TEST_F(DrawChecks, NoIndices) {
  dev.SetIndices(nullptr);
  dev.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 4, 0, 1);
  ExpectRejected("no index buffer");
}

TEST_F(DrawChecks, NoPrimitivesOrNoData) {
  // Both draws are refused and counted, so the total is 2 and ExpectRejected, which wants 1, does
  // not fit.
  dev.DrawPrimitive(gfx::Primitive::TriangleList, 0, 0);
  dev.DrawPrimitiveUP(gfx::Primitive::TriangleList, 1, nullptr, sizeof(V));
  EXPECT_EQ(dev.Counters().drawsRejected, 2);
  EXPECT_EQ(dev.Counters().verticesDrawn, 0);
}

TEST(DeviceState, TargetsResetTheViewportAndDepthDecidesDepthClears) {
  gfx::NullDevice dev(64, 48);
  auto rt = dev.CreateRenderTarget(32, 16);
  auto managed = dev.CreateTexture(8, 8, 1);
  // Differs from the full target in position, size and depth range, so the checks below can tell a
  // reset from a viewport left alone.
  dev.SetViewport({4, 4, 10, 10, 0.2f, 0.8f});
  dev.SetRenderTarget(rt.get());
  EXPECT_EQ(dev.GetRenderTarget(), rt.get());
  EXPECT_EQ(dev.GetViewport().width, 32);
  EXPECT_EQ(dev.GetViewport().height, 16);
  EXPECT_EQ(dev.GetViewport().x, 0);
  EXPECT_EQ(dev.GetViewport().maxZ, 1.0f);
  // Only render targets can be drawn into.
  dev.SetRenderTarget(managed.get());
  EXPECT_EQ(dev.GetRenderTarget(), rt.get());

  dev.SetDepthSurface(nullptr);
  dev.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff00ff00u, 1.0f, 0);
  dev.Clear(gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
  // Both calls count, though no depth surface is bound. The second leaves out CLEAR_TARGET, so its
  // colour 0 does not replace the green.
  EXPECT_EQ(dev.Counters().clear, 2);
  EXPECT_EQ(dev.LastClearColour(), 0xff00ff00u);

  dev.SetRenderTarget(nullptr);
  EXPECT_EQ(dev.GetViewport().width, 64);
  EXPECT_EQ(dev.GetViewport().height, 48);
  dev.Clear(gfx::CLEAR_TARGET, 0xffff0000u, 1.0f, 0);

  // Without pixels, each target reads back as its last clear.
  std::vector<uint8_t> px;
  ASSERT_TRUE(dev.ReadTargetPixels(rt.get(), px));
  ASSERT_EQ(px.size(), 32u * 16u * 4u);
  EXPECT_EQ(px[0], 0x00);
  EXPECT_EQ(px[1], 0xff);  // BGRA: green
  ASSERT_TRUE(dev.ReadTargetPixels(nullptr, px));
  EXPECT_EQ(px[2], 0xff);  // red
  EXPECT_FALSE(dev.ReadTargetPixels(managed.get(), px));
  // Null as the source is the back buffer. The red arrives in rt: its byte 2 was 0 for green and
  // reads 0xff after the copy.
  ASSERT_TRUE(dev.CopyRenderTarget(nullptr, rt.get(), false));
  ASSERT_TRUE(dev.ReadTargetPixels(rt.get(), px));
  EXPECT_EQ(px[2], 0xff);
  EXPECT_FALSE(dev.CopyRenderTarget(rt.get(), rt.get(), false));

  // A viewport reaching past the target is refused; one inside it is taken.
  struct Case {
    gfx::Viewport asked;
    // What the viewport measures afterwards: the asked size if taken, the one already in force if
    // refused. The first four rows must come before the 40x20 one, since they expect the 64x48
    // left by SetRenderTarget(nullptr).
    int width, height;
  } cases[] = {
      {{0, 0, 80, 60, 0.0f, 1.0f}, 64, 48},   // a UI larger than the window
      {{0, 0, 64, 49, 0.0f, 1.0f}, 64, 48},
      {{8, 0, 60, 48, 0.0f, 1.0f}, 64, 48},
      {{-1, 0, 10, 10, 0.0f, 1.0f}, 64, 48},
      {{2, 3, 40, 20, 0.0f, 1.0f}, 40, 20},   // inside: taken
      {{0, 0, 64, 48, 0.0f, 1.0f}, 64, 48},
  };
  // The third row fits by width alone but not from its offset: 8 + 60 = 68 is past 64.
  for (const Case& c : cases) {
    dev.SetViewport(c.asked);
    EXPECT_EQ(dev.GetViewport().width, c.width) << c.asked.x << " " << c.asked.width;
    EXPECT_EQ(dev.GetViewport().height, c.height) << c.asked.x << " " << c.asked.width;
  }
  dev.SetRenderTarget(rt.get());
  dev.SetViewport({0, 0, 64, 48, 0.0f, 1.0f});  // the back buffer's size, past the target
  EXPECT_EQ(dev.GetViewport().width, 32);
  dev.SetRenderTarget(nullptr);

  // A new back buffer size resets the viewport while the back buffer is
  // current, and sizes its depth surface.
  dev.SetBackBufferSize(100, 50);
  EXPECT_EQ(dev.GetViewport().width, 100);
  EXPECT_EQ(dev.DefaultDepthSurface()->Width(), 100);
  EXPECT_EQ(dev.DefaultDepthSurface()->Height(), 50);
}

TEST(DeviceState, VertexInputFollowsTheLastOfFormatOrDeclaration) {
  gfx::NullDevice dev(8, 8);
  // Position at byte 0 takes 12 bytes and the texture pair at 12 takes 8, so a vertex is 20 bytes.
  const gfx::VertexElement elems[] = {{0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
                                      {12, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0}};
  auto decl = dev.CreateVertexDecl(elems);
  ASSERT_NE(decl, nullptr);
  dev.SetVertexDecl(decl.get());
  EXPECT_EQ(dev.GetFvf(), 0u);
  dev.SetFvf(kFvf);
  EXPECT_EQ(dev.GetVertexDecl(), nullptr);
  EXPECT_EQ(dev.GetFvf(), kFvf);
  // A 20-byte declared vertex draws with stride 20.
  dev.SetVertexDecl(decl.get());
  float verts[15] = {};
  dev.DrawPrimitiveUP(gfx::Primitive::TriangleList, 1, verts, 20);
  // Had the 24-byte format stayed in force, the stride of 20 would be too short and the draw
  // refused.
  EXPECT_EQ(dev.Counters().drawsRejected, 0);
  EXPECT_EQ(dev.CreateVertexDecl({}), nullptr);
}

}  // namespace
