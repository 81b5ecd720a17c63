/*
 * Checks the order, device state and record keeping of a draw queue that groups queued items by
 * material. Adding an item captures the current world matrix and colour; rendering turns the
 * entries into records on the materials, draws bucket by bucket and empties the queue. The tests
 * give an item an x offset that serves as its label, and a recording device notes that offset for
 * each draw, so a list of x values reads as the draw order. The queue owns the materials and the
 * fixture owns the items, which must stay alive until the queue has rendered.
 */
#include "render/engine/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "ItemsFixture.h"
#include "render/engine/MeshStuffer.h"
#include "render/engine/RenderItem.h"

namespace {

// Materials compare techniques by pointer, so tests that expect materials or techniques to match
// must pass these same constants.
const char* const kActor = "RenderActor";
const char* const kLeaves = "RenderLeaves";

class RenderQueueTest : public ItemsTest {
 protected:
  // The forced technique is global and Render does not reset it, so it is cleared here for the
  // next test. Items go before the base fixture takes down what they were built on.
  void TearDown() override {
    SetForcedTechnique(nullptr);
    mItems.clear();
    ItemsTest::TearDown();
  }
  // Returns the existing material if one matches, so two calls can give the same pointer. The
  // queue owns it, and the technique text is held by pointer and must outlive its use.
  RenderMaterial* Material(int32_t texture, uint32_t flags, const char* technique = kActor, int32_t second = -1) {
    RenderMaterial m;
    m.mColourTexture = texture;
    m.mSecondTexture = second;
    m.mFlags = flags;
    m.mTechnique = technique;
    return mQueue.FindOrAddMaterial(m);
  }
  // The fixture keeps ownership; the raw pointer returned is good until TearDown and may be queued
  // any number of times.
  template <class Item = CRenderSimple>
  Item* MakeItem(CSModel* model, RenderMaterial* material) {
    auto item = std::make_unique<Item>();
    item->mModel = model;
    item->mMaterial = material;
    Item* raw = item.get();
    mItems.push_back(std::move(item));
    return raw;
  }
  // Queues the item at x with the colour given.
  void QueueAt(CRenderItem* item, float x, uint32_t colour = 0xFFFFFFFFu) {
    // Overwrites the current world matrix and colour, because Add takes both from Gfx and not from
    // its arguments.
    Gfx::LoadIdentity();
    Gfx::Translate(x, 0, 0);
    Gfx::SetColour(colour);
    mQueue.Add(item);
  }
  // The fixed path puts the matrix in the device's world transform and the shader path puts it in
  // the effect, so the caller names the side to read.
  std::vector<float> DrawnX(bool shader = false) const {
    std::vector<float> xs;
    for (const ItemsDrawSeen& d : mDevice->mDraws) xs.push_back(shader ? d.effectWorldX : d.deviceWorldX);
    return xs;
  }

  RenderQueue mQueue;
  std::vector<std::unique_ptr<CRenderItem>> mItems;
};

}  // namespace

