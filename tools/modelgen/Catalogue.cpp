#include "modelgen/Catalogue.h"

#include <algorithm>
#include <filesystem>

#include "modelgen/Bodies.h"
#include "modelgen/Rig.h"
#include "modelgen/Statics.h"

namespace gen {

namespace {

namespace fs = std::filesystem;
constexpr float kPi = 3.14159265f;
Paint P(int swatch, int bone = 0) { return Paint{swatch, bone, -1}; }

class Catalogue {
 public:
  explicit Catalogue(std::string folder) : mFolder(std::move(folder)) {}

  void Rigged(const std::string& name, const Skeleton& s, const GMesh& m, const Take& t) {
    const std::string rel = "Models/" + name + ".fbx";
    fs::create_directories(fs::path(mFolder) / "Models");
    WriteRiggedFbx((fs::path(mFolder) / rel).string(), s, m, t);
    mFiles.push_back(rel);
  }
  void Obj(const std::string& rel, const GMesh& m, ObjAxes axes) {
    fs::create_directories((fs::path(mFolder) / rel).parent_path());
    WriteObj((fs::path(mFolder) / rel).string(), m, axes);
    mFiles.push_back(rel);
  }
  void Set(const std::string& name, const std::vector<std::pair<std::string, GMesh>>& models) {
    const std::string rel = "Models/" + name + ".fbx";
    WriteModelSet((fs::path(mFolder) / rel).string(), models);
    mFiles.push_back(rel);
  }
  std::vector<std::string> mFiles;

