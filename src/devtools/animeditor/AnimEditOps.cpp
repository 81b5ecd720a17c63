/*
 * Changes a rig's keys and bind pose and a mesh's bone weights in memory, and finds the bone
 * nearest a ray. Weight edits work on a plain vertex list, which ReadVertices fills from the mesh
 * buffer and WriteVertices copies back. Key edits go through GetKey and SetKey, whose range checks
 * turn a bad bone or frame into no change. Picking and rebinding read each bone's global matrix,
 * so the rig must have been posed first.
 */
#include "devtools/animeditor/AnimEditOps.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "battle/BattlePicking.h"
#include "render/gfx/MeshBuffer.h"

namespace AnimEdit {

namespace {

xm::Vector3 X(const Vec3& v) { return xm::Vector3{v.x, v.y, v.z}; }
Vec3 V(const xm::Vector3& v) { return Vec3(v.x, v.y, v.z); }
xm::Vector3 Row(const xm::Matrix& m, int r) { return xm::Vector3{m(r, 0), m(r, 1), m(r, 2)}; }

// Distance from the point to the ray's line.
float RayDistance(const Ray& ray, const xm::Vector3& p) {
  // Takes away the part of rel that runs along the ray, which needs a unit direction. With
  // direction (0,0,2) and rel (3,4,7), (3,4,0) remains and the distance is 5. Points behind the
  // origin count too.
  const xm::Vector3 d = xm::Normalise(X(ray.direction));
  const xm::Vector3 rel = xm::Subtract(p, X(ray.origin));
  return xm::Length(xm::Subtract(rel, xm::Scale(d, xm::Dot(rel, d))));
}

bool ValidBone(const Rig& rig, int bone) { return bone >= 0 && size_t(bone) < rig.bones.size(); }

void SetSingleWeight(SkinVertex& v, int bone) {
  // The extra 0.1 keeps the index right when it is cut to an integer: 5.1 gives 5. Unused slots
  // name bone 0 but weigh nothing.
  v.tex1[0] = float(bone) + 0.1f;
  v.tex1[1] = v.tex1[2] = v.tex1[3] = 0.1f;
  v.tex2[0] = 1.0f;
  v.tex2[1] = v.tex2[2] = v.tex2[3] = 0.0f;
}

}  // namespace

int NearestBone(const Rig& rig, const xm::Matrix& world, const Ray& ray) {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < rig.bones.size(); ++i) {
    const xm::Matrix m = rig.bones[i].global * world;
    // Aims a little way along the bone's first axis rather than at its joint. The row is not
    // normalised, so scale in the matrices stretches the 0.2.
    const xm::Vector3 p = xm::Add(Row(m, 3), xm::Scale(Row(m, 0), 0.2f));
    const float d = RayDistance(ray, p);
    if (d < bestDistance) bestDistance = d, best = int(i);
  }
  return best;
}

int PaintWeights(std::vector<SkinVertex>& vertices, const xm::Matrix& world, const Ray& ray, int bone, int bone1) {
  if (bone < 0) return 0;
  int painted = 0;
  for (SkinVertex& v : vertices) {
    // The ray counts as a line of radius 0.1 in world units, so vertices on the far side of the
    // mesh are painted as well.
    if (RayDistance(ray, xm::TransformCoord(v.pos, world)) > 0.1f) continue;
    SetSingleWeight(v, bone);
    if (bone1 >= 0 && bone1 != bone) {
      v.tex1[1] = float(bone1) + 0.1f;
      v.tex2[0] = v.tex2[1] = 0.5f;
    }
    ++painted;
  }
  return painted;
}

int ApproximateSkinning(std::vector<SkinVertex>& vertices, const Rig& rig) {
  int changed = 0;
  for (SkinVertex& v : vertices) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    // Bones 0 and 1 and the weapon bone never win a vertex. If that leaves no candidate, the
    // weights stay as they are.
    for (size_t i = 2; i < rig.bones.size(); ++i) {
      if (int(i) == rig.weaponBone) continue;
      const Bone& b = rig.bones[i];
      const xm::Vector3 end = Row(b.bindGlobal, 3);
      // A vertex goes to the bone at the far end of the nearest parent-to-child segment; a bone
      // without a parent counts as a point.
      const xm::Vector3 start = b.parent ? Row(b.parent->bindGlobal, 3) : end;
      const float d = PointSegmentDistance(V(start), V(end), V(v.pos));
      if (d < bestDistance) bestDistance = d, best = int(i);
    }
    if (best < 0) continue;
    const float before[8] = {v.tex1[0], v.tex1[1], v.tex1[2], v.tex1[3], v.tex2[0], v.tex2[1], v.tex2[2], v.tex2[3]};
    SetSingleWeight(v, best);
    const float after[8] = {v.tex1[0], v.tex1[1], v.tex1[2], v.tex1[3], v.tex2[0], v.tex2[1], v.tex2[2], v.tex2[3]};
    changed += std::memcmp(before, after, sizeof(before)) != 0;
  }
  return changed;
}

