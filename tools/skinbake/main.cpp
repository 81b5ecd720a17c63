// Bakes the starter skin: the gradient picture from the authored profiles,
// then the authored panels rendered, sliced and packed into the atlas by the
// game's own panel rebuild, run in a work folder so that its developer
// images stay out of the packed data.
//
//   skinbake --src data/GUIRenderer/Skin --work DIR --out GENERATED_DATA

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/files/PakFile.h"
#include "gui/panels/GUIRenderer.h"
#include "skinbake/SkinSource.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string src, work, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--src") == 0) src = argv[i + 1];
    else if (std::strcmp(argv[i], "--work") == 0) work = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (src.empty() || work.empty() || out.empty() || argc != 7) {
    std::fprintf(stderr, "usage: skinbake --src DIR --work DIR --out DIR\n");
    return 2;
  }
  const fs::path srcDir = fs::absolute(src), outDir = fs::absolute(out) / "GUIRenderer";
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(fs::path(work) / "GUIRenderer" / "Panels", ec);
  fs::create_directories(outDir, ec);
  fs::current_path(work, ec);
  if (ec) {
    std::fprintf(stderr, "skinbake: no work folder %s\n", work.c_str());
    return 1;
  }
  PakManager::sDiskFallback = true;

  std::vector<skinbake::Gradient> gradients;
  if (!skinbake::ReadGradients((srcDir / "Gradients.txt").string(), gradients)) return 1;
  if (!skinbake::WriteGradientBitmap(gradients, "GUIRenderer/Gradients.BMP")) return 1;

  GUIRenderer& gui = GUIRenderer::Get();
  if (!skinbake::ReadPanels((srcDir / "Panels.txt").string(), gui)) return 1;
  gui.mUpscale = 3;
  gui.Rebuild(1);

  int unplaced = 0, slices = 0;
  for (int i = 0; i < gui.PanelCount(); ++i)
    for (const auto& s : gui.Panel(i)->slices) {
      ++slices;
      if (s->atlasX < 0) ++unplaced;
    }
  if (unplaced) {
    std::fprintf(stderr, "skinbake: %d of %d slices did not fit the atlas\n", unplaced, slices);
    return 1;
  }
  for (const char* name : {"Panels.spf", "PRect.png", "Gradients.BMP"}) {
    fs::copy_file(fs::path("GUIRenderer") / name, outDir / name, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "skinbake: %s was not written\n", name);
      return 1;
    }
  }
  std::printf("skinbake: %d panels, %d slices\n", gui.PanelCount(), slices);
  return 0;
}
