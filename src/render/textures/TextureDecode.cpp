#include "render/textures/TextureDecode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <strings.h>
#include <system_error>
#include <utility>
#include <vector>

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

// A decode on a worker keeps what it would say of unreadable files here, so
// that it is said when the main thread takes the result, after libpng's
// messages, as a decode at that moment would say it.
using UnreadableNotes = std::vector<std::pair<std::string, std::string>>;
thread_local UnreadableNotes* tUnreadable = nullptr;

void Unreadable(const std::string& name, const char* why) {
  if (tUnreadable)
    tUnreadable->emplace_back(name, why);
  else
    ReportUnreadableFile(name, why);
}

// Where a decode takes its files from: the bytes of the whole file, or
// false when there is none.
using FileSource = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

// Keeps what a bitmap record read, or says why a file that is there could
// not be read.
bool TakeBitmap(const char* name, const BmpFile& bmp, RawPicture& out) {
  if (!bmp.mPixels || bmp.mWidth <= 0 || bmp.mHeight <= 0) {
    // Only a file that is there is worth a word; companions are often absent.
    if (bmp.mFound) Unreadable(name, "not an uncompressed 24-bit bitmap of at most 4096 x 4096 pixels");
    return false;
  }
  out.width = bmp.mWidth;
  out.height = bmp.mHeight;
  out.channels = 3;
  const size_t bytes = size_t(bmp.mWidth) * size_t(bmp.mHeight) * 3;
  out.bytes.assign(bmp.mPixels, bmp.mPixels + bytes);
  return true;
}

// Pixels of a bitmap in the file's own byte order and rows; false when the
// file is missing or unreadable. Without a source the file is read through
// the package layer (main thread); with one, from the bytes it gives.
bool ReadBitmap(const FileSource* files, const char* name, RawPicture& out) {
  BmpFile bmp;
  if (!files) {
    bmp.LoadFileOrder(name);
  } else {
    std::vector<uint8_t> bytes;
    if ((*files)(name, bytes)) bmp.LoadFromBytes(bytes.data(), bytes.size(), false);
  }
  return TakeBitmap(name, bmp, out);
}

// The largest picture file read whole: the largest picture allowed, stored
// uncompressed at 16 bits a channel with alpha, and room for its chunks.
constexpr int64_t kMaxPictureFileBytes = kMaxImagePixels * 8 + (int64_t{1} << 20);