 private:
  std::string mFolder;
};

// A walking figure with its take.
void Biped(Catalogue& c, const std::string& name, const BipedLook& look, const Gaitstyle& style, float wings = 0,
           int wingColour = kBone) {
  Skeleton s = HumanoidSkeleton(look.height, look.width);
  if (wings > 0) AddWings(s, wings);
  GMesh m = BipedMesh(s, look);
  if (wings > 0) AddWingMesh(m, s, wings, wingColour);
  Take t(s.bones.size());
  AnimateBiped(s, t, style);
  if (wings > 0) AnimateWings(s, t, 35);
  c.Rigged(name, s, m, t);
}

GMesh CharacterMesh(const BipedLook& look, float wings, int wingColour) {
  Skeleton s = HumanoidSkeleton(look.height, look.width);
  if (wings > 0) AddWings(s, wings);
  GMesh m = BipedMesh(s, look);
  if (wings > 0) AddWingMesh(m, s, wings, wingColour);
  return m;
}

void Beast(Catalogue& c, const std::string& name, float size, int hide, Head head, float wings = 0) {
  Skeleton s = QuadrupedSkeleton(size);
  if (wings > 0) AddWings(s, wings);
  GMesh m = QuadrupedMesh(s, size, hide, head);
  if (wings > 0) AddWingMesh(m, s, wings, hide);
  Take t(s.bones.size());
  Gaitstyle g;
  g.stride = 22;
  g.armSwing = -22;  // forelegs swing against the hind legs
  g.bob = 0.03f;
  AnimateBiped(s, t, g);
  if (wings > 0) AnimateWings(s, t, 30);
  c.Rigged(name, s, m, t);
}

void Prop(Catalogue& c, const std::string& name, const GMesh& m) {
  Skeleton s = PropSkeleton();
  Take t(s.bones.size());
  c.Rigged(name, s, m, t);
}

// ---- structures (file space, z up; mirrored ones are built for x >= 0)

// A battle map structure stands in the construction scaffold's model space:
// its base at 0, just above the scaffold's ground level of -0.5, and its
// top at 1, where the scaffold's rising front stops, so the frames close
// over the whole building. Scales the mesh evenly; returns the factor.
float FitStructure(GMesh& m) {
  float top = 0.0f;
  for (const GVert& v : m.verts) top = std::max(top, v.p.z);
  const float fit = top > 0.0f ? 1.0f / top : 1.0f;
  m.Place({0, 0, 0}, 0, fit);
  return fit;
}

GMesh ModuleHalf(int kind) {
  GMesh m;
  const float w = 3.0f, d = 4.0f, h = 1.6f;
  Box(m, {w * 0.25f, 0, h * 0.5f}, {w * 0.5f, d, h}, P(kind % 2 ? kSteel : kKhaki));
  Box(m, {w * 0.25f, 0, 0.1f}, {w * 0.5f + 0.1f, d + 0.1f, 0.2f}, P(kGunmetal));
  // A window band along the outer wall.
  Box(m, {w * 0.5f + 0.01f, 0, h * 0.65f}, {0.04f, d * 0.8f, 0.25f}, P(kGlow));
  switch (kind) {
    case 0:  // lab: antenna mast and dish
      Limb(m, {1.0f, 1.0f, h}, {1.0f, 1.0f, h + 1.4f}, 0.05f, 0.04f, 6, P(kSteel));
      Dome(m, {1.0f, 1.0f, h + 1.4f}, 0.35f, 0.15f, 2, 8, P(kBone));
      break;
    case 1:  // bio lab: a green glass half dome
      Dome(m, {0.0f, 0, h}, 1.2f, 0.9f, 3, 10, P(kLeaf));
      break;
    case 2:  // chem lab: tanks
      for (int i = 0; i < 3; ++i) Column(m, {1.1f, -1.3f + 1.3f * float(i), h}, 0.9f, 0.3f, 0.3f, 8, P(kRed));
      break;
    case 3:  // war room: a low command deck with red lamps
      Box(m, {0.6f, 0, h + 0.25f}, {1.2f, 2.5f, 0.5f}, P(kGunmetal));
      for (int i = 0; i < 3; ++i) Blob(m, {1.2f, -1.0f + float(i), h + 0.55f}, {0.1f, 0.1f, 0.1f}, 3, 6, P(kRed));
      break;
    case 4:  // engineering bay: a gantry crane
      Limb(m, {1.3f, -1.5f, h}, {1.3f, -1.5f, h + 1.5f}, 0.08f, 0.08f, 4, P(kGold));
      Limb(m, {1.3f, -1.5f, h + 1.5f}, {0.0f, -1.5f, h + 1.5f}, 0.07f, 0.07f, 4, P(kGold));
      break;
    case 5:  // workshop: saw-tooth roof
      for (int i = 0; i < 3; ++i) Wedge(m, {0.75f, -1.3f + 1.3f * float(i), h + 0.3f}, {1.5f, 1.2f, 0.6f}, 0.2f, P(kSteel));
      break;
    case 6:  // foundry: chimneys
    case 7:  // forge: a glowing hearth
      Column(m, {1.0f, 1.2f, h}, 1.8f, 0.35f, 0.28f, 8, P(kStone));
      if (kind == 7) Box(m, {1.0f, -1.0f, h + 0.2f}, {0.8f, 0.8f, 0.4f}, P(kRed));
      else Column(m, {1.0f, -0.4f, h}, 1.3f, 0.3f, 0.25f, 8, P(kStone));
      break;
    case 8:  // armory: armoured block with hazard stripes
      Box(m, {0.6f, 0, h + 0.4f}, {1.2f, 3.0f, 0.8f}, P(kGunmetal));
      for (int i = 0; i < 4; ++i) Box(m, {1.21f, -1.2f + 0.8f * float(i), h + 0.4f}, {0.02f, 0.3f, 0.6f}, P(kGold));
      break;
    default:  // hydroponics: rows of green beds under glass
      for (int i = 0; i < 3; ++i) {
        Box(m, {0.8f, -1.3f + 1.3f * float(i), h + 0.15f}, {1.2f, 0.9f, 0.3f}, P(kLeaf));
        Dome(m, {0.8f, -1.3f + 1.3f * float(i), h + 0.3f}, 0.5f, 0.35f, 2, 8, P(kGlow));
      }
      break;
  }
  return m;
}

GMesh HangarMesh(bool hatchery) {
  GMesh m;
  Box(m, {0, 0, 0.1f}, {6.0f, 5.0f, 0.2f}, P(kGunmetal));
  if (!hatchery) {
    // A half barrel vault open at the front.
    for (int i = 0; i < 8; ++i) {
      const float a0 = kPi * float(i) / 8, a1 = kPi * float(i + 1) / 8;
      const V3 p0{std::cos(a0) * 2.6f, 0, std::sin(a0) * 2.2f}, p1{std::cos(a1) * 2.6f, 0, std::sin(a1) * 2.2f};
      Box(m, (p0 + p1) * 0.5f + V3{0, 0, 0.2f}, {std::fabs(p1.x - p0.x) + 0.15f, 4.6f, std::fabs(p1.z - p0.z) + 0.15f},
          P(kSteel));
    }
    Box(m, {0, 2.3f, 0.05f}, {4.0f, 0.3f, 0.05f}, P(kGold));
  } else {
    // Egg pods in a ring under a low roof.
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * kPi * float(i) / 6;
      Blob(m, {std::cos(a) * 1.6f, std::sin(a) * 1.6f, 0.7f}, {0.45f, 0.45f, 0.6f}, 4, 8, P(kViolet));
    }
    Dome(m, {0, 0, 0.2f}, 2.8f, 1.8f, 3, 12, P(kKhaki));
  }
  return m;
}

// The table stands the dock and the construction site up with a quarter
// turn about y through z = -0.3 (x' = z + 0.3, z' = -x - 0.3): a model is
// stored turned back so that it stands upright after it.
void StoreForQuarterTurn(GMesh& m) {
  for (GVert& v : m.verts) {
    v.p = V3{-v.p.z - 0.3f, v.p.y, v.p.x - 0.3f};
    v.n = V3{-v.n.z, v.n.y, v.n.x};
  }
}

// The dock's upper half, upright, at the given fit: a pier deck on a
// pontoon hull, rails along both long edges, deck stripes and a mooring
// post. The table mirrors the stored model across x = 0 before its quarter
// turn, which after the turn is the level 0.3 below the deck: the hull's
// half reaches down to that level and the mirror adds the hull's lower half
// with the deck's fittings hanging under it.
GMesh DockUpperHalf(float fit) {
  const float hullHalf = 0.3f / fit;
  GMesh m;
  Box(m, {0, 0, -0.5f * hullHalf}, {4.0f, 6.0f, hullHalf}, P(kGunmetal));
  for (float x : {-1.9f, 1.9f}) Box(m, {x, 0, 0.2f}, {0.2f, 6.0f, 0.4f}, P(kKhaki));
  for (int i = 0; i < 4; ++i) Box(m, {0, -2.2f + 1.5f * float(i), 0.01f}, {3.2f, 0.1f, 0.02f}, P(kGold));
  Limb(m, {1.4f, 2.6f, 0}, {1.4f, 2.6f, 0.5f}, 0.08f, 0.06f, 6, P(kSteel));
  Blob(m, {1.4f, 2.6f, 0.55f}, {0.12f, 0.12f, 0.12f}, 3, 6, P(kRed));
  m.Place({0, 0, 0}, 0, fit);
  StoreForQuarterTurn(m);
  return m;
}

GMesh ConsMesh() {
  GMesh m;
  // A construction site: a scaffold frame and a crane.
  for (float x : {-1.5f, 1.5f})
    for (float y : {-1.5f, 1.5f}) Limb(m, {x, y, 0}, {x, y, 2.0f}, 0.06f, 0.06f, 4, P(kGold));
  for (float z : {0.7f, 1.4f, 2.0f}) {
    Limb(m, {-1.5f, -1.5f, z}, {1.5f, -1.5f, z}, 0.05f, 0.05f, 4, P(kGold));
    Limb(m, {-1.5f, 1.5f, z}, {1.5f, 1.5f, z}, 0.05f, 0.05f, 4, P(kGold));
  }
  Box(m, {0, 0, 0.25f}, {2.4f, 2.4f, 0.5f}, P(kStone));
  Limb(m, {1.5f, 1.5f, 2.0f}, {-1.0f, 1.5f, 3.2f}, 0.07f, 0.05f, 4, P(kRed));
  return m;
}

// The floating city is drawn at scale 3 round the city point: the inner
// ring's modules stand 6 x 1.594828 out (3.19 model units), the outer
// ring's modules and the turret mounts 9 further (6.19), the mounts
// 6 x 0.2155173 + 2 lower (1.1). The hub keeps inside the inner ring's
// modules; each ring's deck runs under its modules.
constexpr float kInnerRing = 6.0f * 1.594828f / 3.0f;
constexpr float kOuterRing = kInnerRing + 9.0f / 3.0f;
constexpr float kMountDrop = (6.0f * 0.2155173f + 2.0f) / 3.0f;
// The hub is authored 12.4 across the dome's rim and scaled to 1.9.
constexpr float kHubFit = 1.9f / 12.4f;

GMesh CityPart(const std::string& name) {
  GMesh m;
  if (name == "CityDome") {
    Dome(m, {0, 0, 0}, 12.0f, 7.0f, 6, 24, P(kGlow));
    Ring(m, {0, 0, 0}, 11.6f, 12.4f, 0.5f, 24, P(kGunmetal));
    m.Place({0, 0, 0}, 0, kHubFit);
  } else if (name == "CityInner") {
    Lcg r(77);
    for (int i = 0; i < 14; ++i) {
      const float a = r.Range(0, 2 * kPi), d = r.Range(0.5f, 8.5f), hh = r.Range(1.0f, 5.0f);
      Box(m, {std::cos(a) * d, std::sin(a) * d, hh * 0.5f}, {r.Range(0.8f, 1.8f), r.Range(0.8f, 1.8f), hh},
          P(i % 3 == 0 ? kSteel : i % 3 == 1 ? kKhaki : kStone));
    }
    Column(m, {0, 0, 0}, 7.0f, 0.9f, 0.5f, 10, P(kSteel));
    m.Place({0, 0, 0}, 0, kHubFit);
  } else if (name == "CityDomeStrut") {
    // One rib of the dome's frame (x >= 0, a 45-degree sector, mirrored and spun).
    for (int i = 0; i < 6; ++i) {
      const float a0 = 0.5f * kPi * float(i) / 6, a1 = 0.5f * kPi * float(i + 1) / 6;
      Limb(m, {std::cos(a0) * 12.2f * 0.92f + 0.4f, 0.4f, std::sin(a0) * 7.1f},
           {std::cos(a1) * 12.2f * 0.92f + 0.4f, 0.4f, std::sin(a1) * 7.1f}, 0.18f, 0.18f, 4, P(kGunmetal));
    }
    m.Place({0, 0, 0}, 0, kHubFit);
  } else if (name == "CityClaw") {
    for (int i = 0; i < 3; ++i)
      Limb(m, {1.0f + float(i), 0.2f, 4.0f - 1.2f * float(i)}, {2.0f + float(i), 0.2f, 2.8f - 1.2f * float(i)},
           0.45f - 0.1f * float(i), 0.35f - 0.1f * float(i), 6, P(kGunmetal));
    Wedge(m, {4.3f, 0.2f, 0.3f}, {0.6f, 0.5f, 0.8f}, 0.2f, P(kSteel));
    m.Place({0, 0, 0}, 0, kHubFit);
  } else if (name == "CityModule") {
    Box(m, {1.5f, 0, 1.2f}, {3.0f, 3.0f, 2.4f}, P(kKhaki));
    Box(m, {3.01f, 0, 1.5f}, {0.04f, 2.4f, 0.4f}, P(kGlow));
    Dome(m, {1.5f, 0, 2.4f}, 1.0f, 0.6f, 2, 10, P(kSteel));
  } else if (name == "CityStrut") {
    // A spoke from the inner ring's deck down to the outer ring's.
    Limb(m, {kInnerRing + 0.3f, 0.1f, -0.3f}, {kOuterRing - 0.3f, 0.1f, -kMountDrop}, 0.08f, 0.06f, 6, P(kSteel));
  } else if (name == "CityRing0" || name == "CityRing1") {
    // One eighth of a ring deck about z: the inner one under the inner
    // ring's modules, the outer one under the outer ring's with its top at
    // the turret mounts' height.
    const bool outer = name == "CityRing1";
    const float r0 = outer ? kOuterRing : kInnerRing;
    const float top = outer ? -kMountDrop : -0.05f;
    for (int i = 0; i < 6; ++i) {
      const float a0 = 0.25f * kPi * float(i) / 6, a1 = 0.25f * kPi * float(i + 1) / 6;
      const V3 p0{std::cos(a0) * r0, std::sin(a0) * r0, 0}, p1{std::cos(a1) * r0, std::sin(a1) * r0, 0};
      const V3 mid = (p0 + p1) * 0.5f;
      Limb(m, mid + V3{0, 0, top - (outer ? 0.4f : 0.3f)}, mid + V3{0, 0, top}, outer ? 0.5f : 0.32f,
           outer ? 0.48f : 0.3f, 4, P(outer ? kStone : kGunmetal));
    }
  } else if (name == "CityStrut2") {
    // A module's plinth (x >= 0, mirrored), drawn 1.25 x larger and 6.75
    // nearer the hub than its module: a slab under the module and a brace
    // back towards the hub.
    const float under = -6.75f / 3.75f;
    Box(m, {0.35f, under, -0.1f}, {0.7f, 1.5f, 0.2f}, P(kGunmetal));
    Limb(m, {0.3f, under + 0.6f, -0.2f}, {0.15f, under + 1.3f, -0.45f}, 0.07f, 0.05f, 6, P(kGunmetal));
  } else if (name == "CityRoot") {
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * kPi * float(i) / 6;
      Limb(m, {std::cos(a) * 2.0f, std::sin(a) * 2.0f, 0.3f}, {std::cos(a) * 9.0f, std::sin(a) * 9.0f, -0.6f}, 0.9f,
           0.2f, 6, P(kBark));
    }
    Column(m, {0, 0, -0.5f}, 1.5f, 2.5f, 2.0f, 10, P(kBark));
    m.Place({0, 0, 0}, 0, kHubFit);
  }
  return m;
}

