// The static models: the tree, rock and weapon sets, the props, armours,
// weapons, critters, robots and bunker parts, and the cliff and crag meshes.

#include "modelgen/Statics.h"

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;
// Shapes in this file get their paint here, so the parts of a model differ only in swatch.
Paint P(int swatch) { return Paint{swatch, 0, -1}; }

}  // namespace

// Seeding from i alone makes a given i yield the same tree on every run. The generator's draws are
// taken in order, height and trunk first and then those of the kind, so adding or moving a draw
// reshapes everything drawn after it. i must not be negative: the remainder would then match no
// case and leave a bare trunk.
GMesh Tree(int i) {
  GMesh m;
  Lcg r(1000u + unsigned(i));
  const int kind = i % 6;  // conifer, broadleaf, tall pine, dead, palm, bush
  // A bush keeps the same draw but shrinks it, to between about 1.2 and 2.1 high.
  const float h = r.Range(3.5f, 6.0f) * (kind == 5 ? 0.35f : 1.0f);
  const float trunk = r.Range(0.12f, 0.22f);
  if (kind != 5) Column(m, {0, 0, 0}, h * (kind == 0 ? 0.35f : 0.6f), trunk * 1.3f, trunk, 7, P(kBark));
  switch (kind) {
    case 0:
    case 2: {
      const int tiers = kind == 0 ? 3 : 4;
      for (int t = 0; t < tiers; ++t) {
        // Cones start 0.18 h apart but are 0.35 h tall, so each covers the foot of the next. The
        // three conifer tiers start at 0.25, 0.43 and 0.61 h, which puts the tip at 0.96 h.
        const float z = h * (0.25f + 0.18f * float(t));
        const float rad = (kind == 0 ? 1.5f : 1.0f) * (1.0f - 0.2f * float(t)) * r.Range(0.85f, 1.1f);
        Column(m, {0, 0, z}, h * 0.35f, rad, 0.0f, 9, P(t % 2 ? kLeaf : kOlive));
      }
      break;
    }
    case 1:
      Blob(m, {0, 0, h * 0.75f}, V3{1.5f, 1.4f, 1.2f} * r.Range(0.8f, 1.2f), 5, 9, P(kLeaf), 0.15f, unsigned(i));
      Blob(m, {0.6f, 0.3f, h * 0.62f}, V3{0.9f, 0.9f, 0.8f}, 4, 8, P(kOlive), 0.12f, unsigned(i + 50));
      break;
    case 3:
      for (int b = 0; b < 4; ++b) {
        // Branches start 1.7 radians apart and turn by at most 0.6 more, so one is at least 1.1
        // radians on from the one before.
        const float a = float(b) * 1.7f + r.Range(0, 0.6f);
        // The trunk reaches 0.6 h, so a branch rooted at 0.35 to 0.55 h always starts inside it.
        const V3 from{0, 0, h * r.Range(0.35f, 0.55f)};
        Limb(m, from, from + V3{std::cos(a) * 1.1f, std::sin(a) * 1.1f, r.Range(0.6f, 1.4f)}, trunk * 0.6f, 0.02f, 5,
             P(kBark));
      }
      break;
    case 4:
      for (int b = 0; b < 6; ++b) {
        const float a = float(b) * kPi / 3;
        const V3 top{0, 0, h * 0.6f};
        Wedge(m, top + V3{std::cos(a) * 0.8f, std::sin(a) * 0.8f, -0.2f}, V3{1.5f, 0.35f, 0.06f}, 0.3f, P(kLeaf));
      }
      break;
    case 5:
      Blob(m, {0, 0, h * 0.5f}, V3{1.0f, 0.9f, 0.7f} * (h + 0.5f), 4, 8, P(kOlive), 0.18f, unsigned(i));
      break;
  }
  return m;
}

// The centre rises with size.z, so rocks of different heights sit on the ground in the same
// proportion.
GMesh RockMesh(unsigned seed, V3 size, int swatch, float roughness) {
  GMesh m;
  Blob(m, {0, 0, size.z * 0.4f}, size, 5, 9, P(swatch), roughness, seed);
  return m;
}

