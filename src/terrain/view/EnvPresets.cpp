/*
 * Keeps a table of named environment looks and feeds the chosen row to the renderer. Init defines
 * the columns, loads the rows and selects the fallback; after that the terrain's row pointer is
 * the only record of which look is current. The Env functions go through Row, which checks that
 * pointer against the table, and then read colours, flags or names by column number. The bind
 * functions pass the row's values to the effect under the column names, so those names must match
 * the effect's parameters.
 */
#include "terrain/view/EnvPresets.h"

#include <cmath>

#include "platform/gfx/Effect.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "terrain/view/RTerrain.h"

namespace EnvPresets {

namespace {

constexpr char kFallback[] = "Orbit";

// Columns starting with a small s, such as sCloudCol, are read by code only and are not sent to
// the effect.
bool Excluded(const std::string& column) { return !column.empty() && column[0] == 's'; }

// Values a file cannot mean: not finite, or too large to be a colour or a
// distance. They fall back to the column default.
void Sanitise(DataTable& t) {
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 0; c < kEnvColourColumns; ++c) {
      std::array<float, 4>& v = t.Row(r).Vec4At(c);
      for (float& f : v)
        if (!std::isfinite(f) || std::fabs(f) > 1e6f) f = 1.0f;
    }
}

}  // namespace

const std::array<const char*, 16>& Names() {
  static const std::array<const char*, 16> names = {
      "CityDay",  "CityDynamic", "CityNight", "Debug", "Desert",   "Jungle", "JungleOrig", "JungleSea",
      "JungleTest", "JungleToxic", "Lava",    "Mountain", "Orbit", "Poison", "SkyDawn",    "Warm"};
  return names;
}

const std::array<const char*, kEnvColumns>& ColumnNames() {
  // The order is binding: the kEnv column numbers index this list as well as the table.
  static const std::array<const char*, kEnvColumns> names = {
      "gSpecColCharLgt", "gSpecColCharSky", "gSpecColCharRim", "gSpecColLandLgt", "gSpecColLandSky",
      "gDifCol",         "gTDifCol",        "gTAltCol",        "gSkyAmbi",        "gRevAmbi",
      "gFogCol",         "lhtDir",          "gWaterA",         "gWaterB",         "gWaterC",
      "gWaterD",         "sCloudCol",       "sRainCol",        "sLightningCol",   "sLandTexA0",
      "sLandTexA1",      "sLandTexA2",      "sLandTexB0",      "sLandTexB1",      "sLandTexB2",
      "sLandTexC0",      "sLandTexC1",      "sLandTexC2",      "fog",             "g_txScene",
      "g_txSceneNM",     "g_txScene_B",     "g_txSceneNM_B",   "WaterIsLava",     "ShouldRenderPlants",
      "DesertPlants",    "HackRigEnum",     "WaterTechnique",  "CloudTexture",    "TreeTexture"};
  return names;
}

DataTable& Table() {
  static DataTable table;
  return table;
}

void DefineColumns() {
  DataTable& t = Table();
  // Lets Init and every Load call this without adding the columns twice.
  if (t.ColumnCount() == kEnvColumns) return;
  const auto& n = ColumnNames();
  for (int c = 0; c < kEnvColumns; ++c) {
    if (c < kEnvColourColumns) t.AddVec4Column(n[size_t(c)]);
    else if (c < kEnvWaterIsLava || c >= kEnvWaterTechnique) t.AddStringColumn(n[size_t(c)]);
    else t.AddIntColumn(n[size_t(c)]);
  }
}

void Load(const std::string& folder) {
  DefineColumns();
  const DataRow* current = Env::Row();
  // Copied before the load, because the rebuild leaves no row for the pointer to name.
  const std::string remembered = current ? current->mName : std::string();
  std::vector<std::string> names(Names().begin(), Names().end());
  Table().Load(folder, &names);
  Sanitise(Table());
  // A remembered name that is gone from the new table ends up on the fallback row.
  if (!remembered.empty()) Env::SetEnvironment(remembered);
  else Env::SetRow(nullptr);
}

void Init() {
  DefineColumns();
  Load("Rigs/");
  Table().Save("Rigs/Bk/");
  Env::SetEnvironment(kFallback);
}

