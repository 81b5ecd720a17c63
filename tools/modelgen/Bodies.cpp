/*
 * Builds the generated figures by piling simple solids (boxes, blobs, limbs, columns, domes,
 * wedges) into one mesh, with x across, +y forward and z up. The builders that take a skeleton
 * look up joints by name, place each solid relative to a joint and paint it with a swatch and the
 * bone or two it follows. The skeleton must therefore be complete, wings and rotors included,
 * before its mesh is built, and have the same size as the mesh is asked for. Animation is applied
 * elsewhere, to the same bones.
 */
#include "modelgen/Bodies.h"

namespace gen {

namespace {

// The name must exist in the skeleton, because the index goes into bones unchecked. Renaming a
// bone means changing the strings here too.
V3 At(const Skeleton& s, const char* name) { return s.bones[size_t(s.Find(name))].pos; }
int B(const Skeleton& s, const char* name) { return s.Find(name); }
// Leaving boneB at -1 ties the part to one bone. Parts that span a joint pass both bones.
Paint P(int swatch, int bone, int boneB = -1) { return Paint{swatch, bone, boneB}; }

// Draws one limb piece between two joints. The round form names both bones so that it can bend
// with the joint; the boxy form names only the upper bone and stays rigid.
void Segment(GMesh& m, const Skeleton& s, const char* from, const char* to, float ra, float rb, int swatch, bool boxy) {
  const V3 a = At(s, from), b = At(s, to);
  if (boxy) {
    const V3 c = (a + b) * 0.5f;
    const float r = std::max(ra, rb) * 1.1f;
    const V3 d = b - a;
    // The box stays aligned to the axes and grows by the joints' offset instead of being turned
    // along the limb. With radii 0.1 and 0.08, r is 0.11, and a drop of 0.8 straight down gives a
    // box of 0.22 x 0.22 x 0.91, reaching half of r past each joint.
    Box(m, c, V3{r * 2 + std::fabs(d.x), r * 2 + std::fabs(d.y), std::fabs(d.z) + r}, P(swatch, B(s, from)));
    return;
  }
  Limb(m, a, b, ra, rb, 7, P(swatch, B(s, from), B(s, to)));
}

}  // namespace

// Offsets are scaled by the look but added to the skeleton's joints, so the skeleton has to be
// made with the same height and width as the look. The joints, including Weapon and the _L and _R
// pairs, are looked up without a check.
GMesh BipedMesh(const Skeleton& s, const BipedLook& L) {
  GMesh m;
  // h scales lengths along the body and k scales thickness, so bulk fattens a figure without
  // making it taller. Height 1.25 with bulk 1.4 gives k = 1.75.
  const float h = L.height, k = L.bulk * h;
  const int hips = B(s, "Hips"), chest = B(s, "Chest"), neck = B(s, "Neck"), head = B(s, "Head");
  const V3 hip = At(s, "Hips"), ch = At(s, "Chest"), nk = At(s, "Neck"), hd = At(s, "Head");
  // Pelvis and torso, the torso blending from the hips into the chest.
  if (L.boxy) {
    Box(m, hip + V3{0, 0, 0.12f * h}, V3{0.62f * L.width * k, 0.42f * k, 0.4f * h}, P(L.trim, hips));
    Box(m, (ch + nk) * 0.5f, V3{0.95f * L.width * k, 0.62f * k, 0.7f * h}, P(L.armour, chest));
    // The chest box's front is 0.31k ahead of its centre and this panel spans 0.305k to 0.355k, so
    // it is rooted in the box yet stands proud of it. Any thinner or further back and it would
    // vanish inside.
    Box(m, (ch + nk) * 0.5f + V3{0, 0.33f * k, 0.05f * h}, V3{0.4f * k, 0.05f * k, 0.25f * h}, P(kGlow, chest));
  } else {
    Blob(m, hip + V3{0, 0, 0.08f * h}, V3{0.3f * L.width * k, 0.2f * k, 0.22f * h}, 4, 8, P(L.cloth, hips));
    Limb(m, hip + V3{0, 0, 0.15f * h}, nk - V3{0, 0, 0.08f * h}, 0.24f * L.width * k, 0.34f * L.width * k, 8,
         P(L.cloth, hips, chest));
    // The chest plate or jerkin.
    Wedge(m, ch + V3{0, 0.02f * k, 0.15f * h}, V3{0.64f * L.width * k, 0.5f * k, 0.5f * h}, 0.8f, P(L.armour, chest));
  }
  if (L.hunched) Blob(m, nk + V3{0, -0.15f * k, -0.05f * h}, V3{0.35f * k, 0.3f * k, 0.25f * h}, 4, 8, P(L.skin, chest));
  // Behind the figure is -y: the pack spans 0.255k to 0.505k behind the chest joint.
  if (L.backpack) Box(m, ch + V3{0, -0.38f * k, 0.15f * h}, V3{0.5f * k, 0.25f * k, 0.55f * h}, P(L.trim, chest));
  // Neck and head.
  Limb(m, nk - V3{0, 0, 0.05f * h}, hd, 0.09f * k, 0.09f * k, 6, P(L.skin, neck, head));
  // The head joint lies at the base of the head, so the shapes below are built round a point 0.16h
  // above it. They scale with h alone, which keeps a bulky figure's head at its normal size.
  const V3 face = hd + V3{0, 0.02f * h, 0.16f * h};
  // There is no default, so a value added to Head leaves the figure with a bare neck until it gets
  // a case here.
  switch (L.head) {
    case Head::Helmet:
      Blob(m, face, V3{0.17f * h, 0.19f * h, 0.2f * h}, 5, 8, P(L.skin, head));
      Dome(m, face + V3{0, -0.01f * h, 0.02f * h}, 0.21f * h, 0.22f * h, 3, 10, P(L.armour, head));
      Box(m, face + V3{0, 0.17f * h, 0.03f * h}, V3{0.26f * h, 0.04f * h, 0.06f * h}, P(kBlack, head));
      break;
    case Head::Visor:
      Box(m, face, V3{0.34f * h, 0.36f * h, 0.36f * h}, P(L.armour, head));
      // The head box ends 0.18h in front and the lit slit spans 0.165h to 0.195h, so 0.015h of it
      // shows.
      Box(m, face + V3{0, 0.18f * h, 0.04f * h}, V3{0.28f * h, 0.03f * h, 0.08f * h}, P(kGlow, head));
      break;
    case Head::Hood:
      Blob(m, face, V3{0.16f * h, 0.18f * h, 0.19f * h}, 5, 8, P(L.skin, head));
      // A cone that starts 0.2h below the middle of the face and comes almost to a point 0.35h
      // above it.
      Column(m, face - V3{0, 0.04f * h, 0.2f * h}, 0.55f * h, 0.26f * h, 0.02f * h, 8, P(L.cloth, head));
      break;
    case Head::Bare:
      Blob(m, face, V3{0.17f * h, 0.19f * h, 0.21f * h}, 5, 8, P(L.skin, head));
      Blob(m, face + V3{0, -0.03f * h, 0.08f * h}, V3{0.18f * h, 0.19f * h, 0.14f * h}, 3, 8, P(L.trim, head));
      break;
    case Head::Horned:
      Blob(m, face, V3{0.2f * h, 0.22f * h, 0.21f * h}, 5, 8, P(L.skin, head));
      for (float sx : {1.0f, -1.0f})
        Limb(m, face + V3{0.15f * sx * h, 0, 0.12f * h}, face + V3{0.34f * sx * h, 0.08f * h, 0.38f * h}, 0.05f * h,
             0.01f * h, 5, P(kBone, head));
      break;
    case Head::Beak:
      Blob(m, face, V3{0.17f * h, 0.2f * h, 0.18f * h}, 5, 8, P(L.skin, head));
      Limb(m, face + V3{0, 0.12f * h, 0}, face + V3{0, 0.42f * h, -0.06f * h}, 0.07f * h, 0.01f * h, 5, P(kGold, head));
      break;
    // Bipeds draw both kinds alike; only QuadrupedMesh tells a trunk from a snout.
    case Head::Trunk:
    case Head::Snout:
      Blob(m, face, V3{0.22f * h, 0.28f * h, 0.2f * h}, 5, 8, P(L.skin, head));
      Limb(m, face + V3{0, 0.2f * h, -0.02f * h}, face + V3{0, 0.46f * h, -0.1f * h}, 0.1f * h, 0.06f * h, 6,
           P(L.skin, head));
      break;
  }
  // Arms and legs, blending at every joint.
  const float limb = 0.1f * k;
  for (const char* side : {"_L", "_R"}) {
    // Returns a string by value. The results are kept in named locals because a c_str() pointer is
    // valid only as long as its string.
    auto n = [&](const char* stem) { return std::string(stem) + side; };
    const std::string sh = n("Shoulder"), ar = n("Arm"), wr = n("Wrist"), ha = n("Hand");
    const std::string lg = n("Leg"), ca = n("Calf"), ft = n("Foot");
    // Each piece ends with the radius the next one starts with, so the surfaces meet at the joint:
    // for k = 1 the arm goes 0.105, 0.085, 0.07. Change such radii in pairs.
    Segment(m, s, sh.c_str(), ar.c_str(), limb * 1.05f, limb * 0.85f, L.cloth, L.boxy);
    Segment(m, s, ar.c_str(), wr.c_str(), limb * 0.85f, limb * 0.7f, L.robe ? L.cloth : L.skin, L.boxy);
    Blob(m, At(s, ha.c_str()), V3{0.07f, 0.08f, 0.1f} * k, 3, 6, P(L.boxy ? L.trim : L.skin, B(s, ha.c_str())));
    if (L.pads)
      Blob(m, At(s, sh.c_str()) + V3{0, 0, 0.04f * h}, V3{0.2f, 0.18f, 0.12f} * k, 3, 8, P(L.armour, B(s, sh.c_str())));
    Segment(m, s, lg.c_str(), ca.c_str(), limb * 1.45f, limb * 1.1f, L.boxy ? L.armour : L.cloth, L.boxy);
    Segment(m, s, ca.c_str(), ft.c_str(), limb * 1.1f, limb * 0.8f, L.boxy ? L.trim : L.cloth, L.boxy);
    // Boots reach forward along +y.
    const V3 f = At(s, ft.c_str());
    // The boot runs from 0.09h behind the foot joint to 0.33h in front of it.
    Box(m, f + V3{0, 0.12f * h, -0.04f * h}, V3{0.2f * k, 0.42f * h, 0.14f * h}, P(L.boxy ? L.trim : kLeather, B(s, ft.c_str())));
    // Knee guards.
    if (L.pads || L.boxy)
      Box(m, At(s, ca.c_str()) + V3{0, 0.12f * k, 0}, V3{0.2f, 0.08f, 0.24f} * k, P(L.armour, B(s, ca.c_str())));
  }
  // The skirt starts 1.75h below the hips and ends 0.2h above them. It hangs on the hips alone, so
  // it does not part with the stride.
  if (L.robe)
    Column(m, hip + V3{0, 0, -1.75f * h}, 1.95f * h, 0.62f * L.width * k, 0.3f * L.width * k, 10, P(L.cloth, hips));
  if (L.tail)
    Limb(m, hip + V3{0, -0.2f * h, 0}, hip + V3{0, -1.4f * h, -1.2f * h}, 0.16f * k, 0.03f * k, 6, P(L.skin, hips));
  // The held weapon, along the weapon bone's forward line.
  const int wb = B(s, "Weapon");
  // The weapon is positioned from the hand's joint but tied to the Weapon bone, so it follows that
  // bone's motion.
  const V3 hand = At(s, "Hand_R");
  // The three weapon flags are independent and gun is on by default, so a look with a blade or
  // staff must clear gun or the figure carries both.
  if (L.gun) {
    Box(m, hand + V3{0, 0.3f * h, 0.05f * h}, V3{0.1f * h, 0.85f * h, 0.16f * h}, P(kGunmetal, wb));
    Box(m, hand + V3{0, 0.02f * h, -0.08f * h}, V3{0.07f * h, 0.12f * h, 0.2f * h}, P(kBlack, wb));
    // The barrel starts at 0.7h, inside the body that ends at 0.725h, which leaves no gap.
    Limb(m, hand + V3{0, 0.7f * h, 0.08f * h}, hand + V3{0, 1.0f * h, 0.08f * h}, 0.03f * h, 0.03f * h, 6, P(kBlack, wb));
  }
  if (L.blade) {
    // The blade runs from 0.05h to 1.15h ahead of the hand, with the guard centred on its near
    // end.
    Box(m, hand + V3{0, 0.6f * h, 0}, V3{0.05f * h, 1.1f * h, 0.14f * h}, P(kSteel, wb));
    Box(m, hand + V3{0, 0.05f * h, 0}, V3{0.28f * h, 0.05f * h, 0.06f * h}, P(kGold, wb));
  }
  if (L.staff) {
    // Unlike the gun and the blade, the staff stands upright, from 1.6h below the hand to 1.1h
    // above it.
    Limb(m, hand + V3{0, 0.05f * h, -1.6f * h}, hand + V3{0, 0.05f * h, 1.1f * h}, 0.035f * h, 0.035f * h, 6,
         P(kBark, wb));
    Blob(m, hand + V3{0, 0.05f * h, 1.2f * h}, V3{0.13f, 0.13f, 0.13f} * h, 3, 6, P(kGlow, wb));
  }
  return m;
}

// Uses biped bone names so that the biped gait can drive the beast. Positions are in model space,
// not relative to the parent, and a parent must be added before its children because they need its
// index. The parameter z is the overall size, not a height.
Skeleton QuadrupedSkeleton(float z) {
  Skeleton s;
  // Hips and chest share this height, which keeps the back level: size 1.3 puts it at 2.08.
  const float hh = 1.6f * z;
  const int hips = s.Add("Hips", -1, {0, -0.9f * z, hh});
  const int chest = s.Add("Chest", hips, {0, 0.9f * z, hh});
  const int lL = s.Add("Leg_L", hips, {0.45f * z, -0.9f * z, hh - 0.1f * z});
  const int lR = s.Add("Leg_R", hips, {-0.45f * z, -0.9f * z, hh - 0.1f * z});
  const int cL = s.Add("Calf_L", lL, {0.45f * z, -0.85f * z, 0.8f * z});
  const int cR = s.Add("Calf_R", lR, {-0.45f * z, -0.85f * z, 0.8f * z});
  const int nk = s.Add("Neck", chest, {0, 1.4f * z, hh + 0.2f * z});
  const int sL = s.Add("Shoulder_L", chest, {0.45f * z, 0.95f * z, hh - 0.1f * z});
  const int sR = s.Add("Shoulder_R", chest, {-0.45f * z, 0.95f * z, hh - 0.1f * z});
  const int aL = s.Add("Arm_L", sL, {0.45f * z, 0.95f * z, 0.8f * z});
  const int aR = s.Add("Arm_R", sR, {-0.45f * z, 0.95f * z, 0.8f * z});
  s.Add("Foot_L", cL, {0.45f * z, -0.8f * z, 0.08f * z});
  s.Add("Foot_R", cR, {-0.45f * z, -0.8f * z, 0.08f * z});
  s.Add("Head", nk, {0, 1.8f * z, hh + 0.35f * z});
  const int wL = s.Add("Wrist_L", aL, {0.45f * z, 0.95f * z, 0.08f * z});
  const int wR = s.Add("Wrist_R", aR, {-0.45f * z, 0.95f * z, 0.08f * z});
  s.Add("Hand_L", wL, {0.45f * z, 1.0f * z, 0.02f * z});
  const int hR = s.Add("Hand_R", wR, {-0.45f * z, 1.0f * z, 0.02f * z});
  s.Add("Weapon", hR, {-0.45f * z, 1.3f * z, 0.02f * z});
  return s;
}

// z must be the size given to QuadrupedSkeleton. Any head other than Trunk gets the snout and
// horns.
GMesh QuadrupedMesh(const Skeleton& s, float z, int hide, Head head) {
  GMesh m;
  const V3 hip = At(s, "Hips"), ch = At(s, "Chest");
  Blob(m, hip + V3{0, 0.1f * z, 0.05f * z}, V3{0.65f, 0.75f, 0.6f} * z, 5, 10, P(hide, B(s, "Hips")));
  Blob(m, ch + V3{0, -0.1f * z, 0.1f * z}, V3{0.7f, 0.8f, 0.68f} * z, 5, 10, P(hide, B(s, "Chest")));
  // Bridges the haunch and chest blobs and names both bones, so the belly can follow either end.
  Limb(m, hip, ch, 0.55f * z, 0.6f * z, 9, P(hide, B(s, "Hips"), B(s, "Chest")));
  const V3 hd = At(s, "Head");
  Limb(m, At(s, "Neck") - V3{0, 0.3f * z, 0.1f * z}, hd, 0.35f * z, 0.3f * z, 8, P(hide, B(s, "Neck"), B(s, "Head")));
  Blob(m, hd + V3{0, 0.15f * z, 0}, V3{0.4f, 0.45f, 0.4f} * z, 5, 8, P(hide, B(s, "Head")));
  const int hb = B(s, "Head");
  if (head == Head::Trunk) {
    // Trunk, tusks and wide ears.
    Limb(m, hd + V3{0, 0.5f * z, -0.05f * z}, hd + V3{0, 0.85f * z, -0.9f * z}, 0.14f * z, 0.07f * z, 6, P(hide, hb));
    for (float sx : {1.0f, -1.0f}) {
      Limb(m, hd + V3{0.2f * sx * z, 0.45f * z, -0.2f * z}, hd + V3{0.3f * sx * z, 0.95f * z, -0.05f * z}, 0.06f * z,
           0.015f * z, 5, P(kBone, hb));
      Box(m, hd + V3{0.48f * sx * z, -0.05f * z, 0}, V3{0.08f, 0.5f, 0.6f} * z, P(hide, hb));
    }
  } else {
    // A snout with horns: a beast of burden.
    Limb(m, hd + V3{0, 0.4f * z, -0.05f * z}, hd + V3{0, 0.75f * z, -0.2f * z}, 0.25f * z, 0.18f * z, 7, P(hide, hb));
    for (float sx : {1.0f, -1.0f})
      Limb(m, hd + V3{0.25f * sx * z, 0.1f * z, 0.25f * z}, hd + V3{0.55f * sx * z, 0.45f * z, 0.55f * z}, 0.07f * z,
           0.01f * z, 5, P(kBone, hb));
  }
  const float r = 0.2f * z;
  for (const char* side : {"_L", "_R"}) {
    auto n = [&](const char* stem) { return std::string(stem) + side; };
    Segment(m, s, n("Leg").c_str(), n("Calf").c_str(), r * 1.3f, r, hide, false);
    Segment(m, s, n("Calf").c_str(), n("Foot").c_str(), r, r * 0.9f, hide, false);
    Segment(m, s, n("Shoulder").c_str(), n("Arm").c_str(), r * 1.3f, r, hide, false);
    Segment(m, s, n("Arm").c_str(), n("Wrist").c_str(), r, r * 0.9f, hide, false);
    // The foot joint is at 0.08z, so lowering the hoof by 0.08z sets its sole at 0. The forelegs
    // use the arm bones, so their hooves sit at the wrists.
    Column(m, At(s, n("Foot").c_str()) - V3{0, 0, 0.08f * z}, 0.12f * z, r * 1.1f, r, 8, P(kBone, B(s, n("Foot").c_str())));
    Column(m, At(s, n("Wrist").c_str()) - V3{0, 0, 0.08f * z}, 0.12f * z, r * 1.1f, r, 8,
           P(kBone, B(s, n("Wrist").c_str())));
  }
  // Subtracting the negative z raises the root: the tail leaves 0.1z above the hip joint and ends
  // 0.6z below it.
  Limb(m, hip - V3{0, 0.7f * z, -0.1f * z}, hip - V3{0, 1.2f * z, 0.6f * z}, 0.08f * z, 0.03f * z, 5,
       P(hide, B(s, "Hips")));
  return m;
}

// Appends to an existing mesh. AddWings must have run on the skeleton first, as the wing joints
// are looked up unchecked.
void AddWingMesh(GMesh& m, const Skeleton& s, float span, int colour) {
  for (const char* side : {"_L", "_R"}) {
    auto n = [&](const char* stem) { return std::string(stem) + side; };
    const char* chain[4] = {"Wing1", "Wing2", "WingT1", "WingT2"};
    // Four joints make three pieces; the last joint only marks the tip.
    for (int i = 0; i < 3; ++i) {
      const V3 a = At(s, n(chain[i]).c_str()), b = At(s, n(chain[i + 1]).c_str());
      const int bone = B(s, n(chain[i]).c_str()), next = B(s, n(chain[i + 1]).c_str());
      // The arm of the wing, and a feathered panel hanging below it.
      Limb(m, a, b, 0.07f * (3 - i), 0.06f * (3 - i), 5, P(colour, bone, next));
      // Panels shorten towards the tip: a span of 2.4 gives 0.84, 0.672 and 0.504. Lowering each
      // by half its drop puts its top edge on the wing's arm, and the extra 0.08 of width makes
      // neighbours overlap at the joint.
      const float drop = span * (0.35f - 0.07f * float(i));
      Box(m, (a + b) * 0.5f + V3{0, -0.05f, -drop * 0.5f}, V3{std::fabs(b.x - a.x) + 0.08f, 0.05f, drop},
          P(colour, bone));
    }
  }
}

// Needs a skeleton with wings. The body scales with the distance from hips to neck, while the
// head, legs and tail have fixed sizes, so another skeleton size changes the proportions. The arm
// bones get no geometry.
GMesh BirdMesh(const Skeleton& s, float span, int feather, int beak) {
  GMesh m;
  const V3 hip = At(s, "Hips"), nk = At(s, "Neck");
  Blob(m, (hip + nk) * 0.5f, V3{0.42f, 0.45f, 0.75f} * (nk.z - hip.z), 6, 10, P(feather, B(s, "Chest")));
  Blob(m, At(s, "Head") + V3{0, 0.05f, 0.12f}, V3{0.2f, 0.24f, 0.2f}, 5, 8, P(kBone, B(s, "Head")));
  Limb(m, At(s, "Head") + V3{0, 0.2f, 0.1f}, At(s, "Head") + V3{0, 0.5f, 0.0f}, 0.08f, 0.01f, 5, P(beak, B(s, "Head")));
  // Tail fan.
  Wedge(m, hip + V3{0, -0.35f, -0.35f}, V3{0.5f, 0.12f, 0.6f}, 1.0f, P(feather, B(s, "Hips")));
  for (const char* side : {"_L", "_R"}) {
    auto n = [&](const char* stem) { return std::string(stem) + side; };
    Segment(m, s, n("Leg").c_str(), n("Calf").c_str(), 0.08f, 0.06f, feather, false);
    Segment(m, s, n("Calf").c_str(), n("Foot").c_str(), 0.04f, 0.04f, beak, false);
    Box(m, At(s, n("Foot").c_str()) + V3{0, 0.1f, 0}, V3{0.16f, 0.3f, 0.05f}, P(beak, B(s, n("Foot").c_str())));
  }
  AddWingMesh(m, s, span, feather);
  return m;
}

// Each part is tied to a single bone, so base, mount and barrel move as rigid pieces.
GMesh TurretMesh(const Skeleton& s, bool aerial) {
  GMesh m;
  const int base = B(s, "Base"), mount = B(s, "Mount"), barrel = B(s, "Barrel");
  const V3 mp = At(s, "Mount"), bp = At(s, "Barrel");
  Column(m, {0, 0, 0}, 0.3f, 1.3f, 1.1f, 10, P(kStone, base));
  // The height is chosen so that the post ends at the mount joint, which must lie above 0.3: a
  // mount at 1.2 gives a post of 0.9.
  Column(m, {0, 0, 0.3f}, mp.z - 0.3f, 0.7f, 0.6f, 10, P(kGunmetal, base));
  Dome(m, mp, 0.8f, 0.6f, 3, 10, P(kSteel, mount));
  Box(m, bp + V3{0, 0, 0}, V3{0.9f, 1.0f, 0.55f}, P(kKhaki, barrel));
  // The aerial turret has two barrels side by side; the other has one in the middle and reads only
  // the first entry.
  const float xs[2] = {aerial ? 0.3f : 0.0f, aerial ? -0.3f : 0.0f};
  for (int i = 0; i < (aerial ? 2 : 1); ++i) {
    Limb(m, bp + V3{xs[i], 0.4f, 0.05f}, bp + V3{xs[i], aerial ? 2.4f : 1.9f, aerial ? 0.25f : 0.05f},
         aerial ? 0.09f : 0.15f, aerial ? 0.07f : 0.12f, 8, P(kGunmetal, barrel));
    // The muzzle starts 0.1 before the barrel's end, so the two overlap.
    Limb(m, bp + V3{xs[i], aerial ? 2.3f : 1.8f, aerial ? 0.24f : 0.05f},
         bp + V3{xs[i], aerial ? 2.55f : 2.05f, aerial ? 0.27f : 0.05f}, aerial ? 0.12f : 0.19f, aerial ? 0.12f : 0.19f,
         8, P(kBlack, barrel));
  }
  if (aerial) Box(m, bp + V3{0.6f, -0.1f, 0.3f}, V3{0.2f, 0.5f, 0.5f}, P(kGlow, barrel));
  return m;
}

GMesh DroneMesh(const Skeleton& s) {
  GMesh m;
  const int base = B(s, "Base");
  Blob(m, {0, 0, 1.6f}, {0.55f, 0.7f, 0.3f}, 4, 10, P(kGunmetal, base));
  Dome(m, {0, 0.1f, 1.75f}, 0.35f, 0.22f, 3, 10, P(kGlow, base));
  Box(m, {0, 0.55f, 1.5f}, {0.25f, 0.3f, 0.15f}, P(kBlack, base));
  for (int i = 0; i < 4; ++i) {
    const float a = 0.785398f + 1.570796f * float(i);
    // The caller places the rotor bones with this same formula, the first at about (0.78, 0.78,
    // 1.7) and the others a quarter turn apart. Change both together, or the blades will spin off
    // centre.
    const V3 tip{std::cos(a) * 1.1f, std::sin(a) * 1.1f, 1.7f};
    Limb(m, {0, 0, 1.65f}, tip, 0.07f, 0.06f, 5, P(kSteel, base));
    const std::string rotor = "Rotor" + std::to_string(i);
    const int rb = s.Find(rotor);
    Ring(m, tip, 0.42f, 0.48f, 0.08f, 12, P(kKhaki, base));
    // The blades spin with the rotor bone.
    Box(m, tip + V3{0, 0, 0.04f}, {0.8f, 0.08f, 0.02f}, P(kBlack, rb >= 0 ? rb : base));
    Box(m, tip + V3{0, 0, 0.04f}, {0.08f, 0.8f, 0.02f}, P(kBlack, rb >= 0 ? rb : base));
  }
  return m;
}

// Takes no skeleton: all parts go to bone 0, so the ship moves as one piece. Length runs along y
// and span along x.
GMesh ShipMesh(float length, float span, int hull, int trim, int engines) {
  GMesh m;
  Blob(m, {0, 0, 0.8f}, V3{0.22f, 0.5f, 0.14f} * length, 5, 10, P(hull, 0));
  Dome(m, {0, 0.18f * length, 0.8f + 0.08f * length}, 0.1f * length, 0.08f * length, 2, 8, P(kGlow, 0));
  Wedge(m, {0, -0.05f * length, 0.8f}, V3{span, 0.35f * length, 0.06f * length}, 0.4f, P(trim, 0));
  Wedge(m, {0, -0.42f * length, 0.8f + 0.12f * length}, V3{0.05f * length, 0.16f * length, 0.25f * length}, 0.5f,
        P(trim, 0));
  for (int i = 0; i < engines; ++i) {
    // Spreads the engines evenly over 0.6 of the span: four on a span of 8 stand at -2.4, -0.8,
    // 0.8 and 2.4. A single engine is handled apart because engines - 1 would divide by zero.
    const float x = engines == 1 ? 0.0f : (float(i) / float(engines - 1) - 0.5f) * 0.6f * span;
    Limb(m, {x, -0.1f * length, 0.75f}, {x, -0.5f * length, 0.75f}, 0.06f * length, 0.07f * length, 8, P(kGunmetal, 0));
    Column(m, {x, -0.5f * length, 0.75f}, 0.01f, 0.05f * length, 0.05f * length, 8, P(kGlow, 0));
  }
  return m;
}

}  // namespace gen