TEST_F(RenderQueueTest, MaterialsAreOneWhenColourTextureFlagsAndTechniqueAgree) {
  RenderMaterial* first = Material(4, 0, kActor, 10);
  EXPECT_EQ(Material(4, 0, kActor, 11), first);  // the second texture does not count
  EXPECT_EQ(first->mSecondTexture, 10);          // the first one's is kept
  // The same text at another address, which must count as a different technique.
  const std::string sameText = kActor;
  EXPECT_NE(Material(4, 0, sameText.c_str()), first);  // techniques compare by pointer
  EXPECT_NE(Material(5, 0), first);
  EXPECT_NE(Material(4, 1), first);

  // MATERIAL_FIRST wins when both flags are set, and a flag that is neither of the two leaves the
  // material in the middle bucket.
  struct Case {
    uint32_t flags;
    int bucket;
  } cases[] = {{0, 1}, {MATERIAL_LAST, 2}, {MATERIAL_FIRST, 0}, {MATERIAL_FIRST | MATERIAL_LAST, 0}, {4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(MaterialBucket(c.flags), c.bucket);
    RenderMaterial* m = Material(20, c.flags);
    const auto& bucket = mQueue.Bucket(c.bucket);
    EXPECT_TRUE(std::any_of(bucket.begin(), bucket.end(), [&](auto& p) { return p.get() == m; }));
  }
}

TEST_F(RenderQueueTest, BucketsDrawInOrderAndEachMaterialNewestFirst) {
  CSModel* model = Triangle();
  CRenderItem* last = MakeItem(model, Material(1, MATERIAL_LAST));
  CRenderItem* middle = MakeItem(model, Material(2, 0));
  CRenderItem* first = MakeItem(model, Material(3, MATERIAL_FIRST));
  // Queued in the reverse of bucket order, so the draw order cannot come from the order of the
  // calls.
  QueueAt(last, 1);
  QueueAt(middle, 2);
  QueueAt(first, 3);
  QueueAt(middle, 4);  // the same item twice: drawn twice, with each matrix
  mQueue.Render();
  // Bucket 0 gives 3; the middle material has two records and draws the newer first, 4 then 2;
  // bucket 2 gives 1.
  EXPECT_EQ(DrawnX(), (std::vector<float>{3, 4, 2, 1}));
  for (const ItemsDrawSeen& d : mDevice->mDraws) {
    EXPECT_TRUE(d.indexed);
    EXPECT_EQ(d.primitives, 1);
  }
  EXPECT_EQ(mQueue.EntryCount(), 0);
  EXPECT_EQ(mDevice->GetVertexDecl(), mSimpDecl.get());
  // The fixed path leaves alpha test on and standard blending.
  EXPECT_EQ(mDevice->GetRenderState(gfx::RenderState::AlphaTestEnable), 1u);
  EXPECT_EQ(mDevice->GetRenderState(gfx::RenderState::BlendEnable), 1u);
  EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_WORLD), 0);

  mDevice->mDraws.clear();
  mQueue.Render();  // emptied: nothing again
  EXPECT_TRUE(mDevice->mDraws.empty());
}

TEST_F(RenderQueueTest, SecondModelsDrawInTheirOwnMaterial) {
  CSModel* body = Triangle("body");
  CSModel* head = Triangle("head");
  CRenderSimple* item = MakeItem(body, Material(1, 0));
  item->mSecondModel = head;
  item->mSecondMaterial = Material(2, MATERIAL_FIRST);
  CRenderSimple* bare = MakeItem(body, Material(1, 0));
  bare->mSecondModel = head;  // no material for it: nothing to draw it in
  QueueAt(item, 5);
  QueueAt(bare, 6);
  mQueue.Render();
  // The head's material is in the first bucket, so it draws before any body, at 5. The bodies
  // share a material and follow newest first, 6 then 5. The bare item's head is missing, which
  // makes three draws and not four.
  EXPECT_EQ(DrawnX(), (std::vector<float>{5, 6, 5}));
}

TEST_F(RenderQueueTest, FixedPathDrawsARenderBuildAMaterialTwice) {
  CSModel* model = Triangle();
  // The material keeps the pointer, so this string has to live until Render is done.
  const std::string buildA = "RenderBuildA";  // the name decides, not the pointer
  QueueAt(MakeItem(model, Material(1, 0, buildA.c_str())), 1);
  QueueAt(MakeItem(model, Material(2, MATERIAL_LAST)), 2);
  Gfx::CullFace(Gfx::GFX_CCW);
  // Set on the device directly, after Gfx, so the first draw shows whether the queue touches
  // culling before its second pass.
  mDevice->SetCull(gfx::Cull::None);  // the culling the first pass keeps
  mQueue.Render();
  ASSERT_EQ(mDevice->mDraws.size(), 3u);
  EXPECT_EQ(DrawnX(), (std::vector<float>{1, 1, 2}));
  // Draws 0 and 1 are the two passes of the RenderBuildA material; draw 2 belongs to the next
  // material and must see normal culling again.
  EXPECT_EQ(mDevice->mDraws[0].cull, gfx::Cull::None);
  EXPECT_EQ(mDevice->mDraws[1].cull, gfx::Cull::Clockwise);
  // The third pass only turns culling back.
  EXPECT_EQ(mDevice->mDraws[2].cull, gfx::Cull::CounterClockwise);
  EXPECT_EQ(mDevice->GetRenderState(gfx::RenderState::Lighting), 0u);
}

