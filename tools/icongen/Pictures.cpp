// Pictures drawn with the icon painter: the title lettering of the main menu
// and the interface's effect sheet (the star and beam glow filling the
// sheet, the ground decals in their row, the close cross).

#include <cmath>

#include "icongen/Painter.h"
#include "icongen/StrokeFont.h"
#include "texgen/TexGen.h"

namespace icongen {

namespace {

using texgen::Colour;

bool WriteTitleLettering(const std::string& outDir) {
  constexpr int kWidth = 1024, kHeight = 512;
  texgen::Canvas c(kWidth, kHeight, {0, 0, 0, 0});
  // A pale cloud band under the name.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
      const float band = 1.0f - texgen::SmoothStep(0.0f, 0.16f, std::fabs(v - 0.70f));
      const float across = 1.0f - texgen::SmoothStep(0.30f, 0.48f, std::fabs(u - 0.5f));
      const float cloud = texgen::TileFbm(u, v * 0.5f, 6, 4, 21);
      const float a = texgen::Clamp01(band * across * (cloud * 1.6f - 0.35f));
      c.At(x, y) = {0.78f, 0.80f, 0.86f, a * 0.8f};
    }
  }
  Drawing d;
  const Colour bronze{0.86f, 0.62f, 0.30f, 1}, light{1.0f, 0.88f, 0.58f, 1};
  AppendText(d, "ORMHOLD", 512, 220, 140, 38, bronze);
  AppendText(d, "ORMHOLD", 512, 220, 140, 12, light);
  d.push_back(MakeLine(10, {{150, 362}, {874, 362}}, bronze));
  d.push_back(MakePoly({{512, 340}, {540, 362}, {512, 384}, {484, 362}}, light));
  Finish finish;
  finish.outlineWidth = 6, finish.shadowDx = 8, finish.shadowDy = 10, finish.shadowSoftness = 16;
  Paint(d, finish, c);
  return texgen::WritePng(c, outDir, "GUI/titleimage4.png");
}

// 1024 square. Stars take the whole sheet as their sprite and beams its
// middle column, so the glow is centred and fills it; the ground decals
// sit in 64-pixel cells of the row that their texture rows name, drawn at
// both ends of the picture so either row order finds them.
bool WriteEffectSheet(const std::string& outDir) {
  constexpr int kSize = 1024;
  texgen::Canvas c(kSize, kSize, {1, 1, 1, 0});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot((x + 0.5f) / kSize - 0.5f, (y + 0.5f) / kSize - 0.5f) * 2;
      const float core = 1.0f - texgen::SmoothStep(0.0f, 0.35f, r);
      const float halo = std::pow(texgen::Clamp01(1.0f - r), 3.0f);
      c.At(x, y) = {1, 1, 1, texgen::Clamp01(core + halo * 0.6f)};
    }
  }
  Drawing cells;
  for (float top : {256.0f, 704.0f}) {
    const float cy = top + 32;
    for (int cell : {1, 6})  // the decal cells hold the decals alone
      for (int y = int(top); y < int(top) + 64; ++y)
        for (int x = cell * 64; x < cell * 64 + 64; ++x) c.At(x, y) = {1, 1, 1, 0};
    cells.push_back(MakeArc(64 + 32, cy, 24, 0, 360, 6, {1, 1, 1, 1}));  // 1: the focus ring
    cells.push_back(MakeCircle(6 * 64 + 32, cy, 10, {1, 1, 1, 1}));      // 6: the blob shadow core
  }
  Finish none;
  none.outline = none.shadow = none.shade = false;
  Paint(cells, none, c);
  // The blob shadow's soft edge.
  for (float top : {256.0f, 704.0f}) {
    for (int y = int(top); y < int(top) + 64; ++y) {
      for (int x = 6 * 64; x < 7 * 64; ++x) {
        const float r = std::hypot(x + 0.5f - (6 * 64 + 32), y + 0.5f - (top + 32)) / 30;
        c.At(x, y) = {1, 1, 1, texgen::Clamp01(1.0f - r * r)};
      }
    }
  }
  // The close cross in the top-left 64-pixel cell.
  Drawing cross{MakeBox(4, 4, 60, 60, 10, {0.56f, 0.14f, 0.13f, 1}),
                MakeLine(8, {{20, 20}, {44, 44}}, {0.96f, 0.95f, 0.92f, 1}),
                MakeLine(8, {{44, 20}, {20, 44}}, {0.96f, 0.95f, 0.92f, 1})};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) c.At(x, y) = {0, 0, 0, 0};
  Finish small;
  small.outlineWidth = 2, small.shadowDx = 1, small.shadowDy = 2, small.shadowSoftness = 3;
  Paint(cross, small, c);
  return texgen::WriteBmp(c, outDir, "GUI/DedovuGUI.BMP") && texgen::WriteBmpAlpha(c, outDir, "GUI/DedovuGUI.BMP");
}

}  // namespace

bool WritePictures(const std::string& outDir) {
  const bool title = WriteTitleLettering(outDir);
  return WriteEffectSheet(outDir) && title;
}

}  // namespace icongen
