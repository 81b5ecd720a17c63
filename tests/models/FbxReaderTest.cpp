// The ASCII FBX reader: the grammar over a minimal rig, the key channels,
// the sampling helpers, static sub-models built from a current scene, and
// hostile files that must give an empty model rather than a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FbxFixtures.h"
#include "ModelsFixture.h"
#include "models/StaticModel.h"
#include "models/StaticModelSettings.h"
#include "models/fbx/FbxReader.h"
#include "models/fbx/FbxScene.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/RenderStats.h"

namespace {

void ExpectVec(const xm::Vector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

// Each test gets its own scene and current-scene pointer. Models made by Static draw on mScene, so
// the scene has to be filled before Static is called.
class FbxReaderTest : public ModelsFixture {
 protected:
  void TearDown() override {
    // The pointer is static and would outlive mScene, which dies with the fixture, so it is
    // cleared before the next test can meet it.
    StaticModelSettings::sCurrentScene = nullptr;
    ModelsFixture::TearDown();
  }
  // Does not clear mScene: a test that reads a second, unrelated text calls mScene.Clear() first.
  void ReadText(const std::string& text) {
    Write("t.fbx", text);
    ReadFbxFile("t.fbx", mScene);
  }
  // A static sub-model of the current scene.
  std::unique_ptr<CSModel> Static(const std::string& name) {
    // Has to be set before Load. The tests write no .obj file, so the mesh comes from the scene:
    // "Tile.obj" stands for "Model::Tile".
    StaticModelSettings::sCurrentScene = &mScene;
    auto model = std::make_unique<CSModel>(0, name + ".obj");
    model->Load(name + ".obj");
    return model;
  }
  FbxScene mScene;
};

// Copies the vertices out while the buffer is locked, so the result stays usable after the unlock
// and after the model is gone. A model without a mesh gives an empty list, which the callers' size
// checks catch before they index.
std::vector<D3D_SIMP_VERT> Vertices(CSModel& m) {
  if (!m.HasMesh()) return {};
  auto* v = static_cast<D3D_SIMP_VERT*>(m.mMesh->LockVertices(gfx::LOCK_READONLY));
  std::vector<D3D_SIMP_VERT> out(v, v + m.mMesh->mVertexCount);
  m.mMesh->UnlockVertices();
  return out;
}

// The counterpart of Vertices for the index buffer, read as 32-bit indices; three in a row make a
// triangle.
std::vector<uint32_t> Indices(CSModel& m) {
  if (!m.HasMesh()) return {};
  auto* i = static_cast<uint32_t*>(m.mMesh->LockIndices(gfx::LOCK_READONLY));
  std::vector<uint32_t> out(i, i + m.mMesh->mIndexCount);
  m.mMesh->UnlockIndices();
  return out;
}

}  // namespace

TEST_F(FbxReaderTest, MinimalRigReadsModelsLinksClustersAndLayers) {
  // The counter is shared by the whole process and earlier tests may have raised it, so only the
  // difference counts.
  const int before = RenderStats::Get(RenderStats::FBX_MODELS);
  ReadText(fbxfixture::kMinimalRig);
  EXPECT_EQ(RenderStats::Get(RenderStats::FBX_MODELS), before + 1);
  // The lamp's block, nested blocks and all, is skipped.
  std::vector<std::string> names;
  // The expected list is in name order, not file order: in the text Body comes last.
  for (const auto& [name, model] : mScene.models) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Model::Armature", "Model::Body", "Model::Hips", "Model::Leg_L"}));

  FbxModel& hips = mScene.models["Model::Hips"];
  EXPECT_EQ(hips.type, "Limb");
  ExpectVec(hips.translation, 0.5f, 0.25f, 2);
  EXPECT_FLOAT_EQ(hips.limbLength, 0.75f);
  // Parents are compared by address: a link points at the entry inside mScene.models itself, so it
  // holds only while that entry lives.
  EXPECT_EQ(hips.parent, &mScene.models["Model::Armature"]);
  EXPECT_EQ(mScene.models["Model::Leg_L"].parent, &hips);
  // The scene root is no model: the link changes nothing.
  EXPECT_EQ(mScene.models["Model::Body"].parent, nullptr);

  FbxModel& body = mScene.models["Model::Body"];
  EXPECT_EQ(mScene.geometry, &body);
  ASSERT_EQ(body.vertices.size(), 5u);  // the list ran on over two lines
  ExpectVec(body.vertices[4], 2, 0.5f, 0);
  // The list is kept as written. A negative entry closes a polygon and stands for -(entry) - 1: -4
  // is point 3, ending the quad 0, 1, 2, 3, and -3 is point 2, ending the triangle 1, 4, 2.
  EXPECT_EQ(body.polygonVertexIndex, (std::vector<int32_t>{0, 1, 2, -4, 1, 4, -3}));
  // One normal for each of the 7 polygon corners (21 numbers), while the 8 UV numbers make 4
  // shared pairs that the 7 UV indices pick from.
  EXPECT_EQ(body.normals.size(), 7u);
  EXPECT_EQ(body.uv.size(), 4u);
  EXPECT_EQ(body.uvIndex.size(), 7u);

  // Clusters keep the bone name after the last space; the skin deformer
  // itself is none.
  ASSERT_EQ(mScene.clusters.size(), 3u);
  EXPECT_EQ(mScene.clusters["Hips"].indexes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(mScene.clusters["Leg_L"].weights, (std::vector<float>{0.5f, 0.75f, 1, 1}));
  // Tail names no model in the scene, yet its cluster is kept. count() is used because operator[]
  // would add the entry it is looking for.
  EXPECT_EQ(mScene.clusters.count("Tail"), 1u);
}

TEST_F(FbxReaderTest, TakeChannelsFillKeysAndHoldAComponentThatStopsEarly) {
  ReadText(fbxfixture::kMinimalRig);
  const FbxModel& hips = mScene.models["Model::Hips"];
  // The longest component sets the length: X and Z have three keys and Y two, so the third key
  // repeats Y's last value, 5.
  ASSERT_EQ(hips.translationKeys.size(), 3u);
  ExpectVec(hips.translationKeys[0], 1, 4, 6);
  ExpectVec(hips.translationKeys[1], 2, 5, 7);
  ExpectVec(hips.translationKeys[2], 3, 5, 8);
  ASSERT_EQ(hips.rotationKeys.size(), 2u);
  ExpectVec(hips.rotationKeys[1], 90, 0, 0);
  // The scale channel is skipped whole: no third rotation or translation key.
  EXPECT_EQ(hips.translationKeyCounts[1], 2);
}

TEST_F(FbxReaderTest, SamplingInterpolatesAndClampsToTheLastKey) {
  const std::vector<xm::Vector3> keys{{0, 0, 0}, {2, 4, 6}};
  xm::Vector3 out{9, 9, 9};
  SampleTranslationKeys(keys, 0, 0.25f, out);
  // A quarter of the way from (0, 0, 0) to (2, 4, 6).
  ExpectVec(out, 0.5f, 1, 1.5f);
  // Index 7 is past the last key, 1, so the last key is returned and the fraction has no effect.
  SampleTranslationKeys(keys, 7, 0.5f, out);
  ExpectVec(out, 2, 4, 6);
  out = {9, 9, 9};
  // Without keys the output is left alone, so a caller can put its default there beforehand.
  SampleTranslationKeys({}, 0, 0.5f, out);
  ExpectVec(out, 9, 9, 9);

  const std::vector<Quat> quats{QuatFromEulerDegrees({0, 0, 0}), QuatFromEulerDegrees({90, 0, 0})};
  Quat q{0, 0, 0, 1};
  SampleRotationKeys(quats, 0, 0.5f, q);
  const Quat half = QuatFromEulerDegrees({45, 0, 0});
  // Signs are ignored because q and -q are the same rotation. Halfway between 0 and 90 degrees
  // about X is 45.
  EXPECT_NEAR(std::fabs(q.x), std::fabs(half.x), 1e-5f);
  EXPECT_NEAR(std::fabs(q.w), std::fabs(half.w), 1e-5f);
}

TEST_F(FbxReaderTest, EvaluateTakesKeysAtDepthOneAndRestTranslationDeeper) {
  // Arm sits at depth 1 and Hand at depth 2. Hand has both a rest translation (0, 2, 0) and an X
  // key of 7, so the result shows which one was used; Arm has a rest translation and only a
  // rotation key.
  ReadText(
      "Objects:  {\n"
      "  Model: \"Model::Root\", \"Null\" {\n  }\n"
      "  Model: \"Model::Arm\", \"Limb\" {\n"
      "    Properties60:  {\n      Property: \"Lcl Translation\", \"Lcl Translation\", \"A+\",3,0,0\n    }\n  }\n"
      "  Model: \"Model::Hand\", \"Limb\" {\n"
      "    Properties60:  {\n      Property: \"Lcl Translation\", \"Lcl Translation\", \"A+\",0,2,0\n    }\n  }\n"
      "}\n"
      "Connections:  {\n  Connect: \"OO\", \"Model::Arm\", \"Model::Root\"\n"
      "  Connect: \"OO\", \"Model::Hand\", \"Model::Arm\"\n}\n"
      "Takes:  {\n  Take: \"A\" {\n"
      "    Model: \"Model::Hand\" {\n      Channel: \"Transform\" {\n        Channel: \"T\" {\n"
      "          Channel: \"X\" {\n            Key: \n              0,7,L\n          }\n        }\n"
      "        Channel: \"R\" {\n          Channel: \"Z\" {\n            Key: \n              0,90,L\n"
      "          }\n        }\n      }\n    }\n"
      "    Model: \"Model::Arm\" {\n      Channel: \"Transform\" {\n        Channel: \"R\" {\n"
      "          Channel: \"Y\" {\n            Key: \n              0,10,L\n          }\n        }\n"
      "      }\n    }\n  }\n}\n");
  FbxModel& arm = mScene.models["Model::Arm"];
  FbxModel& hand = mScene.models["Model::Hand"];
  // Evaluate chooses the translation source by depth, so the depths are set before it runs,
  // parents ahead of children.
  for (FbxModel* m : {&mScene.models["Model::Root"], &arm, &hand}) m->ComputeDepth();
  EXPECT_EQ(hand.depth, 2);
  mScene.BuildRotationKeys();
  // Arm: rotation keys but no translation keys keeps its rest translation.
  arm.Evaluate(0, 0);
  // Row 3 of the local matrix holds the translation: column 0 is X and column 1 is Y.
  EXPECT_FLOAT_EQ(arm.local(3, 0), 3);
  // Hand at depth 2 ignores its translation key 7.
  hand.Evaluate(0, 0);
  EXPECT_FLOAT_EQ(hand.local(3, 0), 0);
  EXPECT_FLOAT_EQ(hand.local(3, 1), 2);
}

TEST_F(FbxReaderTest, StaticSubModelBuildsFansAndTakesItsLayers) {
  ReadText(
      "Objects:  {\n  Model: \"Model::Tile\", \"Mesh\" {\n"
      "    Vertices: 0,0,0,1,0,0,1,1,0,0,1,0\n"
      "    PolygonVertexIndex: 0,1,2,-4\n"
      "    LayerElementNormal: 0 {\n      Normals: 0,0,1,0,0,1,0,0,1,0,0,1\n    }\n"
      "    LayerElementColor: 0 {\n      Colors: 1,0,0,1,0,0.2,1,1\n      ColorIndex: 0,0,1,1\n    }\n"
      "  }\n"
      "  Model: \"Model::Bare\", \"Mesh\" {\n"
      "    Vertices: 0,0,0,1,0,0,1,1,0\n    PolygonVertexIndex: 0,1,-3\n"
      "    LayerElementNormal: 0 {\n      Normals: 1,0,0,1,0,0,1,0,0\n    }\n  }\n}\n");
  auto tile = Static("Tile");
  ASSERT_TRUE(tile->HasMesh());
  // The quad becomes a fan around its first corner: (0, 1, 2) and (0, 2, 3), in the winding of the
  // file.
  EXPECT_EQ(Indices(*tile), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  const auto v = Vertices(*tile);
  ASSERT_EQ(v.size(), 4u);
  ExpectVec(v[2].pos, 1, 1, 0);
  ExpectVec(v[0].normal, 0, 0, -1);  // normals are stored negated
  // Colours are packed as alpha, red, green, blue. Corner 1 has colour index 0, which is (1, 0, 0,
  // 1), opaque red.
  EXPECT_EQ(v[1].colour, 0xFFFF0000u);
  // Corner 3 has colour index 1, which is (0, 0.2, 1, 1): 0.2 * 255 = 51 = 0x33 in green.
  EXPECT_EQ(v[3].colour, 0xFF0033FFu);

  // No UV and no colour layer: uv (0, 0), white.
  auto bare = Static("Bare");
  const auto b = Vertices(*bare);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[1].colour, 0xFFFFFFFFu);
  EXPECT_EQ(b[1].u, 0.0f);
  // A name the scene lacks gives no mesh.
  EXPECT_FALSE(Static("Nothing")->HasMesh());
}

// Each file is bad in one way; each must read without a crash and give no
// mesh for the sub-model.
TEST_F(FbxReaderTest, HostileFilesGiveAnEmptyModel) {
  // The layers text has to end in a newline, since the closing braces follow it directly.
  auto mesh = [](const std::string& vertices, const std::string& pvi, const std::string& layers) {
    return "Objects:  {\n  Model: \"Model::M\", \"Mesh\" {\n    Vertices: " + vertices +
           "\n    PolygonVertexIndex: " + pvi + "\n" + layers + "  }\n}\n";
  };
  // One normal per corner of a triangle, so that a case using it fails for its own fault and not
  // for missing normals.
  const std::string normals3 = "    LayerElementNormal: 0 {\n      Normals: 0,0,1,0,0,1,0,0,1\n    }\n";
  // 129 entries cycling through points 0, 1 and 2, then -3 to close on point 2: 130 corners, each
  // a valid control point. With the 130 normals below, only the size of the polygon is wrong.
  std::string big = "0";
  for (int i = 1; i < 129; ++i) big += "," + std::to_string(i % 3);
  big += ",-3";
  std::string manyNormals = "    LayerElementNormal: 0 {\n      Normals: 0,0,1";
  for (int i = 1; i < 130; ++i) manyNormals += ",0,0,1";
  manyNormals += "\n    }\n";
  // Among the limits tried: -4 means point 3 where only 0 to 2 exist, and -2147483648 has no
  // positive counterpart in 32 bits, so plain negation would overflow. The last two cases hold no
  // Model::M at all.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"control point past the list", mesh("0,0,0,1,0,0,1,1,0", "0,1,-4", normals3)},
      {"most negative entry", mesh("0,0,0,1,0,0,1,1,0", "0,1,-2147483648", normals3)},
      {"no normals", mesh("0,0,0,1,0,0,1,1,0", "0,1,-3", "")},
      {"UV index past the UVs",
       mesh("0,0,0,1,0,0,1,1,0", "0,1,-3", normals3 + "    LayerElementUV: 0 {\n      UV: 0,0\n      UVIndex: 0,0,5\n    }\n")},
      {"UV indices missing",
       mesh("0,0,0,1,0,0,1,1,0", "0,1,-3", normals3 + "    LayerElementUV: 0 {\n      UV: 0,0\n      UVIndex: 0\n    }\n")},
      {"colour index negative",
       mesh("0,0,0,1,0,0,1,1,0", "0,1,-3",
            normals3 + "    LayerElementColor: 0 {\n      Colors: 1,1,1,1\n      ColorIndex: 0,-1,0\n    }\n")},
      {"polygon of 130 corners", mesh("0,0,0,1,0,0,1,1,0", big, manyNormals)},
      {"block never closed", "Objects:  {\n  Model: \"Model::M\", \"Mesh\" {\n    Vertices: 0,0,0\n"},
      {"list outside any model", "Vertices: 1,2,3\nPolygonVertexIndex: 0,-1\nIndexes: 4\nKey: \n 0,1,L\n"},
      {"stray closing braces", "}\n}\nObjects:  {\n}\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Otherwise a Model::M left by the previous case could answer for this one.
    mScene.Clear();
    ReadText(c.text);
    EXPECT_FALSE(Static("M")->HasMesh());
  }
}

TEST_F(FbxReaderTest, DeepNestingAndParentLoopsAreHarmless) {
  std::string deep;
  // The braces are balanced and the model inside is well formed, so depth alone keeps it from
  // being read.
  for (int i = 0; i < 5000; ++i) deep += "Objects:  {\n";
  deep += "Model: \"Model::Deep\", \"Null\" {\n}\n";
  for (int i = 0; i < 5000; ++i) deep += "}\n";
  ReadText(deep);
  // Blocks past the depth limit are skipped, so the buried model is not read.
  EXPECT_EQ(mScene.FindModel("Model::Deep"), nullptr);

  mScene.Clear();
  ReadText(
      "Objects:  {\n  Model: \"Model::A\", \"Null\" {\n  }\n  Model: \"Model::B\", \"Null\" {\n  }\n}\n"
      "Connections:  {\n  Connect: \"OO\", \"Model::A\", \"Model::B\"\n  Connect: \"OO\", \"Model::B\", \"Model::A\"\n"
      "  Connect: \"OO\", \"Model::A\", \"Model::A\"\n}\n");
  FbxModel& a = mScene.models["Model::A"];
  FbxModel& b = mScene.models["Model::B"];
  // Links apply in file order. A under B is accepted; B under A would close a loop and is dropped,
  // as is A under itself, which leaves A's parent as it was.
  EXPECT_EQ(a.parent, &b);
  EXPECT_EQ(b.parent, nullptr);
  // Counting depth needs a parent chain that ends. Here it ends at B, one step above A.
  a.ComputeDepth();
  EXPECT_EQ(a.depth, 1);

  // A number longer than any line buffer is read whole, not cut in two.
  mScene.Clear();
  ReadText("Objects:  {\n  Model: \"Model::L\", \"Mesh\" {\n    Vertices: 0." + std::string(5000, '5') +
           ",2,3\n  }\n}\n");
  const FbxModel& l = mScene.models["Model::L"];
  // Three numbers make one point. Had the long number been split, the extra piece would have
  // shifted 2 and 3 out of Y and Z.
  ASSERT_EQ(l.vertices.size(), 1u);
  ExpectVec(l.vertices[0], 0.5555555f, 2, 3);
}