TEST_F(RenderQueueTest, ShaderPathChangesTechniqueOnlyBetweenDifferentOnes) {
  // The number beside each name is its pass count.
  UseEffect({{kActor, 1}, {kLeaves, 2}, {"RenderBuildA", 1}});
  CSModel* model = Triangle();
  QueueAt(MakeItem(model, Material(1, 0, kActor)), 1, 0xFF000000u);
  QueueAt(MakeItem(model, Material(2, 0, kActor)), 2, 0xFFFF0000u);
  QueueAt(MakeItem(model, Material(3, 0, kLeaves)), 3);
  QueueAt(MakeItem(model, Material(4, 0, "RenderBuildA")), 4);
  const int begins = mDevice->Counters().effectBegin;
  mQueue.Render();
  // Four materials but three begins: the two kActor materials are neighbours and share one. Each
  // begin must also be ended, or the effect would stay open after the frame.
  EXPECT_EQ(mDevice->Counters().effectBegin - begins, 3);
  EXPECT_EQ(mDevice->Counters().effectEnd, mDevice->Counters().effectBegin);
  EXPECT_FALSE(mEffect->InPass());
  // Leaves have two passes; the shader path draws RenderBuildA once.
  EXPECT_EQ(DrawnX(true), (std::vector<float>{1, 2, 3, 3, 4}));
  std::vector<std::string> techniques;
  for (const ItemsDrawSeen& d : mDevice->mDraws) {
    EXPECT_TRUE(d.inPass);
    techniques.push_back(d.technique);
  }
  EXPECT_EQ(techniques, (std::vector<std::string>{kActor, kActor, kLeaves, kLeaves, "RenderBuildA"}));
  EXPECT_FLOAT_EQ(mDevice->mDraws[0].modelColourR, 0);  // each record's colour reaches the shader
  EXPECT_FLOAT_EQ(mDevice->mDraws[1].modelColourR, 1);
}

TEST_F(RenderQueueTest, AForcedTechniqueDrawsEveryMaterialAndRestartsForEach) {
  UseEffect({{kActor, 1}, {kLeaves, 1}});
  CSModel* model = Triangle();
  QueueAt(MakeItem(model, Material(1, 0, kActor)), 1);
  QueueAt(MakeItem(model, Material(2, 0, kActor)), 2);
  QueueAt(MakeItem(model, Material(3, MATERIAL_FIRST, kActor)), 3);
  // Set after the items are queued, so the choice is made when rendering and not when adding.
  SetForcedTechnique(kLeaves);
  const int begins = mDevice->Counters().effectBegin;
  mQueue.Render();
  // One begin for each of the three materials, though all draw with the same technique; unforced
  // neighbours would have shared one.
  EXPECT_EQ(mDevice->Counters().effectBegin - begins, 3);
  for (const ItemsDrawSeen& d : mDevice->mDraws) EXPECT_EQ(d.technique, kLeaves);
  EXPECT_EQ(GetForcedTechnique(), kLeaves);  // the drawer clears it, not the queue
}

TEST_F(RenderQueueTest, StreamsChangeOnlyBetweenDifferentModels) {
  CSModel* a = Triangle("a");
  CSModel* b = Triangle("b");
  RenderMaterial* m = Material(1, 0);
  CRenderItem* itemA = MakeItem(a, m);
  CRenderItem* itemB = MakeItem(b, m);
  // Newest first turns this into A, A, A, B, B.
  for (CRenderItem* item : {itemB, itemB, itemA, itemA, itemA}) QueueAt(item, 0);
  const int streams = mDevice->Counters().setStreamSource;
  const int indices = mDevice->Counters().setIndices;
  mQueue.Render();
  EXPECT_EQ(mDevice->mDraws.size(), 5u);
  // One bind for A and one for B; the three repeats reuse the buffers already set.
  EXPECT_EQ(mDevice->Counters().setStreamSource - streams, 2);
  EXPECT_EQ(mDevice->Counters().setIndices - indices, 2);
}

