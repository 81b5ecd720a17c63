// What the game's own steps make, run without the editor in a work folder:
// the puff files from the save step (PuffLooks.cpp), then the puff atlas
// "Out/Fluid/Billow/Anim.BMP" and its "_A" companion from the fluid
// generator: the particles reset from a fixed seed, a whole capture of frame
// files, the filter pipeline over them, and the finished pair copied out.
// The frame files are removed afterwards (a capture leaves some hundreds of
// megabytes of them).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "effects/puffs/FluidFrames.h"
#include "effects/puffs/PuffEffect.h"
#include "platform/os/CRand.h"
#include "puffgen/PuffGen.h"

namespace puffgen {

namespace fs = std::filesystem;

namespace {

// Runs inside `work` and comes back to the folder it started in.
class WorkFolder {
 public:
  explicit WorkFolder(const fs::path& work) {
    std::error_code ec;
    mHome = fs::current_path(ec);
    fs::create_directories(work, ec);
    fs::current_path(work, ec);
    mEntered = !ec;
  }
  ~WorkFolder() {
    std::error_code ec;
    fs::current_path(mHome, ec);
  }
  bool Entered() const { return mEntered; }

 private:
  fs::path mHome;
  bool mEntered = false;
};

}  // namespace

bool CopyOut(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) std::fprintf(stderr, "puffgen: cannot copy %s to %s\n", from.c_str(), to.c_str());
  return !ec;
}

bool WriteFluidAtlas(const std::string& outDir) {
  const std::string folder = FluidFolder(FluidPalette::Billow);
  std::error_code ec;
  fs::remove_all("Out/Fluid", ec);
  const auto start = std::chrono::steady_clock::now();
  // The noise tables as the game's start-up makes them (which reseeds the C
  // generator), then the C generator's own first seed, so every build
  // spawns the same balls.
  InitNoise();
  PuffEffect& fluid = PuffEffect::Get();
  os::CSRand(1);
  fluid.Reset(false);
  // The frames are shared out over up to eight threads: one takes minutes.
  const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  fluid.RunCapture(threads);
  const auto captured = std::chrono::steady_clock::now();
  // The filters read their frames through the loose-file lookup, which is
  // for one thread only.
  fluid.Filter();
  const auto filtered = std::chrono::steady_clock::now();
  std::printf("puffgen: fluid capture %.1f s, filters %.1f s\n", std::chrono::duration<double>(captured - start).count(),
              std::chrono::duration<double>(filtered - captured).count());
  bool ok = CopyOut(folder + "Anim.BMP", fs::path(outDir) / folder / "Anim.BMP");
  ok = CopyOut(folder + "Anim_A.BMP", fs::path(outDir) / folder / "Anim_A.BMP") && ok;
  fs::remove_all("Out/Fluid", ec);
  return ok;
}

bool WriteGeneratorContent(const std::string& outDir, const std::string& workDir) {
  const std::string out = fs::absolute(outDir).string();
  WorkFolder inside(fs::absolute(workDir));
  if (!inside.Entered()) {
    std::fprintf(stderr, "puffgen: cannot work in %s\n", workDir.c_str());
    return false;
  }
  // The game's loads read the work folder's files, not the packages.
  PakManager::sPackageMode = false;
  PakManager::sDiskFallback = true;
  const bool ok = WritePuffLooks(out);
  return WriteFluidAtlas(out) && ok;
}

}  // namespace puffgen
