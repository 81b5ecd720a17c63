// facegen --out DIR: the crew face sources under DIR/Randoms/: the female and
// male piece folders with their placement lists, the shared piece table, the
// face control grid with its bind poses and morphs, and then, composed from
// those with the game's own portrait composer, the face sheet, the starting
// face atlas and the default portrait.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/PakFile.h"
#include "facegen/Morphs.h"
#include "facegen/Pieces.h"
#include "imaging/PngFile.h"
#include "imaging/faces/ComposePortrait.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceImage.h"

namespace {

bool WriteSet(const std::string& outDir, bool female, std::ofstream& table) {
  const std::string folder = female ? "Randoms/girls_robo512_png" : "Randoms/guys_robo512_png";
  std::filesystem::create_directories(std::filesystem::path(outDir) / folder);
  std::ofstream list;
  list.open(std::filesystem::path(outDir) / folder / "list.txt", std::ios::binary);
  list << "# Pieces of the " << (female ? "female" : "male") << " set and where their top-left corners go\n";
  bool ok = true;
  facegen::DrawSet(facegen::MakeFrame(female), [&](const std::string& name, const char* group, const std::string& tint,
                                                   const std::string& variant, const texgen::Canvas& canvas) {
    ok &= texgen::WritePng(canvas, outDir, folder + "/" + name + ".png");
    list << '"' << name << "\" = {pos={0, 0}}\n";
    table << name << ',' << (female ? 'F' : 'M') << ',' << group << ',' << tint << ',' << variant << '\n';
  });
  return ok && bool(list);
}

// The first hundred faces of the sheet in atlas order, for the atlas texture
// before a crew exists.
bool WriteMaster() {
  FaceImage sheet, atlas;
  sheet.LoadPng("Randoms/All.png");
  if (!sheet.HasPixels() || !atlas.Resize(kAtlasSize, kAtlasSize)) return false;
  for (int32_t i = 0; i < atlas.mCount; ++i) atlas.mPixels[i] = 0xFF000000u;
  for (int32_t n = 0; n < kAtlasTiles; ++n) {
    const TilePos from = SheetTilePos(n), to = AtlasTilePos(n);
    atlas.CopyRect(sheet, kTileSize, kTileSize, from.x, from.y, to.x, to.y);
  }
  atlas.SwapRedBlue();  // loaded blue first; the writer takes red first
  return SavePng("Randoms/Master.PNG", atlas.mPixels, atlas.mWidth, atlas.mHeight);
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) outDir = argv[i + 1];
  if (outDir.empty()) {
    std::fprintf(stderr, "usage: facegen --out DIR\n");
    return 2;
  }
  std::filesystem::create_directories(std::filesystem::path(outDir) / "Randoms");
  bool ok = true;
  {
    std::ofstream table(std::filesystem::path(outDir) / "Randoms/AssetDesc1.csv", std::ios::binary);
    table << "# piece, set, layer group, tint, variant\n";
    ok &= WriteSet(outDir, true, table);
    ok &= WriteSet(outDir, false, table);
    ok &= bool(table);
  }
  ok &= facegen::WriteGridAndMorphs(outDir);
  if (!ok) {
    std::fprintf(stderr, "facegen: writing the face sources failed\n");
    return 1;
  }

  // Compose from the loose files just written.
  if (chdir(outDir.c_str()) != 0) return 1;
  PakManager::sPackageMode = false;
  PakManager::sDiskFallback = true;
  {
    FaceFactory factory;
    ok &= GenerateFaceSheet("Randoms/All.png", nullptr);
    ok &= WriteMaster();
    FaceImage portrait, scratch, palette;
    ComposePortrait(BlankCrewFace(), 1, portrait, scratch, palette);
    std::filesystem::create_directories("Randoms/cg_female512_png");
    ok &= portrait.HasPixels() &&
          SavePng("Randoms/cg_female512_png/cg_female512.psd.png", portrait.mPixels, portrait.mWidth, portrait.mHeight);
  }
  if (!ok) {
    std::fprintf(stderr, "facegen: composing the face sheet failed\n");
    return 1;
  }
  return 0;
}