TEST_F(RenderQueueTest, AFullQueueDropsAndCountsAndRecordsComeBackToThePool) {
  CSModel* model = Triangle();
  CRenderItem* item = MakeItem(model, Material(1, 0));
  for (int i = 0; i < RenderQueue::kMaxEntries + 3; ++i) QueueAt(item, float(i));
  EXPECT_EQ(mQueue.EntryCount(), RenderQueue::kMaxEntries);
  EXPECT_EQ(mQueue.DroppedCount(), 3);
  // The last slot still holds the item queued in that position, so the three extra ones were
  // dropped and did not overwrite earlier entries.
  EXPECT_FLOAT_EQ(mQueue.Entry(RenderQueue::kMaxEntries - 1).mWorld.m[3][0], float(RenderQueue::kMaxEntries - 1));
  mQueue.Render();
  EXPECT_EQ(int(mDevice->mDraws.size()), RenderQueue::kMaxEntries);
  // One record per entry. The division rounds down, so this expectation holds while kMaxEntries is
  // a multiple of kRecordsPerBlock.
  const int blocks = RenderQueue::kMaxEntries / RenderQueue::kRecordsPerBlock;
  EXPECT_EQ(mQueue.RecordBlockCount(), blocks);
  // Rendering hands the records back but keeps their blocks, so the whole pool is free again.
  EXPECT_EQ(mQueue.FreeRecordCount(), blocks * RenderQueue::kRecordsPerBlock);
  // A second frame reuses the pooled records.
  for (int i = 0; i < 600; ++i) QueueAt(item, 0);
  mQueue.Render();
  EXPECT_EQ(mQueue.RecordBlockCount(), blocks);
  EXPECT_EQ(mQueue.FreeRecordCount(), blocks * RenderQueue::kRecordsPerBlock);
}

TEST_F(RenderQueueTest, MotionItemsMoveTheirSecondModelFromTheItemsMatrix) {
  CSModel* body = Triangle("body");
  CSModel* arm = Triangle("arm");
  RenderMaterial* bodyMat = Material(1, 0);
  RenderMaterial* armMat = Material(2, 0);
  auto* item = MakeItem<CRenderMotion>(body, bodyMat);
  item->mSecondModel = arm;
  item->mSecondMaterial = armMat;
  item->mMotion = [] { Gfx::Translate(0, 0, 5); };
  // Built by hand and passed straight to Prepare, so the records can be examined before Render
  // consumes them.
  RenderQueueEntry entry;
  entry.mItem = item;
  entry.mWorld = xm::Translation(3, 0, 0);
  entry.mColour = 0xFF0000FFu;
  Gfx::LoadIdentity();
  // Green here against blue in the entry, so the colour found in the record tells which of the two
  // was used.
  Gfx::SetColour(0xFF00FF00u);
  item->Prepare(mQueue, 0, entry);
  item->Prepare(mQueue, 1, entry);  // the second pass adds nothing
  ASSERT_NE(armMat->mDraws, nullptr);
  ASSERT_NE(bodyMat->mDraws, nullptr);
  // A single record in each list, although Prepare ran for two passes.
  EXPECT_EQ(armMat->mDraws->mNext, nullptr);
  EXPECT_EQ(bodyMat->mDraws->mNext, nullptr);
  // The arm has x = 3 from the entry's matrix and z = 5 from the motion on top of it. The body
  // keeps z = 0, so the motion does not leak into it.
  EXPECT_FLOAT_EQ(armMat->mDraws->mWorld.m[3][0], 3);
  EXPECT_FLOAT_EQ(armMat->mDraws->mWorld.m[3][2], 5);
  EXPECT_FLOAT_EQ(bodyMat->mDraws->mWorld.m[3][2], 0);
  EXPECT_EQ(bodyMat->mDraws->mColour, 0xFF00FF00u);  // the current colour, not the entry's
  EXPECT_FLOAT_EQ(Gfx::GetWorldMatrix().m[3][2], 0);   // the world matrix is put back
  // Records in the materials are drawn whether or not an entry made them.
  mQueue.Render();
  // One draw per record, with no entry queued. The lists must end empty, or the next frame would
  // draw the same records again.
  EXPECT_EQ(mDevice->mDraws.size(), 2u);
  EXPECT_EQ(armMat->mDraws, nullptr);
  EXPECT_EQ(bodyMat->mDraws, nullptr);
}

