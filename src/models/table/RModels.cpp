/*
 * Fills and owns the table of models: skinned meshes with their skeletons in the rigged slots,
 * render items in the static ones. Load empties the table, walks the rigged order, then loads the
 * numbered model sets and the remaining static rows. The loaders read many of their options from
 * global settings rather than arguments, so Load sets a flag or a settings object, loads, and puts
 * it back; the order of those statements is part of the result. A rigged slot is filled from the
 * cache if enabled, else from its FBX file, else from an OBJ file.
 */
#include "models/table/RModels.h"

#include <cstdio>
#include <cstring>

#include "core/data/DebugOpts.h"
#include "core/dev/ProfileTimer.h"
#include "core/files/PakFile.h"
#include "models/ObjReader.h"
#include "models/StaticModelSettings.h"
#include "models/rig/BuildSettings.h"
#include "models/rig/RigCache.h"
#include "models/table/BuildSteps.h"
#include "platform/os/OsPath.h"
#include "render/engine/RenderItem.h"

namespace {

std::unique_ptr<RModels>& TableHolder() {
  static std::unique_ptr<RModels> table;
  return table;
}

// The settings object of a slot, made just before its load and destroyed
// just after.
std::unique_ptr<BuildCallbackSettings> SettingsFor(SlotSteps steps) {
  switch (steps) {
    case SlotSteps::None: return nullptr;
    case SlotSteps::Empty: return std::make_unique<BuildCallbackSettings>();
    // A count of 0 keeps Spin from queuing the eight copies, which leaves the mirror alone.
    case SlotSteps::Mirror: return std::make_unique<Spin>(0, true);
    case SlotSteps::MirrorPivot: {
      auto s = std::make_unique<Spin>(0, true);
      // Spin's constructor has already queued the mirror, so the pivot comes after it and turns
      // both halves.
      BuildCallbackSettings::AddStep(PivotStep);
      return s;
    }
    case SlotSteps::Pivot: {
      auto s = std::make_unique<BuildCallbackSettings>();
      BuildCallbackSettings::AddStep(PivotStep);
      return s;
    }
    case SlotSteps::MirrorSpin: return std::make_unique<Spin>(8, true);
    case SlotSteps::Spin: return std::make_unique<Spin>(8, false);
  }
  return nullptr;
}

// The remaining static slots after the model sets: slot, model, texture base.
struct StaticRow {
  int slot;
  const char* model;
  const char* texture;
};
// A null texture is replaced by "Models/Blank" in Load.
constexpr StaticRow kStaticRows[] = {
    {69, "Models/RockPure", nullptr},         {70, "Models/Hires/RockWall", nullptr},
    {71, "Models/Hires/RockBlob", nullptr},   {72, "Models/Hires/CragBlob0", nullptr},
    {73, "Models/Hires/CragBlob1", nullptr},  {74, "Models/Hires/CragBlob2", nullptr},
    {0, "Models/BaseMan2", nullptr},          {43, "Models/a_None", nullptr},
    {44, "Models/a_Light", nullptr},          {45, "Models/a_Medium", nullptr},
    {46, "Models/a_Heavy", nullptr},          {47, "Models/Critter_Light", nullptr},
    {48, "Models/Critter_Medium", nullptr},   {49, "Models/Critter_Heavy", nullptr},
    {50, "Models/Robot_Light", nullptr},      {51, "Models/Robot_Medium", nullptr},
    {52, "Models/Robot_Heavy", nullptr},      {53, "Models/w_dagger", nullptr},
    {54, "Models/w_sword", nullptr},          {55, "Models/w_axe", nullptr},
    {56, "Models/w_mace", nullptr},           {57, "Models/w_pistol", nullptr},
    {58, "Models/w_shotgun", nullptr},        {59, "Models/w_cannon", nullptr},
    {60, "Models/RockCorner", "Models/rock"}, {61, "Models/Rocks1", "Models/rock"},
    {62, "Models/Boulder", "Models/rock"},    {63, "Models/chest", nullptr},
    {64, "Models/chestlid", nullptr},         {65, "Models/Door", nullptr},
    {66, "Models/DoorFrame", nullptr},        {67, "Models/SwitchBase", nullptr},
    {68, "Models/SwitchHandle", nullptr},
};

// The slot the model table stores the statics' items in.
void SetStatic(RModels& table, int slot, CRenderSimple* item) {
  // The table owns its items through raw pointers, so the old item is deleted before its slot is
  // overwritten; on an empty slot this deletes null, which does nothing.
  delete table.statics[size_t(slot)];
  table.statics[size_t(slot)] = item;
}

}  // namespace

RModels& RModels::Get() {
  auto& table = TableHolder();
  // Made on first use, and made afresh if asked for again after Destroy.
  if (!table) table = std::make_unique<RModels>();
  return *table;
}

