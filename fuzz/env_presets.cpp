// The environment presets from arbitrary files: the input, cut at zero
// bytes, gives "Jungle.csv", "Desert.csv" and "Orbit.csv" (the fallback) of
// a preset folder; the table is loaded from it and used as the terrain and
// the scene use it. Every colour stays finite and within the load's bound,
// every constant the shaders are given is finite, a blend of two presets
// too, an unknown name falls back to a row whose land tints are finite, and
// every texture name the checks let through is a relative path without
// a ".." part.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzTempFile.h"
#include "core/files/PakFile.h"
#include "terrain/view/EnvPresets.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    const std::string made = FuzzTempPath("-rigs") + "/";
    std::filesystem::create_directories(made);
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzTempPath("-rigs"), ec);
    });
    return made;
  }();
  return folder;
}

bool Finite(const std::array<float, 4>& v) {
  for (float f : v)
    if (!std::isfinite(f)) return false;
  return true;
}

// No leading separator, no drive, no ".." part.
bool InsideTheData(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find_first_of("/\\", start);
    if (path.substr(start, end == std::string::npos ? std::string::npos : end - start) == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

void CheckName(const std::string& name) {
  if (EnvPresets::SafeTexturePath(name)) FUZZ_CHECK(InsideTheData(name));
}

void CheckRow(const DataRow& row) {
  for (int c = 0; c < kEnvColourColumns; ++c) {
    const std::array<float, 4> v = EnvPresets::RowColour(&row, c);
    FUZZ_CHECK(Finite(v));
    for (float f : v) FUZZ_CHECK(std::fabs(f) <= 1e6f);
  }
  for (const EnvConstant& c : EnvPresets::ShaderConstants(row)) FUZZ_CHECK(Finite(c.value));
  for (int c = kEnvSceneTex; c < kEnvSceneTex + 4; ++c) CheckName(const_cast<DataRow&>(row).StringAt(c));
  for (int c = kEnvWaterIsLava; c <= kEnvHackRig; ++c) (void)EnvPresets::RowInt(&row, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PakManager::sDiskFallback = true;  // the preset folder holds plain files
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"Jungle", "Desert", "Orbit"}) {
    const size_t zero = rest.find('\0');
    const std::string_view piece = rest.substr(0, zero);
    FUZZ_CHECK(FuzzWriteFile(Folder() + name + ".csv", reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
    rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
  }
  EnvPresets::Load(Folder());
  FUZZ_CHECK(EnvPresets::Table().RowCount() == 16);
  for (int r = 0; r < EnvPresets::Table().RowCount(); ++r) CheckRow(EnvPresets::Table().Row(r));

  EnvPresets::Blend(0.5f, "Debug", "Jungle", "Desert");
  CheckRow(*EnvPresets::Find("Debug"));
  for (const char* name : {"Jungle", "Desert", "NoSuchPlace"}) {
    Env::SetEnvironment(name);
    FUZZ_CHECK(Env::Row() != nullptr);
    for (int set = 0; set < 3; ++set) {
      const Vec3 c = Env::LandTexColour(set, set);
      FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    }
    CheckName(Env::TreeTexture());
    CheckName(Env::CloudTexture());
    (void)Env::WaterTechnique();
    (void)Env::ShouldRenderPlants();
  }
  Env::SetRow(nullptr);
  return 0;
}
