/*
 * Turns a mesh and its rig into the binary cache layout and back through one archive object.
 * Writer and reader must name the same fields in the same order, since nothing in the stream marks
 * where a field begins. The reader compares each count with the bytes left before it sizes a list,
 * so a damaged count cannot ask for a huge allocation. Parent pointers travel as bone indices and
 * are rebuilt on reading.
 */
#include <cstring>
#include <limits>

#include "core/files/SArc.h"
#include "models/rig/RigCache.h"

namespace {

// The least a bone takes apart from its name's bytes: depth, lean weight, rest translation, rest
// rotation, parent, three list counts, four matrices and the name length, 312 bytes together. A
// field added to a bone must be added here too.
constexpr size_t kBoneFixedBytes = 4 + 4 + 12 + 16 + 4 + 4 + 4 + 4 + 4 * 64 + 4;

// Divides instead of multiplying, so a large count cannot overflow: with 200 bytes left and 88 per
// element, 2 fit and 3 do not. A negative count is refused before the cast would make it huge.
bool Fits(SArc& arc, int32_t count, size_t elementBytes) {
  return count >= 0 && size_t(count) <= arc.Remaining() / elementBytes;
}

template <class V, int N> void FloatList(SArc& arc, std::vector<V>& list) {
  arc.Bytes(list.data(), 4, list.size() * N);
}

// V must consist of 4-byte floats alone, as the list is read as sizeof(V) / 4 values per element:
// three for a Vector3, four for a Quat.
template <class V> bool ReadList(SArc& arc, std::vector<V>& list) {
  int32_t count = 0;
  arc.SerialiseInt(count);
  if (arc.Failed() || !Fits(arc, count, sizeof(V))) return false;
  list.resize(size_t(count));
  arc.Bytes(list.data(), 4, list.size() * (sizeof(V) / 4));
  return !arc.Failed();
}

template <class V> void WriteList(SArc& arc, const std::vector<V>& list) {
  int32_t count = int32_t(list.size());
  arc.SerialiseInt(count);
  // The archive call serves both directions and takes a writable pointer, hence the cast.
  arc.Bytes(const_cast<V*>(list.data()), 4, list.size() * (sizeof(V) / 4));
}

void WriteMatrix(SArc& arc, const xm::Matrix& m) {
  xm::Matrix copy = m;
  arc.Bytes(&copy.m[0][0], 4, 16);
}

// The archive's calls take their values by reference to be filled or written, so the const bone's
// fields pass through local copies. The order here is the one ReadBone expects.
void WriteBone(SArc& arc, const Rig& rig, const Bone& b) {
  int32_t depth = b.depth;
  float lean = b.leanWeight;
  xm::Vector3 rest = b.restTranslation;
  Quat rot = b.restRotation;
  int32_t parent = rig.BoneIndex(b.parent);
  arc.SerialiseInt(depth);
  arc.SerialiseFloat(lean);
  arc.SerialiseVec3(rest);
  arc.Bytes(&rot, 4, 4);
  arc.SerialiseInt(parent);
  WriteList(arc, b.translationKeys);
  WriteList(arc, b.eulerKeys);
  WriteList(arc, b.rotationKeys);
  for (const xm::Matrix* m : {&b.global, &b.local, &b.bindGlobal, &b.skinOffset}) WriteMatrix(arc, *m);
  WriteCacheString(arc, b.name);
}

// rig.bones must already have its final size: the parent pointers set here aim at its elements and
// would dangle if the vector grew.
bool ReadBone(SArc& arc, Rig& rig, size_t index) {
  if (arc.Remaining() < kBoneFixedBytes) return false;
  Bone& b = rig.bones[index];
  int32_t parent = -1;
  arc.SerialiseInt(b.depth);
  arc.SerialiseFloat(b.leanWeight);
  arc.SerialiseVec3(b.restTranslation);
  arc.Bytes(&b.restRotation, 4, 4);
  arc.SerialiseInt(parent);
  // Parents come before their children, as the palette pass needs.
  if (parent >= int32_t(index) || parent < -1) return false;
  b.parent = parent < 0 ? nullptr : &rig.bones[size_t(parent)];
  if (!ReadList(arc, b.translationKeys) || !ReadList(arc, b.eulerKeys) || !ReadList(arc, b.rotationKeys))
    return false;
  for (xm::Matrix* m : {&b.global, &b.local, &b.bindGlobal, &b.skinOffset}) arc.Bytes(&m->m[0][0], 4, 16);
  return !arc.Failed() && ReadCacheString(arc, b.name);
}

}  // namespace

std::string RiggedModelCachePath(const std::string& sourcePath, bool permanent) {
  return std::string(permanent ? "Perm/mdl/" : "Cache/mdl/") + sourcePath + ".mdl";
}

// The count includes the closing 0, so an empty text is written as length 1 and a single byte.
void WriteCacheString(SArc& arc, const std::string& text) {
  int32_t n = int32_t(text.size() + 1);
  arc.SerialiseInt(n);
  arc.Bytes(const_cast<char*>(text.c_str()), 1, size_t(n));
}

bool ReadCacheString(SArc& arc, std::string& text) {
  int32_t n = 0;
  arc.SerialiseInt(n);
  // The upper bound keeps the read inside the fixed buffer below; the least valid length is 1, for
  // the closing 0 alone.
  if (arc.Failed() || n <= 0 || n > kMaxCacheNameBytes || !Fits(arc, n, 1)) return false;
  char buffer[kMaxCacheNameBytes] = {};
  arc.Bytes(buffer, 1, size_t(n));
  if (arc.Failed()) return false;
  // Stops at the first 0 but never runs past n, so bytes without a closing 0 are still bounded.
  text.assign(buffer, strnlen(buffer, size_t(n)));
  return true;
}

