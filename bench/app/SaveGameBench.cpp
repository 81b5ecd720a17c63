// Saving and loading a real campaign: a new game started through the
// program's Main on the packed data of the run folder (its crew, their
// faces in the atlas, the world map, the story), 100 days on, each against
// writing or reading the same bytes with plain stdio. The game's save
// writes the profile and the game each to a temporary file, syncs it,
// renames it over the old one and syncs the folder: four syncs, against the
// one the plain write makes of its file. The load checks the whole file
// before it applies it.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game/Game.h"
#include "core/files/FileServices.h"
#include "imaging/faces/FaceFactory.h"
#include "strategy/calendar/GameCalendar.h"
#include "support/BenchSupport.h"
#include "support/FirstMissionBattle.h"

namespace {

// The campaign, saved once to slot 1, in the scratch folder MainCampaign
// makes (its per-user folder included).
class Campaign : public testsupport::MainCampaign {
 public:
  Campaign() {
    // The face factory, which the game makes at its graphics start (the
    // null device has none): the crew's faces fill its atlas.
    mFaces = std::make_unique<FaceFactory>();
    if (!Start(1)) return;
    for (int day = 0; day < 100; ++day) GameCalendar::Get().Advance(1.0f);
    mGame = Game::Get();
    mReady = mGame->SaveSlot(1, mGame->SaveName());
    mSlot = UserDataPath("Save\\Game1.sav");
    mPlain = (std::filesystem::current_path() / "plain.sav").string();
    if (FILE* f = std::fopen(mSlot.c_str(), "rb")) {
      mBytes.resize(std::filesystem::file_size(mSlot));
      mReady = mReady && std::fread(mBytes.data(), 1, mBytes.size(), f) == mBytes.size();
      std::fclose(f);
    }
  }
  ~Campaign() {
    Stop();
    mFaces.reset();
  }
  bool WritePlain() const {
    FILE* f = std::fopen(mPlain.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(mBytes.data(), 1, mBytes.size(), f) == mBytes.size() && std::fflush(f) == 0 &&
                    fsync(fileno(f)) == 0;
    return std::fclose(f) == 0 && ok;
  }
  bool ReadPlain(std::vector<unsigned char>& into) const {
    FILE* f = std::fopen(mPlain.c_str(), "rb");
    if (!f) return false;
    into.resize(mBytes.size());
    const bool ok = std::fread(into.data(), 1, into.size(), f) == into.size();
    std::fclose(f);
    return ok;
  }

  std::unique_ptr<FaceFactory> mFaces;
  Game* mGame = nullptr;
  std::string mSlot, mPlain;
  std::vector<unsigned char> mBytes;
  bool mReady = false;
};

Campaign& TheCampaign() {
  static Campaign campaign;
  return campaign;
}

void Report(benchmark::State& state, const benchsupport::PairTimes& t, const char* game, const char* plain) {
  const double n = static_cast<double>(t.iterations ? t.iterations : 1);
  state.counters[game] = t.first / n * 1000.0;
  state.counters[plain] = t.second / n * 1000.0;
  state.counters["ratio"] = t.second > 0 ? t.first / t.second : 0;
  state.counters["file_bytes"] = static_cast<double>(TheCampaign().mBytes.size());
  state.counters["atlas"] = FaceFactory::Get() && !FaceAtlas::CapturePixels().empty() ? 1 : 0;
}

void BM_SaveVsPlainWrite(benchmark::State& state) {
  Campaign& c = TheCampaign();
  if (!c.mReady) return state.SkipWithError("no campaign");
  bool ok = true;
  const auto t = benchsupport::TimePair(
      state, [&] { ok = c.mGame->SaveSlot(1, c.mGame->SaveName()) && ok; }, [&] { ok = c.WritePlain() && ok; });
  if (!ok) return state.SkipWithError("a write failed");
  Report(state, t, "save_ms", "stdio_write_ms");
}
BENCHMARK(BM_SaveVsPlainWrite)->Unit(benchmark::kMillisecond);

void BM_LoadVsPlainRead(benchmark::State& state) {
  Campaign& c = TheCampaign();
  if (!c.mReady || !c.WritePlain()) return state.SkipWithError("no campaign");
  std::vector<unsigned char> read;
  bool ok = true;
  const auto t = benchsupport::TimePair(
      state, [&] { ok = c.mGame->LoadSlot(1) && ok; }, [&] {
        ok = c.ReadPlain(read) && ok;
        benchmark::DoNotOptimize(read.data());
      });
  if (!ok) return state.SkipWithError("a read failed");
  Report(state, t, "load_ms", "stdio_read_ms");
}
BENCHMARK(BM_LoadVsPlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
