// Rigged models from an FBX scene: depth order, bind pose, skin weights in
// the 88-byte vertex, tangent frames, the rig's bones and their copies.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FbxFixtures.h"
#include "ModelsFixture.h"
#include "models/StaticModelSettings.h"
#include "models/fbx/FbxScene.h"
#include "models/rig/BuildSettings.h"
#include "models/rig/Rig.h"
#include "render/gfx/MeshBuffer.h"

namespace {

// Checks how an FBX scene becomes a skinned mesh and a rig. The fixture tests go through Load,
// which sorts the models and sets their bind pose, then BuildRig for the bones or FillRig for the
// vertex and index buffers, read back through the two helpers here. The plain tests call the
// influence, frame, naming, copying and sorting code directly on small hand-made data. Load and
// the frame builder use static settings, which outlive a test and so have to be put back.
std::vector<SkinVertex> SkinVertices(RiggedMesh& m) {
  auto* v = static_cast<SkinVertex*>(m.mesh->LockVertices(gfx::LOCK_READONLY));
  std::vector<SkinVertex> out(v, v + m.mesh->mVertexCount);
  m.mesh->UnlockVertices();
  return out;
}

// Reads the indices as 32-bit values and copies them, so they stay usable after the unlock.
std::vector<uint32_t> SkinIndices(RiggedMesh& m) {
  auto* i = static_cast<uint32_t*>(m.mesh->LockIndices(gfx::LOCK_READONLY));
  std::vector<uint32_t> out(i, i + m.mesh->mIndexCount);
  m.mesh->UnlockIndices();
  return out;
}

class RigTest : public ModelsFixture {
 protected:
  void SetUp() override {
    ModelsFixture::SetUp();
    Write("rig.fbx", fbxfixture::kMinimalRig);
  }
  // Load leaves sCurrentScene pointing at mScene, which dies with the fixture, and the build
  // settings are static too; without this they would leak into the next test.
  void TearDown() override {
    StaticModelSettings::sCurrentScene = nullptr;
    RigBuildSettings::sFixedFrame = false;
    RigBuildSettings::sCentreSeam = true;
    ModelsFixture::TearDown();
  }
  FbxScene mScene;
};

}  // namespace

TEST_F(RigTest, LoadSortsByDepthAndBindsAtTheFirstFrame) {
  ASSERT_TRUE(mScene.Load("rig.fbx"));
  EXPECT_EQ(StaticModelSettings::sCurrentScene, &mScene);
  std::vector<std::string> order;
  for (const FbxModel* m : mScene.sortedModels) order.push_back(m->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Model::Armature", "Model::Body", "Model::Hips", "Model::Leg_L"}));
  // A model's index is its place in the sorted list, and the same number picks its bone in the
  // rig.
  EXPECT_EQ(mScene.models["Model::Leg_L"].index, 3);

  // Hips binds at its first translation key (1, 4, 6), not its rest
  // (0.5, 0.25, 2); Leg_L at depth 2 keeps its rest offset (0, 0, -1).
  const xm::Matrix& leg = mScene.models["Model::Leg_L"].bindGlobal;
  // Row 3 of the matrix holds the translation: the parent's (1, 4, 6) plus the rest offset (0, 0,
  // -1) gives (1, 4, 5).
  EXPECT_FLOAT_EQ(leg(3, 0), 1);
  EXPECT_FLOAT_EQ(leg(3, 1), 4);
  EXPECT_FLOAT_EQ(leg(3, 2), 5);
  const xm::Matrix& offset = mScene.models["Model::Leg_L"].skinOffset;
  // The skin offset undoes the bind transform, so the bind height of 5 becomes -5.
  EXPECT_FLOAT_EQ(offset(3, 2), -5);

  // The rig at its bind pose skins every vertex to where it is.
  Rig rig;
  mScene.BuildRig(rig);
  ASSERT_EQ(rig.bones.size(), 4u);
  EXPECT_EQ(rig.bones[3].parent, &rig.bones[2]);
  EXPECT_EQ(rig.bones[2].translationKeys.size(), 3u);
  // The bones have to be sampled before UpdatePalette, which combines their poses with the skin
  // offsets. At the bind pose the two cancel, so each palette entry comes out as the identity
  // within rounding.
  for (Bone& b : rig.bones) b.Sample(0, 0);
  rig.UpdatePalette();
  for (const xm::Matrix& m : rig.palette)
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.At(i), xm::Identity().At(i), 1e-5f);
}