TEST_F(RenderQueueTest, OutlineDrawsTheModelEnlargedFromBothSides) {
  CSModel* model = Triangle();
  CRenderSimple* item = MakeItem(model, Material(1, 0));
  // Fills the item's bounds from its model; GetSphere and the outline's scale are worked out from
  // them.
  item->TakeModelBounds();  // (-1, -1, 0) to (1, 1, 2)
  xm::Vector3 centre;
  float radius;
  item->GetSphere(centre, radius);
  // The middle of z from 0 to 2 is 1. The half extents are 1, 1 and 1, so the radius to a corner
  // is the root of 3.
  EXPECT_FLOAT_EQ(centre.z, 1);
  EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f));

  // Levels 0 and 1 have an enlargement factor. A k of 0 marks a level that must draw nothing.
  struct Case {
    int level;
    float k;
  } cases[] = {{0, 1.06f}, {1, 1.08f}, {2, 0}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    mDevice->mDraws.clear();
    Gfx::LoadIdentity();
    item->DrawOutline(c.level);
    // Checked before the early continue, so blending must be on even after a level that draws
    // nothing.
    EXPECT_EQ(mDevice->GetRenderState(gfx::RenderState::BlendEnable), 1u);
    if (c.k == 0) {
      EXPECT_TRUE(mDevice->mDraws.empty());
      continue;
    }
    ASSERT_EQ(mDevice->mDraws.size(), 2u);
    EXPECT_EQ(mDevice->mDraws[0].cull, gfx::Cull::CounterClockwise);
    EXPECT_EQ(mDevice->mDraws[1].cull, gfx::Cull::Clockwise);
    // The device still holds the matrix of the last draw, though the world stack is already back
    // at its base.
    const float* w = mDevice->GetTransform(gfx::TransformKind::World);
    // For k = 1.06 the x scale is 0.06 * 4 / 2 + 1 = 1.12 and the z scale below is 0.06 * 8 / 2 +
    // 1 = 1.24. For k = 1.08 they are 1.16 and 1.32.
    EXPECT_NEAR(w[0], (c.k - 1) * 4 / 2 + 1, 1e-5);  // widest extent 2
    EXPECT_NEAR(w[10], (c.k - 1) * 8 / 2 + 1, 1e-5);  // height 2
    EXPECT_EQ(mDevice->GetRenderState(gfx::RenderState::DepthWrite), 1u);
    EXPECT_EQ(mDevice->GetTexture(0), nullptr);
    EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_WORLD), 0);
  }
}

TEST_F(RenderQueueTest, ItemsGiveTheirModelsColouredCopyOnce) {
  CSModel* model = Triangle();
  CRenderSimple* item = MakeItem(model, Material(1, 0));
  // The copy takes the colour current at the first call, so it has to be set before GetCTNMesh.
  Gfx::SetColour(0xFF336699u);
  const CMetaDataCTN* mesh = item->GetCTNMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mCount, 3);
  EXPECT_EQ(mesh->Vertices()[0].colour, 0xFF336699u);
  Gfx::SetColour(0xFFFFFFFFu);
  // A second call under another colour returns the same copy instead of building a new one.
  EXPECT_EQ(item->GetCTNMesh(), mesh);
  EXPECT_EQ(item->GetModel(), model);
  // With no model there is no mesh to copy, and the bounds still hold their 1e30 starting value,
  // so they mean nothing until taken from a model.
  CRenderSimple empty;
  EXPECT_EQ(empty.GetCTNMesh(), nullptr);
  EXPECT_FLOAT_EQ(empty.GetBounds()[0], 1e30f);
}
