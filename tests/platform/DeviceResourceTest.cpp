// Textures, buffers and their lifetimes against the device, on the null device.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/Effect.h"
#include "platform/gfx/NullDevice.h"

namespace {

// A level count of 0 asks for the full chain. For 256 x 64 that is 9 levels, since the longer side
// takes 8 halvings to reach 1; the height gets there at level 6 and stays at 1 while the width
// goes on from 4.
TEST(DeviceResources, MipChainsHalveEachSideDownToOne) {
  gfx::NullDevice dev(8, 8);
  auto tex = dev.CreateTexture(256, 64, 0);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Levels(), 9);
  EXPECT_EQ(tex->LevelWidth(6), 4);
  EXPECT_EQ(tex->LevelHeight(6), 1);
  EXPECT_EQ(tex->LevelWidth(8), 1);
  EXPECT_EQ(dev.CreateTexture(256, 64, 3)->Levels(), 3);
  EXPECT_EQ(dev.CreateTexture(4, 4, 10)->Levels(), 3);  // no more than the full chain
  EXPECT_EQ(dev.CreateRenderTarget(64, 64)->Levels(), 1);
  EXPECT_EQ(dev.CreateCubeTexture(128, 0)->Levels(), 8);
  // Texels take 4 bytes and rows have no padding, so the pitch is 4 times the level's width, down
  // to 4 bytes at the last level.
  for (int l = 0; l < tex->Levels(); ++l) {
    gfx::LockedRect r = tex->Lock(l);
    ASSERT_NE(r.bits, nullptr) << l;
    EXPECT_EQ(r.pitch, tex->LevelWidth(l) * 4) << l;
    tex->Unlock(l);
  }
}

// Limits are inclusive: 4096 x 2048 passes, and one side over its own limit is enough for a null
// result. An index buffer must also hold whole indices: 6 bytes make three 16-bit ones but only
// one and a half of 32 bits.
TEST(DeviceResources, SizesOutsideTheLimitsMakeNothing) {
  gfx::NullDevice dev(8, 8);
  dev.SetCaps({4096, 2048, 3, 3});
  EXPECT_EQ(dev.Caps().maxTextureHeight, 2048);
  EXPECT_EQ(dev.CreateTexture(4096, 2048, 1) != nullptr, true);
  EXPECT_EQ(dev.CreateTexture(4096, 4096, 1), nullptr);
  EXPECT_EQ(dev.CreateTexture(0, 16, 1), nullptr);
  EXPECT_EQ(dev.CreateTexture(16, 16, -1), nullptr);
  EXPECT_EQ(dev.CreateRenderTarget(8192, 8), nullptr);
  EXPECT_EQ(dev.CreateCubeTexture(0, 1), nullptr);
  EXPECT_EQ(dev.CreateDepthSurface(-1, 8), nullptr);
  EXPECT_EQ(dev.CreateVertexBuffer(0, gfx::BufferUsage::Static), nullptr);
  EXPECT_EQ(dev.CreateIndexBuffer(6, gfx::IndexFormat::U32, gfx::BufferUsage::Static), nullptr);
  EXPECT_NE(dev.CreateIndexBuffer(6, gfx::IndexFormat::U16, gfx::BufferUsage::Static), nullptr);
}

