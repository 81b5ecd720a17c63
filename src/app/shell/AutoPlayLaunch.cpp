#include "app/shell/AutoPlayLaunch.h"

#include <cstdio>
#include <string>

#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "battle/TrialStepLinks.h"
#include "core/math/Random.h"
#include "core/dev/GameCodeNames.h"
#include "cutscenes/TutorialMgr.h"
#include "devtools/autoplay/AutoPlay.h"
#include "devtools/autoplay/AutoRoutines.h"
#include "devtools/progress/ProgressLog.h"
#include "devtools/progress/ProgressStats.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "hud/HUD.h"
#include "platform/framework/Framework.h"
#include "platform/os/CRand.h"
#include "research/TechItem.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CutsceneLinks.h"

namespace {

constexpr int kLaunchCodes[] = {FULL_AUTOPLAY, MACRO_EXPANSION};
// The difficulty the title menu's second level gives.
constexpr int kLaunchDifficulty = 1;

AutoPlayLaunch gLaunch;
int gStage = 0;  // 0 not started, 1 campaign asked for, 2 auto-play running
int gStartDay = 0;
int gWaitFrames = 0;
// The most frames the run waits for the opening cutscene.
constexpr int kOpeningWaitFrames = 60 * 600;

void Quit(int code) {
  if (fw::Framework* framework = fw::Current()) framework->Quit(code);
  gLaunch.code = -1;
}

// The save, the load of it and a second save beside it; false when any fails.
bool SaveAndReload() {
  Game* game = Game::Get();
  if (!game) return false;
  const std::string again = gLaunch.save + ".reloaded";
  if (!game->SaveLoad(gLaunch.save, false)) {
    std::printf("Auto-play: the save %s failed\n", gLaunch.save.c_str());
    return false;
  }
  if (!game->SaveLoad(gLaunch.save, true)) {
    std::printf("Auto-play: the save %s did not load\n", gLaunch.save.c_str());
    return false;
  }
  if (!game->SaveLoad(again, false)) {
    std::printf("Auto-play: the save %s failed\n", again.c_str());
    return false;
  }
  std::printf("Auto-play: saved %s, loaded it and saved %s\n", gLaunch.save.c_str(), again.c_str());
  return true;
}

// What the run reached, and the progress log and statistics written under
// Out/ in the working folder.
void ReportProgress() {
  int researched = 0;
  for (const TechItem* item : GetTechList()) researched += item && item->mResearched;
  std::printf("Auto-play: %d encounters finished, %d items researched, %d turns in the progress log\n",
              ProgressStats::EncounterCount(), researched, ProgressLog::Get().TurnCount());
  // The story entries done and those under way, in the script's order.
  std::string done, open;
  if (const StoryDB* story = StoryDB::Get())
    for (const auto& entry : story->Entries()) {
      if (entry->IsDone()) done += " " + entry->mName;
      else if (entry->mStatus > STORY_LOCKED) open += " " + entry->mName;
    }
  std::printf("Auto-play: story done:%s; under way:%s\n", done.empty() ? " none" : done.c_str(), open.empty() ? " none" : open.c_str());
  ProgressLog::Get().Dump();
  ProgressStats::Get().Dump();
}

void Finish() {
  AutoPlay::Stop();
  const int day = GameCalendar::Get().GetDay();
  std::printf("Auto-play finished on day %d\n", day);
  ReportProgress();
  std::fflush(stdout);
  const bool saved = gLaunch.save.empty() || SaveAndReload();
  std::fflush(stdout);
  Quit(saved ? 0 : 1);
}

}  // namespace

int AutoPlayCodeByName(const std::string& name) {
  const int code = EventCodeNames().IndexOf(name.c_str());
  for (int c : kLaunchCodes)
    if (c == code) return code;
  return -1;
}

std::string AutoPlayCodeNames() {
  std::string names;
  for (int c : kLaunchCodes) {
    if (!names.empty()) names += ' ';
    const char* name = EventCodeNames().Name(c);
    names += name ? name : "";
  }
  return names;
}

bool IsPlainSaveName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

void SetAutoPlayLaunch(const AutoPlayLaunch& launch) {
  gLaunch = launch;
  gStage = 0;
  gWaitFrames = 0;
}

bool AutoPlayLaunchActive() { return gLaunch.code >= 0; }

void AutoPlayLaunchFrame() {
  if (gLaunch.code < 0) return;
  if (gStage == 0) {
    gStage = 1;
    // The title menu goes and the tutorial stays off for the run; the
    // campaign starts as the difficulty menu starts one.
    if (HUD* hud = HUD::Get()) hud->ShowMenu(-1);
    TutorialMgr::SetEnabled(false);
    PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
    // The loading and title frames draw from the generators as many times
    // as the machine's speed lets them: a seeded run starts its campaign
    // from the seed again, so that the same seed plays the same campaign.
    if (gLaunch.seeded) {
      os::CSRand(gLaunch.seed);
      SeedGameRand(static_cast<int32_t>(gLaunch.seed));
      SeedFxRand(static_cast<int32_t>(gLaunch.seed));
      SetFixedBattleSeed(true, gLaunch.seed);
      SeedAutoRandom(gLaunch.seed);
    }
    PostUIEvent(UIEvent{NEW_GAME_SLOW, kLaunchDifficulty}, 1);
    return;
  }
  if (gStage == 1) {
    // The opening cutscene plays first: the story opens when it ends. (A
    // synchronous run draws no frames, so it could never end inside one.)
    if (LinkCutscenePlaying() && ++gWaitFrames < kOpeningWaitFrames) return;
    gStage = 2;
    gStartDay = GameCalendar::Get().GetDay();
    const char* name = EventCodeNames().Name(gLaunch.code);
    std::printf("Auto-play: %s from day %d\n", name ? name : "", gStartDay);
    PostUIEvent(UIEvent{gLaunch.code, 0}, 1);
    // MACRO_EXPANSION has run whole inside its command.
    if (!AutoPlay::Get() || !AutoPlay::Get()->Running()) Finish();
    return;
  }
  if (gLaunch.days > 0 && GameCalendar::Get().GetDay() >= gLaunch.days) {
    Finish();
    return;
  }
  // The end credits have rolled: the campaign is over and nothing steps the
  // run any more, so it ends here.
  if (const Game* game = Game::Get(); game && game->mCampaignComplete) {
    std::printf("Auto-play: the campaign is complete\n");
    Finish();
    return;
  }
  if (!AutoPlay::Get() || !AutoPlay::Get()->Running()) Finish();
}
