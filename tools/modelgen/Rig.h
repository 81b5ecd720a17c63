#pragma once
// Skeletons and baked takes of the generated rigged models, and the writers
// of the three file kinds (rigged FBX, FBX model sets, OBJ).
//
// Every skeleton hangs below "Model::Armature", whose rotation of -90
// degrees about x turns the file's z-up space into the model's y-up draw
// space; the mesh model "Model::Body" stands apart. Sorted by depth and
// name, the walking skeleton puts Hips at 2, Chest at 3, the thighs at 4
// and 5, the shins at 6 and 7 and the feet at 13 and 14, as the gait's
// bone map reads them; turrets put Base, Mount and Barrel at 2, 3 and 4
// for the aim pose. Takes hold one key per frame at 6 frames a second.

#include <string>
#include <vector>

#include "modelgen/Geom.h"

namespace gen {

struct SkelBone {
  std::string name;  // without "Model::"
  int parent = -1;   // -1: below the armature
  V3 pos;            // joint in the file's space
};

struct Skeleton {
  std::vector<SkelBone> bones;
  int Add(const std::string& name, int parent, V3 pos) {
    bones.push_back({name, parent, pos});
    return int(bones.size()) - 1;
  }
  int Find(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
      if (bones[i].name == name) return int(i);
    return -1;
  }
};

// The clips of every take, in frames (start inclusive, end exclusive).
struct ClipRange {
  const char* name;
  int start, end;
};
inline constexpr ClipRange kClips[] = {{"idle", 0, 12}, {"walk", 12, 18}, {"run", 18, 22}, {"aim", 22, 28},
                                       {"fire", 28, 32}, {"hit", 32, 36}, {"die", 36, 48}};
inline constexpr int kTakeFrames = 48;

// Per bone and frame: extra rotation (Euler degrees) and extra translation
// of the joint, both zero at frame 0 (the bind pose).
struct Take {
  std::vector<std::vector<V3>> rot, move;
  explicit Take(size_t bones) : rot(bones, std::vector<V3>(kTakeFrames)), move(bones, std::vector<V3>(kTakeFrames)) {}
  void Rot(int bone, int frame, V3 degrees) {
    if (bone >= 0) rot[size_t(bone)][size_t(frame)] = rot[size_t(bone)][size_t(frame)] + degrees;
  }
  void Move(int bone, int frame, V3 offset) {
    if (bone >= 0) move[size_t(bone)][size_t(frame)] = move[size_t(bone)][size_t(frame)] + offset;
  }
};

// How a biped moves: stride (degrees), arm swing, bob, the kind of death.
struct Gaitstyle {
  float stride = 28, armSwing = 20, bob = 0.06f, lean = 0;
  bool heavy = false;  // mechs and golems: stiff arms, small bob
};

Skeleton HumanoidSkeleton(float height, float width);
// Adds Wing1/Wing2/WingT1/WingT2 on both sides below the neck.
void AddWings(Skeleton& s, float span);
Skeleton TurretSkeleton(float baseHeight, float mountHeight);
Skeleton PropSkeleton();

void AnimateBiped(const Skeleton& s, Take& take, const Gaitstyle& style);
void AnimateWings(const Skeleton& s, Take& take, float flap);
void AnimateTurret(const Skeleton& s, Take& take);
void AnimateSpin(const Skeleton& s, Take& take, const char* bone, float degreesPerFrame);

void WriteRiggedFbx(const std::string& path, const Skeleton& s, const GMesh& mesh, const Take& take);
// Static sub-models "Model::" + name, one file.
void WriteModelSet(const std::string& path, const std::vector<std::pair<std::string, GMesh>>& models);
// An OBJ for the static loader (which turns (x, y, z) into (z, x, y)) or,
// with asIs, in the given coordinates; yUp writes for the rigged OBJ loader.
enum class ObjAxes { StaticTurn, AsIs, CharacterYUp };
void WriteObj(const std::string& path, const GMesh& mesh, ObjAxes axes);

}  // namespace gen
