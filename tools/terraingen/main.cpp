// terraingen --out DIR
// Writes the battle ground's data below DIR under their game paths: the
// sixteen environment presets "Rigs/<Name>.csv", the land patch textures
// "Patchy/<Name>_<set>.BMP" of the five battle looks and the noise texture
// "Patchy/Noise.BMP" (from the land texturing's own formulas), and the scene
// textures of the ground: "Tex/LandDetail.BMP", "Tex/Ripple.BMP",
// "Tex/CloudShadow.BMP" and "Tex/Rumple.BMP". Every file is the same, byte
// for byte, on every run.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/DataTable.h"
#include "core/math/Noise.h"
#include "imaging/BmpFile.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/LandPatches.h"
#include "terraingen/Presets.h"
#include "texgen/TexGen.h"

namespace {

namespace fs = std::filesystem;

// Missing parent directories are made first, so a fresh output directory needs no setup. Binary
// mode keeps the line ends exactly as they stand in the text on every platform.
bool WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The close comes first in the condition so that it also happens after a short write; buffered
  // bytes that fail to reach the disk at close count as a failure too.
  return std::fclose(f) == 0 && ok;
}

// A 1024 x 1024 picture from a pixel function giving bytes blue, green, red
// at (column, stored row).
template <class F> bool WritePicture(const std::string& path, F pixel) {
  constexpr int S = 1024;
  std::vector<uint8_t> rgb(size_t(S) * S * 3);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const std::array<uint8_t, 3> p = pixel(x, y);
      uint8_t* q = &rgb[(size_t(y) * S + size_t(x)) * 3];
      // The pixel function gives blue first and the buffer wants red first, so the ends swap: {10,
      // 20, 30} is stored as 30, 20, 10.
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
    }
  fs::create_directories(fs::path(path).parent_path());
  return WriteBmpFromRgb(path.c_str(), rgb.data(), S * 3, S, S);
}

// Each preset becomes a row of the shared table, and its file is that row's text, so the table
// decides the format. The columns are defined before the first row is added.
bool WritePresets(const std::string& out) {
  DataTable& t = EnvPresets::Table();
  EnvPresets::DefineColumns();
  bool ok = true;
  for (const terraingen::PresetValues& p : terraingen::AllPresets()) {
    DataRow& row = t.AddRow(p.name);
    // The loops fill the column ranges given in PresetValues; its array sizes and the kEnv
    // constants must change together.
    for (int c = 0; c < 29; ++c) row.Vec4At(c) = p.colours[size_t(c)];
    for (int c = 0; c < 4; ++c) row.StringAt(kEnvSceneTex + c) = p.sceneTextures[size_t(c)];
    for (int c = 0; c < 4; ++c) row.IntAt(kEnvWaterIsLava + c) = p.switches[size_t(c)];
    for (int c = 0; c < 3; ++c) row.StringAt(kEnvWaterTechnique + c) = p.names[size_t(c)];
    // The write stands left of the && so that an earlier failure does not skip the remaining
    // files.
    ok = WriteText(out + "/Rigs/" + p.name + ".csv", t.RowText(row)) && ok;
  }
  return ok;
}

bool WritePatches(const std::string& out) {
  bool ok = true;
  for (const terraingen::PresetValues& p : terraingen::AllPresets()) {
    bool painted = false;
    for (const std::string& n : terraingen::PaintedPresets()) painted = painted || n == p.name;
    if (!painted) continue;
    for (int s = 0; s < 3; ++s) {
      // Each set reads three neighbouring colour columns: set 2 takes offsets 6, 7 and 8 from
      // kEnvLandTex0. The fourth component is not used.
      const auto& c0 = p.colours[size_t(kEnvLandTex0 + 3 * s)];
      const auto& c1 = p.colours[size_t(kEnvLandTex0 + 3 * s + 1)];
      const auto& c2 = p.colours[size_t(kEnvLandTex0 + 3 * s + 2)];
      const Vec3 t0(c0[0], c0[1], c0[2]), t1(c1[0], c1[1], c1[2]), t2(c2[0], c2[1], c2[2]);
      ok = WritePicture(out + "/" + landpatch::PatchPath(p.name, s),
                        [&](int x, int y) { return landpatch::PatchPixel(x, y, t0, t1, t2); }) &&
           ok;
    }
  }
  return WritePicture(out + "/" + landpatch::kNoisePath, landpatch::NoisePixel) && ok;
}

bool WriteSceneTextures(const std::string& out) {
  using texgen::Canvas;
  constexpr int S = 256;
  // All four pictures are filled in one pass, each noise field with its own seed so that their
  // patterns differ.
  Canvas detail(S, S), ripple(S, S), shadow(S, S), rumple(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float u = float(x) / S, v = float(y) / S;
      const float d = texgen::TileFbm(u, v, 8, 5, 4301);
      // Contrast shrinks around middle grey: noise 1 gives 0.95 and 0 gives 0.05, so the red
      // factor 1.02 still stays below 1.
      const float g = texgen::Clamp01(0.5f + (d - 0.5f) * 0.9f);
      detail.At(x, y) = {g * 1.02f, g, g * 0.97f, 1};
      const float a = texgen::TileFbm(u, v, 6, 4, 4302), b = texgen::TileFbm(u, v, 6, 4, 4303);
      ripple.At(x, y) = {texgen::Clamp01(a), texgen::Clamp01(b), 1, 1};
      const float c = texgen::SmoothStep(0.42f, 0.62f, texgen::TileFbm(u, v, 4, 4, 4304));
      // Noise up to 0.42 leaves full light at 1, and from 0.62 on the shade bottoms out at 0.4.
      shadow.At(x, y) = {1 - 0.6f * c, 1 - 0.6f * c, 1 - 0.6f * c, 1};
      const float r = texgen::TileFbm(u, v, 16, 3, 4305);
      rumple.At(x, y) = {r, r, r, 1};
    }
  bool ok = texgen::WriteBmp(detail, out, "Tex/LandDetail.BMP");
  ok = texgen::WriteBmp(ripple, out, "Tex/Ripple.BMP") && ok;
  ok = texgen::WriteBmp(shadow, out, "Tex/CloudShadow.BMP") && ok;
  return texgen::WriteBmp(rumple, out, "Tex/Rumple.BMP") && ok;
}

}  // namespace

// Exits with 2 on wrong arguments, 1 when a file failed and 0 otherwise; a failed step does not
// stop the later ones.
int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
    std::fprintf(stderr, "usage: terraingen --out DIR\n");
    return 2;
  }
  const std::string out = argv[2];
  InitNoise();
  bool ok = WritePresets(out);
  ok = WritePatches(out) && ok;
  ok = WriteSceneTextures(out) && ok;
  if (!ok) std::fprintf(stderr, "terraingen: a file could not be written below %s\n", out.c_str());
  return ok ? 0 : 1;
}
