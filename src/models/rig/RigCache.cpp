/*
 * Carries a rigged slot between its device buffers and the cache files. Writing locks the mesh's
 * buffers, copies them into plain lists and hands those to WriteRiggedCache with the rig. Reading
 * goes the other way: the file is parsed into local records, the mesh is uploaded, and only then
 * is the rig replaced.
 */
#include "models/rig/RigCache.h"

#include <cstring>

#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "models/rig/BuildSettings.h"
#include "render/gfx/MeshBuffer.h"

void WriteRiggedModelCache(const std::string& sourcePath, RiggedMesh& slot, const Rig& rig, bool permanent) {
  if (!slot.HasMesh()) return;
  MeshBuffer& mesh = *slot.mesh;
  // The raw copy below is only valid for buffers laid out as SkinVertex records.
  if (mesh.mVertexStride != int32_t(sizeof(SkinVertex))) return;
  std::vector<SkinVertex> vertices(size_t(mesh.mVertexCount));
  std::vector<uint32_t> indices(size_t(mesh.mIndexCount));
  const void* v = mesh.LockVertices(gfx::LOCK_READONLY);
  if (!v) return;
  std::memcpy(vertices.data(), v, vertices.size() * sizeof(SkinVertex));
  mesh.UnlockVertices();
  const void* i = mesh.LockIndices(gfx::LOCK_READONLY);
  if (!i) return;
  std::memcpy(indices.data(), i, indices.size() * sizeof(uint32_t));
  mesh.UnlockIndices();

  const std::string path = RiggedModelCachePath(sourcePath, permanent);
  CreatePathFolders(path);
  SArc arc(false, path.c_str(), kArcPakFile);
  if (arc.Failed()) return;
  WriteRiggedCache(arc, vertices, indices, slot.fixedFrame, rig);
  arc.Close();
}

bool ReadRiggedModelCache(const std::string& sourcePath, RiggedMesh& slot, Rig& rig) {
  RiggedCacheData data;
  bool read = false;
  // The permanent copy is tried first, so it wins when both files are good.
  for (bool permanent : {true, false}) {
    const std::string path = RiggedModelCachePath(sourcePath, permanent);
    SArc arc(true, path.c_str(), kArcPakFile);
    if (arc.Failed()) continue;
    // A damaged permanent copy does not hide a good generated one.
    read = ReadRiggedCache(arc, data);
    if (read) break;
  }
  if (!read) return false;
  // Uploaded before the rig changes, so a failed upload leaves the rig as it was.
  if (!UploadSkinMesh(slot, data.vertices, data.indices, "LoadRig")) return false;
  slot.fixedFrame = data.fixedFrame;
  rig.CopyFrom(data.rig);
  // CopyFrom leaves the weapon attachment out, so it is copied by hand. Version 0 files hold none,
  // and the rig then keeps its own.
  if (data.version != 0) {
    rig.attachmentSet = data.rig.attachmentSet;
    std::memcpy(rig.weaponPosition, data.rig.weaponPosition, sizeof rig.weaponPosition);
    std::memcpy(rig.weaponAngles, data.rig.weaponAngles, sizeof rig.weaponAngles);
  }
  return true;
}
