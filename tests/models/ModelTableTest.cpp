// The model table: its slot lists, the build steps, OBJ-built rigged meshes,
// the character folders, and a whole load with a few model files present.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "FbxFixtures.h"
#include "ModelsFixture.h"
#include "core/math/ScreenCoords.h"
#include "models/StaticModel.h"
#include "models/StaticModelSettings.h"
#include "models/rig/BuildSettings.h"
#include "models/table/BuildSteps.h"
#include "models/table/RModels.h"
#include "render/engine/Graphics.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/MeshBuffer.h"
#include "render/textures/Texturehandler.h"

namespace {

// x runs from 1 to 10 and is never zero, so a mirrored or turned vertex can be told from its
// source.
std::vector<SkinVertex> Mesh10() {
  std::vector<SkinVertex> v(10);
  for (int i = 0; i < 10; ++i) {
    v[size_t(i)] = SkinVertex{};
    v[size_t(i)].pos = {1.0f + float(i), 0.5f, float(i) * 0.1f};
    v[size_t(i)].normal = {1, 0, 0};
  }
  return v;
}

// Four triangles; the last one, 9 0 5, uses vertices 0 and 5 a second time.
std::vector<uint32_t> Indices12() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 5}; }

// Copies the vertices out before the unlock. The cast holds for meshes whose stride is that of
// SkinVertex.
std::vector<SkinVertex> SlotVertices(RiggedMesh& m) {
  auto* v = static_cast<SkinVertex*>(m.mesh->LockVertices(gfx::LOCK_READONLY));
  std::vector<SkinVertex> out(v, v + m.mesh->mVertexCount);
  m.mesh->UnlockVertices();
  return out;
}

}  // namespace

TEST(ModelTableLists, SlotNamesAndLoadOrder) {
  const auto& names = StaticSlotNames();
  EXPECT_STREQ(names[0], "SOLDIER");
  // TREE28 at 29 puts the first tree at slot 1, after SOLDIER.
  EXPECT_STREQ(names[29], "TREE28");
  EXPECT_STREQ(names[42], "GUNS4");
  EXPECT_STREQ(names[65], "DOOR");
  EXPECT_STREQ(names[74], "CRAG2");
  const auto& order = RiggedLoadOrder();
  std::set<int> slots;
  for (const RiggedSlotRow& row : order) slots.insert(row.slot);
  // The set drops repeats, so this counts distinct slots.
  EXPECT_EQ(slots.size(), 72u);
  EXPECT_EQ(slots.count(44), 0u);
  EXPECT_EQ(slots.count(46), 0u);
  EXPECT_STREQ(order[8].name, "Reanim");
  // Position in the load order is not the slot number: row 11 fills slot 21, and row 71 fills slot
  // 73.
  EXPECT_EQ(order[11].slot, 21);
  EXPECT_TRUE(order[11].character);
  EXPECT_EQ(order[42].steps, SlotSteps::MirrorPivot);
  EXPECT_STREQ(order[46].name, "TrollRun");
  EXPECT_EQ(order[71].slot, 73);
}

TEST(BuildStepsTest, MirrorThenEightCopies) {
  std::vector<SkinVertex> v = Mesh10();
  std::vector<uint32_t> i = Indices12();
  {
    // Spin installs the build steps when constructed and takes them away when destroyed, hence the
    // inner block: the checks after it see the cleared hook and the empty step list.
    Spin spin(8, true);
    EXPECT_EQ(RigBuildSettings::sPostBuild, &RunBuildSteps);
    RunBuildSteps(v, i);
  }
  EXPECT_EQ(RigBuildSettings::sPostBuild, nullptr);
  EXPECT_TRUE(BuildCallbackSettings::Steps().empty());
  // Ten vertices are doubled by the mirror and repeated eight times: 10 * 2 * 8 = 160. The twelve
  // indices become 192 in the same way.
  ASSERT_EQ(v.size(), 160u);
  ASSERT_EQ(i.size(), 192u);
  // Copy 1 is the mirror: x negated, each triangle's first two swapped.
  EXPECT_FLOAT_EQ(v[10].pos.x, -1);
  EXPECT_FLOAT_EQ(v[10].normal.x, -1);
  // The triangle 0 1 2 moves up by ten and has its first two exchanged, giving 11 10 12. Negating
  // x reverses the winding, and the exchange turns it back.
  EXPECT_EQ(i[12], 11u);
  EXPECT_EQ(i[13], 10u);
  EXPECT_EQ(i[14], 12u);
  // Copy 4 of the spin (45 degrees x 2 = 90 about z) of vertex 0.
  const SkinVertex& turned = v[2 * 20 + 0];
  // Each copy of the mirrored mesh has 20 vertices, so index 40 starts the one turned by 90
  // degrees. A quarter turn takes (x, y) to (-y, x), here (1, 0.5) to (-0.5, 1).
  EXPECT_NEAR(turned.pos.x, -0.5f, 1e-5f);
  EXPECT_NEAR(turned.pos.y, 1.0f, 1e-5f);

  std::vector<SkinVertex> v6 = Mesh10();
  std::vector<uint32_t> i6 = Indices12();
  {
    // An argument of 6 gives the same mesh as 8: again 160 vertices with equal x and equal
    // indices.
    Spin spin(6, true);
    RunBuildSteps(v6, i6);
  }
  ASSERT_EQ(v6.size(), v.size());
  for (size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v6[k].pos.x, v[k].pos.x);
  EXPECT_EQ(i6, i);
}