void RModels::Destroy() { TableHolder().reset(); }

RModels::RModels() = default;

RModels::~RModels() { Release(); }

void RModels::Release() {
  for (CRenderSimple*& item : statics) {
    delete item;
    // The null matters because Release runs more than once, from Load and from the destructor; a
    // pointer left here would be deleted twice.
    item = nullptr;
  }
  for (int n = 0; n < kRiggedSlots; ++n) {
    meshes[size_t(n)].Release();
    scenes[size_t(n)].Clear();
  }
}

// A slot outside the table is ignored. On a cache hit neither the FBX nor the OBJ file is looked
// at.
void RModels::LoadRiggedSlot(int slot, const std::string& fbxPath, const std::string& objPath) {
  if (slot < 0 || slot >= kRiggedSlots) return;
  RiggedMesh& mesh = meshes[size_t(slot)];
  Rig& rig = rigs[size_t(slot)];
  mesh.sourcePath = fbxPath;
  const bool caching = IsDebugOpt(DBG_CACHE_MODELS);
  if (caching && ReadRiggedModelCache(fbxPath, mesh, rig)) return;
  // Opened just to learn whether the file exists; the scene then loads it by path.
  if (FILE* f = PakFOpen(fbxPath.c_str(), "rb")) {
    PakFClose(f);
    FbxScene& scene = scenes[size_t(slot)];
    scene.Load(fbxPath);
    scene.FillRig(mesh);
    scene.BuildRig(rig);
  } else if (!objPath.empty()) {
    // This route fills the mesh alone and leaves the slot's rig as it was.
    LoadObjSkinMesh(objPath, mesh);
  }
  StaticModelSettings::sCurrentScene = nullptr;
  if (caching) WriteRiggedModelCache(fbxPath, mesh, rig, false);
}

void RModels::LoadFbxSlot(const std::string& name, int slot) { LoadRiggedSlot(slot, "Models/" + name + ".fbx", ""); }

void RModels::LoadCharacterSlot(const std::string& name, int slot) {
  const std::string dir = "Models/chars/" + name + "/";
  const std::string objName = FindLastFile(dir + "*.obj");
  // FindLastFile gives a bare entry name, so the folder is put back in front. With no match the
  // path stays empty, which tells LoadRiggedSlot to skip the OBJ step.
  LoadRiggedSlot(slot, "Models/" + name + ".fbx", objName.empty() ? std::string() : dir + objName);
}

void RModels::Load() {
  ProfileTimer timer;
  timer.Start("RModels::Load");
  Release();
  SetRenderItemTechnique("RenderActor");

  const auto& order = RiggedLoadOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    const RiggedSlotRow& row = order[i];
    // Orders 1 to 8 compute their tangent frames; from "Reanim" on they are
    // fixed. The base modules from "ModHangar" to "ModCons" keep their seam.
    if (i == 8) RigBuildSettings::sFixedFrame = true;
    // These numbers are positions in the load order, not slots: the seam is off for rows 43, 44
    // and 45. Inserting or moving a row ahead of them changes which models the flags reach.
    if (i == 43) RigBuildSettings::sCentreSeam = false;
    if (i == 46) RigBuildSettings::sCentreSeam = true;
    {
      // Nothing reads this object by name, but it must live through the load: the steps run from
      // inside FillRig, and its destructor empties the step list before the next slot.
      const std::unique_ptr<BuildCallbackSettings> settings = SettingsFor(row.steps);
      if (row.character)
        LoadCharacterSlot(row.name, row.slot);
      else
        LoadFbxSlot(row.name, row.slot);
    }
    // The troll never carries a weapon, whatever its scene holds.
    if (row.slot == 5) rigs[5].weaponBone = -1;
  }
  // Put back so that rigged meshes loaded after this one pass do not inherit the fixed frames.
  RigBuildSettings::sFixedFrame = false;
  // A slot whose FBX file and character OBJ are both missing stays empty.
  int empty = 0;
  // Counting over the load order leaves out slots that are never loaded, so they are not reported
  // as empty.
  for (const RiggedSlotRow& row : order) empty += meshes[size_t(row.slot)].HasMesh() ? 0 : 1;
  if (empty > 0) std::fprintf(stderr, "RModels: %d of %zu rigged slots have no model\n", empty, order.size());

  {
    ProfileTimer batch;
    batch.Start("LoadBatch");
    // Each flag is on for one set alone: seam smoothing for the trees, the frame flip for the
    // rocks, neither for "Wep". The sets fill slots 1 to 29, 30 to 37 and 38 to 42, so they do not
    // overlap.
    StaticModelSettings::sSeamSmoothing = true;
    LoadModelSet("Tree", MODEL_TREE0, 29);
    StaticModelSettings::sSeamSmoothing = false;
    StaticModelSettings::sFrameFlip = true;
    LoadModelSet("Rocks", MODEL_ROCKS0, 8);
    StaticModelSettings::sFrameFlip = false;
    LoadModelSet("Wep", MODEL_GUNS0, 5);
  }

  for (const StaticRow& row : kStaticRows) {
    const bool swap = row.slot == MODEL_SOLDIER;
    // Just the soldier's model is built with swapped winding; the flag is cleared again after each
    // row.
    StaticModelSettings::sWindingSwap = swap;
    SetStatic(*this, row.slot, CreateRenderItem(row.model, row.texture ? row.texture : "Models/Blank", true, false));
    StaticModelSettings::sWindingSwap = false;
  }
}

