// The cache of finished static models: its exact bytes, the round trip
// through the registry, the loading pipeline with caching on, and cache
// files that are refused so that the model is built from its source.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ModelsFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/SArc.h"
#include "core/math/ScreenCoords.h"
#include "models/ModelCache.h"
#include "models/StaticLoad.h"
#include "models/StaticModel.h"
#include "render/engine/Graphics.h"
#include "render/gfx/RenderStats.h"
#include "render/textures/Texturehandler.h"

namespace {

// The three coordinates have different extents, 10 in x, 4 in y and 2 in z, so a test can tell
// from the bounds where each source axis went.
const char* kTriangle = "v 0 0 0\nv 10 0 0\nv 0 4 2\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n";

// Copies the raw vertex buffer into a string, which can hold zero bytes and stays valid after the
// unlock. The length assumes the 60-byte stride of a finished static mesh, so a change of vertex
// format has to be made here too.
std::string VertexBytes(CSModel& m) {
  auto* v = static_cast<const char*>(m.mMesh->LockVertices(gfx::LOCK_READONLY));
  std::string out(v, size_t(m.mMesh->mVertexCount) * 60);
  m.mMesh->UnlockVertices();
  return out;
}

// The cache format is packed: its fields start at odd offsets such as 5 and 9. Copying with memcpy
// avoids a misaligned read through a cast pointer.
int32_t I32(const std::string& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
float F32(const std::string& b, size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
// Overwrites four bytes in place, so the string must already reach at + 4; the length never
// changes.
void PutI32(std::string& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

}  // namespace

class ModelCacheTest : public ModelsFixture {
 protected:
  // The base goes first because it enters the scratch folder, and SetCaching then writes
  // DebugOpts.txt there by a relative path.
  void SetUp() override {
    ModelsFixture::SetUp();
    UIScreenSize = {640, 480};
    mHandler = std::make_unique<Texturehandler>();
    SetCaching(true);
    mCore = std::make_unique<CGraphics>();
  }
  // Takes things down in the reverse of SetUp. The options are loaded again with their file gone,
  // while the scratch folder is still current, before the base class leaves it.
  void TearDown() override {
    mCore.reset();
    mHandler.reset();
    std::filesystem::remove("DebugOpts.txt");
    LoadDebugOpts();
    ModelsFixture::TearDown();
  }
  void SetCaching(bool on) {
    Write("DebugOpts.txt", on ? "CACHE_MODELS 1\n" : "CACHE_MODELS 0\n");
    LoadDebugOpts();
    // A failed ASSERT returns from this helper alone; the calling test still runs on.
    ASSERT_EQ(IsDebugOpt(DBG_CACHE_MODELS), on);
  }
  // A fresh registry, as in a later run of the game.
  void NewCore() {
    // The old core is destroyed first. Assigning the result of make_unique alone would construct
    // the new one while the old one was still alive.
    mCore.reset();
    mCore = std::make_unique<CGraphics>();
  }

  std::unique_ptr<Texturehandler> mHandler;
  // Declared after the texture handler, so it would also be destroyed before it if TearDown did
  // not reset both.
  std::unique_ptr<CGraphics> mCore;
};

TEST_F(ModelCacheTest, PathKeepsTheRegistryName) {
  EXPECT_EQ(ModelCachePath("Models/w_axe.obj"), "Cache/mdl/Models/w_axe.obj.mdl");
  EXPECT_EQ(ModelCachePath("Tree0.obj"), "Cache/mdl/Tree0.obj.mdl");
}

TEST_F(ModelCacheTest, FileLayoutIsExact) {
  Write("Models/Crate.obj", kTriangle);
  CSModel* model = LoadStaticModel("Models/Crate.obj", false);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->HasMesh());
  const std::string file = Read("Cache/mdl/Models/Crate.obj.mdl");
  // The terms are the opening tag, four 32-bit counts, the tip, three vertices of 60 bytes, three
  // 4-byte indices, two bounds corners and the closing tag: 254 bytes in all.
  ASSERT_EQ(file.size(), 5u + 16u + 12u + 180u + 12u + 24u + 5u);
  // Five bytes are compared, so the zero that ends the literal is part of the tag.
  EXPECT_EQ(std::memcmp(file.data(), "MODL", 5), 0);
  // In order: vertices at 5, triangles at 9, indices at 13 and the vertex stride at 17.
  EXPECT_EQ(I32(file, 5), 3);
  EXPECT_EQ(I32(file, 9), 1);
  EXPECT_EQ(I32(file, 13), 3);
  EXPECT_EQ(I32(file, 17), 60);
  EXPECT_FLOAT_EQ(F32(file, 21), model->mTip.x);
  EXPECT_FLOAT_EQ(F32(file, 25), model->mTip.y);
  EXPECT_FLOAT_EQ(F32(file, 29), model->mTip.z);
  EXPECT_EQ(file.substr(33, 180), VertexBytes(*model));
  // The face 1 2 3 is stored as 0, 2, 1: its last two corners change places.
  EXPECT_EQ(I32(file, 213), 0);
  EXPECT_EQ(I32(file, 217), 2);
  EXPECT_EQ(I32(file, 221), 1);
  // The turned triangle spans (0..2, 0..10, 0..4).
  const float bounds[6] = {0, 0, 0, 2, 10, 4};
  // Source x (up to 10) ends in y, source y (up to 4) in z and source z (up to 2) in x. The
  // minimum corner comes first, at 225, and the maximum at 237.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(F32(file, 225 + 4 * size_t(i)), bounds[i]) << i;
  EXPECT_EQ(std::memcmp(file.data() + 249, "MODL", 5), 0);
}

TEST_F(ModelCacheTest, LaterRunsReadTheCacheInsteadOfTheSource) {
  Write("Models/Crate.obj", kTriangle);
  std::string built;
  xm::Vector3 tip{}, lo{}, hi{};
  {
    CSModel* model = LoadStaticModel("Models/Crate.obj", true);
    ASSERT_NE(model, nullptr);
    // Values are copied out because the registry that holds this model is replaced by NewCore
    // below.
    built = VertexBytes(*model);
    tip = model->mTip;
    lo = model->mBoundsMin;
    hi = model->mBoundsMax;
    // A second request in the same run is the registry's: the same model
    // returned unchanged (its reference count too), nothing read.
    const int reads = RenderStats::Get(RenderStats::OBJ_MODELS);
    EXPECT_EQ(model->mRefCount, 1);
    EXPECT_EQ(LoadStaticModel("Models/Crate.obj", true), model);
    EXPECT_EQ(RenderStats::Get(RenderStats::OBJ_MODELS), reads);
    EXPECT_EQ(model->mRefCount, 1);
  }
  const std::string file = Read("Cache/mdl/Models/Crate.obj.mdl");
  NewCore();
  const int reads = RenderStats::Get(RenderStats::OBJ_MODELS);
  CSModel* cached = LoadStaticModel("Models/Crate.obj", true);
  ASSERT_NE(cached, nullptr);
  // An unchanged count of OBJ reads shows that the model came from the cache file.
  EXPECT_EQ(RenderStats::Get(RenderStats::OBJ_MODELS), reads);
  EXPECT_EQ(mCore->FindModel("Models/Crate.obj"), cached);
  EXPECT_EQ(cached->mRefCount, 1);
  // The cache reader takes its model from the registry: read again for a
  // name already registered, it fills that model under its id and counts
  // one more reference.
  const int32_t id = cached->mId;
  EXPECT_EQ(QuickLoadModel("Models/Crate.obj"), cached);
  EXPECT_EQ(cached->mId, id);
  EXPECT_EQ(cached->mRefCount, 2);
  EXPECT_EQ(VertexBytes(*cached), built);
  EXPECT_FLOAT_EQ(cached->mTip.x, tip.x);
  EXPECT_FLOAT_EQ(cached->mBoundsMin.y, lo.y);
  EXPECT_FLOAT_EQ(cached->mBoundsMax.z, hi.z);
  // Written again from what was read, the file is the same to the byte.
  ASSERT_TRUE(WriteModelCache("Again.obj", *cached));
  // The two files have different names but equal bytes, so the model's name is not stored inside.
  EXPECT_EQ(Read("Cache/mdl/Again.obj.mdl"), file);
}

TEST_F(ModelCacheTest, NoCacheWrittenOrReadWithTheOptionOff) {
  // SetUp turned caching on, so this has to come before the load.
  SetCaching(false);
  Write("Models/Crate.obj", kTriangle);
  ASSERT_NE(LoadStaticModel("Models/Crate.obj", false), nullptr);
  EXPECT_FALSE(std::filesystem::exists("Cache/mdl/Models/Crate.obj.mdl"));
}

TEST_F(ModelCacheTest, DamagedFilesAreRefusedAndTheSourceIsUsed) {
  Write("Models/Crate.obj", kTriangle);
  ASSERT_NE(LoadStaticModel("Models/Crate.obj", false), nullptr);
  const std::string good = Read("Cache/mdl/Models/Crate.obj.mdl");
  ASSERT_EQ(good.size(), 254u);

  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each call patches one 32-bit field in a fresh copy of the good file, so the damage does not
  // add up from case to case.
  auto with = [&](size_t at, int32_t v) {
    std::string b = good;
    PutI32(b, at, v);
    return b;
  };
  std::string badTag = good, badEnd = good, badIndex = good;
  badTag[0] = 'X';
  // The closing tag starts at 249, so this changes its fourth character.
  badEnd[252] = '!';
  // Offset 217 is the second index. With vertices 0 to 2, the value 3 is the first one out of
  // range.
  PutI32(badIndex, 217, 3);
  const Case cases[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the vertices", good.substr(0, 100)},
      {"cut before the closing tag", good.substr(0, 250)},
      {"another kind of file", badTag},
      {"damaged closing tag", badEnd},
      {"stride not 60", with(17, 64)},
      {"index count not three per triangle", with(13, 4)},
      {"negative vertex count", with(5, -3)},
      {"vertex count far beyond the file", with(5, 0x7FFFFFFF)},
      {"index count far beyond the file", [&] {
         // 3 * 0x15555555 is exactly 0x3FFFFFFF, so the two counts agree with each other and the
         // refusal has to come from their size.
         std::string b = with(13, 0x3FFFFFFF);
         PutI32(b, 9, 0x15555555);
         return b;
       }()},
      {"no vertices", [&] {
         std::string b = with(5, 0);
         return b;
       }()},
      {"an index past the vertices", badIndex},
      {"triangle count whose three times wraps to the index count", [&] {
         // Two indices in the file, as the count says; 3 * 0x55555556 is 2
         // in 32 bits.
         std::string b = with(9, 0x55555556);
         PutI32(b, 13, 2);
         // Removes the third index, so the file's length fits the claimed two indices and the
         // triangle count is what gives it away.
         return b.erase(221, 4);
       }()},
  };
  for (const Case& c : cases) {
    // The model built from the source in the previous round is registered; without a fresh
    // registry the FindModel check below would meet it.
    NewCore();
    Write("Cache/mdl/Models/Crate.obj.mdl", c.bytes);
    EXPECT_EQ(QuickLoadModel("Models/Crate.obj"), nullptr) << c.what;
    EXPECT_EQ(mCore->FindModel("Models/Crate.obj"), nullptr) << c.what << ": nothing registered";
    const int reads = RenderStats::Get(RenderStats::OBJ_MODELS);
    CSModel* model = LoadStaticModel("Models/Crate.obj", false);
    ASSERT_NE(model, nullptr) << c.what;
    EXPECT_TRUE(model->HasMesh()) << c.what;
    EXPECT_EQ(RenderStats::Get(RenderStats::OBJ_MODELS), reads + 1) << c.what << ": built from the source";
    // The rebuild also replaces the bad file, with the same bytes as the first build.
    EXPECT_EQ(Read("Cache/mdl/Models/Crate.obj.mdl"), good) << c.what << ": cache written anew";
  }
}

// Counts under the caps that promise more than the file holds are refused
// before any buffer is made.
TEST_F(ModelCacheTest, CountsBeyondTheFileMakeNoBuffers) {
  Write("Models/CountProbe.obj", kTriangle);
  ASSERT_NE(LoadStaticModel("Models/CountProbe.obj", false), nullptr);
  const std::string good = Read("Cache/mdl/Models/CountProbe.obj.mdl");
  // The patches below write up to byte 17, so a shorter file has to stop the test here.
  ASSERT_GE(good.size(), 17u);
  std::string moreVertices = good, moreIndices = good;
  // Four vertices would run from 33 to 273, past the 254 bytes of the file.
  PutI32(moreVertices, 5, 4);
  PutI32(moreIndices, 9, 2);
  // Six indices match two triangles and would end at 237, still inside the file. It is the bounds
  // and closing tag after them, reaching 266, that no longer fit, so the size check must count
  // those as well.
  PutI32(moreIndices, 13, 6);
  for (const std::string* bytes : {&moreVertices, &moreIndices}) {
    NewCore();
    Write("Cache/mdl/Models/CountProbe.obj.mdl", *bytes);
    // Taken after NewCore, so buffers made while the core is constructed do not count against the
    // reader.
    const int vertexBuffers = Counts().createVertexBuffer, indexBuffers = Counts().createIndexBuffer;
    EXPECT_EQ(QuickLoadModel("Models/CountProbe.obj"), nullptr);
    EXPECT_EQ(Counts().createVertexBuffer, vertexBuffers);
    EXPECT_EQ(Counts().createIndexBuffer, indexBuffers);
  }
}

TEST_F(ModelCacheTest, ArchiveReaderLeavesTheModelAloneOnFailure) {
  Write("tri.obj", kTriangle);
  // Built directly instead of through the registry: the archive functions work on a model handed
  // to them.
  CSModel source(0, "tri.obj");
  source.LoadObj("tri.obj");
  FinishStaticModel(source, false);
  // Exactly the size of the one-triangle cache, so the save must fill the buffer to its last byte.
  std::vector<char> buffer(254);
  {
    // The first argument sets the direction: false writes into the buffer, true reads from it.
    SArc save(false, buffer.data(), buffer.size());
    ASSERT_TRUE(SaveModelCache(save, source));
    EXPECT_EQ(save.Cursor(), 254u);
  }
  {
    // One byte short of the closing tag.
    SArc load(true, buffer.data(), 253);
    CSModel target(1, "t.obj");
    EXPECT_FALSE(LoadModelCache(load, target));
    EXPECT_FALSE(target.HasMesh());
    // The bounds lie before the closing tag in the file, yet the target still has its starting
    // minimum of 1e30. The reader must therefore not touch the model until the whole file has been
    // accepted.
    EXPECT_FLOAT_EQ(target.mBoundsMin.x, 1e30f);
  }
  SArc load(true, buffer.data(), buffer.size());
  CSModel target(1, "t.obj");
  ASSERT_TRUE(LoadModelCache(load, target));
  EXPECT_EQ(VertexBytes(target), VertexBytes(source));
  // A model without a mesh has nothing to save.
  CSModel bare(2, "bare.obj");
  SArc save(false, buffer.data(), buffer.size());
  EXPECT_FALSE(SaveModelCache(save, bare));
  EXPECT_FALSE(WriteModelCache("bare.obj", bare));
}
