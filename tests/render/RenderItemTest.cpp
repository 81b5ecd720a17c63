#include "render/engine/RenderItem.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "NullDeviceFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "models/StaticModel.h"
#include "render/engine/Graphics.h"
#include "render/engine/MeshStuffer.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/textures/Texturehandler.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The renderer core on the null device in a fresh working folder whose
// "mods/" holds the model files the items load.
class RenderItemTest : public NullDeviceTest {
 protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    ASSERT_TRUE(mScratch.MakeAndEnter("items"));
    mDir = mScratch.Path();
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    UIScreenSize = {640, 480};
    Gfx::Reset();
    Gfx::SetColour(0xFFFFFFFFu);
    mHandler = std::make_unique<Texturehandler>();
    // One quad on the file's axes, v running 0.125 to 0.625 (not symmetric
    // about 0.5, so a flip shows).
    Write("mods/Rock.obj",
          "v 0 0 0\r\nv 0 2 0\r\nv 0 2 4\r\nv 0 0 4\r\n"
          "vt 0 0.125\r\nvt 1 0.125\r\nvt 1 0.625\r\nvt 0 0.625\r\n"
          "f 1/1 2/2 3/3 4/4\r\n");
    Write("mods/Arm.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    mCore = std::make_unique<CGraphics>();
    mCore->ClearFreeModelIds();  // the built-in balls are not in this folder
    SetRenderItemTechnique("RenderActor");
  }
  void TearDown() override {
    for (CRenderItem* item : mItems) delete item;
    SetRenderItemTechnique(nullptr);
    Gfx::SetShaderPath(true);
    mCore.reset();
    mHandler.reset();
    mScratch.Remove();
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    NullDeviceTest::TearDown();
  }
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  template <class Item>
  Item* Keep(Item* item) {
    mItems.push_back(item);
    return item;
  }

  testsupport::ScratchFolder mScratch;
  fs::path mDir;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<CGraphics> mCore;
  std::vector<CRenderItem*> mItems;
};

}  // namespace

TEST_F(RenderItemTest, AnItemLoadsItsModelOnceInTheGamesAxesWithItsMaterial) {
  // The model table's items hold materials of their own already.
  const size_t tableMaterials = mCore->GetRenderQueue()->Bucket(1).size();
  CRenderSimple* item = Keep(CreateRenderItem("Rock", "Tex/Rock", false, false));
  ASSERT_NE(item->mModel, nullptr);
  EXPECT_EQ(item->mModel, mCore->FindModel("Rock.obj"));
  ASSERT_TRUE(item->mModel->HasMesh());
  // (x, y, z) of the file became (z, x, y): the quad now stands 2 wide in y
  // and lies in x up to 4.
  const float* b = item->GetBounds();
  EXPECT_FLOAT_EQ(b[0], 0);
  EXPECT_FLOAT_EQ(b[3], 4);
  EXPECT_FLOAT_EQ(b[4], 0);
  EXPECT_FLOAT_EQ(b[5], 2);
  xm::Vector3 centre;
  float radius;
  item->GetSphere(centre, radius);
  EXPECT_FLOAT_EQ(centre.x, 2);
  EXPECT_FLOAT_EQ(centre.z, 1);
  EXPECT_FLOAT_EQ(radius, std::sqrt(5.0f));

  RenderMaterial* m = item->GetMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(mHandler->GetName(m->mColourTexture), "Tex/RockCol.BMP");
  EXPECT_EQ(mHandler->GetName(m->mSecondTexture), "Tex/Rock_H.BMP");
  EXPECT_EQ(m->mFlags, 0u);
  EXPECT_STREQ(m->mTechnique, "RenderActor");
  const auto& bucket = mCore->GetRenderQueue()->Bucket(1);
  ASSERT_EQ(bucket.size(), tableMaterials + 1);
  EXPECT_EQ(bucket.back().get(), m);

  // The same files again: the registered model and the same material.
  CRenderSimple* again = Keep(CreateRenderItem("Rock", "Tex/Rock", true, false));
  EXPECT_EQ(again->mModel, item->mModel);
  EXPECT_EQ(again->mMaterial, m);
  EXPECT_EQ(item->mModel->mRefCount, 1);
  // A PNG texture is another material.
  CRenderSimple* png = Keep(CreateRenderItem("Rock", "Tex/Rock", false, true));
  EXPECT_EQ(mHandler->GetName(png->mMaterial->mColourTexture), "Tex/Rock.png");
  EXPECT_NE(png->mMaterial, m);
}

TEST_F(RenderItemTest, FlippedModelsTakeOneMinusV) {
  CRenderSimple* item = Keep(CreateRenderItem("Rock", "Tex/Rock", true, false));
  const MeshBuffer& mesh = *item->mModel->mMesh;
  const auto* v = static_cast<const D3D_SIMP_VERT*>(mesh.mVertexBuffer->Lock(0, 0, gfx::LOCK_READONLY));
  // The reader's 1 - v flipped back: each corner has the file's own v. The
  // corners at v 0.625 are those the turn put at x = 4.
  ASSERT_EQ(mesh.mVertexCount, 4);
  for (int i = 0; i < mesh.mVertexCount; ++i)
    EXPECT_FLOAT_EQ(v[i].v, v[i].pos.x == 4.0f ? 0.625f : 0.125f) << i;
  mesh.mVertexBuffer->Unlock();
}

