// The saved-game reader on arbitrary bytes: a file either is refused whole
// or loads, and what loaded saves and loads again to the same bytes. A file
// that loads is then applied to a running game, which plays a few frames at
// normal speed and reads what its pages show (stocks, the insight upgrades,
// the crew's numbers), so that a value the loader let through and the game
// cannot use shows here.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzTempFile.h"
#include "app/clock/GameClock.h"
#include "app/game/Game.h"
#include "app/saves/SaveContents.h"
#include "app/shell/ShellState.h"
#include "core/data/CSLibrary.h"
#include "core/data/DebugOpts.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "core/files/SArc.h"
#include "devtools/progress/PlayerProgress.h"
#include "hud/SaveSlots.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"

namespace {

std::vector<unsigned char> Saved(SaveContents& contents, size_t room) {
  std::vector<unsigned char> bytes(room);
  SArc out(false, bytes.data(), bytes.size());
  FUZZ_CHECK(Game::Serialise(out, contents));
  bytes.resize(out.Cursor());
  return bytes;
}

// One game for the process, made as the shell makes it after its first
// loading state, in a scratch working folder (no packages, so no data
// sheets) and a per-user folder of its own that are removed at exit. The
// working folder is the fuzzer's own again once the game is made, so that
// the paths it was given still hold.
Game& RunningGame() {
  static Game* game = [] {
    const std::string base = FuzzTempPath("-game");
    std::filesystem::create_directories(base + "/user");
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(base);
    setenv("XDG_DATA_HOME", (base + "/user").c_str(), 1);
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzTempPath("-game"), ec);
    });
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    gShell.mNamePool = std::make_unique<NamePool>();
    gShell.mLibrary = std::make_unique<CSLibrary>();
    GameClock::Reset();
    // The player's progress log is made with the maker the shell installs
    // at start-up; without it no player section is read.
    InstallProgressRecords();
    Game* made = new Game;
    std::filesystem::current_path(started);
    // Registered after the pools the game allocates from came into use, so
    // this runs before they are released at exit.
    atexit([] {
      delete Game::Get();
      gShell.mLibrary.reset();
      gShell.mNamePool.reset();
    });
    return made;
  }();
  return *game;
}

// A few frames of play at normal speed after the load, with what the pages
// read each frame.
void PlayFrames(Game& game) {
  GameClock::SetSpeedLevel(3);
  game.mStopped = false;
  AutosaveTimer() = 0.0f;  // no autosave is written from here
  static uint32_t now = 0;
  for (int frame = 0; frame < 5; ++frame) {
    now += 100;
    GameClock::Step(now, false, false);
    game.Update(GameClock::FrameDelta());
    game.PostUpdate(GameClock::FrameDelta());
    int sum = InsightUpgradesAvailable() + InsightUpgradePotential();
    for (const TechItem* item : GetTechList()) sum += item->StockCount();
    for (CUnit* unit : CPlayer::Get().mCrew) {
      unit->RecalcStats();
      sum += unit->PerkSlotCount();
    }
    (void)sum;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game& game = RunningGame();
  game.NewGame(0, -1);
  std::vector<unsigned char> bytes(data, data + size);
  SaveContents contents;
  SArc in(true, bytes.data(), bytes.size());
  const bool loaded = Game::Serialise(in, contents) && in.Remaining() == 0 && contents.IsSound();
  const int loadedVersion = SaveVersion;
  SaveVersion = kCurrentSaveVersion;
  if (!loaded) return 0;
  // Written at the current version: an older file gains the items of later
  // versions, at most a crew member's slot memory and a few hundred bytes of
  // the player's lists per member and file.
  const std::vector<unsigned char> first = Saved(contents, 2 * size + 4096);
  SaveContents again;
  SArc reread(true, const_cast<unsigned char*>(first.data()), first.size());
  FUZZ_CHECK(Game::Serialise(reread, again) && reread.Remaining() == 0);
  FUZZ_CHECK(Saved(again, first.size()) == first);
  // Applied at the file's own version, as the game's load applies it.
  SaveVersion = loadedVersion;
  contents.Apply(game);
  SaveVersion = kCurrentSaveVersion;
  PlayFrames(game);
  return 0;
}
