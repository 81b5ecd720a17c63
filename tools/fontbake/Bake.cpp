#include "fontbake/Bake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "fontbake/Atlas.h"
#include "fontbake/DistanceField.h"
#include "fontbake/FaceRaster.h"
#include "fontbake/Sprites.h"
#include "imaging/BmpFile.h"
#include "render/engine/FontFile.h"
#include "render/engine/FontTable.h"

namespace fontbake {

namespace {

enum class Kind { kCoverage, kDistance };

struct FontStyle {
  const char* mFace;
  Kind mKind;
  float mWeight;  // stroke change, fraction of the em
  bool mOutline;  // a dark one-pixel rim around the white glyph
};

// Index by index with the font table. Thin and its large form F2 have their
// strokes thinned; F4 and F8 are bold, as TipB is.
const FontStyle kStyles[kFontCount] = {
    {"DejaVuSans.ttf", Kind::kCoverage, -0.03f, false},      // Thin
    {"DejaVuSans.ttf", Kind::kCoverage, 0.0f, false},        // Tip
    {"DejaVuSans-Bold.ttf", Kind::kCoverage, 0.0f, false},   // TipB
    {"DejaVuSans.ttf", Kind::kCoverage, 0.0f, false},        // Sub
    {"DejaVuSans.ttf", Kind::kCoverage, 0.0f, true},         // SubO
    {"DejaVuSans.ttf", Kind::kCoverage, 0.0f, false},        // Mid
    {"DejaVuSans-Bold.ttf", Kind::kCoverage, 0.0f, false},   // Fat
    {"DejaVuSans-Bold.ttf", Kind::kCoverage, 0.0f, false},   // Big
    {"DejaVuSans.ttf", Kind::kCoverage, 0.0f, false},        // Sys
    {"DejaVuSans.ttf", Kind::kDistance, -0.03f, false},      // F2
    {"DejaVuSans.ttf", Kind::kDistance, 0.0f, false},        // F3
    {"DejaVuSans-Bold.ttf", Kind::kDistance, 0.0f, false},   // F4
    {"DejaVuSans-Bold.ttf", Kind::kDistance, 0.0f, false},   // F8
};

// The text passes step lines by 0.75 of the size, so the em is that much of
// the nominal size: ascenders and descenders of neighbouring lines then do
// not meet.
constexpr float kEmPerSize = 0.75f;
// Distance glyphs are drawn 0.2 sizes left of the pen; their cells carry the
// same margin round the ink. The field reaches a little less far than the
// margin, so every cell's outermost texels are exactly 0.
constexpr float kDistanceMargin = 0.2f;
constexpr float kDistanceSpread = 0.18f;
constexpr int kFineFactor = 8;
constexpr int kAtlasWidth = 1024;

// A glyph waiting for its place in the atlas.
struct Pending {
  int mFont = 0;
  Glyph mGlyph;
  Cell* mCell = nullptr;  // null for glyphs with nothing to draw
};

// The glyph's coverage with a border, and with the rim where asked. The rim
// is the coverage spread by one texel; the glyph stays white inside it.
Cell CoverageCell(const Raster& r, int border, bool outline) {
  Cell cell = BlankCell(r.mWidth + 2 * border, r.mHeight + 2 * border);
  std::vector<float> core(cell.mAlpha.size(), 0.0f);
  for (int y = 0; y < r.mHeight; ++y)
    for (int x = 0; x < r.mWidth; ++x)
      core[static_cast<size_t>(y + border) * cell.mWidth + x + border] =
          r.mCoverage[static_cast<size_t>(y) * r.mWidth + x] / 255.0f;
  for (int y = 0; y < cell.mHeight; ++y)
    for (int x = 0; x < cell.mWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * cell.mWidth + x;
      float alpha = core[i];
      if (outline)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= cell.mWidth || ny >= cell.mHeight) continue;
            const float reach = (dx != 0 && dy != 0) ? 0.6f : 1.0f;
            alpha = std::max(alpha, reach * core[static_cast<size_t>(ny) * cell.mWidth + nx]);
          }
      cell.mAlpha[i] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
      cell.mColour[i] = alpha > 0.0f ? static_cast<uint8_t>(std::lround(core[i] / alpha * 255.0f)) : 255;
    }
  return cell;
}

