/*
 * Turns a location index into a full set of map, weather and light settings. Randomise seeds the
 * gameplay stream, draws the settings, copies one preset row, then lets the two Pick functions
 * choose the lights from the structure kind and the environment preset name. The result goes to
 * the applier, if one has been installed. Order is the contract: a draw added, dropped or moved
 * changes what the later ones yield for the same index.
 */
#include "terrain/GenCtx.h"


#include "core/data/DebugOpts.h"
#include "core/math/Random.h"
#include "platform/os/CRand.h"
#include "platform/os/OsTime.h"

namespace {

GenCtx::Applier gApplier = nullptr;

StructureLook Look(const char* name, float r, float g, float b, float height, float radius, float sep,
                   float intensity) {
  StructureLook look;
  look.Name = name;
  look.Colour[0] = r;
  look.Colour[1] = g;
  look.Colour[2] = b;
  look.Height = height;
  look.Radius = radius;
  look.Sep = sep;
  look.Intensity = intensity;
  return look;
}

LandPalette Land(const char* name, float r, float g, float b, float height, float radius, float intensity) {
  LandPalette land;
  // Look returns a sibling type, so only the shared LookRecord part is assigned; Sep is fixed at 0
  // for land.
  static_cast<LookRecord&>(land) = Look(name, r, g, b, height, radius, 0.0f, intensity);
  return land;
}

}  // namespace

StructureLook StructureLook::Pick(int32_t kind) {
  // Checked before the draw, so a bad kind does not shift the stream for whoever draws next.
  if (kind < 0 || kind > 2) return {};
  // One draw serves every kind, but they divide it differently: a draw of 7 gives kind 0 its case
  // 1 (7 % 3) and kind 2 its default look (7 & 3 is 3).
  const uint32_t r = RandGameU32();
  switch (kind) {
    case 0:
      switch (r % 3) {
        case 0: return Look("Bunker Soft Red", 1.0f, 0.0f, 0.0f, 22.63f, 29.96f, 22.0f, 1.0f);
        case 1: return Look("Bunker Cool Green", 0.6f, 0.68f, 0.27f, 18.75f, 29.96f, 22.0f, 1.0f);
        default: return Look("Bunker Dramatic Yellow", 0.94f, 0.75f, 0.2f, 4.53f, 23.92f, 22.0f, 0.97f);
      }
    case 1:
      switch (r % 3) {
        case 0: return Look("JS Blade Cool-Purple", 0.45f, 0.04f, 1.01f, 21.34f, 33.41f, 22.0f, 1.44f);
        case 1: return Look("JS Blade Ambient-Purple", 0.32f, 0.14f, 1.0f, -0.65f, 50.65f, 22.0f, 1.75f);
        default: return Look("MS Soft Green", 0.45f, 0.49f, 0.06f, 10.13f, 26.51f, 22.0f, 0.8f);
      }
    default:
      switch (r & 3) {
        case 0: return Look("DS Shroom", 1.0f, 0.29f, 0.11f, 10.99f, 17.46f, 22.0f, 0.97f);
        case 1: return Look("Shroom Sci-Lab", 0.11f, 0.98f, 1.0f, 5.39f, 14.44f, 22.0f, 2.0f);
        case 2: return Look("Shroom Soft-Green", 0.17f, 1.0f, 0.11f, 21.77f, 38.58f, 22.0f, 0.5f);
        default: return Look("Jungle Shroom Green", 0.0f, 0.23f, 0.0f, 11.42f, 41.16f, 22.0f, 0.75f);
      }
  }
}

// Names must match exactly, case included. Randomise passes RigMode after adjusting it, which is
// how JungleSea gets here.
LandPalette LandPalette::Pick(const std::string& preset) {
  if (preset == "Desert" || preset == "Warm") {
    return RandGameU32() % 2 == 0 ? Land("Desert Warm Burn", 0.56f, 0.31f, 0.12f, 8.84f, 24.35f, 0.41f)
                                  : Land("Desert Red Dapple", 0.99f, 0.01f, 0.01f, 28.23f, 32.54f, 0.41f);
  }
  if (preset == "JungleSea") {
    return RandGameU32() % 2 == 0 ? Land("JungleSea Cool-Blue", 0.0f, 0.44f, 0.98f, 3.66f, 43.32f, 0.75f)
                                  : Land("Jungle Soft-Green", 0.36f, 0.95f, 0.02f, 7.97f, 19.18f, 0.41f);
  }
  if (preset == "Jungle" || preset == "JungleToxic") {
    return RandGameU32() % 2 == 0 ? Land("Jungle Soft-Green", 0.36f, 0.95f, 0.02f, 7.97f, 19.18f, 0.41f)
                                  : Land("Jungle Tight-Gold", 0.74f, 1.02f, 0.02f, 4.53f, 11.42f, 0.45f);
  }
  if (preset == "Mountain" || preset == "Poison") {
    switch (RandGameU32() % 3) {
      case 0: return Land("MountainSwamp Subtle Cyan", 0.2f, 0.88f, 0.57f, 1.94f, 37.28f, 0.41f);
      case 1: return Land("MS Spooky Purple", 0.88f, 0.2f, 0.68f, 19.18f, 29.96f, 0.28f);
      default: return Land("MS Putrid Green", 0.3f, 0.83f, 0.02f, 24.78f, 29.96f, 0.8f);
    }
  }
  if (preset == "Lava") {
    return RandGameU32() % 2 == 0 ? Land("Lava Hotspots", 0.98f, 0.26f, 0.02f, 2.8f, 29.96f, 0.88f)
                                  : Land("Lava Spooky Blue", 0.31f, 0.55f, 0.92f, -0.22f, 47.2f, 0.41f);
  }
  return {};
}

