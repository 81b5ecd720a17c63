#pragma once
// The animation editor's edits of a loaded rig and its skin: choosing the
// bone nearest a pick ray, painting weights on the vertices near it,
// letting the program skin every vertex to its nearest bone, turning and
// copying keys, and taking the current pose as the bind pose. Positions are
// in the model's space; the world matrix given places the model.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"
#include "models/rig/Rig.h"

namespace AnimEdit {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
};

// The bone whose point 0.2 along its own x axis lies nearest the ray; -1
// for a rig without bones.
int NearestBone(const Rig& rig, const xm::Matrix& world, const Ray& ray);
// The vertices within 0.1 of the ray take the weights: 0.5 on each bone,
// or 1 on the first when both are the same.
int PaintWeights(std::vector<SkinVertex>& vertices, const xm::Matrix& world, const Ray& ray, int bone, int bone1);
// Each vertex gets weight 1 on the bone whose segment (to its parent) lies
// nearest, among bones 2 and up except the weapon bone; the vertex count
// changed.
int ApproximateSkinning(std::vector<SkinVertex>& vertices, const Rig& rig);
// Turns the bone's rotation key at the frame about its parent's axes by
// the three angles (radians, about x, then y, then z).
void RotateKey(Rig& rig, int bone, int frame, float ax, float ay, float az);
// The key at the frame := the next frame's key.
void CopyNextKey(Rig& rig, int bone, int frame);
// The key at the frame moves the fraction of the way to frame 0's key.
void BlendTowardsFirst(Rig& rig, int bone, int frame, float fraction);
// The twelve clip ranges (first and last frame) the actors play.
struct ClipRange {
  int32_t start, end;
};
inline constexpr ClipRange kClipRanges[12] = {{0, 0},   {1, 1},   {2, 2},   {3, 3},   {10, 22}, {30, 42},
                                              {50, 62}, {70, 82}, {4, 4},   {5, 5},   {10, 22}, {30, 42}};
// For each clip range holding the frame, the frame's keys of the arm bones
// (names with "Shoulder", "Arm", "Wrist", "Hand" or "Weapon") go to every
// frame of the range; the number of keys written.
int SpreadArmKeys(Rig& rig, int frame);
// Every bone's bind and inverse-bind matrices from its current global
// matrix turned -90 degrees about x.
void RebindFromPose(Rig& rig);
// The first key of a bone at a frame (rotation and position), for the drag.
struct Key {
  Quat rotation{0, 0, 0, 1};
  xm::Vector3 position{0, 0, 0};
};
bool GetKey(const Rig& rig, int bone, int frame, Key& out);
void SetKey(Rig& rig, int bone, int frame, const Key& key);

// A mesh's vertices read from its device buffer and written back.
bool ReadVertices(const RiggedMesh& mesh, std::vector<SkinVertex>& out);
bool WriteVertices(RiggedMesh& mesh, const std::vector<SkinVertex>& vertices);

}  // namespace AnimEdit