bool GetKey(const Rig& rig, int bone, int frame, Key& out) {
  if (!ValidBone(rig, bone) || frame < 0) return false;
  const Bone& b = rig.bones[size_t(bone)];
  if (size_t(frame) >= b.rotationKeys.size()) return false;
  out.rotation = b.rotationKeys[size_t(frame)];
  // A frame needs a rotation key but not a translation key: with 10 rotations and 1 translation,
  // frame 4 gets the rest translation.
  out.position = size_t(frame) < b.translationKeys.size() ? b.translationKeys[size_t(frame)] : b.restTranslation;
  return true;
}

void SetKey(Rig& rig, int bone, int frame, const Key& key) {
  if (!ValidBone(rig, bone) || frame < 0) return;
  Bone& b = rig.bones[size_t(bone)];
  // Tracks are overwritten but never lengthened, so a rest translation handed out by GetKey is
  // dropped here if there is no key to hold it.
  if (size_t(frame) < b.rotationKeys.size()) b.rotationKeys[size_t(frame)] = key.rotation;
  if (size_t(frame) < b.translationKeys.size()) b.translationKeys[size_t(frame)] = key.position;
}

void RotateKey(Rig& rig, int bone, int frame, float ax, float ay, float az) {
  Key key;
  if (!GetKey(rig, bone, frame, key)) return;
  xm::Matrix m;
  QuatToMatrix(key.rotation, m);
  m = m * xm::RotationX(ax) * xm::RotationY(ay) * xm::RotationZ(az);
  QuatFromMatrix(m, key.rotation);
  // Keeps the quaternion at unit length however many small turns are added.
  key.rotation = xm::Normalise(key.rotation);
  SetKey(rig, bone, frame, key);
}

void CopyNextKey(Rig& rig, int bone, int frame) {
  Key next;
  // On the last key there is no next one, so nothing changes.
  if (GetKey(rig, bone, frame + 1, next)) SetKey(rig, bone, frame, next);
}

void BlendTowardsFirst(Rig& rig, int bone, int frame, float fraction) {
  Key key, first;
  if (!GetKey(rig, bone, frame, key) || !GetKey(rig, bone, 0, first)) return;
  Quat q;
  // Closes a fraction of the gap that is left: at 0.2, two calls leave 0.8 * 0.8 = 64% of it. The
  // position is kept.
  QuatSlerp(key.rotation, first.rotation, fraction, q);
  key.rotation = q;
  SetKey(rig, bone, frame, key);
}

int SpreadArmKeys(Rig& rig, int frame) {
  static const char* const kArmWords[] = {"Shoulder", "Arm", "Wrist", "Hand", "Weapon"};
  int written = 0;
  for (const ClipRange& range : kClipRanges) {
    // Both ends belong to the range. A frame outside every range writes nothing.
    if (frame < range.start || frame > range.end) continue;
    for (size_t i = 0; i < rig.bones.size(); ++i) {
      bool arm = false;
      for (const char* word : kArmWords) arm = arm || rig.bones[i].name.find(word) != std::string::npos;
      Key key;
      if (!arm || !GetKey(rig, int(i), frame, key)) continue;
      for (int f = range.start; f <= range.end; ++f) {
        Key existing;
        // Skips frames without a rotation key, so the count covers only keys really written, the
        // source frame included.
        if (!GetKey(rig, int(i), f, existing)) continue;
        SetKey(rig, int(i), f, key);
        ++written;
      }
    }
  }
  return written;
}

void RebindFromPose(Rig& rig) {
  const xm::Matrix turn = xm::RotationX(-1.5707964f);
  for (Bone& b : rig.bones) {
    // Makes the current pose the bind pose, turned -90 degrees about x. skinOffset times global
    // then gives the same matrix, the inverse turn, for every bone that could be inverted.
    b.bindGlobal = b.global * turn;
    if (!xm::Inverse(b.skinOffset, b.bindGlobal)) b.skinOffset = xm::Identity();
  }
}

bool ReadVertices(const RiggedMesh& mesh, std::vector<SkinVertex>& out) {
  // The stride must match SkinVertex exactly, since the copy below takes the buffer as an array of
  // them.
  if (!mesh.HasMesh() || mesh.mesh->mVertexStride != int32_t(sizeof(SkinVertex))) return false;
  MeshBuffer& buffer = *mesh.mesh;
  const void* v = buffer.LockVertices(gfx::LOCK_READONLY);
  if (!v) return false;
  out.resize(size_t(buffer.mVertexCount));
  std::memcpy(out.data(), v, out.size() * sizeof(SkinVertex));
  buffer.UnlockVertices();
  return true;
}

bool WriteVertices(RiggedMesh& mesh, const std::vector<SkinVertex>& vertices) {
  if (!mesh.HasMesh() || mesh.mesh->mVertexStride != int32_t(sizeof(SkinVertex))) return false;
  MeshBuffer& buffer = *mesh.mesh;
  // Edits may change vertices but not add or remove them; a different count is refused before the
  // buffer is locked.
  if (vertices.size() != size_t(buffer.mVertexCount)) return false;
  void* v = buffer.LockVertices(0);
  if (!v) return false;
  std::memcpy(v, vertices.data(), vertices.size() * sizeof(SkinVertex));
  buffer.UnlockVertices();
  return true;
}

}  // namespace AnimEdit
