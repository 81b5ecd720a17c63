// What the FBX reader once misread without a word: normals mapped or indexed
// other than one per polygon vertex, keys written on the "Key" line itself,
// key times that leave frames between keys, files holding several takes, and
// binary or FBX 7 files. Each is now read as the file means it, or refused
// with a message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelsFixture.h"
#include "models/StaticModel.h"
#include "models/StaticModelSettings.h"
#include "models/fbx/FbxReader.h"
#include "models/fbx/FbxScene.h"
#include "models/fbx/FbxTake.h"
#include "models/rig/Rig.h"

namespace {

struct V {
  float x, y, z;
};

void ExpectVecs(const std::vector<xm::Vector3>& got, const std::vector<V>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "at " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "at " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << "at " << i;
  }
}

class FbxMisreadTest : public ModelsFixture {
 protected:
  void TearDown() override {
    StaticModelSettings::sCurrentScene = nullptr;
    ModelsFixture::TearDown();
  }
  // Reads the text; what the reader said on the standard error.
  std::string ReadText(const std::string& text) {
    Write("t.fbx", text);
    mScene.Clear();
    testing::internal::CaptureStderr();
    ReadFbxFile("t.fbx", mScene);
    return testing::internal::GetCapturedStderr();
  }
  bool StaticHasMesh(const std::string& name) {
    StaticModelSettings::sCurrentScene = &mScene;
    CSModel model(0, name + ".obj");
    testing::internal::CaptureStderr();
    model.Load(name + ".obj");
    mLoadErrors = testing::internal::GetCapturedStderr();
    return model.HasMesh();
  }
  FbxScene mScene;
  std::string mLoadErrors;
};

// Two triangles over four control points: (0, 1, 2) and (0, 2, 3).
std::string Mesh(const std::string& normalLayer) {
  return "Objects:  {\n  Model: \"Model::M\", \"Mesh\" {\n"
         "    Vertices: 0,0,0,1,0,0,1,1,0,0,1,0\n"
         "    PolygonVertexIndex: 0,1,-3,0,2,-4\n"
         "    LayerElementNormal: 0 {\n" +
         normalLayer + "    }\n  }\n}\n";
}

std::string Layer(const char* mapping, const char* reference, const std::string& normals,
                  const std::string& index = "") {
  std::string s = std::string("      MappingInformationType: \"") + mapping + "\"\n" +
                  "      ReferenceInformationType: \"" + reference + "\"\n      Normals: " + normals + "\n";
  if (!index.empty()) s += "      NormalsIndex: " + index + "\n";
  return s;
}

}  // namespace