GMesh DomeMesh(int kind) {
  GMesh m;
  Dome(m, {0, 0, 1.6f}, kind == 2 ? 1.3f : 1.5f, kind == 2 ? 1.2f : 1.0f, 3, 12, P(kind == 2 ? kGlow : kLeaf));
  Ring(m, {0, 0, 1.55f}, 1.4f, 1.6f, 0.12f, 12, P(kGunmetal));
  return m;
}

}  // namespace

std::vector<std::string> WriteCatalogue(const std::string& folder) {
  Catalogue c(folder);

  // ---- actors
  BipedLook soldier;
  soldier.backpack = true;
  Gaitstyle march;
  Biped(c, "SoldierRun1", soldier, march);
  BipedLook mid = soldier;
  mid.armour = kSteel;
  mid.pads = true;
  Biped(c, "MidSoldier", mid, march);
  {
    Skeleton s = HumanoidSkeleton(0.5f, 0.8f);
    AddWings(s, 2.6f);
    GMesh m = BirdMesh(s, 2.6f, kFur, kGold);
    Take t(s.bones.size());
    AnimateBiped(s, t, Gaitstyle{});
    AnimateWings(s, t, 40);
    c.Rigged("Eagle", s, m, t);
  }
  BipedLook barb;
  barb.head = Head::Bare;
  barb.cloth = kFur;
  barb.armour = kLeather;
  barb.bulk = 1.3f;
  barb.gun = false;
  barb.blade = true;
  Biped(c, "Barbarian", barb, march);
  Beast(c, "Ele", 1.3f, kStone, Head::Trunk);
  Beast(c, "Black", 0.9f, kBlack, Head::Snout);
  BipedLook angel;
  angel.robe = true;
  angel.cloth = kViolet;
  angel.armour = kBlack;
  angel.head = Head::Hood;
  angel.gun = false;
  angel.blade = true;
  Biped(c, "DarkAngel", angel, march, 2.4f, kBlack);
  BipedLook seraph = angel;
  seraph.cloth = kBone;
  seraph.armour = kGold;
  seraph.head = Head::Bare;
  Biped(c, "Seraph", seraph, march, 2.6f, kBone);
  {
    Skeleton s = PropSkeleton();
    for (int i = 0; i < 4; ++i) {
      const float a = 0.785398f + 1.570796f * float(i);
      s.Add("Rotor" + std::to_string(i), 0, {std::cos(a) * 1.1f, std::sin(a) * 1.1f, 1.7f});
    }
    GMesh m = DroneMesh(s);
    Take t(s.bones.size());
    for (int i = 0; i < 4; ++i) AnimateSpin(s, t, ("Rotor" + std::to_string(i)).c_str(), 50);
    c.Rigged("Drone", s, m, t);
  }
  BipedLook mech;
  mech.boxy = true;
  mech.height = 1.25f;
  mech.bulk = 1.4f;
  mech.armour = kGunmetal;
  mech.trim = kSteel;
  mech.head = Head::Visor;
  Gaitstyle stomp;
  stomp.heavy = true;
  stomp.stride = 20;
  stomp.armSwing = 6;
  stomp.bob = 0.02f;
  Biped(c, "HeavyMech", mech, stomp);
  BipedLook reanim;
  reanim.skin = kViolet;
  reanim.cloth = kBark;
  reanim.armour = kLeather;
  reanim.head = Head::Bare;
  reanim.hunched = true;
  reanim.gun = false;
  Gaitstyle shamble;
  shamble.stride = 18;
  shamble.lean = 12;
  Biped(c, "Reanim", reanim, shamble);
  BipedLook cyborg = soldier;
  cyborg.armour = kSteel;
  cyborg.trim = kGlow;
  cyborg.head = Head::Visor;
  cyborg.pads = true;
  Biped(c, "Cyborg", cyborg, march);
  BipedLook shaman;
  shaman.robe = true;
  shaman.cloth = kLeather;
  shaman.armour = kFur;
  shaman.head = Head::Hood;
  shaman.gun = false;
  shaman.staff = true;
  Biped(c, "Shaman", shaman, march);
  BipedLook priest = shaman;
  priest.cloth = kBone;
  priest.armour = kGold;
  Biped(c, "Priest", priest, march);
  BipedLook troll;
  troll.skin = kLeaf;
  troll.cloth = kFur;
  troll.armour = kLeather;
  troll.head = Head::Horned;
  troll.height = 1.25f;
  troll.bulk = 1.6f;
  troll.width = 1.3f;
  troll.gun = false;
  troll.hunched = true;
  Biped(c, "TrollRun", troll, stomp);
  for (bool aerial : {false, true}) {
    Skeleton s = TurretSkeleton(1.2f, 0.5f);
    GMesh m = TurretMesh(s, aerial);
    Take t(s.bones.size());
    AnimateTurret(s, t);
    c.Rigged(aerial ? "TurretAerial" : "Turret", s, m, t);
  }
  // The lander hulls by tier: the starting Cedar, then Raven, Hawk, Condor.
  Prop(c, "Cedar", ShipMesh(4.0f, 2.6f, kLeather, kSteel, 2));
  Prop(c, "Raven", ShipMesh(5.0f, 3.0f, kBlack, kGunmetal, 2));
  Prop(c, "Hawk", ShipMesh(6.0f, 4.5f, kSteel, kRed, 2));
  Prop(c, "Condor", ShipMesh(9.0f, 8.0f, kKhaki, kGunmetal, 4));
  // The battle map's structures: the lit bands and portholes are of the
  // window swatch.
  {
    GMesh m;
    Box(m, {0, 0, 0.6f}, {4.0f, 3.0f, 1.2f}, P(kStone));
    Wedge(m, {0, 0, 1.45f}, {4.2f, 3.2f, 0.5f}, 0.6f, P(kStone));
    Box(m, {0, 1.51f, 0.85f}, {2.6f, 0.02f, 0.18f}, P(kGlow));
    Box(m, {0, -1.51f, 0.85f}, {2.6f, 0.02f, 0.18f}, P(kGlow));
    FitStructure(m);
    Prop(c, "Bunker1", m);
  }
  {
    GMesh m;
    Column(m, {0, 0, 0}, 3.0f, 0.8f, 0.4f, 8, P(kGunmetal));
    for (int i = 0; i < 4; ++i) Box(m, {0, 0, 0.5f + 0.55f * float(i)}, {0.02f, 1.25f - 0.1f * float(i), 0.12f}, P(kGlow));
    for (int i = 0; i < 3; ++i) {
      GMesh blade;
      Wedge(blade, {1.3f, 0, 3.0f}, {2.4f, 0.5f, 0.08f}, 0.3f, P(kSteel, 1));
      blade.Place({0, 0, 0}, 2 * kPi * float(i) / 3);
      m.Append(blade);
    }
    const float fit = FitStructure(m);
    Skeleton s = PropSkeleton();
    s.Add("Rotor", 0, {0, 0, 3.0f * fit});
    Take t(s.bones.size());
    AnimateSpin(s, t, "Rotor", 40);
    c.Rigged("Blade", s, m, t);
  }
  {
    GMesh m;
    Column(m, {0, 0, 0}, 2.2f, 0.6f, 0.45f, 10, P(kBone));
    Dome(m, {0, 0, 2.1f}, 2.0f, 1.1f, 4, 14, P(kRed));
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * kPi * float(i) / 6;
      Blob(m, {std::cos(a) * 1.1f, std::sin(a) * 1.1f, 2.9f}, {0.2f, 0.2f, 0.1f}, 3, 6, P(kGlow));
    }
    FitStructure(m);
    Prop(c, "Shroom", m);
  }
  for (const char* name : {"CityDome", "CityInner", "CityDomeStrut", "CityClaw", "CityModule", "CityStrut",
                           "CityRing0", "CityRing1", "CityStrut2", "CityRoot"})
    Prop(c, name, CityPart(name));
  const char* modules[] = {"ModLab",      "ModBioLab", "ModChemLab", "ModWarRoom", "ModEngBay", "ModWorkshop",
                           "ModFoundry",  "ModForge",  "ModArmory",  "ModHydro1",  "ModHydro2"};
  // The base modules stand on the city's rings (drawn at scale 3, 60 and
  // 30 degrees apart): the block modules, authored 3 x 4, and the wide
  // ones, authored up to 6 across, are scaled to about 1.6 x 2 so that
  // neighbours keep apart and a turret mount 10 degrees along the outer
  // ring stays clear. A glass part or companion takes its owner's factor.
  constexpr float kModuleFit = 0.5f, kWideModuleFit = 0.27f;
  auto module = [&c](const char* name, GMesh m, float fit) {
    m.Place({0, 0, 0}, 0, fit);
    Prop(c, name, m);
  };
  for (int i = 0; i < 11; ++i) module(modules[i], ModuleHalf(i), kModuleFit);
  Prop(c, "ModDock", DockUpperHalf(kWideModuleFit));
  module("ModHangar", HangarMesh(false), kWideModuleFit);
  module("ModHatchery", HangarMesh(true), kWideModuleFit);
  {
    GMesh cons = ConsMesh();
    cons.Place({0, 0, 0}, 0, kWideModuleFit);
    StoreForQuarterTurn(cons);
    Prop(c, "ModCons", cons);
  }
  module("ModHydro1Dome", DomeMesh(0), kModuleFit);
  module("ModHydro2Dome", DomeMesh(1), kModuleFit);
  {
    GMesh half;
    Dome(half, {0, 0, 1.6f}, 1.3f, 1.2f, 3, 12, P(kGlow));
    for (GVert& v : half.verts) v.p.x = std::fabs(v.p.x);  // the half the table mirrors
    module("ModLabDome", half, kModuleFit);
  }

  // ---- the character folders: a rigged FBX (found through the packages)
  // and the OBJ the folder search falls back on.
  struct Char {
    const char* name;
    BipedLook look;
    float wings;
    int beast;  // 0 biped, 1 beast, 2 floater
  };
  auto look = [](auto edit) {
    BipedLook l;
    edit(l);
    return l;
  };
  const Char chars[] = {
      {"1_critter", {}, 0, 1},
      {"2_floater", {}, 0, 2},
      {"5_dragon", {}, 2.8f, 1},
      {"6_goblin", look([](BipedLook& l) { l.height = 0.7f; l.skin = kLeaf; l.head = Head::Horned; l.gun = false; l.blade = true; l.cloth = kLeather; }), 0, 0},
      {"8_rider", look([](BipedLook& l) { l.pads = true; l.gun = false; l.staff = true; l.armour = kSteel; }), 0, 0},
      {"9_warlock", look([](BipedLook& l) { l.robe = true; l.cloth = kViolet; l.head = Head::Hood; l.gun = false; l.staff = true; }), 0, 0},
      {"13_elf", look([](BipedLook& l) { l.width = 0.85f; l.bulk = 0.8f; l.cloth = kLeaf; l.armour = kLeather; l.head = Head::Bare; l.gun = false; l.blade = true; }), 0, 0},
      {"15_templar", look([](BipedLook& l) { l.armour = kBone; l.trim = kGold; l.pads = true; l.gun = false; l.blade = true; l.cloth = kRed; }), 0, 0},
      {"18_golem", look([](BipedLook& l) { l.boxy = true; l.armour = kStone; l.trim = kStone; l.bulk = 1.6f; l.height = 1.2f; l.head = Head::Visor; l.gun = false; }), 0, 0},
      {"19_black knight", look([](BipedLook& l) { l.armour = kBlack; l.cloth = kGunmetal; l.head = Head::Horned; l.skin = kBlack; l.pads = true; l.gun = false; l.blade = true; }), 0, 0},
      {"20_harpie", look([](BipedLook& l) { l.head = Head::Beak; l.cloth = kFur; l.armour = kLeather; l.gun = false; }), 2.2f, 0},
      {"22_dark angel", look([](BipedLook& l) { l.robe = true; l.cloth = kBlack; l.armour = kViolet; l.head = Head::Hood; l.gun = false; l.blade = true; }), 2.4f, 0},
      {"23_necromanser", look([](BipedLook& l) { l.robe = true; l.cloth = kBlack; l.armour = kBone; l.head = Head::Hood; l.gun = false; l.staff = true; }), 0, 0},
      {"25_acolyte", look([](BipedLook& l) { l.robe = true; l.cloth = kKhaki; l.head = Head::Hood; l.gun = false; }), 0, 0},
      {"33_noarmor", look([](BipedLook& l) { l.armour = kOlive; l.head = Head::Bare; }), 0, 0},
      {"35_medium_armor", look([](BipedLook& l) { l.armour = kSteel; l.pads = true; }), 0, 0},
      {"36_exo", look([](BipedLook& l) { l.boxy = true; l.armour = kSteel; l.trim = kGunmetal; l.head = Head::Visor; }), 0, 0},
      {"37_heavy_exo", look([](BipedLook& l) { l.boxy = true; l.armour = kGunmetal; l.trim = kKhaki; l.bulk = 1.4f; l.height = 1.1f; l.head = Head::Visor; }), 0, 0},
      {"38_champion", look([](BipedLook& l) { l.armour = kGold; l.cloth = kRed; l.pads = true; l.gun = false; l.blade = true; l.bulk = 1.15f; }), 0, 0},
      {"39_akrane_guardian", look([](BipedLook& l) { l.boxy = true; l.armour = kViolet; l.trim = kGlow; l.head = Head::Horned; l.gun = false; l.staff = true; l.height = 1.15f; }), 0, 0},
  };
  for (const Char& ch : chars) {
    GMesh mesh;
    if (ch.beast == 1) {
      const float size = ch.wings > 0 ? 1.1f : 0.5f;
      Beast(c, ch.name, size, ch.wings > 0 ? kRed : kFur, Head::Snout, ch.wings);
      Skeleton s = QuadrupedSkeleton(size);
      if (ch.wings > 0) AddWings(s, ch.wings);
      mesh = QuadrupedMesh(s, size, ch.wings > 0 ? kRed : kFur, Head::Snout);
      if (ch.wings > 0) AddWingMesh(mesh, s, ch.wings, kRed);
    } else if (ch.beast == 2) {
      Blob(mesh, {0, 0, 2.6f}, {0.9f, 0.9f, 0.7f}, 5, 10, P(kViolet), 0.05f, 5);
      Blob(mesh, {0, 0.5f, 2.7f}, {0.25f, 0.2f, 0.2f}, 3, 8, P(kGlow));
      for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * float(i) / 6;
        Limb(mesh, {std::cos(a) * 0.5f, std::sin(a) * 0.5f, 2.1f}, {std::cos(a) * 0.9f, std::sin(a) * 0.9f, 0.6f},
             0.1f, 0.02f, 5, P(kViolet));
      }
      Prop(c, ch.name, mesh);
    } else {
      Biped(c, ch.name, ch.look, march, ch.wings, ch.look.cloth);
      mesh = CharacterMesh(ch.look, ch.wings, ch.look.cloth);
    }
    c.Obj(std::string("Models/chars/") + ch.name + "/" + ch.name + ".obj", mesh, ObjAxes::CharacterYUp);
  }

  // ---- model sets
  {
    std::vector<std::pair<std::string, GMesh>> trees, rocks, weps;
    for (int i = 0; i < 29; ++i) trees.push_back({"Tree" + std::to_string(i), Tree(i)});
    for (int i = 0; i < 8; ++i) {
      Lcg r(300u + unsigned(i));
      rocks.push_back({"Rocks" + std::to_string(i),
                       RockMesh(unsigned(i + 40), {r.Range(0.6f, 2.2f), r.Range(0.6f, 2.0f), r.Range(0.4f, 1.4f)},
                                i % 3 ? kStone : kBark, 0.2f)});
    }
    for (int i = 0; i < 5; ++i) weps.push_back({"Wep" + std::to_string(i), Gun(i)});
    c.Set("Tree", trees);
    c.Set("Rocks", rocks);
    c.Set("Wep", weps);
  }

  // ---- static OBJ props (authored z up; the loader's axis turn is undone)
  c.Obj("Models/RockPure.obj", Cliff(0), ObjAxes::StaticTurn);
  c.Obj("Models/Hires/RockWall.obj", Cliff(1), ObjAxes::StaticTurn);
  // The rock and the crags stand one to a wall cell (1 unit), their feet
  // sunk below the floor and their tips a little over the wall's crest (2
  // up) at the rock set's scales of 0.4 to 1: the rock 1.8 across, the
  // crags 1.6 to 2.2, the second crag (placed smaller and deeper) a slender
  // spire.
  c.Obj("Models/Hires/RockBlob.obj", Cliff(2), ObjAxes::StaticTurn);
  const V3 crags[3] = {{0.8f, 0.7f, 1.9f}, {1.0f, 0.8f, 3.0f}, {1.1f, 0.8f, 2.5f}};
  for (int i = 0; i < 3; ++i)
    c.Obj("Models/Hires/CragBlob" + std::to_string(i) + ".obj", RockMesh(unsigned(60 + i), crags[i], kStone, 0.25f),
          ObjAxes::StaticTurn);
  {
    // The crew body, stored as authored (the winding is swapped instead).
    const Skeleton s = HumanoidSkeleton(0.5f, 1);
    BipedLook plain;
    plain.gun = false;
    plain.head = Head::Bare;
    c.Obj("Models/BaseMan2.obj", BipedMesh(s, plain), ObjAxes::AsIs);
  }
  const char* armours[] = {"a_None", "a_Light", "a_Medium", "a_Heavy"};
  for (int i = 0; i < 4; ++i) c.Obj(std::string("Models/") + armours[i] + ".obj", Armour(i), ObjAxes::StaticTurn);
  const char* sizes[] = {"Light", "Medium", "Heavy"};
  for (int i = 0; i < 3; ++i) {
    const float size = 0.3f + 0.15f * float(i);
    Skeleton q = QuadrupedSkeleton(size);
    c.Obj(std::string("Models/Critter_") + sizes[i] + ".obj", QuadrupedMesh(q, size, i == 2 ? kBlack : kFur, Head::Snout),
          ObjAxes::StaticTurn);
    BipedLook bot;
    bot.boxy = true;
    bot.height = 0.4f + 0.12f * float(i);
    bot.bulk = 1.0f + 0.2f * float(i);
    bot.armour = i == 2 ? kGunmetal : kSteel;
    bot.head = Head::Visor;
    const Skeleton s = HumanoidSkeleton(bot.height, 1);
    c.Obj(std::string("Models/Robot_") + sizes[i] + ".obj", BipedMesh(s, bot), ObjAxes::StaticTurn);
  }
  const char* blades[] = {"w_dagger", "w_sword", "w_axe", "w_mace"};
  for (int i = 0; i < 4; ++i) c.Obj(std::string("Models/") + blades[i] + ".obj", Blade(i), ObjAxes::StaticTurn);
  c.Obj("Models/w_pistol.obj", Gun(0), ObjAxes::StaticTurn);
  c.Obj("Models/w_shotgun.obj", Gun(2), ObjAxes::StaticTurn);
  c.Obj("Models/w_cannon.obj", Gun(3), ObjAxes::StaticTurn);
  {
    GMesh corner;
    Blob(corner, {0.6f, 0.6f, 0.9f}, {1.2f, 1.2f, 1.4f}, 5, 9, P(kStone), 0.2f, 81);
    Box(corner, {1.2f, 0.2f, 0.6f}, {1.4f, 0.5f, 1.2f}, P(kStone));
    Box(corner, {0.2f, 1.2f, 0.6f}, {0.5f, 1.4f, 1.2f}, P(kStone));
    c.Obj("Models/RockCorner.obj", corner, ObjAxes::StaticTurn);
    GMesh rocks;
    for (int i = 0; i < 4; ++i) {
      GMesh one = RockMesh(unsigned(82 + i), {0.5f + 0.15f * float(i), 0.45f, 0.35f}, kStone, 0.25f);
      one.Place({float(i % 2) * 0.9f - 0.45f, float(i / 2) * 0.8f - 0.4f, 0});
      rocks.Append(one);
    }
    c.Obj("Models/Rocks1.obj", rocks, ObjAxes::StaticTurn);
    c.Obj("Models/Boulder.obj", RockMesh(90, {1.6f, 1.4f, 1.3f}, kStone, 0.15f), ObjAxes::StaticTurn);
  }
  c.Obj("Models/chest.obj", Chest(false), ObjAxes::StaticTurn);
  c.Obj("Models/chestlid.obj", Chest(true), ObjAxes::StaticTurn);
  c.Obj("Models/Door.obj", Door(false), ObjAxes::StaticTurn);
  c.Obj("Models/DoorFrame.obj", Door(true), ObjAxes::StaticTurn);
  c.Obj("Models/SwitchBase.obj", Switch(false), ObjAxes::StaticTurn);
  c.Obj("Models/SwitchHandle.obj", Switch(true), ObjAxes::StaticTurn);
  return c.mFiles;
}

}  // namespace gen
