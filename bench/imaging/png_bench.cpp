// Decoding a PNG the game's way (a loose file or a package entry opened with
// the package file functions, read through PngReader) against libpng alone
// decoding the same bytes from memory. After the runs, one line per picture
// gives libpng's time over the game's (1 means no cost for the frame).

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/files/PakFile.h"
#include "imaging/PngFile.h"
#include "support/BenchSupport.h"

namespace {

// The alpha flag decides the channel count, 4 or 3, in both MakePixels and WritePng, and the two
// must agree, because WritePng finds its rows by stepping width * channels bytes through the pixel
// buffer.
struct Picture {
  const char* name;
  int width, height;
  bool alpha;
};
// A panel atlas, a portrait and a large texture.
constexpr Picture kPictures[] = {{"atlas", 512, 512, true}, {"portrait", 256, 256, true}, {"texture", 1024, 1024, false}};

// One picture in three forms with identical contents, so the three benchmarks decode the same
// compressed data.
struct Fixture {
  std::string path;        // a loose file
  std::string entry;       // the same bytes as a package entry
  std::vector<uint8_t> bytes;
};

// Carries the process id in its name, so two runs at once do not write over each other's files.
std::filesystem::path gDir;
std::unique_ptr<PakFile> gPak;
// Filled in the order of kPictures; a benchmark's argument indexes both, so the orders must stay
// the same.
std::vector<Fixture> gFixtures;

// Smooth shading with some grain, as painted textures have: neither a flat
// picture that deflate packs to nothing nor noise it cannot pack at all.
std::vector<uint8_t> MakePixels(const Picture& p) {
  // The fixed seed gives the same grain on every run with the same standard library, so file sizes
  // and decoding work stay comparable.
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> grain(-6, 6);
  const int channels = p.alpha ? 4 : 3;
  std::vector<uint8_t> pixels(static_cast<size_t>(p.width) * p.height * channels);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int c = 0; c < channels; ++c) {
        // Alpha is a checkerboard of 32-pixel squares, 96 or 255: x = 0, y = 0 gives 96 and x =
        // 40, y = 0 gives 255. The colour channels are slopes of different steepness: x = 100, y =
        // 50 gives 50, 60 and 70.
        const int base = c == 3 ? ((x / 32 + y / 32) % 2 ? 255 : 96) : (x * (c + 1) + y * (3 - c)) / 5;
        // The slope wraps at 256 before the grain is added, and the clamp comes last, so 255 + 6
        // stays 255 instead of wrapping to a dark speck.
        pixels[(static_cast<size_t>(y) * p.width + x) * channels + c] =
            static_cast<uint8_t>(std::clamp(base % 256 + grain(rng), 0, 255));
      }
  return pixels;
}

// Returns false if the file cannot be opened, libpng reports an error or the final close fails.
// The pixels must be tightly packed, 8 bits a channel, with no padding between rows.
bool WritePng(const std::string& path, const Picture& p, const std::vector<uint8_t>& pixels) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = p.alpha ? 4 : 3;
  std::vector<png_bytep> rows(static_cast<size_t>(p.height));
  for (int y = 0; y < p.height; ++y) rows[y] = const_cast<png_bytep>(pixels.data()) + static_cast<size_t>(y) * p.width * channels;
  // libpng reports errors by jumping back here. The row table is built before this point and not
  // changed after it, so the early return still destroys it properly.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, p.width, p.height, 8, p.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only at the close, so a full disk can first show up here.
  return std::fclose(f) == 0;
}

// Builds the loose files, the byte copies and the package in one pass, stopping at the first
// failure. It must succeed before any benchmark runs, as they read gFixtures and gPak without
// checking them.
bool MakeFixtures() {
  gDir = std::filesystem::temp_directory_path() / ("ormhold-png-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(gDir);
  PakManager::sDiskFallback = true;
  PakWriter writer((gDir / "art.pak").string());
  for (const Picture& p : kPictures) {
    Fixture f;
    f.path = (gDir / (std::string(p.name) + ".png")).string();
    f.entry = std::string("bench/") + p.name + ".png";
    if (!WritePng(f.path, p, MakePixels(p))) return false;
    // WritePng has closed the file by now, so reading it back yields the complete PNG.
    std::ifstream in(f.path, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!writer.AddBytes(f.entry, f.bytes.data(), f.bytes.size())) return false;
    gFixtures.push_back(std::move(f));
  }
  // The package is finished before PakFile is given the same path to read.
  if (!writer.Finish()) return false;
  gPak = std::make_unique<PakFile>((gDir / "art.pak").string(), std::vector<std::string>{"png"}, 1);
  return gPak->LoadDirectory();
}

// --- The baseline: libpng alone over the bytes in memory --------------------

struct MemoryReader {
  const uint8_t* data;
  // The read position never passes size, which keeps the subtraction in ReadMemory from wrapping.
  size_t size, at;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* m = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // With size 100 and position 96, a request for 8 bytes fails and one for 4 succeeds. png_error
  // does not return: it jumps to the setjmp in DecodeFromMemory, so the copy below is not reached.
  if (m->size - m->at < length) png_error(png, "Read Error");
  std::memcpy(out, m->data + m->at, length);
  m->at += length;
}

// On success the caller owns the returned array and must release it with delete[]. On a libpng
// error it returns null and leaves rowBytesOut unwritten.
uint8_t* DecodeFromMemory(const std::vector<uint8_t>& bytes, uint32_t* rowBytesOut) {
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Both pointers are assigned after setjmp, so without volatile their values would be
  // indeterminate after a jump back. Starting as null lets the error path delete them even if the
  // failure came before allocation.
  uint8_t* volatile image = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    delete[] image;
    return nullptr;
  }
  png_set_read_fn(png, &reader, ReadMemory);
  png_read_info(png, info);
  png_read_update_info(png, info);
  // Read after png_read_update_info, so it is the size of the rows libpng will deliver: 512 * 4 =
  // 2048 bytes for the atlas, 1024 * 3 = 3072 for the texture.
  const size_t rowBytes = png_get_rowbytes(png, info);
  const uint32_t height = png_get_image_height(png, info);
  image = new uint8_t[rowBytes * height];
  rows = new png_bytep[height];
  // The rows point into one block, so the picture comes out contiguous and the table can go once
  // decoding ends.
  for (uint32_t i = 0; i < height; ++i) rows[i] = image + rowBytes * i;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  delete[] rows;
  *rowBytesOut = static_cast<uint32_t>(rowBytes);
  return image;
}

