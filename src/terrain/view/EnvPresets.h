#pragma once
// The environment presets: the look of a location (lighting, specular,
// ambient, fog and water colours for the scene shaders, cloud, rain and
// lightning colours, the land texture tints, scene textures, a few switches
// and the names of the water technique, cloud and tree textures), one row
// of one forty-column table per preset, each read from "Rigs/<Name>.csv".
// Each terrain (one per arena) points at its current row.

#include <array>
#include <string>
#include <vector>

#include "core/data/DataTable.h"
#include "core/math/Vec3.h"

enum EnvColumn : int {
  kEnvSpecCharLgt = 0,
  kEnvSpecCharSky = 1,
  kEnvSpecCharRim = 2,
  kEnvSpecLandLgt = 3,
  kEnvSpecLandSky = 4,
  kEnvDifCol = 5,
  kEnvFogCol = 10,
  kEnvLightDir = 11,
  kEnvWaterC = 14,
  kEnvCloudCol = 16,
  kEnvRainCol = 17,
  kEnvLightningCol = 18,
  kEnvLandTex0 = 19,  // 19 + 3 x set + shade
  kEnvFog = 28,
  kEnvColourColumns = 29,
  kEnvSceneTex = 29,  // 29..32 the scene textures
  kEnvWaterIsLava = 33,
  kEnvRenderPlants = 34,
  kEnvDesertPlants = 35,
  kEnvHackRig = 36,
  kEnvWaterTechnique = 37,
  kEnvCloudTexture = 38,
  kEnvTreeTexture = 39,
  kEnvColumns = 40,
};

// One upload of the scene constants: the parameter name and its four floats.
struct EnvConstant {
  const char* name;
  std::array<float, 4> value;
};

namespace EnvPresets {

// The sixteen presets in load order.
const std::array<const char*, 16>& Names();
const std::array<const char*, kEnvColumns>& ColumnNames();

DataTable& Table();
// Columns, rows from "Rigs/", the "Orbit" row for the current terrain.
// Called once by the game's constructor.
void Init();
// Writes every row to "Rigs/Od/" and clears the table.
void Shutdown();
void DefineColumns();
// Rebuilds every row from the folder; the current terrain is pointed at the
// row of the same name again.
void Load(const std::string& folder);
DataRow* Find(const std::string& name);
// The row of that name, else the "Orbit" row (null before the table is loaded).
DataRow* Pick(const std::string& name);
// A switch cell of the row; 0 without a row.
int RowInt(const DataRow* row, int column);
// A colour cell of the row; white without a row.
std::array<float, 4> RowColour(const DataRow* row, int column);

// The constants a row uploads: the colour columns whose names do not begin
// with 's', the four specular ones squared (10 x^2 for x, y, z and 100 w^2),
// the fog's zFar as 1/zFar (0 where that is not finite).
std::vector<EnvConstant> ShaderConstants(const DataRow& row);
// Sets them on the shared effect; nothing without one.
void BindShaderConstants(const DataRow& row);
// Target colour columns = (1 - t) from + t to; the others untouched.
void Blend(float t, const std::string& target, const std::string& from, const std::string& to);

// A scene texture name is used only when it is a relative path inside the
// data folders: no drive, no leading separator, no ".." part.
bool SafeTexturePath(const std::string& path);

// The tweak of every colour column of every row, for the tweak registry of
// the game: "lr." + preset + "." + column, the column index and its floats.
struct TweakEntry {
  std::string name;
  int column;
  float* values;
};
std::vector<TweakEntry> TweakEntries();

}  // namespace EnvPresets

// The current terrain's preset row; SetEnvironment with a name that is no
// preset falls back to "Orbit", so there is always a row once the table is
// loaded.
namespace Env {
void SetEnvironment(const std::string& name);
DataRow* Row();
void SetRow(DataRow* row);
std::array<float, 4> Colour(int column);
Vec3 LandTexColour(int set, int shade);
bool ShouldRenderPlants();
bool HasDesertPlants();
std::string WaterTechnique();
std::string TreeTexture();
std::string CloudTexture();
std::string Name();
// Loads the preset's scene textures (columns 29..32) into the effect.
void BindSceneTextures();
// The scene textures, then the rock textures of the rock kind (0 rock,
// else crag): the colour one as "g_txScene_RCol" (the fixed-function scene
// texture off the shader path), the normal one as "g_txScene_RNorm".
void BindRockTextures(int rockKind);
// The developer menu's labels.
const char* LocationLabel();
std::string EnvironmentLabel(int rockKind);
}  // namespace Env