TEST(DeviceResources, LockedTexelsStayWithTheTexture) {
  gfx::NullDevice dev(8, 8);
  auto tex = dev.CreateTexture(4, 2, 0);
  gfx::LockedRect r = tex->Lock(0);
  // 4 x 2 texels of 4 bytes make the 32 bytes written here.
  for (int i = 0; i < 32; ++i) r.bits[i] = uint8_t(i);
  EXPECT_EQ(tex->Lock(0).bits, nullptr);  // already locked
  tex->Unlock(0);
  r = tex->Lock(0, gfx::LOCK_READONLY);
  ASSERT_NE(r.bits, nullptr);
  EXPECT_EQ(r.bits[31], 31);
  tex->Unlock(0);
  tex->Unlock(0);  // no lock open: nothing happens
  EXPECT_EQ(tex->Lock(tex->Levels()).bits, nullptr);
  EXPECT_EQ(tex->Lock(-1).bits, nullptr);
  // Render targets are drawn into, never locked.
  EXPECT_EQ(dev.CreateRenderTarget(4, 4)->Lock(0).bits, nullptr);

  auto cube = dev.CreateCubeTexture(2, 1);
  for (int f = 0; f < 6; ++f) {
    gfx::LockedRect c = cube->Lock(f, 0);
    ASSERT_NE(c.bits, nullptr);
    // Each 2 x 2 face is 16 bytes filled with its own number, so the read of face 3 below would
    // show faces sharing memory.
    std::memset(c.bits, f, 16);
    cube->Unlock(f, 0);
  }
  EXPECT_EQ(cube->Lock(6, 0).bits, nullptr);
  EXPECT_EQ(cube->Lock(3, 0, gfx::LOCK_READONLY).bits[15], 3);
  cube->Unlock(3, 0);

  // The null device has no pixels of its own: it keeps the copy of every
  // level locked so far (the 4 x 2 level and six 2 x 2 faces), until the
  // texture goes.
  EXPECT_EQ(dev.TextureCopyBytes(), 32u + 6 * 16);
  tex.reset();
  EXPECT_EQ(dev.TextureCopyBytes(), 6u * 16);
}

// On the null device a level written whole is kept as its copy, which a
// later lock reads; the refusals are those of the OpenGL device.
TEST(DeviceResources, WrittenLevelsAreKeptByTheNullDevice) {
  gfx::NullDevice dev(8, 8);
  auto tex = dev.CreateTexture(4, 2, 2);  // 4 x 2 and 2 x 1
  uint8_t px[32];
  for (int i = 0; i < 32; ++i) px[i] = uint8_t(7 * i + 3);
  // Level 1 is 2 x 1 texels, so only the first 8 of the 32 bytes are taken.
  EXPECT_TRUE(tex->WriteLevel(1, px));
  EXPECT_EQ(dev.TextureCopyBytes(), 8u);
  gfx::LockedRect r = tex->Lock(1, gfx::LOCK_READONLY);
  ASSERT_NE(r.bits, nullptr);
  EXPECT_EQ(std::memcmp(r.bits, px, 8), 0);
  // Even a read-only lock blocks the write.
  EXPECT_FALSE(tex->WriteLevel(1, px));  // locked
  tex->Unlock(1);
  EXPECT_FALSE(tex->WriteLevel(2, px));
  EXPECT_FALSE(tex->WriteLevel(0, nullptr));
  EXPECT_FALSE(dev.CreateRenderTarget(4, 4)->WriteLevel(0, px));
  EXPECT_TRUE(tex->WriteLevel(0, px));
  // 8 bytes from level 1 plus 32 from level 0.
  EXPECT_EQ(dev.TextureCopyBytes(), 40u);
  EXPECT_EQ(tex->Lock(0).bits[31], uint8_t(7 * 31 + 3));
  tex->Unlock(0);
}

TEST(DeviceResources, BufferLocksStayInsideTheBuffer) {
  gfx::NullDevice dev(8, 8);
  auto vb = dev.CreateVertexBuffer(100, gfx::BufferUsage::Dynamic);
  EXPECT_EQ(vb->Size(), 100u);
  // Offset 90 plus 10 bytes ends exactly at 100 and fits; one byte more is refused, and so is an
  // offset past the end even with size 0.
  EXPECT_NE(vb->Lock(90, 10, gfx::LOCK_DISCARD), nullptr);
  EXPECT_EQ(vb->Lock(0, 0, gfx::LOCK_NONE), nullptr);  // locks do not nest
  vb->Unlock();
  EXPECT_EQ(vb->Lock(90, 11, gfx::LOCK_NONE), nullptr);
  EXPECT_EQ(vb->Lock(101, 0, gfx::LOCK_NONE), nullptr);
  auto* whole = static_cast<uint8_t*>(vb->Lock(40, 0, gfx::LOCK_NONE));  // 40 to the end
  ASSERT_NE(whole, nullptr);
  // A size of 0 locks from the offset to the end, here 60 bytes, so index 59 is byte 99 of the
  // buffer, read back below.
  whole[59] = 7;
  vb->Unlock();
  auto* again = static_cast<uint8_t*>(vb->Lock(0, 0, gfx::LOCK_READONLY));
  EXPECT_EQ(again[99], 7);
  vb->Unlock();

  auto ib = dev.CreateIndexBuffer(64, gfx::IndexFormat::U32, gfx::BufferUsage::Static);
  EXPECT_EQ(ib->Format(), gfx::IndexFormat::U32);
  EXPECT_EQ(ib->Lock(60, 8, gfx::LOCK_NONE), nullptr);
}