TEST_F(RigTest, FillRigWritesWeightsSummingToOneAndFans) {
  ASSERT_TRUE(mScene.Load("rig.fbx"));
  RiggedMesh slot;
  ASSERT_TRUE(mScene.FillRig(slot));
  EXPECT_EQ(slot.mesh->mVertexStride, 88);
  // A face's corners fan out from its first one: the quad 0 to 3 gives 0, 1, 2 and 0, 2, 3, and
  // the triangle follows as 4, 5, 6. No corner is shared between faces, hence 4 + 3 = 7 vertices.
  EXPECT_EQ(SkinIndices(slot), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
  const auto v = SkinVertices(slot);
  ASSERT_EQ(v.size(), 7u);
  for (const SkinVertex& s : v) EXPECT_NEAR(s.tex2[0] + s.tex2[1] + s.tex2[2] + s.tex2[3], 1.0f, 1e-6f);
  // Control point 2: Hips 0.25 and Leg_L 0.75, heaviest first; bone
  // indices carry + 0.1. The cluster for the missing Tail is ignored.
  const SkinVertex& cp2 = v[2];
  // Bone 3 is stored as 3.1 and bone 2 as 2.1; cutting off the fraction gives the bone number
  // back.
  EXPECT_FLOAT_EQ(cp2.tex1[0], 3.1f);
  EXPECT_FLOAT_EQ(cp2.tex1[1], 2.1f);
  EXPECT_FLOAT_EQ(cp2.tex2[0], 0.75f);
  EXPECT_FLOAT_EQ(cp2.tex2[1], 0.25f);
  EXPECT_FLOAT_EQ(v[0].tex1[0], 2.1f);
  EXPECT_FLOAT_EQ(v[0].tex2[0], 1.0f);
  // An unused influence stays at exactly 0, without the 0.1 that even bone 0 would carry.
  EXPECT_EQ(v[0].tex1[1], 0.0f);
  // Corner 5 of the triangle is control point 4 with UV 3 = (0.5, 0.5).
  EXPECT_FLOAT_EQ(v[5].pos.x, 2);
  EXPECT_FLOAT_EQ(v[5].u, 0.5f);
  // Tangent frames from the UVs: u runs along +x on the quad.
  EXPECT_NEAR(v[0].tangent.x, 1, 1e-5f);
  EXPECT_NEAR(v[0].binormal.y, 1, 1e-5f);
}

TEST_F(RigTest, ClustersThatDoNotFitTheMeshRefuseIt) {
  const struct {
    const char* what;
    const char* from;
    const char* to;
  } cases[] = {
      {"index past the control points", "Indexes: 1,2,3,4", "Indexes: 1,2,3,9"},
      {"negative index", "Indexes: 1,2,3,4", "Indexes: 1,-2,3,4"},
      {"fewer weights than indexes", "Weights: 0.5,0.75,1,1", "Weights: 0.5,0.75,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = fbxfixture::kMinimalRig;
    // If the fixture no longer contained the text, find would return npos and replace would throw,
    // so a case cannot quietly run on an undamaged file.
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    Write("bad.fbx", text);
    // Load accepts the damaged clusters; it is FillRig that refuses them, and it leaves the slot
    // without a mesh.
    ASSERT_TRUE(mScene.Load("bad.fbx"));
    RiggedMesh slot;
    EXPECT_FALSE(mScene.FillRig(slot));
    EXPECT_FALSE(slot.HasMesh());
  }
}

TEST(SkinInfluences, KeepTheFourHeaviestAndRenormalise) {
  SkinVertex v{};
  // The weights sum to 1, and the four heaviest are 0.4, 0.3, 0.2 and one of the two 0.05s, 0.95
  // in all, which is the divisor expected below. Bones 1 and 3 tie for the last place, so the
  // weight there is checked but not the bone.
  SetInfluences({{1, 0.05f}, {2, 0.4f}, {3, 0.05f}, {4, 0.3f}, {5, 0.2f}}, v);
  EXPECT_FLOAT_EQ(v.tex1[0], 2.1f);
  EXPECT_FLOAT_EQ(v.tex1[1], 4.1f);
  EXPECT_FLOAT_EQ(v.tex1[2], 5.1f);
  EXPECT_FLOAT_EQ(v.tex2[0], 0.4f / 0.95f);
  EXPECT_FLOAT_EQ(v.tex2[3], 0.05f / 0.95f);
  SkinVertex one{};
  // A lone influence is scaled up to full weight, 0.3 / 0.3 = 1.
  SetInfluences({{7, 0.3f}}, one);
  EXPECT_FLOAT_EQ(one.tex2[0], 1.0f);
  EXPECT_FLOAT_EQ(one.tex1[0], 7.1f);
}

TEST(SkinFrames, FixedFramesFollowTheUvWindingAndTheCentreSeam) {
  std::vector<SkinVertex> v(6);
  const float pos[6][2] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.0005f, 0}, {1, 0}, {1, 1}};
  // The first triangle runs counter-clockwise in UV space and the second clockwise, though both
  // wind the same way in position. That sign alone turns the binormal from +x to -x.
  const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
  for (int i = 0; i < 6; ++i) {
    v[size_t(i)] = SkinVertex{};
    v[size_t(i)].pos = {pos[i][0], pos[i][1], 0};
    v[size_t(i)].u = uv[i][0];
    v[size_t(i)].v = uv[i][1];
  }
  // This test has no fixture, so it sets the static switch itself rather than rely on what ran
  // before.
  RigBuildSettings::sCentreSeam = true;
  SetFixedFrames(v, {0, 1, 2, 3, 4, 5});
  EXPECT_FLOAT_EQ(v[0].binormal.x, 1);
  EXPECT_FLOAT_EQ(v[4].binormal.x, -1);
  EXPECT_FLOAT_EQ(v[0].tangent.y, -1);
  EXPECT_FLOAT_EQ(v[0].normal.z, 1);
  // Within 0.001 of x = 0: no binormal.
  EXPECT_FLOAT_EQ(v[3].binormal.x, 0);
}

