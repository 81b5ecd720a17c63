// The rigged model cache: a slot written and read back, the headerless
// version 0 files, the permanent copy first, and damaged files refused
// without touching the slot.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FbxFixtures.h"
#include "ModelsFixture.h"
#include "core/files/SArc.h"
#include "models/StaticModelSettings.h"
#include "models/fbx/FbxScene.h"
#include "models/rig/RigCache.h"
#include "render/gfx/MeshBuffer.h"

namespace {

// Checks that a rigged mesh and its bones survive a trip through the binary cache file, and that a
// bad file changes nothing. SetUp loads the fixture scene and fills mSlot and mRig from it as the
// reference pair; the tests write that pair out and read it back by model path, or hand the raw
// bytes to ReadBytes after cutting or patching them. The byte offsets in the tests are worked out
// by hand from the fixture's 7 vertices, 9 indices and 4 bones, so a change to the fixture or the
// format means redoing them.
class RigCacheTest : public ModelsFixture {
 protected:
  void SetUp() override {
    ModelsFixture::SetUp();
    Write("Models/Rig.fbx", fbxfixture::kMinimalRig);
    FbxScene scene;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-filled
    // slot.
    ASSERT_TRUE(scene.Load("Models/Rig.fbx"));
    ASSERT_TRUE(scene.FillRig(mSlot));
    scene.BuildRig(mRig);
    // Load points sCurrentScene at the scene, which is a local here; without the reset it would
    // dangle once SetUp returns.
    StaticModelSettings::sCurrentScene = nullptr;
    mRig.weaponBone = 2;
    mRig.attachmentSet = true;
    mRig.weaponPosition[1] = 0.5f;
    mRig.weaponAngles[3] = 1.25f;
  }
  std::string CacheBytes() { return Read("Cache/mdl/Models/Rig.fbx.mdl"); }
  RiggedMesh mSlot;
  Rig mRig;
};

// Copies the vertices out as raw bytes, 88 a vertex, so two meshes can be compared bit for bit
// after the buffer is unlocked.
std::vector<uint8_t> VertexBytes(RiggedMesh& m) {
  const auto* v = static_cast<const uint8_t*>(m.mesh->LockVertices(gfx::LOCK_READONLY));
  std::vector<uint8_t> out(v, v + size_t(m.mesh->mVertexCount) * 88);
  m.mesh->UnlockVertices();
  return out;
}

bool ReadBytes(const std::string& bytes, RiggedCacheData& data) {
  // SArc is given a mutable pointer, so it works on a copy, declared first so that it outlives the
  // archive.
  std::string copy = bytes;
  SArc arc(true, copy.data(), copy.size());
  return ReadRiggedCache(arc, data);
}

}  // namespace

TEST_F(RigCacheTest, SlotRoundTripsWithBonesKeysAndAttachment) {
  EXPECT_EQ(RiggedModelCachePath("Models/Rig.fbx", false), "Cache/mdl/Models/Rig.fbx.mdl");
  EXPECT_EQ(RiggedModelCachePath("Models/Rig.fbx", true), "Perm/mdl/Models/Rig.fbx.mdl");
  WriteRiggedModelCache("Models/Rig.fbx", mSlot, mRig, false);
  const std::string bytes = CacheBytes();
  // Guards the memcpy below: the file opens with 8 header bytes, the magic at 0 and the version at
  // 4.
  ASSERT_GT(bytes.size(), 8u);
  uint32_t magic = 0;
  std::memcpy(&magic, bytes.data(), 4);
  EXPECT_EQ(magic, 0xFFFFAABBu);

  RiggedMesh slot;
  Rig rig;
  ASSERT_TRUE(ReadRiggedModelCache("Models/Rig.fbx", slot, rig));
  EXPECT_EQ(slot.mesh->mIndexCount, 9);
  EXPECT_EQ(VertexBytes(slot), VertexBytes(mSlot));
  ASSERT_EQ(rig.bones.size(), mRig.bones.size());
  for (size_t i = 0; i < rig.bones.size(); ++i) {
    const Bone& a = rig.bones[i];
    const Bone& b = mRig.bones[i];
    EXPECT_EQ(a.name, b.name);
    // Parents are pointers into each rig's own bone vector, so they can be compared across rigs by
    // index but not by address.
    EXPECT_EQ(rig.BoneIndex(a.parent), mRig.BoneIndex(b.parent));
    EXPECT_EQ(a.translationKeys.size(), b.translationKeys.size());
    EXPECT_EQ(a.rotationKeys.size(), b.rotationKeys.size());
    EXPECT_EQ(std::memcmp(&a.skinOffset, &b.skinOffset, sizeof(xm::Matrix)), 0);
  }
  EXPECT_EQ(rig.bones[0].parent, nullptr);
  EXPECT_EQ(rig.bones[3].parent, &rig.bones[2]);
  EXPECT_FLOAT_EQ(rig.bones[2].translationKeys[2].z, 8);
  EXPECT_EQ(rig.bones[3].name, "Model::Leg_L");
  EXPECT_EQ(rig.weaponBone, 2);
  EXPECT_TRUE(rig.attachmentSet);
  EXPECT_FLOAT_EQ(rig.weaponPosition[1], 0.5f);
  EXPECT_FLOAT_EQ(rig.weaponAngles[3], 1.25f);
}