// The setters take plain pointers while the smart pointers here keep ownership. Destroying a
// resource must clear its binding, or later draws would reach freed memory.
TEST(DeviceResources, DestroyingBoundResourcesUnbindsThem) {
  gfx::NullDevice dev(64, 64);
  auto tex = dev.CreateTexture(8, 8, 1);
  auto rt = dev.CreateRenderTarget(16, 16);
  auto depth = dev.CreateDepthSurface(16, 16);
  auto vb = dev.CreateVertexBuffer(240, gfx::BufferUsage::Static);
  auto ib = dev.CreateIndexBuffer(12, gfx::IndexFormat::U16, gfx::BufferUsage::Static);
  const gfx::VertexElement elems[] = {{0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0}};
  auto decl = dev.CreateVertexDecl(elems);
  dev.SetTexture(0, tex.get());
  dev.SetTexture(5, rt.get());
  dev.SetRenderTarget(rt.get());
  dev.SetDepthSurface(depth.get());
  dev.SetVertexDecl(decl.get());
  dev.SetStreamSource(vb.get(), 0, 12);
  dev.SetIndices(ib.get());
  EXPECT_EQ(dev.LiveResources(), 6);

  tex.reset();
  rt.reset();
  depth.reset();
  EXPECT_EQ(dev.GetTexture(0), nullptr);
  EXPECT_EQ(dev.GetTexture(5), nullptr);
  EXPECT_EQ(dev.GetRenderTarget(), nullptr);
  // The viewport goes back to the device's own 64 x 64 size when the bound 16 x 16 target is
  // destroyed.
  EXPECT_EQ(dev.GetViewport().width, 64);
  EXPECT_EQ(dev.GetDepthSurface(), nullptr);
  decl.reset();
  EXPECT_EQ(dev.GetVertexDecl(), nullptr);
  // A vertex format replaces the destroyed declaration, so the draws below lack only their
  // buffers.
  dev.SetFvf(gfx::VF_POSITION);
  vb.reset();
  ib.reset();
  // The draw finds no stream rather than freed memory.
  dev.DrawPrimitive(gfx::Primitive::PointList, 0, 1);
  dev.DrawIndexedPrimitive(gfx::Primitive::PointList, 0, 0, 1, 0, 1);
  EXPECT_EQ(dev.Counters().drawsRejected, 2);
  EXPECT_EQ(dev.LiveResources(), 0);
}

TEST(DeviceResources, ResourcesAndEffectsMayOutliveTheDevice) {
  auto dev = std::make_unique<gfx::NullDevice>(8, 8);
  auto tex = dev->CreateTexture(4, 4, 0);
  auto vb = dev->CreateVertexBuffer(64, gfx::BufferUsage::Static);
  gfx::EffectDesc desc;
  desc.params.push_back({"gTint", gfx::ParamType::Vector, 1, {}, {}, {}});
  desc.techniques.push_back({"T", {{"P", "", "", {{gfx::RenderState::BlendEnable, 1}}}}});
  auto fx = dev->CreateEffect(desc, nullptr);
  ASSERT_NE(fx, nullptr);
  fx->SetTechnique("T");
  fx->Begin();
  // The pass is still open when the device goes, so the calls below also cover an effect cut off
  // in mid-pass.
  fx->BeginPass(0);
  dev.reset();
  // What is left still answers, and draws nothing.
  EXPECT_NE(tex->Lock(1).bits, nullptr);
  tex->Unlock(1);
  EXPECT_NE(vb->Lock(0, 0, gfx::LOCK_NONE), nullptr);
  vb->Unlock();
  // With the device gone Begin returns 0 and BeginPass false, so a caller that checks them draws
  // nothing, while parameters still take values.
  EXPECT_EQ(fx->Begin(), 0);
  EXPECT_FALSE(fx->BeginPass(0));
  const float v[4] = {1, 2, 3, 4};
  EXPECT_TRUE(fx->SetVector("gTint", v));
  fx->End();
}

}  // namespace
