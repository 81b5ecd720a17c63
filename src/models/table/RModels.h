#pragma once
// The model table: the 75 static slots (render items named SOLDIER,
// TREE0 ...) and the 74 rigged slots (scene, mesh and rig each) that the
// battle, the cutscenes and the animation editor draw, filled in one fixed
// order with per-slot build settings when the renderer core loads its models.

#include <array>
#include <memory>
#include <string>

#include "models/fbx/FbxScene.h"
#include "models/rig/Rig.h"

class CRenderSimple;

inline constexpr int kStaticSlots = 75;
inline constexpr int kRiggedSlots = 74;

enum StaticSlot {
  MODEL_SOLDIER = 0,
  MODEL_TREE0 = 1,
  MODEL_ROCKS0 = 30,
  MODEL_GUNS0 = 38,
  MODEL_ARMOR_NONE = 43,
  MODEL_CRITTER_LIGHT = 47,
  MODEL_BOT_LIGHT = 50,
  MODEL_DAGGER = 53,
  MODEL_ROCK_CORNER = 60,
  MODEL_CHEST = 63,
  MODEL_SWITCH_BASE = 67,
  MODEL_CLIFFS0 = 69,
  MODEL_CRAG0 = 72,
};

// The 75 static slot names in slot order.
const std::array<const char*, kStaticSlots>& StaticSlotNames();

// The build steps a rigged slot's settings object installs.
enum class SlotSteps {
  None,         // no settings object
  Empty,        // a settings object with no steps
  Mirror,       // mirror across x = 0
  MirrorPivot,  // mirror, then the quarter turn
  Pivot,        // the quarter turn only
  MirrorSpin,   // mirror, then eight copies about z
  Spin,         // eight copies about z
};

// One rigged slot of the load order.
struct RiggedSlotRow {
  int slot;
  const char* name;
  bool character;  // from "Models/chars/" + name + "/" when the FBX is missing
  SlotSteps steps;
};
// The 72 rigged loads in their order (slots 44 and 46 are never loaded).
const std::array<RiggedSlotRow, 72>& RiggedLoadOrder();

class RModels {
 public:
  static RModels& Get();
  // Destroys the table (the shell's exit path; tests between cases).
  static void Destroy();

  RModels();
  ~RModels();
  RModels(const RModels&) = delete;
  RModels& operator=(const RModels&) = delete;

  void Load();
  // Deletes the render items, releases the rigged meshes and clears the
  // scenes; the rigs stay.
  void Release();
  void LoadRiggedSlot(int slot, const std::string& fbxPath, const std::string& objPath);
  void LoadFbxSlot(const std::string& name, int slot);
  void LoadCharacterSlot(const std::string& name, int slot);

  std::array<CRenderSimple*, kStaticSlots> statics{};
  std::array<FbxScene, kRiggedSlots> scenes;
  std::array<RiggedMesh, kRiggedSlots> meshes;
  std::array<Rig, kRiggedSlots> rigs;
};

// The name of the last disk entry matching the pattern (folder + wildcard
// name), skipping "." and ".."; empty when none matches.
std::string FindLastFile(const std::string& pattern);
// The packages or the disk provide the file.
bool FileExists(const std::string& path);
// A rigged mesh from an OBJ file: one 88-byte vertex per corner, every
// vertex bound wholly to bone 0.
bool LoadObjSkinMesh(const std::string& objPath, RiggedMesh& mesh);
// The sub-models "Model::" + name + i of "Models/" + name + ".fbx" into the
// static slots first .. first + count - 1.
void LoadModelSet(const std::string& name, int first, int count);
