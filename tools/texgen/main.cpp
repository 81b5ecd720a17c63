// texgen --out DIR [FAMILY...]
// Writes the starter textures below DIR under their game paths. With no
// family named, every family of the table is written. Each family is one
// source file; to add one, write its writer and give it a row here (and its
// files in CMakeLists.txt).

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "texgen/TexGen.h"

namespace texgen {
bool WriteLoadingMark(const std::string& outDir);
bool WriteLogo(const std::string& outDir);
bool WriteMenuBackdrop(const std::string& outDir);
bool WriteTitleImage(const std::string& outDir);
bool WriteMenuBackgrounds(const std::string& outDir);
bool WriteMapClouds(const std::string& outDir);
bool WriteStars(const std::string& outDir);
bool WriteLava(const std::string& outDir);
bool WriteGore(const std::string& outDir);
bool WriteShades(const std::string& outDir);
bool WriteMoon(const std::string& outDir);
bool WriteRecentSet(const std::string& outDir);
bool WriteWeatherBands(const std::string& outDir);
bool WriteGlobe(const std::string& outDir);
}  // namespace texgen

namespace {

struct Family {
  const char* name;
  texgen::FamilyWriter write;
};

const Family kFamilies[] = {
    {"loading", texgen::WriteLoadingMark},  // GUI/Loading.BMP, GUI/Loading_A.BMP
    {"logo", texgen::WriteLogo},            // GUI/quilmere.BMP
    {"backdrop", texgen::WriteMenuBackdrop},  // GUI/Shady.png
    {"title", texgen::WriteTitleImage},     // GUI/titleimage3.png
    {"backgrounds", texgen::WriteMenuBackgrounds},  // GUI/Background0.png .. GUI/Background2.png
    {"mapclouds", texgen::WriteMapClouds},  // Clouds/MapCloud.bmp, Clouds/MapCloud1.bmp, Clouds/Cirrus.BMP
    {"stars", texgen::WriteStars},          // Stars.BMP
    {"lava", texgen::WriteLava},            // Tex/Lava.BMP
    {"gore", texgen::WriteGore},            // Tex/Gore.BMP
    {"shades", texgen::WriteShades},        // Tex/Shades.BMP
    {"moon", texgen::WriteMoon},            // Tex/Moon.png
    {"weather", texgen::WriteWeatherBands},  // Clouds/Whistle.BMP, Clouds/Rain.BMP with their _A companions
    {"globe", texgen::WriteGlobe},          // Tex/Planet.BMP, Clouds/surf.BMP, Tex/GridGlow.BMP, Tex/Cloudy.BMP, Tex/MapTrail.BMP
    {"recent", texgen::WriteRecentSet},     // GUI/black.BMP, red.BMP, Stripe.png, tcol.BMP, Smash.BMP, Back2.BMP
};

int Usage() {
  std::fprintf(stderr, "usage: texgen --out DIR [FAMILY...]\nfamilies:");
  for (const Family& f : kFamilies) {
    std::fprintf(stderr, " %s", f.name);
  }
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
    } else if (argv[i][0] == '-') {
      return Usage();
    } else {
      wanted.emplace_back(argv[i]);
    }
  }
  if (out.empty()) {
    return Usage();
  }
  for (const std::string& name : wanted) {
    bool known = false;
    for (const Family& f : kFamilies) {
      known = known || name == f.name;
    }
    if (!known) {
      std::fprintf(stderr, "texgen: no family \"%s\"\n", name.c_str());
      return Usage();
    }
  }
  int failures = 0;
  for (const Family& f : kFamilies) {
    bool chosen = wanted.empty();
    for (const std::string& name : wanted) {
      chosen = chosen || name == f.name;
    }
    if (chosen && !f.write(out)) {
      std::fprintf(stderr, "texgen: could not write family \"%s\" below %s\n", f.name, out.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
