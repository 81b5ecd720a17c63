#pragma once
// The rigged model cache: a built rigged slot (mesh and rig) in one binary
// file, "Cache/mdl/" + FBX path + ".mdl", read back instead of building the
// slot again; the animation editor writes the same format under "Perm/mdl/",
// which the reader prefers.
//
// Layout, little-endian, packed: magic 0xFFFFAABB, version 1; vertex count,
// index count, stride (88), primitive count (int32 each), the fixed-frame
// byte, the SkinVertex records, the uint32 indices; bone count, palette
// count, weapon bone (int32), the attachment byte with weapon position and
// angles (4 floats each; absent in headerless version 0 files), the bones,
// the palette matrices. A bone: depth, lean weight, rest translation, rest
// rotation, parent index (-1 none), three counted key lists (translations,
// Euler degrees, quaternions), global, local, bind global and skin offset,
// then the name as length + 1 and its bytes with a 0.
//
// The reader takes the whole file into records of its own and checks it
// before the slot changes: counts against the bytes left, the stride,
// primitive and index counts against each other, every index a vertex,
// every parent an earlier bone, names under 512 bytes. A file that fails
// (a truncated one among them) is refused and the slot left as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "models/rig/Rig.h"

class SArc;

inline constexpr uint32_t kRiggedCacheMagic = 0xFFFFAABBu;
inline constexpr int32_t kRiggedCacheVersion = 1;
inline constexpr int32_t kMaxCacheNameBytes = 512;

std::string RiggedModelCachePath(const std::string& sourcePath, bool permanent);

struct RiggedCacheData {
  int32_t version = 0;
  bool fixedFrame = false;
  std::vector<SkinVertex> vertices;
  std::vector<uint32_t> indices;
  Rig rig;
};

// The two directions over an archive. Reading fills data only when the
// whole file holds together.
bool WriteRiggedCache(SArc& arc, const std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices,
                      bool fixedFrame, const Rig& rig);
bool ReadRiggedCache(SArc& arc, RiggedCacheData& data);

void WriteCacheString(SArc& arc, const std::string& text);
bool ReadCacheString(SArc& arc, std::string& text);

// The slot's mesh and rig to the file; nothing is reported.
void WriteRiggedModelCache(const std::string& sourcePath, RiggedMesh& slot, const Rig& rig, bool permanent);
// True when a file was found, read whole and put into the slot and the rig.
bool ReadRiggedModelCache(const std::string& sourcePath, RiggedMesh& slot, Rig& rig);
