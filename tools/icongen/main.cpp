// icongen --out DIR --table FILE [PART...]
// Draws the interface's vector art below DIR under its game paths: the icon
// sheet from the icon table FILE, the portrait heads and the pictures drawn
// with the same painter. With no part named, every part is written.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "icongen/IconSheet.h"
#include "icongen/IconTable.h"
#include "imaging/PngFile.h"

namespace icongen {
bool WriteHeads(const std::string& outDir);
bool WritePictures(const std::string& outDir);
bool WriteHelpPictures(const std::vector<unsigned char>& sheet, const std::string& outDir);
}  // namespace icongen

namespace {

std::string gTable;

// The sheet is painted once and serves both the sheet and the help pictures.
const std::vector<unsigned char>* Sheet() {
  static std::vector<unsigned char> rgba;
  static bool painted = false, ok = false;
  if (!painted) {
    painted = true;
    std::vector<icongen::IconDef> icons;
    std::string error;
    ok = icongen::LoadIconTable(gTable, icons, error) && icongen::PaintIconSheet(icons, rgba, error);
    if (!ok) std::fprintf(stderr, "icongen: %s\n", error.c_str());
  }
  return ok ? &rgba : nullptr;
}

bool WriteHelp(const std::string& outDir) {
  const std::vector<unsigned char>* sheet = Sheet();
  return sheet && icongen::WriteHelpPictures(*sheet, outDir);
}

bool WriteSheet(const std::string& outDir) {
  const std::vector<unsigned char>* sheet = Sheet();
  if (!sheet) return false;
  const std::vector<unsigned char>& rgba = *sheet;
  std::error_code ec;
  std::filesystem::create_directories(outDir + "/GUI", ec);
  const std::string path = outDir + "/GUI/Icons.PNG";
  return !ec && SavePng(path.c_str(), rgba.data(), icongen::kSheetPixels, icongen::kSheetPixels);
}

struct Part {
  const char* name;
  bool (*write)(const std::string& outDir);
};

const Part kParts[] = {
    {"icons", WriteSheet},                 // GUI/Icons.PNG
    {"heads", icongen::WriteHeads},        // Heads/*.png, Heads/*.BMP
    {"pictures", icongen::WritePictures},  // GUI/titleimage4.png, GUI/DedovuGUI.BMP
    {"help", WriteHelp},                   // Tex/Help/*.png, the help screen's illustrations
};

int Usage() {
  std::fprintf(stderr, "usage: icongen --out DIR --table FILE [PART...]\nparts:");
  for (const Part& p : kParts) std::fprintf(stderr, " %s", p.name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) {
      gTable = argv[++i];
    } else if (argv[i][0] == '-') {
      return Usage();
    } else {
      wanted.emplace_back(argv[i]);
    }
  }
  if (out.empty() || gTable.empty()) return Usage();
  for (const std::string& name : wanted) {
    bool known = false;
    for (const Part& p : kParts) known = known || name == p.name;
    if (!known) {
      std::fprintf(stderr, "icongen: no part \"%s\"\n", name.c_str());
      return Usage();
    }
  }
  int failures = 0;
  for (const Part& p : kParts) {
    bool chosen = wanted.empty();
    for (const std::string& name : wanted) chosen = chosen || name == p.name;
    if (chosen && !p.write(out)) {
      std::fprintf(stderr, "icongen: could not write \"%s\" below %s\n", p.name, out.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
