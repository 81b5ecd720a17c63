#pragma once
// The settings a battle location's map and atmosphere are made from, all
// drawn from the location index: seeding the gameplay stream with it gives
// the same settings every time, and the map generator draws from the same
// stream next, so the same location always has the same map.

#include <cstdint>
#include <string>

// A light of the scene: a name, a colour (alpha always 1) and its shape.
struct LookRecord {
  std::string Name;
  float Colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float Height = 0.0f;
  float Radius = 0.0f;
  float Sep = 0.0f;
  float Intensity = 0.0f;
};

// The light of the arena structures, by structure kind 0..2 (one draw);
// another kind gives an empty record and draws nothing.
struct StructureLook : LookRecord {
  static StructureLook Pick(int32_t kind);
};

// The ambient light of the land, by environment preset name (one draw); an
// unknown name gives an empty record and draws nothing.
struct LandPalette : LookRecord {
  static LandPalette Pick(const std::string& preset);
};

struct MapConfig {
  MapConfig() = default;
  MapConfig(const char* preset, int32_t cliffMode) : Name(preset), RigMode(preset), CliffMode(cliffMode) {}

  std::string Name;     // "Jungle", "Desert", "Mountain", "Lava"
  std::string RigMode;  // the environment preset; starts as Name
  int32_t CliffMode = 0;  // 1 dresses the rock walls with crags
  StructureLook Structure;
  LandPalette Land;

  // The five map presets, in draw order (a draw picks draw mod 5).
  static const MapConfig& Preset(int index);
};

struct GenCtx {
  uint8_t Live = 1;
  int32_t Seed = 10;  // the location index
  float CurveCoverage = 0.0f;
  float Density = 0.0f;
  float WaterDensity = 0.0f;
  int32_t CurveCount = 0;
  int32_t IslandCount = 0;
  bool Island = false;
  bool SurroundWater = false;
  bool Verbose = false;  // the generator writes its stage pictures
  uint8_t HeightFeature = 0;    // 0 none, 1 hill, 2 pit
  uint8_t FeatureLocation = 0;  // 0 between the entrances, 1 side A's, 2 side B's
  int32_t Structure = 0;
  bool Whistle = false;
  bool Rain = false;
  bool Atmospherics = false;
  bool Lava = false;
  bool CloudBall = true;
  bool Lightning = false;
  bool City = false;
  bool Terrain = true;  // 0: an open-field battle without a generated map
  MapConfig Config;

  // Seeds the gameplay stream with the index and draws every setting (only
  // the seed for an open-field battle). Without keepOnly the settings are
  // then made current: the applier the battle installs copies them into the
  // current arena. The environment preset and the two scene lights are not
  // built yet and are not set.
  void Randomise(int32_t index, bool keepOnly);

  // What makes a location's settings current in the battle; the battle
  // installs it at start-up (the terrain cannot reach the arena itself).
  using Applier = void (*)(const GenCtx& ctx);
  static void SetApplier(Applier applier);
  static Applier GetApplier();

  // The shared record of location 10, randomised again on every call.
  static GenCtx& Default();
};