bool WriteRiggedCache(SArc& arc, const std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices,
                      bool fixedFrame, const Rig& rig) {
  uint32_t magic = kRiggedCacheMagic;
  int32_t version = kRiggedCacheVersion;
  arc.SerialiseUInt(magic);
  arc.SerialiseInt(version);
  // The last two are redundant on purpose of checking: the reader compares the stride with its own
  // record size and the primitive count with a third of the indices.
  int32_t counts[4] = {int32_t(vertices.size()), int32_t(indices.size()), int32_t(sizeof(SkinVertex)),
                       int32_t(indices.size() / 3)};
  for (int32_t& c : counts) arc.SerialiseInt(c);
  uint8_t fixed = fixedFrame ? 1 : 0;
  arc.SerialiseByte(fixed);
  arc.Bytes(const_cast<SkinVertex*>(vertices.data()), 1, vertices.size() * sizeof(SkinVertex));
  arc.Bytes(const_cast<uint32_t*>(indices.data()), 4, indices.size());

  int32_t boneCount = int32_t(rig.bones.size()), paletteCount = int32_t(rig.palette.size());
  int32_t weaponBone = rig.weaponBone;
  uint8_t attachment = rig.attachmentSet ? 1 : 0;
  float position[4], angles[4];
  std::memcpy(position, rig.weaponPosition, sizeof position);
  std::memcpy(angles, rig.weaponAngles, sizeof angles);
  arc.SerialiseInt(boneCount);
  arc.SerialiseInt(paletteCount);
  arc.SerialiseInt(weaponBone);
  arc.SerialiseByte(attachment);
  arc.Bytes(position, 4, 4);
  arc.Bytes(angles, 4, 4);
  for (const Bone& b : rig.bones) WriteBone(arc, rig, b);
  for (const xm::Matrix& m : rig.palette) WriteMatrix(arc, m);
  return !arc.Failed();
}

// On false, data may already hold lists from the refused file, so it is to be used only after
// true; version and fixedFrame are set last.
bool ReadRiggedCache(SArc& arc, RiggedCacheData& data) {
  // The header is optional: a file whose first four bytes are not the magic
  // is of version 0 and starts with the vertex count.
  uint32_t first = 0;
  arc.SerialiseUInt(first);
  int32_t version = 0;
  int32_t vertexCount = int32_t(first);
  // As a signed vertex count the magic is negative, and such a count is refused below, so no valid
  // headerless file can be mistaken for one with a header.
  if (first == kRiggedCacheMagic) {
    arc.SerialiseInt(version);
    if (version != kRiggedCacheVersion) return false;
    arc.SerialiseInt(vertexCount);
  }
  int32_t indexCount = 0, stride = 0, primitiveCount = 0;
  uint8_t fixed = 0;
  arc.SerialiseInt(indexCount);
  arc.SerialiseInt(stride);
  arc.SerialiseInt(primitiveCount);
  arc.SerialiseByte(fixed);
  // Empty meshes are refused as well; 36 indices must come with exactly 12 primitives.
  if (arc.Failed() || stride != int32_t(sizeof(SkinVertex)) || vertexCount <= 0 || indexCount <= 0 ||
      indexCount % 3 != 0 || primitiveCount != indexCount / 3 || fixed > 1)
    return false;
  if (!Fits(arc, vertexCount, sizeof(SkinVertex))) return false;
  data.vertices.resize(size_t(vertexCount));
  arc.Bytes(data.vertices.data(), 1, data.vertices.size() * sizeof(SkinVertex));
  if (arc.Failed() || !Fits(arc, indexCount, 4)) return false;
  data.indices.resize(size_t(indexCount));
  arc.Bytes(data.indices.data(), 4, data.indices.size());
  if (arc.Failed()) return false;
  // A single index past the vertices refuses the file, as the device would otherwise be sent to a
  // vertex that does not exist.
  for (uint32_t i : data.indices)
    if (i >= uint32_t(vertexCount)) return false;

  Rig& rig = data.rig;
  int32_t boneCount = 0, paletteCount = 0;
  arc.SerialiseInt(boneCount);
  arc.SerialiseInt(paletteCount);
  arc.SerialiseInt(rig.weaponBone);
  if (version != 0) {
    uint8_t attachment = 0;
    arc.SerialiseByte(attachment);
    rig.attachmentSet = attachment != 0;
    arc.Bytes(rig.weaponPosition, 4, 4);
    arc.Bytes(rig.weaponAngles, 4, 4);
  }
  // The weapon bone must be -1 or an existing bone, so a rig without bones passes only with -1.
  // The palette can be checked just for its sign here, because the bones still lie before it.
  if (arc.Failed() || !Fits(arc, boneCount, kBoneFixedBytes) || paletteCount < 0 ||
      rig.weaponBone < -1 || rig.weaponBone >= boneCount)
    return false;
  // Sized once before any bone is read, so the parent pointers stay valid; fresh bones also clear
  // whatever an earlier failed read left.
  rig.bones.assign(size_t(boneCount), Bone{});
  for (size_t i = 0; i < rig.bones.size(); ++i)
    if (!ReadBone(arc, rig, i)) return false;
  // Now only the palette's bytes should count: 64 for each matrix of 16 floats.
  if (!Fits(arc, paletteCount, 64)) return false;
  rig.palette.resize(size_t(paletteCount));
  for (xm::Matrix& m : rig.palette) arc.Bytes(&m.m[0][0], 4, 16);
  if (arc.Failed()) return false;
  data.version = version;
  data.fixedFrame = fixed != 0;
  return true;
}