Glyph BakeCoverageGlyph(const Face& face, const FontStyle& style, int32_t code, float size,
                        std::vector<std::unique_ptr<Cell>>& cells, Cell*& cellOut) {
  const int em = static_cast<int>(std::lround(size * kEmPerSize));
  const float baseline = std::ceil(face.Descent() * float(em));
  const Raster r = face.RenderCrisp(code, em, style.mWeight);
  Glyph g;
  g.mCode = code;
  const int rim = style.mOutline ? 1 : 0;
  g.mAdvance = (std::round(r.mAdvance) + float(rim)) / size;
  cellOut = nullptr;
  if (r.mWidth == 0 || r.mHeight == 0) return g;
  // One clear texel round the glyph, so filtering at the quad's edge never
  // reaches a neighbour.
  const int border = 1 + rim;
  cells.push_back(std::make_unique<Cell>(CoverageCell(r, border, style.mOutline)));
  cellOut = cells.back().get();
  const float left = float(r.mLeft - border);
  const float top = baseline + float(r.mTop + border);
  g.mX0 = left / size;
  g.mX1 = (left + float(cellOut->mWidth)) / size;
  g.mY1 = top / size;
  g.mY0 = (top - float(cellOut->mHeight)) / size;
  return g;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

Glyph BakeDistanceGlyph(const Face& face, const FontStyle& style, int32_t code, float size,
                        std::vector<std::unique_ptr<Cell>>& cells, Cell*& cellOut) {
  const float em = size * kEmPerSize;
  const float baseline = face.Descent() * em;
  const int f = kFineFactor;
  const Raster r = face.RenderFine(code, em, f, style.mWeight);
  Glyph g;
  g.mCode = code;
  g.mAdvance = r.mAdvance / size;
  cellOut = nullptr;
  if (r.mWidth == 0 || r.mHeight == 0) return g;

  const int margin = static_cast<int>(std::lround(size * kDistanceMargin));
  // Texel column i covers fine columns [i f, (i + 1) f) from the pen; texel
  // row j covers fine rows [j f, (j + 1) f) up from the baseline.
  const int i0 = FloorDiv(r.mLeft, f) - margin, i1 = CeilDiv(r.mLeft + r.mWidth, f) + margin;
  const int j0 = FloorDiv(r.mTop - r.mHeight, f) - margin, j1 = CeilDiv(r.mTop, f) + margin;
  const int w = i1 - i0, h = j1 - j0;
  const int fw = w * f, fh = h * f;
  std::vector<uint8_t> inside(static_cast<size_t>(fw) * fh, 0);
  const int col0 = r.mLeft - i0 * f, row0 = j1 * f - r.mTop;
  for (int y = 0; y < r.mHeight; ++y)
    for (int x = 0; x < r.mWidth; ++x)
      inside[static_cast<size_t>(row0 + y) * fw + col0 + x] = r.mCoverage[static_cast<size_t>(y) * r.mWidth + x] >= 128;
  const std::vector<float> field = Downsample(SignedDistance(inside, fw, fh), fw, fh, f);

  cells.push_back(std::make_unique<Cell>(BlankCell(w, h)));
  cellOut = cells.back().get();
  for (size_t i = 0; i < field.size(); ++i) cellOut->mAlpha[i] = EncodeDistance(field[i], size * kDistanceSpread);
  g.mX0 = float(i0) / size + kDistanceMargin;
  g.mX1 = float(i1) / size + kDistanceMargin;
  g.mY0 = (baseline + float(j0)) / size;
  g.mY1 = (baseline + float(j1)) / size;
  return g;
}

void SetTextureCorners(float& u0, float& v0, float& u1, float& v1, const Cell& cell, const Atlas& atlas) {
  // v counts up from the bottom row of the picture, which the loader uploads
  // first; (u0, v0) is the cell's top-left corner, (u1, v1) its bottom-right.
  u0 = float(cell.mX) / float(atlas.mWidth);
  u1 = float(cell.mX + cell.mWidth) / float(atlas.mWidth);
  v0 = 1.0f - float(cell.mY) / float(atlas.mHeight);
  v1 = 1.0f - float(cell.mY + cell.mHeight) / float(atlas.mHeight);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

// The characters baked into a font: its row's own set and, for a font that
// has one, every printable ASCII character as well. The game's texts use
// more than the rows' sets (";" in the help, "<" and "_" in tables), and a
// character a font lacks draws as nothing. A set without small letters
// stays without them: the lookup draws those as capitals.
std::vector<int32_t> BakedCodes(int font) {
  std::vector<int32_t> codes = ExpandFontCharset(GetFontCharset(font));
  if (codes.empty()) return codes;
  const bool small = std::find(codes.begin(), codes.end(), 'a') != codes.end();
  for (int32_t c = ' '; c < 0x7F; ++c) {
    if (!small && c >= 'a' && c <= 'z') continue;
    if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
  }
  return codes;
}

}  // namespace

BakeResult BakeFonts(const std::string& faceFolder, const std::string& outFolder) {
  FreeTypeLibrary library;
  std::map<std::string, std::unique_ptr<Face>> faces;
  std::vector<std::unique_ptr<Cell>> cells;
  std::vector<Pending> pending;

  for (int font = 0; font < kFontCount; ++font) {
    const FontStyle& style = kStyles[font];
    auto& face = faces[style.mFace];
    if (!face) face = std::make_unique<Face>(library, faceFolder + "/" + style.mFace);
    const float size = float(GetFontStyleSize(font));
    for (int32_t code : BakedCodes(font)) {
      if (!face->HasGlyph(code)) continue;  // the lookup's default glyph stands in
      Pending p;
      p.mFont = font;
      p.mGlyph = style.mKind == Kind::kCoverage ? BakeCoverageGlyph(*face, style, code, size, cells, p.mCell)
                                                : BakeDistanceGlyph(*face, style, code, size, cells, p.mCell);
      pending.push_back(p);
    }
  }

  // Every font shares one set of sprite cells.
  std::vector<Cell*> spriteCells;
  for (int s = 0; s < kFontSpriteCount; ++s) {
    cells.push_back(std::make_unique<Cell>(DrawSprite(s)));
    spriteCells.push_back(cells.back().get());
  }

  std::vector<Cell*> all;
  for (auto& cell : cells) all.push_back(cell.get());
  const Atlas atlas = Pack(all, kAtlasWidth, 1);

  FontFileData::SpriteArray sprites{};
  for (int s = 0; s < kFontSpriteCount; ++s) {
    const SpriteQuad q = SpriteQuadOf(s);
    float u0, v0, u1, v1;
    SetTextureCorners(u0, v0, u1, v1, *spriteCells[static_cast<size_t>(s)], atlas);
    FontSprite& sprite = sprites[static_cast<size_t>(s)];
    // The last word repeats the advance that the symbol tag derives, x0 + x1.
    const float words[9] = {q.mX0, q.mY0, q.mX1, q.mY1, u0, v0, u1, v1, q.mX0 + q.mX1};
    for (int w = 0; w < 9; ++w) sprite.SetFloat(w, words[w]);
  }

  BakeResult result;
  for (int font = 0; font < kFontCount; ++font) {
    FontFileData file;
    file.mPixelSize = float(GetFontStyleSize(font));
    file.mSprites = sprites;
    for (Pending& p : pending) {
      if (p.mFont != font) continue;
      if (p.mCell) SetTextureCorners(p.mGlyph.mU0, p.mGlyph.mV0, p.mGlyph.mU1, p.mGlyph.mV1, *p.mCell, atlas);
      file.mGlyphs.push_back(p.mGlyph);
    }
    result.mGlyphs += static_cast<int>(file.mGlyphs.size());
    WriteFile(outFolder + "/Normal" + std::to_string(font) + ".Fnt", WriteFontFile(file));
  }
  // 24-bit pictures carry no alpha: it goes into the "_A" companion that
  // the texture loader reads beside a bitmap.
  std::vector<uint8_t> pixels(atlas.mColour.size() * 4);
  for (size_t i = 0; i < atlas.mColour.size(); ++i) {
    pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = atlas.mColour[i];
    pixels[i * 4 + 3] = atlas.mAlpha[i];
  }
  const std::string picture = outFolder + "/Normal.bmp";
  if (!WriteBmpFlipped(picture.c_str(), pixels.data(), atlas.mWidth * 4, atlas.mWidth, atlas.mHeight, true) ||
      !std::filesystem::exists(MakeBmpNameA(picture.c_str())))
    throw std::runtime_error("cannot write the font texture in " + outFolder);
  result.mAtlasWidth = atlas.mWidth;
  result.mAtlasHeight = atlas.mHeight;
  return result;
}

}  // namespace fontbake
