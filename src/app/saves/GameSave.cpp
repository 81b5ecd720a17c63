// The saved game: its header, the body in its fixed section order, the slot
// files and the save and load of a whole file.

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/cameras/CameraRig.h"
#include "app/clock/GameClock.h"
#include "app/game/Game.h"
#include "app/profile/Profile.h"
#include "app/saves/AtomicFile.h"
#include "app/saves/SaveContents.h"
#include "core/dev/StepEcho.h"
#include "battle/EncounterStart.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/TacticalInput.h"
#include "battle/encounters/EncTable.h"
#include "cutscenes/CutsceneControl.h"
#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "events/EventSchedulerSection.h"
#include "events/scheduler/EventScheduler.h"
#include "events/EventScreenSection.h"
#include "events/StoryDB.h"
#include "events/screen/REvents.h"
#include "gui/tree/Notifications.h"
#include "hud/HUD.h"
#include "render/sky/EnvMap.h"
#include "strategy/base/Player.h"
#include "strategy/base/PlayerSave.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/names/NameBank.h"
#include "terrain/view/ArenaShip.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/scavenging/RScav.h"
#include "worldmap/view/WorldMapDraw.h"

namespace {

constexpr uint32_t kSaveMagic = 0xFAB10001u;

// The file's bytes, from the per-user folder or else the working folder;
// false for a file that is missing, unreadable or too large.
bool ReadSaveFile(const std::string& path, std::vector<unsigned char>& bytes) {
  FILE* f = UserFileOpen(path, "rb");
  if (!f) return false;
  bytes.clear();
  unsigned char chunk[65536];
  bool ok = true;
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
    if (bytes.size() + n > kMaxSaveBytes) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ok = ok && !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The saved form in memory, serialised once: the buffer starts at the size
// of the last save and grows as the writes need it.
bool WriteSaveBytes(SaveContents& contents, std::vector<unsigned char>& bytes) {
  static size_t lastSize = 1u << 16;
  bytes.clear();
  bytes.reserve(lastSize);
  SArc arc(bytes, kMaxSaveBytes);
  if (!Game::Serialise(arc, contents) || arc.Failed()) return false;
  lastSize = bytes.size();
  return true;
}

// The whole file read and checked into the contents, as a load needs it:
// every section read, no byte left over, every number usable. On a refusal
// the running save version is as it was; the game itself is never touched.
bool ReadCheckedSave(const std::string& path, SaveContents& contents) {
  std::vector<unsigned char> bytes;
  const int runningVersion = SaveVersion;
  bool valid = ReadSaveFile(path, bytes);
  if (valid) {
    SArc arc(true, bytes.data(), bytes.size());
    valid = Game::Serialise(arc, contents) && arc.Remaining() == 0 && contents.IsSound();
  }
  if (!valid) SaveVersion = runningVersion;
  return valid;
}

}  // namespace

SaveContents SaveContents::Capture(const Game& game) {
  SaveContents c;
  c.reserved = game.mReserved;
  c.sceneClock = game.mSceneClock;
  c.phase = game.mPhase;
  c.campaignComplete = game.mCampaignComplete;
  c.playSeconds = game.mPlaySeconds;
  c.idleTime = game.mIdleTime;
  static_cast<SoftPan&>(c.basePan) = SoftPan::ForMode(SHOT_PAN_ORMHOLD);
  static_cast<SoftPan&>(c.manualPan) = SoftPan::ForMode(SHOT_MANUAL);
  c.arenaView = GetCameraShared().arenaView;
  c.calendar = GameCalendar::Get();
  c.player = PlayerSave::Capture(CPlayer::Get());
  c.player.mRealTime = GameClock::TotalRealTime();
  c.world = WorldMapSection::Capture();
  static_cast<CGameCam&>(c.locCam) = CLocCam::Get();
  if (const NameBank* names = NameBank::Get()) c.nameCounter = names->mCounter;
  c.tacticalInput = TacticalInput::Get().mSaved;
  c.encounters = EncounterSection::Capture(EncTable::Get());
  c.story = StorySection::Capture(StoryDB::Get());
  c.screen = EventScreenSection::Capture(REvents::Get());
  c.scheduler = EventSchedulerSection::Capture(EventScheduler::Get());
  return c;
}

namespace {
bool Finite(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}
bool FinitePan(const SoftPan& pan) {
  const float timers[3] = {pan.mTimeA, pan.mTimeB, pan.mTimeC};
  return Finite(&pan.mTarget.x, 3) && Finite(&pan.mCurrent.x, 3) && Finite(timers, 3) &&
         Finite(&pan.mMatrix.m[0][0], 16);
}
}  // namespace

bool SaveContents::IsSound() const {
  if (playSeconds < 0 || playSeconds > Game::kMaxPlaySeconds || !std::isfinite(sceneClock) || !std::isfinite(idleTime))
    return false;
  if (!FinitePan(basePan) || !FinitePan(manualPan)) return false;
  for (const xm::Matrix* m : {&locCam.mView, &locCam.mCamera, &locCam.mDrawView, &locCam.mDrawCamera,
                              &locCam.mRenderView, &locCam.mRenderCamera, &locCam.mOverview})
    if (!Finite(&m->m[0][0], 16)) return false;
  for (const Vec3* point : {&tacticalInput.mCursorPoint, &tacticalInput.mSavedPoints[0], &tacticalInput.mSavedPoints[1]})
    if (!Finite(&point->x, 3)) return false;
  // Nothing else would ever resolve the intercept and let the lander go on.
  if (player.mLander.IsIntercepted() && scheduler.queues[EventScheduler::kLanderQueue].empty()) return false;
  return true;
}

void SaveContents::Apply(Game& game) {
  game.mReserved = reserved;
  game.mSceneClock = sceneClock;
  game.mPhase = phase;
  game.mCampaignComplete = campaignComplete;
  game.mPlaySeconds = playSeconds;
  game.mIdleTime = idleTime;
  SoftPan::ForMode(SHOT_PAN_ORMHOLD) = basePan;
  SoftPan::ForMode(SHOT_MANUAL) = manualPan;
  GetCameraShared().arenaView = arenaView;
  GameCalendar::Get() = calendar;
  GameClock::SetTotalRealTime(player.mRealTime);
  player.Apply(CPlayer::Get());
  if (HasWorldSections(SaveVersion)) world.Apply();
  static_cast<CGameCam&>(CLocCam::Get()) = locCam;
  if (NameBank* names = NameBank::Get()) names->mCounter = nameCounter;
  TacticalInput::Get().mSaved = tacticalInput;
  encounters.Apply(EncTable::Get());
  story.Apply(StoryDB::Get());
  if (REvents* events = REvents::Get()) screen.Apply(*events);
  scheduler.Apply(EventScheduler::Get(), messages);
  Lander& lander = Lander::Live();
  if (lander.mState == LANDER_ARRIVED && !EventScheduler::Get().PendingLanderEvent()) lander.EndTrip();
}

bool Game::SerialiseHeader(SArc& arc, std::string& name, std::string& description) {
  uint32_t magic = arc.IsSaving() ? kSaveMagic : 0;
  arc.SerialiseUInt(magic);
  if (!arc.Failed() && magic == kSaveMagic) {
    if (arc.IsSaving()) SaveVersion = kCurrentSaveVersion;
    int32_t version = SaveVersion;
    arc.SerialiseInt(version);
    // A file from a newer game (or no version at all) cannot be read here.
    if (!arc.Failed() && version > 0 && version <= kCurrentSaveVersion) {
      SaveVersion = version;
      arc.SerialiseString(name);
      arc.SerialiseString(description);
      if (!arc.Failed()) return true;
    }
  }
  name = "INVALID";
  description = "...";
  return false;
}

bool Game::Serialise(SArc& arc, SaveContents& c) {
  if (!SerialiseHeader(arc, c.name, c.description)) return false;
  if (SaveVersion < 120) {
    int32_t legacy = 0;
    arc.SerialiseInt(legacy);
  }
  arc.SerialiseInt(c.reserved);
  arc.SerialiseDouble(c.sceneClock);
  arc.SerialiseInt(c.phase);
  if (SaveVersion >= 117) arc.SerialiseBool(c.campaignComplete);
  arc.SerialiseInt64(c.playSeconds);
  arc.SerialiseFloat(c.idleTime);
  CameraRig::SerialiseSection(arc, c.basePan, c.manualPan, c.arenaView);
  c.calendar.Serialise(arc);
  c.player.Serialise(arc);
  // A file from before the world sections leaves the running game's world
  // map and encounters as they are: the contents hold those, so that they
  // apply as nothing and save again whole.
  if (HasWorldSections(SaveVersion))
    c.world.Serialise(arc, SaveVersion);
  else if (arc.IsLoading())
    c.world = WorldMapSection::Capture();
  c.locCam.Serialise(arc);
  NameBank::SerialiseCounter(arc, c.nameCounter);
  c.tacticalInput.Serialise(arc);
  if (HasWorldSections(SaveVersion))
    c.encounters.Serialise(arc);
  else if (arc.IsLoading())
    c.encounters = EncounterSection::Capture(EncTable::Get());
  // Every site's list of encounters came back with the world-map section
  // (its site records), an encounter the story moved included.
  c.story.Serialise(arc);
  c.screen.Serialise(arc, &c.messages);
  c.scheduler.Serialise(arc, &c.messages);
  // The lander's trails of the last scene would join the loaded one's.
  ResetArenaTrails();
  return !arc.Failed();
}

bool Game::SaveLoad(const std::string& path, bool loading, const std::string* name) {
  if (!loading) {
    if (Profile* profile = Profile::Get()) profile->Save();
    SaveContents contents = SaveContents::Capture(*this);
    contents.name = name ? *name : std::string();
    const GameCalendar& calendar = GameCalendar::Get();
    contents.description = calendar.DateText(calendar.GetDay());
    std::vector<unsigned char> bytes;
    return WriteSaveBytes(contents, bytes) && WriteFileAtomically(UserDataPath(path), bytes.data(), bytes.size());
  }

  // The whole file is read and checked before anything of the game changes.
  SaveContents contents;
  if (!ReadCheckedSave(path, contents)) {
    Notify(kLoadRefusedText);
    return false;
  }
  ResetState();
  if (Notifications* notices = Notifications::Get()) notices->ClearShown();
  // A battle under way is not part of the file: the arena lets it go and,
  // when it holds a location, takes the static default set-up with no
  // encounter; the scheduler's hold of its start goes with it.
  if (RArena* arena = RArena::Get(); arena && (arena->mBattle || arena->mLiveFlag)) {
    arena->mBattle = nullptr;
    RArena::StartDefault();
  }
  EventScheduler::Get().ResetClock();
  // Nor is the expedition of a won site.
  RScav::Get().Abandon();
  HUD* hud = HUD::Get();
  if (hud) hud->ShowScreen(-1);
  contents.Apply(*this);
  if (hud) hud->ShowScreen(-1);
  MarkEnvMapDirty();
  CPlayer::Get().RecountClaimedSites();
  // The world map's next frame shows the loaded reach at once, without the
  // frontier's animation.
  worldmapdraw::State().justLoaded = true;
  StartCutscene(-1);
  if (GameClock::SpeedLevel() > 3) GameClock::SetSpeedLevel(3);
  // The loaded calendar, lander and player state take one smallest step, so
  // that what derives from them is brought up to date with the file.
  RefreshGameTime();
  return true;
}

bool Game::SaveFileLoads(const std::string& path) {
  SaveContents scratch;
  const int runningVersion = SaveVersion;
  const bool loads = ReadCheckedSave(path, scratch);
  SaveVersion = runningVersion;
  return loads;
}

bool Game::SaveSlot(int slot, const std::string& name) {
  const std::string path = SaveSlotName(slot);
  return !path.empty() && SaveLoad(path, false, &name);
}

bool Game::LoadSlot(int slot) {
  const std::string path = SaveSlotName(slot);
  if (path.empty() || !SaveLoad(path, true)) return false;
  std::printf("Loaded %s\n", path.c_str());
  std::fflush(stdout);
  if (StepEchoOn()) {
    // What the campaign brought back of its battles: their count and the last one's result and encounter.
    const std::vector<NemesisEntry>& battles = CPlayer::Get().mNemesis.mBattles;
    std::string line = "Campaign battles " + std::to_string(battles.size());
    if (!battles.empty())
      line += ", last result " + std::to_string(static_cast<int>(battles.back().mResult)) + " at encounter " +
              std::to_string(battles.back().mEncounter);
    EchoStep(line);
  }
  return true;
}

bool Game::LoadAutosave() { return SaveLoad(kAutosavePath, true); }

std::string Game::SaveName() const {
  std::string name;
  if (const StoryDB* story = StoryDB::Get()) name = story->LatestMissionTitle();
  if (name.empty()) name = "Saved Game";
  name += "\t\t\t";
  name += std::to_string(RWorldMap::Get().DiscoveredPercent()) + "%";
  return name;
}
