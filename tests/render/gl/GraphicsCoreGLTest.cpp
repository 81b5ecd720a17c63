/*
 * Draws two quads through the device with vertex declarations supplied by a CGraphics object, then
 * reads the picture back to see that the colour of each vertex layout arrives. The fixture first
 * puts the device into a plain state, with identity transforms and without lighting, depth test or
 * culling, so clip-space positions and vertex colours alone decide the result.
 */
#include "render/engine/Graphics.h"

#include <memory>

#include "GLFixture.h"
#include "platform/xmath/XMath.h"

namespace {

class GLGraphicsCore : public GLGfxTest {
 protected:
  void SetUp() override {
    GLGfxTest::SetUp();
    mCore = std::make_unique<CGraphics>();
    const xm::Matrix id = xm::Identity();
    for (auto kind : {gfx::TransformKind::World, gfx::TransformKind::View, gfx::TransformKind::Projection})
      Dev().SetTransform(kind, &id.m[0][0]);
    Dev().SetRenderState(gfx::RenderState::Lighting, 0);
    Dev().SetRenderState(gfx::RenderState::DepthEnable, 0);
    Dev().SetCull(gfx::Cull::None);
    Dev().UseFixedFunction();
  }
  void TearDown() override {
    // Reverse of SetUp: the core was created on top of a running base fixture, so it has to go
    // before that is torn down.
    mCore.reset();
    GLGfxTest::TearDown();
  }
  std::unique_ptr<CGraphics> mCore;
};

// Two triangles covering x0..x1 over the whole height, in clip space.
template <class V>
void Quad(V (&v)[6], float x0, float x1, uint32_t colour) {
  const float xy[6][2] = {{x0, -1}, {x1, -1}, {x1, 1}, {x0, -1}, {x1, 1}, {x0, 1}};
  for (int i = 0; i < 6; ++i) {
    v[i] = V{};
    v[i].pos = {xy[i][0], xy[i][1], 0.5f};
    v[i].colour = colour;
  }
}

}  // namespace

// The core's declarations read each layout's colour from its own offset on
// the real device: left the 36-byte layout, right the 60-byte one.
TEST_F(GLGraphicsCore, DeclarationsFeedTheDeviceTheirColours) {
  Dev().Clear(gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);

  D3D_CTN_VERT ctn[6];
  Quad(ctn, -1.0f, 0.0f, 0xFFFF0000u);
  Dev().SetVertexDecl(mCore->GetVertexDecl(VertexKind::Ctn));
  Dev().DrawPrimitiveUP(gfx::Primitive::TriangleList, 2, ctn, sizeof(D3D_CTN_VERT));

  D3D_SIMP_VERT simp[6];
  Quad(simp, 0.0f, 1.0f, 0xFF00FF00u);
  Dev().SetVertexDecl(mCore->GetVertexDecl(VertexKind::Simp));
  Dev().DrawPrimitiveUP(gfx::Primitive::TriangleList, 2, simp, sizeof(D3D_SIMP_VERT));

  gfx::ReadbackImage img = Snapshot();
  // The checked areas stop two pixels short of the middle and of the outer edges, so the exact
  // column where the quads meet does not matter.
  EXPECT_TRUE(Area(img, 2, 2, kSize / 2 - 2, kSize - 2, {255, 0, 0, 255}));
  EXPECT_TRUE(Area(img, kSize / 2 + 2, 2, kSize - 2, kSize - 2, {0, 255, 0, 255}));
}
