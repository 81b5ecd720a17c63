// The seven puff looks, written by the game's own save step.
// Base keeps the built-in defaults; the others start from them and set, per
// keyframe, the fire and density pairs and the colours that give the look.

#include <filesystem>
#include <initializer_list>

#include "effects/puffs/PuffTypes.h"
#include "puffgen/PuffGen.h"

namespace puffgen {

namespace fs = std::filesystem;

namespace {

// Writes exactly four floats from section onward, so the pointer must have room for four.
void Set(float* section, float a, float b, float c, float d) {
  section[0] = a, section[1] = b, section[2] = c, section[3] = d;
}

// One keyframe: duration, the fire and density pairs (contrast,
// brightness), and the lit and shadowed smoke colours.
struct Step {
  // The tables below fill this by position: duration, fire pair, density pair, lit, shadow.
  // Reordering the fields would still compile but would change the meaning of every row.
  float duration;
  float fireContrast, fireBrightness;
  float densityContrast, densityBrightness;
  float lit[3];
  float shadow[3];
};

// The flame colours: the base of the flame, its glow, its white-hot core.
struct Flame {
  float base[3], glow[3], core[3];
};

// Speed, side light, hollow and flame are the same for the whole look; only what a Step holds
// changes from key to key. The index k is not checked against the size of type.keys, so a list
// must not hold more steps than there are keys.
void Build(PuffType& type, float speed, float sideLight, float hollow, const Flame& flame,
           std::initializer_list<Step> steps) {
  // This has to come first: sections not set below keep the values Init gives them, and a later
  // call would wipe the look.
  type.Init();
  int k = 0;
  for (const Step& s : steps) {
    PuffKeyframe& key = type.keys[k++];
    Set(key.Section(PS_META), 0.0f, 0.0f, 0.0f, speed);
    // The duration goes into the last slot of this section. The first key of PT_EXPLODE therefore
    // becomes 0.8, 0, 1, 0.3.
    Set(key.Section(PS_PARAM), sideLight, hollow, 1.0f, s.duration);
    Set(key.Section(PS_ADJUST_FIRE), s.fireContrast, s.fireBrightness, 1.0f, 0.0f);
    Set(key.Section(PS_ADJUST_DENSITY), s.densityContrast, s.densityBrightness, 1.0f, 0.0f);
    // The shade adjustment is fixed for all looks built here, so light and dark differ only
    // through the lit and shadow colours.
    Set(key.Section(PS_ADJUST_SHADE), 1.3f, 0.0f, 1.0f, 0.0f);
    Set(key.Section(PS_COL_A), s.lit[0], s.lit[1], s.lit[2], 0.0f);
    Set(key.Section(PS_COL_B), s.shadow[0], s.shadow[1], s.shadow[2], 0.0f);
    // The three flame colours are repeated in each key. A flame therefore dies down through
    // fireBrightness, not through a change of hue.
    Set(key.Section(PS_COL_C), flame.base[0], flame.base[1], flame.base[2], 0.0f);
    Set(key.Section(PS_COL_GLOW_A), flame.glow[0], flame.glow[1], flame.glow[2], 0.0f);
    Set(key.Section(PS_COL_GLOW_B), flame.core[0], flame.core[1], flame.core[2], 0.0f);
  }
}

// From base to core no channel falls, so each flame gets paler and brighter towards its core.
// kBlue serves PT_ZERO and kAcid PT_POISON; the other looks share kOrange.
const Flame kOrange{{1.0f, 0.42f, 0.05f}, {1.0f, 0.78f, 0.2f}, {1.0f, 0.97f, 0.85f}};
const Flame kBlue{{0.2f, 0.45f, 1.0f}, {0.5f, 0.8f, 1.0f}, {0.92f, 0.96f, 1.0f}};
const Flame kAcid{{0.45f, 0.9f, 0.1f}, {0.7f, 1.0f, 0.3f}, {0.95f, 1.0f, 0.8f}};

}  // namespace

bool WritePuffLooks(const std::string& outDir) {
  // The looks are built in a local table first and reach the game's table only in one pass before
  // the save.
  PuffType types[kPuffTypeCount];
  types[PT_BASE].Init();
  // Fire brightness falls from 0.8 to -2.8 while the smoke turns from warm brown to neutral grey.
  // The durations add up to 4.6, with the short keys at the start where the change is quickest.
  Build(types[PT_EXPLODE], 1.0f, 0.8f, 0.0f, kOrange,
        {{0.3f, -1.5f, 0.8f, 3.2f, 1.0f, {0.5f, 0.42f, 0.34f}, {0.14f, 0.1f, 0.07f}},
         {0.5f, -1.5f, 0.4f, 3.2f, 1.0f, {0.46f, 0.4f, 0.34f}, {0.12f, 0.09f, 0.07f}},
         {0.8f, -1.5f, -0.1f, 3.0f, 0.9f, {0.42f, 0.39f, 0.36f}, {0.13f, 0.12f, 0.11f}},
         {1.0f, -1.5f, -0.8f, 2.8f, 0.6f, {0.44f, 0.43f, 0.42f}, {0.16f, 0.16f, 0.16f}},
         {1.0f, -1.5f, -2.0f, 2.5f, -0.1f, {0.47f, 0.46f, 0.45f}, {0.2f, 0.2f, 0.2f}},
         {1.0f, -1.5f, -2.8f, 2.0f, -1.3f, {0.5f, 0.5f, 0.5f}, {0.24f, 0.24f, 0.24f}}});
  // Fire brightness stays at -2.8, the lowest value used in these tables, in all six keys. What
  // changes is the density, whose brightness goes from 0.9 to -1.3, and a slight lightening of the
  // colours.
  Build(types[PT_SMOKE], 0.6f, 1.0f, 0.0f, kOrange,
        {{0.3f, -1.5f, -2.8f, 3.7f, 0.9f, {0.62f, 0.62f, 0.62f}, {0.22f, 0.22f, 0.24f}},
         {1.0f, -1.5f, -2.8f, 3.7f, 1.0f, {0.6f, 0.6f, 0.6f}, {0.24f, 0.24f, 0.26f}},
         {1.0f, -1.5f, -2.8f, 3.5f, 0.8f, {0.6f, 0.6f, 0.6f}, {0.26f, 0.26f, 0.28f}},
         {1.0f, -1.5f, -2.8f, 3.2f, 0.4f, {0.62f, 0.62f, 0.62f}, {0.28f, 0.28f, 0.3f}},
         {1.0f, -1.5f, -2.8f, 2.8f, -0.3f, {0.64f, 0.64f, 0.64f}, {0.3f, 0.3f, 0.32f}},
         {1.0f, -1.5f, -2.8f, 2.0f, -1.3f, {0.66f, 0.66f, 0.66f}, {0.32f, 0.32f, 0.34f}}});
  // Green leads in both smoke colours of each key. Fire starts at -1.4 and sinks to -2.8, between
  // the plain smoke and the burning looks.
  Build(types[PT_POISON], 0.6f, 0.9f, 0.1f, kAcid,
        {{0.3f, -1.5f, -1.4f, 3.7f, 0.9f, {0.5f, 0.78f, 0.22f}, {0.1f, 0.24f, 0.05f}},
         {1.0f, -1.5f, -1.8f, 3.7f, 1.0f, {0.48f, 0.75f, 0.2f}, {0.1f, 0.25f, 0.05f}},
         {1.0f, -1.5f, -2.2f, 3.5f, 0.8f, {0.46f, 0.72f, 0.2f}, {0.12f, 0.26f, 0.06f}},
         {1.0f, -1.5f, -2.6f, 3.2f, 0.4f, {0.45f, 0.7f, 0.22f}, {0.14f, 0.27f, 0.08f}},
         {1.0f, -1.5f, -2.8f, 2.8f, -0.3f, {0.45f, 0.66f, 0.25f}, {0.16f, 0.28f, 0.1f}},
         {1.0f, -1.5f, -2.8f, 2.0f, -1.3f, {0.45f, 0.62f, 0.28f}, {0.18f, 0.28f, 0.12f}}});
  // This look has the highest density pair, 4.0 and 1.2, and is the only one built here whose last
  // key keeps fire above -2.8, at -2.3.
  Build(types[PT_FIRE], 1.4f, 0.8f, 0.05f, kOrange,
        {{0.3f, -1.5f, 0.4f, 4.0f, 1.2f, {0.4f, 0.3f, 0.2f}, {0.1f, 0.05f, 0.02f}},
         {1.0f, -1.5f, 0.1f, 4.0f, 1.1f, {0.4f, 0.3f, 0.2f}, {0.1f, 0.05f, 0.02f}},
         {1.0f, -1.5f, -0.3f, 3.8f, 0.9f, {0.36f, 0.3f, 0.24f}, {0.1f, 0.06f, 0.04f}},
         {1.0f, -1.5f, -0.8f, 3.4f, 0.5f, {0.34f, 0.3f, 0.27f}, {0.1f, 0.08f, 0.06f}},
         {1.0f, -1.5f, -1.5f, 2.8f, -0.2f, {0.33f, 0.31f, 0.29f}, {0.12f, 0.1f, 0.09f}},
         {1.0f, -1.5f, -2.3f, 2.0f, -1.3f, {0.33f, 0.32f, 0.31f}, {0.14f, 0.13f, 0.12f}}});
  Build(types[PT_ZERO], 1.2f, 0.7f, 0.15f, kBlue,
        {{0.3f, -1.5f, 0.0f, 3.7f, 1.0f, {0.55f, 0.7f, 1.0f}, {0.1f, 0.15f, 0.35f}},
         {1.0f, -1.5f, -0.5f, 3.7f, 1.0f, {0.5f, 0.66f, 0.95f}, {0.1f, 0.15f, 0.33f}},
         {1.0f, -1.5f, -1.0f, 3.5f, 0.8f, {0.48f, 0.6f, 0.85f}, {0.12f, 0.16f, 0.3f}},
         {1.0f, -1.5f, -1.6f, 3.2f, 0.4f, {0.46f, 0.55f, 0.75f}, {0.14f, 0.17f, 0.28f}},
         {1.0f, -1.5f, -2.3f, 2.8f, -0.3f, {0.45f, 0.5f, 0.65f}, {0.16f, 0.18f, 0.26f}},
         {1.0f, -1.5f, -2.8f, 2.0f, -1.3f, {0.45f, 0.48f, 0.58f}, {0.18f, 0.19f, 0.24f}}});
  // The fastest speed and the shortest first key, 0.15. Fire is already down at -2.8 by the third
  // key, after 0.75, and pale smoke carries the rest.
  Build(types[PT_MUZZLE], 1.5f, 1.0f, 0.0f, kOrange,
        {{0.15f, -1.5f, -0.4f, 3.7f, 1.0f, {0.8f, 0.76f, 0.7f}, {0.3f, 0.29f, 0.28f}},
         {0.6f, -1.5f, -1.4f, 3.7f, 0.9f, {0.78f, 0.76f, 0.72f}, {0.32f, 0.31f, 0.3f}},
         {1.0f, -1.5f, -2.8f, 3.4f, 0.6f, {0.76f, 0.75f, 0.73f}, {0.34f, 0.33f, 0.33f}},
         {1.0f, -1.5f, -2.8f, 3.0f, 0.2f, {0.76f, 0.75f, 0.74f}, {0.36f, 0.35f, 0.35f}},
         {1.0f, -1.5f, -2.8f, 2.6f, -0.4f, {0.76f, 0.76f, 0.75f}, {0.38f, 0.38f, 0.38f}},
         {1.0f, -1.5f, -2.8f, 2.0f, -1.3f, {0.76f, 0.76f, 0.76f}, {0.4f, 0.4f, 0.4f}}});
  // The game's save step writes the table below "Out/" of the work folder;
  // the files ship from there, and a copy stands where the game reads them,
  // for the fluid generator's own load when it is built.
  for (int t = 0; t < kPuffTypeCount; ++t) GetPuffType(t) = types[t];
  // The save works on the game's own table, so the loop above must have filled it by now. A return
  // of 0 counts as success.
  bool ok = LoadOrSavePuffs(false) == 0;
  for (int t = 0; t < kPuffTypeCount; ++t) {
    const std::string saved = "Out/" + PuffFilePath(t);
    // CopyOut stands left of && so that it runs even when ok is already false. One failed file
    // does not stop the others from being copied, yet the result stays false.
    ok = CopyOut(saved, fs::path(outDir) / PuffFilePath(t)) && ok;
    ok = CopyOut(saved, PuffFilePath(t)) && ok;
  }
  return ok;
}

}  // namespace puffgen
