#pragma once
// The six lighting records of the open field's sky scene, in this order:
// "Day", "Dawn", "Night", "Dynamic", "Orbit", "Storm". Each carries the
// light directions and colours the cloud puffs are shaded with; the
// "Dynamic" record is blended from the others by the season's factor. The
// records are filled once and offered as tweaks "als.<record>.<field>".

#include <array>
#include <string>

#include "core/math/Vec3.h"

struct SkyRecord {
  float hdir[3] = {0.3f, 0.4f, -0.866f};  // highlight direction
  float bdir[3] = {0.0f, 0.0f, -1.0f};    // base direction
  float hcol[4] = {1, 1, 1, 1};
  float bcol[4] = {0.5f, 0.55f, 0.6f, 1};
  float fcol[4] = {0.6f, 0.65f, 0.7f, 1};
  float hilight[4] = {0.3f, 0.3f, 0.3f, 1};
  float param1[4] = {1, 1, 20, 1};  // hdim, ihdim, bshift, bStars
  float param2[4] = {0, 0, 0, 0};   // bStorm, y, z, spare
  float blend = 0.0f;
  std::string textures[2];
  std::string environment;
};

namespace SkyPresets {

constexpr int kRecords = 6;
constexpr int kDay = 0, kDawn = 1, kNight = 2, kDynamic = 3, kOrbit = 4, kStorm = 5;
const std::array<const char*, kRecords>& Names();

// The fixed values of a scene kind 0..4: 0 the city by day, 1 dawn, 2 the
// city by night (the orbit's values), 3 dawn's light directions only, 4 the
// orbit.
void Fill(SkyRecord& record, int kind);
// Linear from one to the other by t on directions, colours and parameters;
// the directions renormalised.
void Blend(SkyRecord& out, float t, const SkyRecord& from, const SkyRecord& to);

// The records, filled (and offered as tweaks) on first use.
std::array<SkyRecord, kRecords>& Records();
// The current record's index (3, "Dynamic", at start) and the record itself.
int& Current();
const SkyRecord& CurrentRecord();
// Refreshes ihdim and, with "Dynamic" current, blends it by the season
// factor s: below 0.5 "Night" into "Dawn" by 2 s, else "Dawn" into "Day" by
// 2 s - 1; the environment preset "CityDynamic" is blended the same way
// from the records' presets.
void Update(float seasonFactor);
// Names compared without case.
bool SameName(const std::string& a, const std::string& b);
// The texture slots 7 and 8 (the cloud domes) take the current record's two
// textures when they hold others.
void SyncSkyTextures();

// The season factor's watch for the reflections: true once the factor has
// stood more than 0.05 away from the one remembered for more than 1 s of
// real time (the factor is then remembered).
struct SeasonWatch {
  float remembered = -1.0f;
  float away = 0.0f;  // real seconds the factor has stood away
  bool Step(float seasonFactor, float realDelta);
};
SeasonWatch& ReflectionWatch();

// Uploads the current record as the cloud shader's constants.
void BindCloudConstants();

}  // namespace SkyPresets