GMesh Gun(int kind) {
  // Along +x, grip below the origin: pistol, rifle, shotgun, heavy gun, lance.
  GMesh m;
  // Lengths by kind; the other parts are placed as fractions of the chosen one, so a new length
  // carries them along.
  const float len[5] = {0.45f, 1.1f, 0.95f, 1.4f, 1.6f};
  const float l = len[kind % 5];
  // The body runs from x = 0 to 0.9 l and the barrel below starts at 0.85 l, so they overlap: for
  // the rifle 0 to 0.99 and 0.935 to 1.188.
  Box(m, {l * 0.45f, 0, 0.05f}, {l * 0.9f, 0.09f, 0.14f}, P(kind == 4 ? kSteel : kGunmetal));
  Box(m, {0.04f, 0, -0.1f}, {0.08f, 0.07f, 0.2f}, P(kBlack));
  Limb(m, {l * 0.85f, 0, 0.08f}, {l * 1.08f, 0, 0.08f}, 0.035f, 0.035f, 6, P(kBlack));
  // The stock ends at x = 0, flush with the back of the body.
  if (kind == 1 || kind == 3) Box(m, {-0.15f, 0, 0.0f}, {0.3f, 0.07f, 0.16f}, P(kLeather));
  if (kind == 2) Limb(m, {l * 0.2f, 0, -0.02f}, {l * 0.8f, 0, -0.02f}, 0.04f, 0.04f, 6, P(kGunmetal));
  if (kind == 3) Column(m, {l * 0.4f, 0, -0.05f}, 0.0f + 0.1f, 0.12f, 0.12f, 8, P(kKhaki));
  if (kind == 4) Box(m, {l * 0.6f, 0, 0.16f}, {0.3f, 0.04f, 0.06f}, P(kGlow));
  return m;
}

// Grip and guard are common to all kinds, and each head starts from there; any kind other than 0
// to 2 becomes a mace.
GMesh Blade(int kind) {
  // Along +x: dagger, sword, axe, mace.
  GMesh m;
  Limb(m, {-0.25f, 0, 0}, {0.05f, 0, 0}, 0.03f, 0.03f, 6, P(kLeather));
  Box(m, {0.06f, 0, 0}, {0.04f, 0.06f, 0.25f}, P(kGold));
  switch (kind) {
    case 0: Wedge(m, {0.25f, 0, 0}, {0.35f, 0.03f, 0.08f}, 1.0f, P(kSteel)); break;
    case 1: Box(m, {0.55f, 0, 0}, {0.95f, 0.03f, 0.1f}, P(kSteel)); break;
    case 2:
      Limb(m, {0.05f, 0, 0}, {0.75f, 0, 0}, 0.03f, 0.03f, 6, P(kBark));
      Wedge(m, {0.68f, 0, 0.12f}, {0.2f, 0.03f, 0.3f}, 0.5f, P(kSteel));
      break;
    default:
      Limb(m, {0.05f, 0, 0}, {0.6f, 0, 0}, 0.03f, 0.03f, 6, P(kBark));
      Blob(m, {0.68f, 0, 0}, {0.12f, 0.12f, 0.12f}, 4, 8, P(kGunmetal), 0.2f, 7);
      break;
  }
  return m;
}

// Levels add up: each keeps the parts of those below it, and w widens them all, from 0.5 at level
// 0 to 0.74 at level 3. Beyond 3 only the width grows.
GMesh Armour(int level) {
  // A torso piece standing on the origin, growing heavier by level.
  GMesh m;
  const float w = 0.5f + 0.08f * float(level);
  Limb(m, {0, 0, 0.0f}, {0, 0, 0.7f}, w * 0.5f, w * 0.62f, 8, P(level == 0 ? kOlive : kKhaki));
  if (level >= 1) Wedge(m, {0, 0.1f, 0.4f}, {w * 1.05f, 0.3f, 0.5f}, 0.8f, P(kSteel));
  if (level >= 2)
    for (float sx : {1.0f, -1.0f}) Blob(m, {sx * w * 0.62f, 0, 0.7f}, {0.18f, 0.16f, 0.1f}, 3, 8, P(kSteel));
  if (level >= 3) {
    Box(m, {0, 0.2f, 0.2f}, {w, 0.12f, 0.3f}, P(kGunmetal));
    Box(m, {0, -0.22f, 0.5f}, {w * 0.8f, 0.2f, 0.5f}, P(kGunmetal));
  }
  return m;
}