void LibpngFromMemory(benchmark::State& state) {
  const Fixture& f = gFixtures[static_cast<size_t>(state.range(0))];
  for (auto _ : state) {
    uint32_t rowBytes = 0;
    uint8_t* image = DecodeFromMemory(f.bytes, &rowBytes);
    if (!image) {
      state.SkipWithError("decode failed");
      break;
    }
    // Makes the decoded pixels count as used, so the compiler cannot drop the work.
    benchmark::DoNotOptimize(image[rowBytes / 2]);
    delete[] image;
  }
  // Counts compressed file bytes, not pixels, as the two game benchmarks do, so the throughputs
  // compare directly.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes.size()));
}

// --- The game's way -----------------------------------------------------------

bool DecodeStream(FILE* stream, benchmark::State& state) {
  uint32_t width = 0, height = 0;
  if (PngReader::Init(stream, &width, &height) != 0) {
    state.SkipWithError("Init failed");
    return false;
  }
  uint8_t r, g, b;
  // The colour is not used afterwards; the call is there to be timed with the rest.
  PngReader::GetBackground(&r, &g, &b);
  int channels = 0;
  uint32_t rowBytes = 0;
  const uint8_t* image = PngReader::GetImage(2.2, &channels, &rowBytes);
  if (!image) {
    state.SkipWithError("GetImage failed");
    return false;
  }
  // The pixel is read before Cleanup, after which the image pointer is not used.
  benchmark::DoNotOptimize(image[rowBytes / 2]);
  PngReader::Cleanup(true);
  return true;
}

// Opening and closing the file are inside the timed loop, a cost the memory baseline does not
// have.
void GameLooseFile(benchmark::State& state) {
  const Fixture& f = gFixtures[static_cast<size_t>(state.range(0))];
  for (auto _ : state) {
    FILE* stream = PakFOpen(f.path.c_str(), "rb");
    const bool ok = stream && DecodeStream(stream, state);
    // Closes the stream whether or not decoding worked; DecodeStream leaves that to its caller.
    if (stream) PakFClose(stream);
    if (!ok) break;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes.size()));
}

void GamePackageEntry(benchmark::State& state) {
  const Fixture& f = gFixtures[static_cast<size_t>(state.range(0))];
  for (auto _ : state) {
    FILE* stream = gPak->Open(f.entry);
    const bool ok = stream && DecodeStream(stream, state);
    if (stream) PakFClose(stream);
    if (!ok) break;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes.size()));
}

// Interleaved per picture, so a drift of the machine's speed during the run
// falls on both sides of each ratio alike.
void Register() {
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    const int64_t arg = static_cast<int64_t>(i);
    // The library appends the argument to the name, giving "Png/LibpngMemory/0"; PrintRatios
    // rebuilds these names, so a change here must be made there too.
    benchmark::RegisterBenchmark("Png/LibpngMemory", LibpngFromMemory)->Arg(arg);
    benchmark::RegisterBenchmark("Png/GameLooseFile", GameLooseFile)->Arg(arg);
    benchmark::RegisterBenchmark("Png/GamePackage", GamePackageEntry)->Arg(arg);
  }
}

// With --benchmark_repetitions the ratio is taken of the medians.
void PrintRatios(const benchsupport::TimesReporter& times) {
  std::printf("\nlibpng from memory time / game reader time (aim: at least 0.9)\n");
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    const std::string suffix = "/" + std::to_string(i);
    const double base = times.Median("Png/LibpngMemory" + suffix);
    // Only positive medians make a ratio, so nothing is divided by zero. A baseline of 9 against a
    // game time of 10 prints 0.90x.
    if (base <= 0) continue;
    for (const char* way : {"GameLooseFile", "GamePackage"}) {
      const double game = times.Median(std::string("Png/") + way + suffix);
      if (game <= 0) continue;
      std::printf("  %-8s %4dx%-4d %-13s %.2fx\n", kPictures[i].name, kPictures[i].width, kPictures[i].height, way,
                  base / game);
    }
  }
}

}  // namespace

// The library takes its own flags first, so whatever remains is unrecognised. Fixtures precede the
// runs that read them, and ratios follow the runs that fill the reporter.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!MakeFixtures()) {
    std::fprintf(stderr, "cannot make the benchmark pictures under %s\n", gDir.c_str());
    return 1;
  }
  Register();
  benchsupport::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  // Destroys the package object before its file is deleted.
  gPak.reset();
  std::error_code ec;
  // The error_code form does not throw, so a failed clean-up leaves the exit code at 0.
  std::filesystem::remove_all(gDir, ec);
  return 0;
}
