#include "render/textures/TextureDecode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"
#include "imaging/BmpFile.h"
#include "imaging/ImageLimits.h"
#include "imaging/PngFile.h"
#include "render/gfx/RenderStats.h"
#include "render/textures/DecodeRules.h"
#include "render/textures/IconNames.h"

namespace {

IconSheetSources gSheetSources;
bool gSheetDumps = false;

// Pixels of a bitmap in the file's own byte order and rows; false when the
// file is missing or unreadable.
bool ReadBitmap(const char* name, RawPicture& out) {
  std::unique_ptr<BmpFile> bmp = BmpFile::CreateFromFileKeepOrder(name);
  if (!bmp || !bmp->mPixels || bmp->mWidth <= 0 || bmp->mHeight <= 0) {
    // Only a file that is there is worth a word; companions are often absent.
    if (bmp && bmp->mFound)
      ReportUnreadableFile(name, "not an uncompressed 24-bit bitmap of at most 4096 x 4096 pixels");
    return false;
  }
  out.width = bmp->mWidth;
  out.height = bmp->mHeight;
  out.channels = 3;
  const size_t bytes = size_t(bmp->mWidth) * size_t(bmp->mHeight) * 3;
  out.bytes.assign(bmp->mPixels, bmp->mPixels + bytes);
  return true;
}

// The PNG reader's rows, top row first, 3 or 4 bytes a pixel.
bool ReadPng(const char* name, RawPicture& out) {
  FILE* f = PakFOpen(name, "rb");
  if (!f) return false;
  uint32_t w = 0, h = 0;
  bool ok = false;
  const int init = PngReader::Init(f, &w, &h);
  if (init == PngReader::PNG_INIT_NOT_PNG) ReportUnreadableFile(name, "not a PNG file");
  if (init == PngReader::PNG_INIT_BAD_HEADER)
    ReportUnreadableFile(name, "a damaged PNG header, or a picture of more than 4096 x 4096 pixels");
  if (init == PngReader::PNG_INIT_OK) {
    uint8_t r, g, b;
    PngReader::GetBackground(&r, &g, &b);
    int channels = 0;
    uint32_t rowBytes = 0;
    if (const uint8_t* rows = PngReader::GetImage(2.2, &channels, &rowBytes)) {
      if ((channels == 3 || channels == 4) && rowBytes >= w * uint32_t(channels)) {
        out.width = int32_t(w);
        out.height = int32_t(h);
        out.channels = channels;
        const size_t line = size_t(w) * size_t(channels);
        out.bytes.resize(line * h);
        for (uint32_t y = 0; y < h; ++y) std::memcpy(&out.bytes[y * line], rows + size_t(y) * rowBytes, line);
        ok = true;
      }
      PngReader::Cleanup(true);
    } else {
      ReportUnreadableFile(name, "damaged PNG pixel data");
    }
  }
  PakFClose(f);
  return ok;
}

// The extension: the text after the last '.', or null.
const char* Extension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

// The two letters before the extension, as "_H", "_N" or "_C".
char RuleLetter(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (!dot || dot - name < 2 || dot[-2] != '_') return 0;
  return dot[-1];
}

bool DecodeBitmap(const char* name, TextureImage& out) {
  RawPicture main;
  if (!ReadBitmap(name, main)) return false;
  RawPicture comp[4];
  const RawPicture* found[4] = {};
  const char letters[4] = {'R', 'G', 'B', 'A'};
  for (int i = 0; i < 4; ++i) {
    // The suffix name lives in a buffer of the imaging layer until its next
    // call, so take a copy before reading.
    std::string companion = MakeBmpSuffixName(name, letters[i]);
    if (ReadBitmap(companion.c_str(), comp[i]) && comp[i].SameSize(main)) found[i] = &comp[i];
  }
  switch (RuleLetter(name)) {
    case 'H':
      out = ApplyHeightMapRule(main, found[3]);
      break;
    case 'N':
      out = ApplyNormalMapRule(main, found[3]);
      break;
    case 'C':
      out = ApplyBlockWarpRule(main);
      break;
    default:
      out = ApplyPlainRule(main, Companions{found[0], found[1], found[2], found[3]});
      break;
  }
  return !out.Empty();
}

bool DecodePngPicture(const char* name, TextureImage& out) {
  RawPicture png;
  if (!ReadPng(name, png)) return false;
  out = PngToTexture(png);
  return !out.Empty();
}

bool DecodePng(const char* name, TextureImage& out) {
  if (!DecodePngPicture(name, out)) return false;
  const size_t len = std::strlen(name);
  if (len >= 4) {
    std::string alphaName(name, len - 4);
    alphaName += "_A.png";
    TextureImage alpha;
    if (DecodePngPicture(alphaName.c_str(), alpha)) ApplyPngAlpha(out, alpha);
  }
  return true;
}

// A head picture as the portrait reader gives it: rows from the top, four-
// channel pictures as blue, green, red, alpha, three-channel ones as red,
// green, blue with alpha 255.
bool LoadHead(const std::string& name, int& width, int& height, std::vector<uint8_t>& pixels) {
  RawPicture png;
  if (!ReadPng(name.c_str(), png)) return false;
  width = png.width;
  height = png.height;
  const size_t n = size_t(width) * size_t(height);
  pixels.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* s = &png.bytes[i * png.channels];
    uint8_t* d = &pixels[i * 4];
    if (png.channels == 4) {
      d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
    } else {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    }
  }
  return true;
}