// The index is not checked and must be 0..4. The rows are shared and const, so Randomise copies
// one before it changes RigMode. Jungle stands twice and so takes two of the five draws.
const MapConfig& MapConfig::Preset(int index) {
  static const MapConfig presets[5] = {
      MapConfig("Jungle", 0), MapConfig("Desert", 0), MapConfig("Jungle", 0),
      MapConfig("Mountain", 1), MapConfig("Lava", 1),
  };
  return presets[index];
}

void GenCtx::Randomise(int32_t index, bool keepOnly) {
  // Table sizes are powers of two, so a mask of size minus one turns any draw into a valid index;
  // a resized table needs its mask changed too.
  static const float kCoverage[4] = {0.6f, 0.7f, 0.75f, 0.8125f};
  static const float kDensity[8] = {0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f};
  static const float kWater[8] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.5f};
  static const int32_t kCurves[4] = {1, 2, 2, 3};
  static const int32_t kIslands[4] = {4, 6, 12, 16};

  Seed = index;
  SeedGameRand(index);
  if (Terrain) {
    CurveCoverage = kCoverage[RandGameU32() & 3];
    Density = kDensity[RandGameU32() & 7];
    WaterDensity = kWater[RandGameU32() & 7];
    CurveCount = kCurves[RandGameU32() & 3];
    IslandCount = kIslands[RandGameU32() & 3];
    Island = RandGameU32() & 1;
    // This draw happens on islands only, so without an island the later settings come one place
    // earlier in the stream. Whistle and Rain below depend on earlier results in the same way.
    SurroundWater = Island ? (RandGameU32() & 1) != 0 : false;
    HeightFeature = static_cast<uint8_t>(RandGameU32() % 3);
    FeatureLocation = static_cast<uint8_t>(RandGameU32() % 3);
    // Cleared after its draw, not instead of it, so the stream position does not depend on
    // SurroundWater.
    if (SurroundWater) HeightFeature = 0;
    CloudBall = true;
    Atmospherics = RandGameU32() % 10 != 0;
    Whistle = Atmospherics ? (RandGameU32() & 3) != 0 : false;
    Rain = Whistle ? RandGameU32() % 3 != 0 : false;
    Lightning = RandGameU32() % 3 != 0;
    if (!IsDebugOpt(DBG_SUPER_LIGHTNING)) Lightning = true;
    Config = MapConfig::Preset(static_cast<int>(RandGameU32() % 5));
    Lava = Config.RigMode == "Lava";
    if (Config.RigMode == "Lava" || Config.RigMode == "Desert") Rain = false;
    // Has to come before the land pick: a rainy Jungle row becomes JungleSea here while Name stays
    // Jungle, and LandPalette::Pick goes by RigMode.
    if (Rain && Config.RigMode == "Jungle") Config.RigMode = "JungleSea";
    Structure = static_cast<int32_t>(RandGameU32() % 3);
    Config.Structure = StructureLook::Pick(Structure);
    Config.Land = LandPalette::Pick(Config.RigMode);
  }
  if (keepOnly) return;
  // The applier (the current arena's) takes the set-up and gives the scene
  // lights the structure look and the land palette. Not built: choosing the
  // environment preset named by Config.RigMode (or the scene's own without a
  // preset and terrain); the preset row stays the one in force.
  if (gApplier) gApplier(*this);
}

void GenCtx::SetApplier(Applier applier) { gApplier = applier; }

GenCtx::Applier GenCtx::GetApplier() { return gApplier; }

// Callers share one record: each call restarts the gameplay stream at seed 10, draws over whatever
// was changed in the drawn settings and runs the applier.
GenCtx& GenCtx::Default() {
  static GenCtx shared = [] {
    GenCtx ctx;
    ctx.Verbose = false;
    ctx.Structure = 0;
    ctx.City = false;
    ctx.Terrain = true;
    return ctx;
  }();
  os::CSRand(static_cast<unsigned>(os::WallClockSeconds()));
  shared.Randomise(10, false);
  return shared;
}