std::string FindLastFile(const std::string& pattern) {
  const size_t slash = pattern.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash);
  const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string last;
  // Each match overwrites the one before, so the result depends on the order in which ListFolder
  // returns the entries.
  for (const os::DirEntry& e : os::ListFolder(folder, name))
    if (e.name != "." && e.name != "..") last = e.name;
  return last;
}

bool FileExists(const std::string& path) {
  FILE* f = PakFOpen(path.c_str(), "rb");
  if (!f) return false;
  PakFClose(f);
  return true;
}

bool LoadObjSkinMesh(const std::string& objPath, RiggedMesh& mesh) {
  mesh.Release();
  ObjReader reader;
  reader.Load(objPath);
  std::vector<SkinVertex> vertices(reader.mCorners.size());
  for (size_t i = 0; i < reader.mCorners.size(); ++i) {
    const ObjCorner& c = reader.mCorners[i];
    SkinVertex& v = vertices[i];
    std::memset(&v, 0, sizeof v);
    const ObjReader::Vec3f& p = reader.mPositions[size_t(c.v)];
    // A quarter turn about x makes the file's y axis the model's z axis: (1, 2, 3) becomes (1, -3,
    // 2). It is a pure rotation, so the winding of the faces holds. Normals must get the same
    // turn.
    v.pos = {p.x, -p.z, p.y};
    // OBJ indices count from 1, so 0 marks a corner without a normal, which keeps the zeros set
    // above.
    if (c.vn != 0) {
      const ObjReader::Vec3f& n = reader.mNormals[size_t(c.vn)];
      v.normal = {n.x, -n.z, n.y};
    }
    v.tangent = {1, 0, 0};
    v.binormal = {0, 1, 0};
    if (c.vt != 0) {
      v.u = reader.mTexCoords[size_t(c.vt)].x;
      v.v = reader.mTexCoords[size_t(c.vt)].y;
    } else {
      // A corner without a texture coordinate gets (0, 1), as u is still zero.
      v.v = 1;
    }
    v.tex1[0] = 1;
    v.tex2[0] = 1;
  }
  std::vector<uint32_t> indices;
  indices.reserve(reader.mFaces.size() * 3);
  for (const ObjFace& f : reader.mFaces) {
    // Faces refer to corners, and the vertices were made one per corner in the same order, so the
    // numbers carry over unchanged.
    indices.push_back(uint32_t(f.a));
    indices.push_back(uint32_t(f.b));
    indices.push_back(uint32_t(f.c));
  }
  mesh.fixedFrame = RigBuildSettings::sFixedFrame;
  FinishSkinFrames(vertices, indices);
  return UploadSkinMesh(mesh, vertices, indices, "LoadObj");
}

void LoadModelSet(const std::string& name, int first, int count) {
  RModels& table = RModels::Get();
  const std::string path = "Models/" + name + ".fbx";
  FbxScene scene;
  bool cached = false;
  // The cache file of sub-model 0 stands for the whole set: if it opens, the FBX is not loaded and
  // the items are created with an empty scene as the current one.
  if (IsDebugOpt(DBG_CACHE_MODELS))
    if (FILE* f = PakFOpen(("Cache/mdl/" + name + "0.obj.mdl").c_str(), "rb")) {
      PakFClose(f);
      cached = true;
    }
  if (!cached) scene.Load(path);
  // The static models come from the scene while it is current.
  StaticModelSettings::sCurrentScene = &scene;
  for (int i = 0; i < count; ++i) {
    const int slot = first + i;
    if (slot < 0 || slot >= kStaticSlots) continue;
    // The name follows i while the slot follows first + i: for "Tree" from slot 1, "Tree0" goes to
    // slot 1 and "Tree28" to slot 29.
    SetStatic(table, slot, CreateRenderItem(name + std::to_string(i), "Models/" + name, false, true));
  }
  // The scene is local to this function, so the global pointer must be cleared before it goes out
  // of scope.
  StaticModelSettings::sCurrentScene = nullptr;
}