TEST(BoneNames, LeanWeightsByStem) {
  EXPECT_FLOAT_EQ(BoneLeanWeight("Model::Shoulder_R"), 0.9f);
  EXPECT_FLOAT_EQ(BoneLeanWeight("Model::Leg_L"), 0.5f);
  EXPECT_FLOAT_EQ(BoneLeanWeight("Model::Calf"), 0.25f);
  EXPECT_FLOAT_EQ(BoneLeanWeight("Model::Tail"), 0.0f);
  // The variant letters and the side suffix do not keep a name from its stem's weight, while Tail
  // and the bare prefix both come out as 0.
  EXPECT_FLOAT_EQ(BoneLeanWeight("Model::WingB2_L"), 0.6f);
  EXPECT_FLOAT_EQ(BoneLeanWeight("Model::"), 0.0f);
}

TEST(RigCopy, ParentsPointIntoTheCopyAndTheAttachmentStays) {
  Rig src;
  src.bones.resize(5);
  src.bones[3].parent = &src.bones[1];
  src.bones[3].name = "Model::Hand";
  src.weaponBone = 3;
  src.attachmentSet = true;
  Rig copy;
  // Copying the bone vector alone would leave the parents pointing into src, so CopyFrom has to
  // move them to the same index in the copy. The weapon bone comes along, but attachmentSet does
  // not.
  copy.CopyFrom(src);
  EXPECT_EQ(copy.bones[3].parent, &copy.bones[1]);
  EXPECT_EQ(copy.bones[0].parent, nullptr);
  EXPECT_EQ(copy.bones[3].name, "Model::Hand");
  EXPECT_EQ(copy.weaponBone, 3);
  EXPECT_FALSE(copy.attachmentSet);
  EXPECT_EQ(copy.BoneIndex(&copy.bones[4]), 4);
  // A bone of another rig is not found by address, even though the copy has a bone at the same
  // index.
  EXPECT_EQ(copy.BoneIndex(&src.bones[4]), -1);
  EXPECT_EQ(copy.BoneIndex(nullptr), -1);
}

TEST(ModelOrder, DepthFirstThenBytewiseNames) {
  FbxModel b, a, root;
  b.name = "Model::B";
  b.depth = 1;
  a.name = "Model::A";
  a.depth = 1;
  // The root keeps its default depth, and its name sorts after both others, so it can come first
  // by depth alone.
  root.name = "Model::Root";
  std::vector<FbxModel*> list{&b, &a, &root};
  std::sort(list.begin(), list.end(), CompareModelsByDepth);
  EXPECT_EQ(list[0], &root);
  EXPECT_EQ(list[1], &a);
  EXPECT_EQ(list[2], &b);
}