TEST_F(FbxMisreadTest, NormalLayersBecomeOneNormalPerPolygonVertex) {
  struct Case {
    const char* what;
    std::string layer;
    std::vector<V> normals;
  } cases[] = {
      {"per polygon vertex, direct", Layer("ByPolygonVertex", "Direct", "1,0,0,0,1,0,0,0,1,1,0,0,0,1,0,0,0,1"),
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"per polygon vertex, indexed", Layer("ByPolygonVertex", "IndexToDirect", "1,0,0,0,1,0,0,0,1", "2,1,0,0,0,1"),
       {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"per control point, direct", Layer("ByVertice", "Direct", "1,0,0,0,1,0,0,0,1,0.5,0.5,0"),
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0.5f, 0.5f, 0}}},
      {"per control point, indexed", Layer("ByVertice", "IndexToDirect", "1,0,0,0,1,0", "1,0,1,0"),
       {{0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}},
      {"per polygon", Layer("ByPolygon", "Direct", "0,0,1,0,0,-1"),
       {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
      {"all the same", Layer("AllSame", "Direct", "0,1,0"),
       {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadText(Mesh(c.layer));
    ExpectVecs(mScene.models["Model::M"].normals, c.normals);
    EXPECT_TRUE(StaticHasMesh("M")) << mLoadErrors;
  }
}

TEST_F(FbxMisreadTest, NormalLayersThatCannotBeReadRefuseTheMeshSayingWhy) {
  struct Case {
    const char* what;
    std::string layer;
    const char* message;
  } cases[] = {
      {"mapping by edge", Layer("ByEdge", "Direct", "0,0,1"), "normals mapped \"ByEdge\" are not read"},
      {"unknown reference", Layer("ByPolygonVertex", "Sideways", "0,0,1"), "normals referenced \"Sideways\""},
      {"index past the normals", Layer("ByPolygonVertex", "IndexToDirect", "0,0,1", "0,0,0,0,0,5"),
       "normal missing at polygon vertex 5"},
      {"negative index", Layer("ByPolygonVertex", "IndexToDirect", "0,0,1", "0,-1,0,0,0,0"),
       "normal index out of range at polygon vertex 1"},
      {"too few indices", Layer("ByPolygonVertex", "IndexToDirect", "0,0,1", "0,0"),
       "normal index missing at polygon vertex 2"},
      {"too few control point normals", Layer("ByVertice", "Direct", "0,0,1,0,0,1"),
       "normal missing at polygon vertex 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadText(Mesh(c.layer));
    EXPECT_FALSE(StaticHasMesh("M"));
    EXPECT_NE(mLoadErrors.find(c.message), std::string::npos) << mLoadErrors;
  }
}

// A take model "Model::B" whose X translation curve is given by the keys.
std::string Take(const std::string& keys, const std::string& takeHead = "", const std::string& tail = "") {
  return "Objects:  {\n  Model: \"Model::B\", \"Limb\" {\n  }\n}\n" + std::string("Takes:  {\n  Take: \"T\" {\n") +
         takeHead + "    Model: \"Model::B\" {\n      Channel: \"Transform\" {\n        Channel: \"T\" {\n" + keys +
         "        }\n      }\n    }\n  }\n}\n" + tail;
}

TEST_F(FbxMisreadTest, KeysOnTheKeyLineItselfAreRead) {
  ReadText(Take("          Channel: \"X\" {\n            Key: 0,1,L,1,2,L,\n              2,3,L\n          }\n"
                "          Channel: \"Y\" {\n            Key: 0,7,L,1,8,L,2,9,L\n          }\n"));
  ExpectVecs(mScene.models["Model::B"].translationKeys, {{1, 7, 0}, {2, 8, 0}, {3, 9, 0}});
}

// A 20-frame take at 24 frames a second whose X curve holds two keys and
// whose Y curve holds three (a constant key, then linear ones): the frames
// between keys are filled in and the take runs its whole span.
TEST_F(FbxMisreadTest, SparseKeyTimesFillTheFramesBetweenThem) {
  const int64_t frame = 1924423250;  // 46186158000 ticks a second / 24
  auto t = [&](int f) { return std::to_string(frame * f); };
  const std::string keys = "          Channel: \"X\" {\n            Key: 0,0,L," + t(19) +
                           ",19,L\n          }\n"
                           "          Channel: \"Y\" {\n            Key: 0,2,C,n," +
                           t(4) + ",6,L," + t(8) + ",10,L\n          }\n";
  const std::string span = "    LocalTime: 0," + t(19) + "\n";
  std::vector<V> want;
  for (int f = 0; f < 20; ++f) {
    const float y = f < 4 ? 2.0f : f < 8 ? 6.0f + float(f - 4) : 10.0f;
    want.push_back({float(f), y, 0});
  }
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      // The frame rate as the settings state it, after the takes.
      {"frame rate of the settings",
       Take(keys, span, "Version5:  {\n  Settings:  {\n    FrameRate: \"24\"\n    TimeFormat: 1\n  }\n}\n")},
      // The frame rate as the global settings' time mode states it (11: 24 a second).
      {"time mode of the global settings",
       "Objects:  {\n  GlobalSettings:  {\n    Properties60:  {\n      Property: \"TimeMode\", \"enum\", \"\",11\n"
       "    }\n  }\n}\n" +
           Take(keys, span)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadText(c.text);
    ExpectVecs(mScene.models["Model::B"].translationKeys, want);
  }

  // Without a stated rate the closest keys are one frame apart: a baked take.
  ReadText(Take("          Channel: \"X\" {\n            Key: 0,5,L,100,6,L,300,8,L\n          }\n"));
  ExpectVecs(mScene.models["Model::B"].translationKeys, {{5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}});
}

TEST_F(FbxMisreadTest, KeysThatCannotBeBakedRefuseTheFile) {
  struct Case {
    const char* what;
    std::string keys;
    const char* refusal;
  } cases[] = {
      {"cubic keys with tangents", "          Channel: \"X\" {\n            Key: 0,1,U,s,0,0,n,10,2,U,s,0,0,n\n          }\n",
       "keys of interpolation \"U\" are not read"},
      {"times beyond the frame limit", "          Channel: \"X\" {\n            Key: 0,1,L,1,2,L,900000000000,3,L\n          }\n",
       "a take of more than 65536 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadText(Take(c.keys));
    EXPECT_NE(mScene.refusal.find(c.refusal), std::string::npos) << mScene.refusal;
    EXPECT_TRUE(mScene.models.empty());
  }

  // Two keys 65,000 frames apart in each of 65 models: a few kilobytes that
  // would be 4,225,000 keys, past the take's limit of 4,194,304. In 64
  // models they fit.
  auto manyModels = [](int count) {
    std::string text = "Takes:  {\n  Take: \"T\" {\n";
    for (int m = 0; m < count; ++m)
      text += "    Model: \"Model::M" + std::to_string(m) +
              "\" {\n      Channel: \"T\" {\n        Channel: \"X\" {\n          Key: 0,1,L," +
              std::to_string(int64_t{1924423250} * 65000) + ",2,L\n        }\n      }\n    }\n";
    return text + "  }\n}\nVersion5:  {\n  Settings:  {\n    FrameRate: \"24\"\n  }\n}\n";
  };
  ReadText(manyModels(65));
  EXPECT_EQ(mScene.refusal, "a take of more than 4194304 keys");
  EXPECT_TRUE(mScene.models.empty());
  ReadText(manyModels(64));
  EXPECT_EQ(mScene.refusal, "");
  EXPECT_EQ(mScene.models["Model::M63"].translationKeys.size(), 65001u);
}

TEST_F(FbxMisreadTest, OneTakeIsReadAndTheOthersAreLeftOutSayingSo) {
  auto take = [](const char* name, const char* keys) {
    return std::string("  Take: \"") + name + "\" {\n    Model: \"Model::B\" {\n      Channel: \"T\" {\n" +
           "        Channel: \"X\" {\n          Key: " + keys + "\n        }\n      }\n    }\n  }\n";
  };
  const std::string model = "Objects:  {\n  Model: \"Model::B\", \"Limb\" {\n  }\n}\n";
  const std::string takes = take("Idle", "0,5,L,1,5,L") + take("Walk", "0,1,L,1,2,L,2,3,L");

  // The take the file names as current.
  std::string said = ReadText(model + "Takes:  {\n  Current: \"Walk\"\n" + takes + "}\n");
  ExpectVecs(mScene.models["Model::B"].translationKeys, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_NE(said.find("take \"Idle\" left out"), std::string::npos) << said;

  // Without one, the first.
  said = ReadText(model + "Takes:  {\n" + takes + "}\n");
  ExpectVecs(mScene.models["Model::B"].translationKeys, {{5, 0, 0}, {5, 0, 0}});
  EXPECT_NE(said.find("take \"Walk\" left out"), std::string::npos) << said;

  // A current take without keys (a rest pose) gives way to the first with keys.
  said = ReadText(model + "Takes:  {\n  Current: \"Rest\"\n  Take: \"Rest\" {\n    FileName: \"Rest.tak\"\n  }\n" +
                  take("Walk", "0,1,L,1,2,L,2,3,L") + take("Idle", "0,5,L,1,5,L") + "}\n");
  ExpectVecs(mScene.models["Model::B"].translationKeys, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_NE(said.find("the current take \"Rest\" holds no keys; take \"Walk\" is read"), std::string::npos) << said;
  EXPECT_NE(said.find("take \"Idle\" left out"), std::string::npos) << said;
}

TEST_F(FbxMisreadTest, BinaryAndVersion7FilesAreRefusedSayingSo) {
  struct Case {
    const char* what;
    std::string text;
    const char* refusal;
  } cases[] = {
      {"binary", std::string("Kaydara FBX Binary  \0\x1a\0\xe8\x1c\0\0", 27) + "Objects:  {\n}\n",
       "a binary FBX file"},
      {"version 7 header",
       "FBXHeaderExtension:  {\n  FBXHeaderVersion: 1003\n  FBXVersion: 7300\n}\n"
       "Objects:  {\n  Model: \"Model::M\", \"Mesh\" {\n    Vertices: 0,0,0\n  }\n}\n",
       "an FBX 7.x file"},
      {"version 7 properties without a header",
       "Objects:  {\n  Model: \"Model::M\", \"Mesh\" {\n    Properties70:  {\n    }\n  }\n}\n", "an FBX 7.x file"},
  };
  // Each case in a file of its own: a refused file is named once.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "t" + std::to_string(n++) + ".fbx";
    Write(path, c.text);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mScene.Load(path));
    RiggedMesh mesh;
    mesh.sourcePath = path;
    EXPECT_FALSE(mScene.FillRig(mesh));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("ormhold: cannot read " + path + ": " + c.refusal, 0), 0u) << said;
    EXPECT_EQ(said.find("no geometry"), std::string::npos) << said;
    EXPECT_TRUE(mScene.models.empty());
  }
  // A version 6 header is read as before.
  Write("t.fbx", "FBXHeaderExtension:  {\n  FBXVersion: 6100\n}\n"
                 "Objects:  {\n  Model: \"Model::M\", \"Mesh\" {\n    Vertices: 0,0,0\n  }\n}\n");
  mScene.Load("t.fbx");
  EXPECT_TRUE(mScene.refusal.empty());
  EXPECT_EQ(mScene.models.size(), 1u);
}

// A refused file is named once on the standard error however often it is
// read again; a missing file says nothing.
TEST_F(FbxMisreadTest, ARefusedFileIsNamedOnceAndAMissingOneNotAtAll) {
  Write("Broken.fbx", std::string("Kaydara FBX Binary  \0\x1a\0\xe8\x1c\0\0", 27));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mScene.Load("Broken.fbx"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Broken.fbx: a binary FBX file; only ASCII FBX 6 files are read\n");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mScene.Load("Broken.fbx"));
  EXPECT_FALSE(mScene.Load("Missing.fbx"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