TEST_F(RenderItemTest, PairsAndMotionItemsShareTheMaterialRules) {
  CRenderSimple* pair = Keep(CreateRenderItemPair("Rock", "Tex/Rock", "Arm", "Tex/Arm", false, false));
  EXPECT_EQ(pair->mSecondModel, mCore->FindModel("Arm.obj"));
  ASSERT_NE(pair->mSecondMaterial, nullptr);
  EXPECT_EQ(mHandler->GetName(pair->mSecondMaterial->mColourTexture), "Tex/ArmCol.BMP");

  CRenderMotion* motion = Keep(CreateRenderMotionPair("Rock", "Arm", "Tex/Rock", [] {}, false, false));
  EXPECT_EQ(motion->mModel, pair->mModel);
  EXPECT_EQ(motion->mSecondModel, pair->mSecondModel);
  EXPECT_EQ(motion->mSecondMaterial, motion->mMaterial);
  EXPECT_EQ(motion->mMaterial, pair->mMaterial);
  EXPECT_NE(motion->mMotion, nullptr);

  // Queued in the core's queue and drawn from it (fixed path: the folder
  // has no effect): the body of both, the arm of each.
  Gfx::SetShaderPath(false);
  RenderQueue& queue = *mCore->GetRenderQueue();
  queue.Add(pair);
  queue.Add(motion);
  const int draws = Counts().drawIndexedPrimitive;
  queue.Render();
  EXPECT_EQ(Counts().drawIndexedPrimitive - draws, 4);
}

TEST_F(RenderItemTest, AMissingModelGivesAnItemThatDrawsNothing) {
  CRenderSimple* item = Keep(CreateRenderItem("Nowhere", "Tex/Nowhere", false, false));
  ASSERT_NE(item->mModel, nullptr);  // registered regardless
  EXPECT_FALSE(item->mModel->HasMesh());
  mCore->GetRenderQueue()->Add(item);
  const int draws = Counts().drawIndexedPrimitive;
  mCore->GetRenderQueue()->Render();
  EXPECT_EQ(Counts().drawIndexedPrimitive, draws);
  EXPECT_EQ(item->GetCTNMesh(), nullptr);
}

using CoreBatchSlotsTest = RenderItemTest;

TEST_F(CoreBatchSlotsTest, TheCoreMakesSixBuildersAndAppendsThroughTheActiveOne) {
  struct Slot {
    int slot;
    bool simp;
    int capacity;
  } slots[] = {{13, true, 500000}, {14, true, 500000}, {15, true, 100000},
               {16, false, 42840}, {17, false, 42840}, {18, false, 42840}};
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.slot);
    CMeshStuffer* b = mCore->GetBatchMesh(s.slot);
    ASSERT_NE(b, nullptr);
    if (s.simp) {
      auto* simp = dynamic_cast<CSimpStuffer*>(b);
      ASSERT_NE(simp, nullptr);
      EXPECT_EQ(simp->Capacity(), s.capacity);
      // The store and the device buffer start with room for a few thousand
      // vertices and grow with what is appended.
      EXPECT_EQ(simp->mMesh.mVertexBuffer->Size(), size_t(simp->Room()) * 60);
      EXPECT_LT(simp->Room(), s.capacity);
    } else {
      auto* ctn = dynamic_cast<CCtnStuffer*>(b);
      ASSERT_NE(ctn, nullptr);
      EXPECT_EQ(ctn->Capacity(), s.capacity);
      EXPECT_EQ(ctn->mMesh.mVertexBuffer->Size(), size_t(ctn->Room()) * 36);
      EXPECT_LT(ctn->Room(), s.capacity);
    }
  }
  EXPECT_EQ(mCore->GetBatchMesh(12), nullptr);
  EXPECT_EQ(mCore->GetBatchMesh(19), nullptr);

  auto* ctn = static_cast<CCtnStuffer*>(mCore->GetBatchMesh(16));
  mCore->SetActiveBatchMesh(ctn);
  Gfx::Begin(Gfx::GFX_TRIANGLE_FAN);
  for (int i = 0; i < 4; ++i) Gfx::Vertex3(float(i), 0, 0);
  mCore->StuffImmediateBatch();
  EXPECT_EQ(ctn->Count(), 6);
  CRenderSimple* item = Keep(CreateRenderItem("Rock", "Tex/Rock", false, false));
  mCore->StuffBatchMesh(item->mModel);
  EXPECT_EQ(ctn->Count(), 12);

  // Destroyed with the device: the active slot goes with its builder.
  mCore->DestroyBatchMeshes();
  EXPECT_EQ(mCore->GetActiveBatchMesh(), nullptr);
  EXPECT_EQ(mCore->GetBatchMesh(16), nullptr);
  mCore->StuffImmediateBatch();  // nothing to append to, nothing happens
  mCore->CreateBatchMeshes();
  EXPECT_EQ(static_cast<CCtnStuffer*>(mCore->GetBatchMesh(16))->Count(), 0);
}