void Shutdown() {
  // Saved first; once the rows are dropped there is nothing left to write.
  Table().Save("Rigs/Od/");
  Env::SetRow(nullptr);
  // Loading no names drops every row.
  const std::vector<std::string> none;
  Table().Load("Rigs/Od/", &none);
}

DataRow* Find(const std::string& name) { return Table().FindRow(name); }

DataRow* Pick(const std::string& name) {
  DataRow* row = Find(name);
  // Still null when the fallback row itself is absent, so callers must allow for no row.
  return row ? row : Find(kFallback);
}

int RowInt(const DataRow* row, int column) {
  // No row, or a column outside the integer block, reads as 0, which the flag queries take as off.
  if (!row || column < kEnvWaterIsLava || column > kEnvHackRig) return 0;
  return const_cast<DataRow*>(row)->IntAt(column);
}

std::array<float, 4> RowColour(const DataRow* row, int column) {
  // No row or a column that is not a colour gives white.
  if (!row || column < 0 || column >= kEnvColourColumns) return {1, 1, 1, 1};
  return const_cast<DataRow*>(row)->Vec4At(column);
}

std::vector<EnvConstant> ShaderConstants(const DataRow& row) {
  std::vector<EnvConstant> out;
  for (int c = 0; c < kEnvColourColumns; ++c) {
    const char* name = ColumnNames()[size_t(c)];
    if (Excluded(name)) continue;
    std::array<float, 4> v = RowColour(&row, c);
    if (c == kEnvSpecCharLgt || c == kEnvSpecCharSky || c == kEnvSpecLandLgt || c == kEnvSpecLandSky) {
      // Squared and scaled: a stored 0.5 becomes 2.5 here and 25 in the fourth component below.
      // The sign is lost, and the rim column is not among the four treated this way.
      for (int k = 0; k < 3; ++k) v[size_t(k)] = 10.0f * v[size_t(k)] * v[size_t(k)];
      v[3] = 100.0f * v[3] * v[3];
    }
    // A zFar so small that its inverse is not finite (0, or a denormal a
    // file may give) counts as no fog distance.
    if (c == kEnvFog) {
      // The effect gets the inverse distance: a zFar of 200 is sent as 0.005.
      const float inverse = 1.0f / v[0];
      v[0] = std::isfinite(inverse) ? inverse : 0.0f;
    }
    out.push_back({name, v});
  }
  return out;
}

void BindShaderConstants(const DataRow& row) {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect) return;
  for (const EnvConstant& c : ShaderConstants(row)) effect->SetVector(c.name, c.value.data());
}

void Blend(float t, const std::string& target, const std::string& from, const std::string& to) {
  DataRow* dst = Find(target);
  const DataRow* a = Find(from);
  const DataRow* b = Find(to);
  // All three rows must exist and t must be finite, or the target stays untouched. t is not
  // clamped, so 1.5 runs past the second row.
  if (!dst || !a || !b || !std::isfinite(t)) return;
  for (int c = 0; c < kEnvColourColumns; ++c) {
    // These are copies, so the target may also be one of the two sources. Only colour columns are
    // mixed; the target keeps its own flags and texture names.
    const auto va = RowColour(a, c), vb = RowColour(b, c);
    std::array<float, 4>& out = dst->Vec4At(c);
    for (size_t k = 0; k < 4; ++k) out[k] = (1.0f - t) * va[k] + t * vb[k];
  }
}

// Accepts relative paths of 1 to 200 bytes without a colon, a control character or a part that is
// exactly "..": "a/../b" is refused, "a..b/c" passes.
bool SafeTexturePath(const std::string& path) {
  if (path.empty() || path.size() > 200) return false;
  if (path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos) return false;
  size_t start = 0;
  // A trailing slash makes start equal to the size; substr then yields an empty last part and the
  // loop ends.
  while (start <= path.size()) {
    const size_t end = path.find_first_of("/\\", start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The unsigned cast keeps bytes above 127 from counting as negative and so as control
  // characters.
  for (char ch : path)
    if (static_cast<unsigned char>(ch) < 32) return false;
  return true;
}

// Names look like "lr.Orbit.gDifCol". The pointers lead straight into the table's rows, so the
// list must be fetched again after a load.
std::vector<TweakEntry> TweakEntries() {
  std::vector<TweakEntry> out;
  DataTable& t = Table();
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 0; c < kEnvColourColumns; ++c)
      out.push_back({"lr." + t.Row(r).mName + "." + ColumnNames()[size_t(c)], c, t.Row(r).Vec4At(c).data()});
  return out;
}

}  // namespace EnvPresets