TEST(BuildStepsTest, PivotTurnsAboutTheLineThroughZMinusPointThree) {
  std::vector<SkinVertex> v(1);
  v[0] = SkinVertex{};
  // A point on the axis itself, which the step must leave where it is.
  v[0].pos = {0, 0, -0.3f};
  std::vector<uint32_t> i;
  PivotStep(v, i);
  EXPECT_NEAR(v[0].pos.z, -0.3f, 1e-6f);
  // One unit from the axis, the point ends with x at 0 and still one unit away in z: a quarter
  // turn. The check takes the absolute value, so it leaves the direction open.
  v[0].pos = {1, 0, -0.3f};
  PivotStep(v, i);
  EXPECT_NEAR(v[0].pos.x, 0, 1e-5f);
  EXPECT_NEAR(std::fabs(v[0].pos.z + 0.3f), 1, 1e-5f);
}

class ModelTableTest : public ModelsFixture {
 protected:
  void SetUp() override {
    ModelsFixture::SetUp();
    UIScreenSize = {640, 480};
    mHandler = std::make_unique<Texturehandler>();
  }
  // The table is one shared instance, so it is destroyed explicitly, and before the graphics core,
  // texture handler and device. sFixedFrame is static and would otherwise carry over into the next
  // test.
  void TearDown() override {
    RModels::Destroy();
    mCore.reset();
    mHandler.reset();
    RigBuildSettings::sFixedFrame = false;
    ModelsFixture::TearDown();
  }
  std::unique_ptr<Texturehandler> mHandler;
  // Left empty by SetUp, since constructing it loads the model table and a test must write its
  // files first.
  std::unique_ptr<CGraphics> mCore;
};

TEST_F(ModelTableTest, ObjSkinMeshesTurnAxesAndFillDefaults) {
  // The three corners cover three forms: all attributes, no texture coordinate, and position
  // alone.
  Write("m.obj", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.25 0.75\nvn 0 0 1\nf 1/1/1 2//1 3\n");
  RiggedMesh mesh;
  ASSERT_TRUE(LoadObjSkinMesh("m.obj", mesh));
  EXPECT_EQ(mesh.mesh->mVertexStride, 88);
  const auto v = SlotVertices(mesh);
  ASSERT_EQ(v.size(), 3u);
  // The turn maps (x, y, z) to (x, -z, y), so (1, 2, 3) becomes (1, -3, 2). The normal (0, 0, 1)
  // takes the same turn and becomes (0, -1, 0).
  EXPECT_FLOAT_EQ(v[0].pos.x, 1);
  EXPECT_FLOAT_EQ(v[0].pos.y, -3);
  EXPECT_FLOAT_EQ(v[0].pos.z, 2);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 0.75f);
  // No texture coordinate: (0, 1); no normal: zero.
  EXPECT_FLOAT_EQ(v[1].v, 1);
  EXPECT_FLOAT_EQ(v[2].normal.x, 0);
  EXPECT_FLOAT_EQ(v[2].normal.y, 0);
  EXPECT_FLOAT_EQ(v[0].normal.y, -1);
  EXPECT_FLOAT_EQ(v[0].tex1[0], 1);
  EXPECT_FLOAT_EQ(v[0].tex2[0], 1);
}