// The whole file through the package layer, which serves the main thread
// only. A file larger than the largest picture allowed reads as absent.
bool ReadPackageFile(const std::string& name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  FILE* f = PakFOpen(name.c_str(), "rb");
  if (!f) return false;
  const int64_t size = RemainingBytes(f);
  bool ok = size >= 0 && size <= kMaxPictureFileBytes;
  if (ok) {
    bytes.resize(size_t(size));
    ok = PakFRead(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  PakFClose(f);
  if (!ok) bytes.clear();
  return ok;
}

// The PNG reader's rows, top row first, 3 or 4 bytes a pixel.
bool ReadPng(const FileSource& files, const std::string& name, RawPicture& out) {
  std::vector<uint8_t> file;
  if (!files(name, file)) return false;
  uint32_t w = 0, h = 0;
  bool ok = false;
  const int init = PngReader::InitMemory(file.data(), file.size(), &w, &h);
  if (init == PngReader::PNG_INIT_NOT_PNG) Unreadable(name, "not a PNG file");
  if (init == PngReader::PNG_INIT_BAD_HEADER)
    Unreadable(name, "a damaged PNG header, or a picture of more than 4096 x 4096 pixels");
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
      Unreadable(name, "damaged PNG pixel data");
    }
  }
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

// The picture's own file, then its red, green, blue and alpha companions.
// The companion names come from a buffer of the imaging layer, so they are
// made on the main thread.
std::vector<std::string> BitmapFilesOf(const char* name) {
  std::vector<std::string> files{name};
  for (char letter : {'R', 'G', 'B', 'A'}) files.emplace_back(MakeBmpSuffixName(name, letter));
  return files;
}

// `names` as BitmapFilesOf gives them.
bool DecodeBitmap(const FileSource* files, const std::vector<std::string>& names, TextureImage& out) {
  const char* name = names[0].c_str();
  RawPicture main;
  if (!ReadBitmap(files, name, main)) return false;
  RawPicture comp[4];
  const RawPicture* found[4] = {};
  for (int i = 0; i < 4; ++i)
    if (ReadBitmap(files, names[size_t(i) + 1].c_str(), comp[i]) && comp[i].SameSize(main)) found[i] = &comp[i];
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

bool DecodePngPicture(const FileSource& files, const std::string& name, TextureImage& out) {
  RawPicture png;
  if (!ReadPng(files, name, png)) return false;
  out = PngToTexture(png);
  return !out.Empty();
}

// The alpha companion of a PNG: the name without its last four characters,
// then "_A.png"; none for a shorter name.
std::optional<std::string> PngAlphaName(const std::string& name) {
  if (name.size() < 4) return std::nullopt;
  return name.substr(0, name.size() - 4) + "_A.png";
}

// Every file a PNG texture's decode reads.
std::vector<std::string> PngFilesOf(const std::string& name) {
  std::vector<std::string> files{name};
  if (auto alpha = PngAlphaName(name)) files.push_back(*alpha);
  return files;
}

bool DecodePng(const FileSource& files, const std::string& name, TextureImage& out) {
  if (!DecodePngPicture(files, name, out)) return false;
  if (auto alphaName = PngAlphaName(name)) {
    TextureImage alpha;
    if (DecodePngPicture(files, *alphaName, alpha)) ApplyPngAlpha(out, alpha);
  }
  return true;
}

// ---- decodes on worker threads
//
// The files are read on the main thread when the decode is asked for (the
// package layer serves one thread) and the decode runs from those bytes on a
// worker. Everything a decode reads is its own, and libpng's messages are
// kept with it and printed when the main thread takes the result, so the
// result and what is printed are those of a decode at that moment.

template <class Result>
struct WorkerDecode {
  Result result{};
  std::string messages;
  UnreadableNotes unreadable;
  bool ok = false;
};

template <class Result>
using PendingDecode = std::future<WorkerDecode<Result>>;

// `decode(files, result)` on a worker, over these files as they are now.
template <class Result, class Decode>
PendingDecode<Result> DecodeOnWorker(const std::vector<std::string>& names, Decode decode) {
  std::map<std::string, std::vector<uint8_t>> read;  // the files that exist
  for (const std::string& name : names) {
    std::vector<uint8_t> bytes;
    if (ReadPackageFile(name, bytes)) read[name] = std::move(bytes);
  }
  auto work = [read = std::move(read), decode] {
    FileSource files = [&read](const std::string& name, std::vector<uint8_t>& bytes) {
      auto it = read.find(name);
      if (it == read.end()) return false;
      bytes = it->second;
      return true;
    };
    WorkerDecode<Result> out;
    PngReader::KeepMessages(&out.messages);
    tUnreadable = &out.unreadable;
    out.ok = decode(files, out.result);
    tUnreadable = nullptr;
    PngReader::KeepMessages(nullptr);
    return out;
  };
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    // No thread to be had: the decode runs when its result is taken.
    return std::async(std::launch::deferred, work);
  }
}

// Waits for the decode and prints what libpng said during it.
template <class Result>
bool TakeDecode(PendingDecode<Result>& pending, Result& out) {
  WorkerDecode<Result> done = pending.get();
  if (!done.messages.empty()) std::fputs(done.messages.c_str(), stderr);
  for (const auto& [name, why] : done.unreadable) ReportUnreadableFile(name, why);
  out = std::move(done.result);
  return done.ok;
}

// Texture decodes started ahead, by name; used by the main thread only.
std::map<std::string, PendingDecode<TextureImage>>& AheadDecodes() {
  static std::map<std::string, PendingDecode<TextureImage>> decodes;
  return decodes;
}

// The result of a decode started ahead for this name (waiting for it), or
// nothing when none was started.
std::optional<bool> TakeAheadDecode(const char* name, TextureImage& out) {
  auto& decodes = AheadDecodes();
  auto it = decodes.find(name);
  if (it == decodes.end()) return std::nullopt;
  PendingDecode<TextureImage> pending = std::move(it->second);
  decodes.erase(it);
  return TakeDecode(pending, out);
}

// A head picture as the portrait reader gives it: rows from the top, pixels
// as blue, green, red, alpha (alpha 255 for a picture without it).
struct HeadPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

bool LoadHead(const FileSource& files, const std::string& name, HeadPicture& head) {
  RawPicture png;
  if (!ReadPng(files, name, png)) return false;
  head.width = png.width;
  head.height = png.height;
  const size_t n = size_t(png.width) * size_t(png.height);
  head.pixels.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    PngReader::ToBgra(&png.bytes[i * png.channels], png.channels, &head.pixels[i * 4]);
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
    // never reports its end. The heads decode side by side and are pasted
    // in their order.
    std::vector<PendingDecode<HeadPicture>> heads;
    for (int i = 0; i < kIconCellCount; ++i) {
      const std::string head = gSheetSources.portraitImageName(i);
      if (head.empty()) break;
      heads.push_back(DecodeOnWorker<HeadPicture>(
          {head}, [head](const FileSource& files, HeadPicture& out) { return LoadHead(files, head, out); }));
    }
    for (int i = 0; i < int(heads.size()); ++i) {
      HeadPicture head;
      if (!TakeDecode(heads[size_t(i)], head)) continue;
      const bool mirrored = gSheetSources.mirrorHead && gSheetSources.mirrorHead(i);
      PasteHead(sheet, i, head.width, head.height, head.pixels.data(), mirrored);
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
const IconSheetSources& GetIconSheetSources() { return gSheetSources; }
void SetIconSheetDumps(bool on) { gSheetDumps = on; }

bool DecodeWritesFiles(const char* name) { return gSheetDumps && name && std::strcmp(name, kIconSheetName) == 0; }

bool DecodeTexture(const char* name, TextureImage& out) {
  out = TextureImage{};
  if (!name) return false;
  RenderStats::Increment(RenderStats::IMAGE_DECODES);
  bool ok = false;
  if (std::optional<bool> ahead = TakeAheadDecode(name, out)) {
    ok = *ahead;
  } else if (std::strcmp(name, kCursorTextureName) == 0) {
    MakeBuiltinCursor(out);
    ok = true;
  } else if (const char* ext = Extension(name)) {
    if (strcasecmp(ext, "PNG") == 0)
      ok = DecodePng(ReadPackageFile, name, out);
    else if (strcasecmp(ext, "BMP") == 0)
      ok = DecodeBitmap(nullptr, BitmapFilesOf(name), out);
  }
  if (!ok) {
    out = TextureImage{};
    return false;
  }
  PostProcess(name, out);
  return true;
}

namespace {

// The extension of a picture decoded from its files ("PNG" or "BMP"), or
// null (the built-in cursor, other names).
const char* DecodedExtension(const char* name) {
  const char* ext = name && std::strcmp(name, kCursorTextureName) != 0 ? Extension(name) : nullptr;
  return ext && (strcasecmp(ext, "PNG") == 0 || strcasecmp(ext, "BMP") == 0) ? ext : nullptr;
}

}  // namespace

void DecodeAhead(const std::vector<std::string>& names) {
  auto& decodes = AheadDecodes();
  for (const std::string& name : names) {
    const char* ext = DecodedExtension(name.c_str());
    if (!ext || decodes.count(name)) continue;
    if (strcasecmp(ext, "PNG") == 0) {
      decodes[name] = DecodeOnWorker<TextureImage>(
          PngFilesOf(name), [name](const FileSource& files, TextureImage& out) { return DecodePng(files, name, out); });
    } else {
      std::vector<std::string> files = BitmapFilesOf(name.c_str());
      decodes[name] = DecodeOnWorker<TextureImage>(files, [files](const FileSource& source, TextureImage& out) {
        return DecodeBitmap(&source, files, out);
      });
    }
  }
}

void DropAheadDecodes() { AheadDecodes().clear(); }

bool DecodeTextureSize(const char* name, int32_t& width, int32_t& height) {
  width = height = 0;
  if (!name) return false;
  RenderStats::Increment(RenderStats::IMAGE_DECODES);
  if (std::strcmp(name, kCursorTextureName) == 0) {
    width = height = kBuiltinCursorSide;
    return true;
  }
  const char* ext = Extension(name);
  if (!ext) return false;
  if (strcasecmp(ext, "PNG") == 0) {
    FILE* f = PakFOpen(name, "rb");
    if (!f) return false;
    uint32_t w = 0, h = 0;
    const bool ok = PngReader::Init(f, &w, &h) == PngReader::PNG_INIT_OK;
    if (ok) PngReader::Cleanup(true);
    PakFClose(f);
    if (!ok) return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
  }
  if (strcasecmp(ext, "BMP") != 0) return false;
  BmpFile bmp;
  if (!bmp.LoadSize(name)) return false;
  width = bmp.mWidth;
  height = bmp.mHeight;
  // Of the rules only the height map's changes the size.
  if (RuleLetter(name) == 'H') HeightMapSize(width, height);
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