namespace Env {

// A terrain may still point at a row of an earlier load (the table is
// rebuilt by every load and cleared at shut-down): such a row is no row.
DataRow* Row() {
  DataRow* row = RTerrain::Get().mPresetRow;
  DataTable& t = EnvPresets::Table();
  // Only addresses are compared; the stored pointer is not followed until it has matched a present
  // row.
  for (int i = 0; i < t.RowCount(); ++i)
    if (&t.Row(i) == row) return row;
  return nullptr;
}
void SetRow(DataRow* row) { RTerrain::Get().mPresetRow = row; }

void SetEnvironment(const std::string& name) { SetRow(EnvPresets::Pick(name)); }

std::array<float, 4> Colour(int column) { return EnvPresets::RowColour(Row(), column); }

Vec3 LandTexColour(int set, int shade) {
  // Three shades for each of three sets, stored in a row: set 1, shade 2 is offset 5, sLandTexB2.
  // Values out of range take the nearest end, so set 5 reads as 2.
  const auto v = Colour(kEnvLandTex0 + 3 * std::clamp(set, 0, 2) + std::clamp(shade, 0, 2));
  return Vec3(v[0], v[1], v[2]);
}

namespace {
int Int(int column) { return EnvPresets::RowInt(Row(), column); }
std::string Text(int column) {
  DataRow* r = Row();
  return r ? r->StringAt(column) : std::string();
}
}  // namespace

bool ShouldRenderPlants() { return Int(kEnvRenderPlants) != 0; }
bool HasDesertPlants() { return Int(kEnvDesertPlants) != 0; }
std::string WaterTechnique() { return Text(kEnvWaterTechnique); }
std::string TreeTexture() { return Text(kEnvTreeTexture); }
std::string CloudTexture() { return Text(kEnvCloudTexture); }
std::string Name() {
  DataRow* r = Row();
  return r ? r->mName : std::string();
}

void BindSceneTextures() {
  gfx::Effect* effect = Gfx::GetEffect();
  DataRow* r = Row();
  if (!effect || !r || !Texturehandler::Get()) return;
  // The four texture columns are adjacent, and each one's name is also the effect parameter it
  // fills.
  for (int c = kEnvSceneTex; c < kEnvSceneTex + 4; ++c) {
    const std::string& file = r->StringAt(c);
    // A refused path leaves that parameter as it was.
    if (!EnvPresets::SafeTexturePath(file)) continue;
    const int id = LoadTexture(file.c_str());
    if (gfx::Texture* tex = Texturehandler::Get()->GetTexture(id))
      effect->SetTexture(EnvPresets::ColumnNames()[size_t(c)], tex);
  }
}

void BindRockTextures(int rockKind) {
  BindSceneTextures();
  gfx::Effect* effect = Gfx::GetEffect();
  Texturehandler* h = Texturehandler::Get();
  if (!h) return;
  const char* colour = rockKind == 0 ? "Models/HiRes/RockBlob_Col.png" : "Models/HiRes/CragBlob_Col.png";
  const char* normal = rockKind == 0 ? "Models/HiRes/RockBlob_bent_normals.png" : "Models/HiRes/CragBlob_bent_normals.png";
  gfx::Texture* c = h->GetTexture(LoadTexture(colour));
  gfx::Texture* n = h->GetTexture(LoadTexture(normal));
  // The colour map goes to the effect or to the fixed-function stage, depending on the path; the
  // normal map below needs only an effect.
  if (Gfx::IsShaderPath()) {
    if (effect && c) effect->SetTexture("g_txScene_RCol", c);
  } else {
    Gfx::SetFixedFunctionTexture(c);
  }
  if (effect && n) effect->SetTexture("g_txScene_RNorm", n);
}

const char* LocationLabel() { return "Location"; }

// With no current row the name part is empty, giving "/Crag" for kind 0.
std::string EnvironmentLabel(int rockKind) { return Name() + "/" + (rockKind != 0 ? "Cliff" : "Crag"); }

}  // namespace Env