TEST_F(ModelTableTest, CharacterFolderLoadsTheLastObj) {
  Write("Models/chars/6_goblin/a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // This file has two triangles against one in a.obj, so the index count of 6 below shows which of
  // them was loaded.
  Write("Models/chars/6_goblin/b.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\n");
  EXPECT_EQ(FindLastFile("Models/chars/6_goblin/*.obj"), "b.obj");
  // A folder that does not exist gives an empty name.
  EXPECT_EQ(FindLastFile("Models/chars/none/*.obj"), "");
  RModels& table = RModels::Get();
  table.LoadCharacterSlot("6_goblin", 24);
  ASSERT_TRUE(table.meshes[24].HasMesh());
  EXPECT_EQ(table.meshes[24].mesh->mIndexCount, 6);
  // The slot records an FBX path made from the folder's name, although the mesh came from an OBJ
  // and no such FBX was written.
  EXPECT_EQ(table.meshes[24].sourcePath, "Models/6_goblin.fbx");
  EXPECT_TRUE(FileExists("Models/chars/6_goblin/a.obj"));
  EXPECT_FALSE(FileExists("Models/nothing.obj"));
}

TEST_F(ModelTableTest, LoadFillsSlotsInOrderWithTheirSettings) {
  // A troll with a weapon bone, a lab module that is mirrored, and a tree set.
  std::string troll = fbxfixture::kMinimalRig;
  // The longer search text finds the line that defines the bone, and just the 12 characters of
  // Model::Leg_L are replaced. Links that use the old name no longer match, which leaves the
  // weapon bone without a parent.
  troll.replace(troll.find("Model::Leg_L\", \"Limb\""), 12, "Model::Weapon");
  Write("Models/TrollRun.fbx", troll);
  Write("Models/SoldierRun1.fbx", troll);
  Write("Models/ModLab.fbx", fbxfixture::kMinimalRig);
  // The file holds Tree0 and no other tree. In the polygon 0,1,-3 the negative number marks the
  // last corner and stands for index 2.
  Write("Models/Tree.fbx",
        "Objects:  {\n  Model: \"Model::Tree0\", \"Mesh\" {\n    Vertices: 0,0,0,1,0,0,0,1,0\n"
        "    PolygonVertexIndex: 0,1,-3\n    LayerElementNormal: 0 {\n      Normals: 0,0,1,0,0,1,0,0,1\n    }\n"
        "  }\n}\n");
  Write("Models/BaseMan2.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // The files above must exist by now, because the constructor reads them.
  mCore = std::make_unique<CGraphics>();  // loads the table
  RModels& table = RModels::Get();
  EXPECT_EQ(table.rigs[0].weaponBone, 2);  // unlinked: a root after Armature and Body
  EXPECT_EQ(table.rigs[5].weaponBone, -1);
  EXPECT_FALSE(table.meshes[0].fixedFrame);
  ASSERT_TRUE(table.meshes[56].HasMesh());
  EXPECT_TRUE(table.meshes[56].fixedFrame);
  // The mirror step doubles the 7 vertices of the plain rig, the number that slot 0 keeps.
  EXPECT_EQ(table.meshes[56].mesh->mVertexCount, 14);  // mirrored
  EXPECT_EQ(table.meshes[0].mesh->mVertexCount, 7);
  // A slot whose file is absent stays empty and does not stop the load.
  EXPECT_FALSE(table.meshes[1].HasMesh());
  // Settings changed for single slots must be back at their defaults after the load, or they would
  // affect later builds.
  EXPECT_EQ(StaticModelSettings::sCurrentScene, nullptr);
  EXPECT_FALSE(RigBuildSettings::sFixedFrame);
  EXPECT_TRUE(RigBuildSettings::sCentreSeam);

  // Static slots get an item even when their model file is absent; the second tree below has a
  // model without a mesh.
  for (int i = 0; i < kStaticSlots; ++i) ASSERT_NE(table.statics[size_t(i)], nullptr) << i;
  CSModel* tree = table.statics[MODEL_TREE0]->mModel;
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->mName, "Tree0.obj");
  EXPECT_TRUE(tree->HasMesh());
  EXPECT_FALSE(table.statics[MODEL_TREE0 + 1]->mModel->HasMesh());
  EXPECT_EQ(table.statics[MODEL_SOLDIER]->mModel->mName, "Models/BaseMan2.obj");
  EXPECT_TRUE(table.statics[MODEL_SOLDIER]->mModel->HasMesh());
  EXPECT_STREQ(table.statics[MODEL_SOLDIER]->mMaterial->mTechnique, "RenderActor");

  // Releasing drops the static items and the rigged meshes but keeps the bone data.
  table.Release();
  EXPECT_EQ(table.statics[0], nullptr);
  EXPECT_FALSE(table.meshes[56].HasMesh());
  EXPECT_EQ(table.rigs[0].bones.size(), 4u);  // rigs stay
}