// Body and lid are separate meshes, each with its own origin; the lid's underside is at z = 0,
// while the body's top is at 0.5.
GMesh Chest(bool lid) {
  GMesh m;
  if (!lid) {
    Box(m, {0, 0, 0.25f}, {1.0f, 0.6f, 0.5f}, P(kLeather));
    Box(m, {0, 0.31f, 0.3f}, {0.16f, 0.03f, 0.18f}, P(kGold));
    // Bands are 0.02 larger than the body in depth and height, which lifts their faces clear of
    // the leather.
    for (float sx : {0.42f, -0.42f}) Box(m, {sx, 0, 0.25f}, {0.06f, 0.62f, 0.52f}, P(kGunmetal));
  } else {
    Box(m, {0, 0, 0.08f}, {1.02f, 0.62f, 0.16f}, P(kLeather));
    Box(m, {0, 0, 0.18f}, {0.9f, 0.5f, 0.06f}, P(kBark));
  }
  return m;
}

GMesh Door(bool frame) {
  GMesh m;
  if (frame) {
    Box(m, {-0.7f, 0, 1.1f}, {0.2f, 0.3f, 2.2f}, P(kStone));
    Box(m, {0.7f, 0, 1.1f}, {0.2f, 0.3f, 2.2f}, P(kStone));
    Box(m, {0, 0, 2.3f}, {1.6f, 0.3f, 0.2f}, P(kStone));
  } else {
    Box(m, {0, 0, 1.05f}, {1.2f, 0.12f, 2.1f}, P(kGunmetal));
    Box(m, {0, 0.07f, 1.05f}, {0.9f, 0.03f, 0.2f}, P(kKhaki));
    Box(m, {0.45f, 0.09f, 1.0f}, {0.08f, 0.06f, 0.2f}, P(kGold));
  }
  return m;
}

GMesh Switch(bool handle) {
  GMesh m;
  if (!handle) {
    Box(m, {0, 0, 0.35f}, {0.45f, 0.3f, 0.7f}, P(kGunmetal));
    Box(m, {0, 0.16f, 0.5f}, {0.3f, 0.02f, 0.2f}, P(kRed));
  } else {
    // The lever's foot is on the origin, so turning the mesh about its origin swings the knob.
    Limb(m, {0, 0, 0}, {0, 0.1f, 0.45f}, 0.04f, 0.04f, 6, P(kSteel));
    Blob(m, {0, 0.1f, 0.48f}, {0.07f, 0.07f, 0.07f}, 3, 6, P(kRed));
  }
  return m;
}

// Fixed seeds give each kind the same shape on every run.
GMesh Cliff(int kind) {
  GMesh m;
  switch (kind) {
    case 0:  // RockPure: a broken pillar of rock
      Blob(m, {0, 0, 2.0f}, {1.4f, 1.2f, 2.4f}, 6, 10, P(kStone), 0.18f, 91);
      break;
    case 1:  // RockWall: a long wall of rock
      // Centres run from -3.2 to 3.2 in steps of 1.6, keeping the wall centred; odd lumps are 0.3
      // larger in z, and a seed for each keeps them from repeating.
      for (int i = 0; i < 5; ++i)
        Blob(m, {float(i) * 1.6f - 3.2f, 0, 1.5f}, {1.1f, 0.9f, 1.8f + 0.3f * float(i % 2)}, 5, 8, P(kStone), 0.2f,
             unsigned(100 + i));
      break;
    default:  // RockBlob: one rock to a wall cell, like the crags
      m = RockMesh(93, {0.9f, 0.8f, 1.9f}, kStone, 0.22f);
      break;
  }
  return m;
}

}  // namespace gen