TEST_F(RigCacheTest, VersionZeroLeavesTheAttachmentAndPermanentComesFirst) {
  WriteRiggedModelCache("Models/Rig.fbx", mSlot, mRig, false);
  // The same file without its header and attachment block is version 0.
  std::string v1 = CacheBytes();
  // 16 + 1 + 616 + 36 = 669 bytes of mesh: the leading fields, 7 vertices and 9 four-byte indices.
  const size_t meshBytes = 16 + 1 + 7 * 88 + 9 * 4;
  // Keeps bytes 8 to 688 and everything from 722 on, which drops the 8 header bytes and the 33 of
  // the attachment block.
  std::string v0 = v1.substr(8, meshBytes + 12) + v1.substr(8 + meshBytes + 12 + 1 + 32);
  Write("Cache/mdl/Models/Rig.fbx.mdl", v0);
  RiggedMesh slot;
  Rig rig;
  // A marker value: version 0 has no attachment to read, so the 7 must still be there afterwards.
  rig.weaponAngles[0] = 7;
  ASSERT_TRUE(ReadRiggedModelCache("Models/Rig.fbx", slot, rig));
  EXPECT_FLOAT_EQ(rig.weaponAngles[0], 7);
  EXPECT_FALSE(rig.attachmentSet);
  EXPECT_EQ(rig.bones.size(), 4u);

  // A permanent copy with another weapon bone wins.
  mRig.weaponBone = 3;
  // Both files now exist, and the cached one still holds weapon bone 2, so reading 3 shows which
  // was taken.
  WriteRiggedModelCache("Models/Rig.fbx", mSlot, mRig, true);
  ASSERT_TRUE(ReadRiggedModelCache("Models/Rig.fbx", slot, rig));
  EXPECT_EQ(rig.weaponBone, 3);
}

TEST_F(RigCacheTest, TruncatedAndDamagedFilesAreRefused) {
  WriteRiggedModelCache("Models/Rig.fbx", mSlot, mRig, false);
  const std::string good = CacheBytes();
  RiggedCacheData whole;
  // The undamaged bytes must read first, or the refusals below would prove nothing.
  ASSERT_TRUE(ReadBytes(good, whole));
  // Every cut short of the whole file is refused.
  for (size_t n = 0; n < good.size(); ++n) {
    RiggedCacheData data;
    ASSERT_FALSE(ReadBytes(good.substr(0, n), data)) << n;
  }
  // Overwrites four bytes in a fresh copy of the good file, so each case carries a single damaged
  // field.
  auto patched = [&](size_t offset, int32_t value) {
    std::string bytes = good;
    std::memcpy(&bytes[offset], &value, 4);
    return bytes;
  };
  // 8 + 17 + 616 + 36 + 12 + 33 = 722, where the bone data begins.
  const size_t boneStart = 8 + 17 + 7 * 88 + 9 * 4 + 12 + 33;
  // The values sit just outside what the fixture allows: index 7 where the vertices are 0 to 6,
  // weapon bone 4 where the bones are 0 to 3, 2 primitives where 9 indices make 3. A count of 1 <<
  // 28 vertices would need over 23 billion bytes, more than 32 bits can hold.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"stride", patched(16, 60)},
      {"primitive count", patched(20, 2)},
      {"vertex count past the file", patched(8, 1 << 28)},
      {"index naming no vertex", patched(8 + 17 + 7 * 88, 7)},
      {"weapon bone past the bones", patched(8 + 17 + 7 * 88 + 9 * 4 + 8, 4)},
      {"parent after its child", patched(boneStart + 36, 0)},
      {"unknown version", patched(4, 2)},
  };
  for (const Case& c : cases) {
    RiggedCacheData data;
    EXPECT_FALSE(ReadBytes(c.bytes, data)) << c.what;
  }
  // A file refused leaves the slot and the rig as they were.
  Write("Cache/mdl/Models/Rig.fbx.mdl", good.substr(0, good.size() - 10));
  // Only the last 10 bytes are gone, so the mesh comes before the damage; a reader that filled the
  // slot as it went would have changed it by then.
  RiggedMesh slot;
  Rig rig;
  rig.weaponBone = 9;
  EXPECT_FALSE(ReadRiggedModelCache("Models/Rig.fbx", slot, rig));
  EXPECT_EQ(rig.weaponBone, 9);
  EXPECT_TRUE(rig.bones.empty());
  EXPECT_FALSE(slot.HasMesh());
  EXPECT_FALSE(ReadRiggedModelCache("Models/None.fbx", slot, rig));
}

TEST_F(RigCacheTest, LongNamesAreRefused) {
  mRig.bones[1].name = "Model::" + std::string(504, 'x');  // 512 bytes with its 0
  WriteRiggedModelCache("Models/Rig.fbx", mSlot, mRig, false);
  RiggedCacheData data;
  EXPECT_TRUE(ReadBytes(CacheBytes(), data));
  // One more character makes 513 bytes with the terminator, one over the longest name that reads
  // back.
  mRig.bones[1].name += "y";
  WriteRiggedModelCache("Models/Rig.fbx", mSlot, mRig, false);
  EXPECT_FALSE(ReadBytes(CacheBytes(), data));
}