void WriteSheetDumps(const TextureImage& sheet) {
  CreatePathFolders("Out/Atlas.BMP");
  WriteBmpFromPixels32("Out/Atlas.BMP", sheet.pixels.data(), sheet.width * 4, sheet.width, sheet.height);
  CreatePathFolders("Out/IconDump/x.BMP");
  std::vector<uint8_t> rgb, px;
  for (int cell = 0; cell < kIconCellCount; ++cell) {
    const char* iconName = GetIconName(cell);
    if (!*iconName) continue;
    IconDumpPixels(sheet, cell, rgb);
    const int s = IconCellSize(sheet);
    px.assign(size_t(s) * s * 4, 0);
    for (size_t i = 0; i < size_t(s) * s; ++i) std::copy(&rgb[i * 3], &rgb[i * 3] + 3, &px[i * 4]);
    const std::string path = std::string("Out/IconDump/") + iconName + ".BMP";
    WriteBmpFromPixels32(path.c_str(), px.data(), s * 4, s, s);
  }
}

void FinishIconSheet(TextureImage& sheet) {
  ClearRightHalfOfCell(sheet, kTimerBackHalfCell);
  ClearRightHalfOfCell(sheet, kTimerFrontHalfCell);
  if (gSheetSources.portraitImageName) {
    // The portrait-name table is short; the bound only guards a source that
    // never reports its end.
    for (int i = 0; i < kIconCellCount; ++i) {
      const std::string head = gSheetSources.portraitImageName(i);
      if (head.empty()) break;
      int w = 0, h = 0;
      std::vector<uint8_t> pixels;
      if (!LoadHead(head, w, h, pixels)) continue;
      const bool mirrored = gSheetSources.mirrorHead && gSheetSources.mirrorHead(i);
      PasteHead(sheet, i, w, h, pixels.data(), mirrored);
    }
  }
  if (gSheetDumps) WriteSheetDumps(sheet);
}

void PostProcess(const char* name, TextureImage& image) {
  if (std::strstr(name, "ambient_normals.png")) RotateColourBytes(image);
  if (std::strcmp(name, kIconSheetName) == 0) FinishIconSheet(image);
}

void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

void SetIconSheetSources(IconSheetSources sources) { gSheetSources = std::move(sources); }
void SetIconSheetDumps(bool on) { gSheetDumps = on; }

bool DecodeTexture(const char* name, TextureImage& out) {
  out = TextureImage{};
  if (!name) return false;
  RenderStats::Increment(RenderStats::IMAGE_DECODES);
  bool ok = false;
  if (std::strcmp(name, kCursorTextureName) == 0) {
    MakeBuiltinCursor(out);
    ok = true;
  } else if (const char* ext = Extension(name)) {
    if (strcasecmp(ext, "PNG") == 0)
      ok = DecodePng(name, out);
    else if (strcasecmp(ext, "BMP") == 0)
      ok = DecodeBitmap(name, out);
  }
  if (!ok) {
    out = TextureImage{};
    return false;
  }
  PostProcess(name, out);
  return true;
}

bool TextureCacheEnabled() { return IsDebugOpt(DBG_CACHE_TEX); }

std::string TextureCachePath(const std::string& name) { return "Cache/tex/" + name + ".tex"; }

bool ReadTextureCache(const std::string& name, TextureImage& out) {
  FILE* f = PakFOpen(TextureCachePath(name).c_str(), "rb");
  if (!f) return false;
  bool ok = false;
  uint8_t header[8];
  if (PakFRead(header, 1, 8, f) == 8) {
    const uint32_t w = GetU32(header), h = GetU32(header + 4);
    // The size must be sane and match the file before it sizes anything.
    if (ImageSizeAllowed(w, h) && RemainingBytes(f) == int64_t(w) * int64_t(h) * 4) {
      TextureImage image;
      image.Allocate(int32_t(w), int32_t(h));
      if (PakFRead(image.pixels.data(), 1, image.pixels.size(), f) == image.pixels.size()) {
        out = std::move(image);
        ok = true;
      }
    }
  }
  PakFClose(f);
  return ok;
}

bool WriteTextureCache(const std::string& name, const TextureImage& image) {
  if (image.Empty()) return false;
  const std::string path = TextureCachePath(name);
  CreatePathFolders(path);
  FILE* f = PakFOpen(path.c_str(), "wb");
  if (!f) return false;
  uint8_t header[8];
  PutU32(header, uint32_t(image.width));
  PutU32(header + 4, uint32_t(image.height));
  bool ok = std::fwrite(header, 1, 8, f) == 8 &&
            std::fwrite(image.pixels.data(), 1, image.pixels.size(), f) == image.pixels.size();
  PakFClose(f);
  if (!ok) std::remove(path.c_str());
  return ok;
}
