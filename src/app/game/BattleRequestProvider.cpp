#include "app/game/BattleRequestProvider.h"

#include "app/audio/Music.h"
#include "app/cameras/CameraRig.h"
#include "app/settings/Settings.h"
#include "battle/BattleRequestLinks.h"
#include "battle/RBattle.h"
#include "battle/encounters/EncTable.h"
#include "core/memory/RefCount.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/HUD.h"

namespace {

// The score cue the stinger of a battle's start plays.
constexpr int kBattleStinger = 1;

bool TakeLanderMessage() {
  EventScheduler& scheduler = EventScheduler::Get();
  const auto& queue = scheduler.Queues()[EventScheduler::kLanderQueue];
  if (queue.empty()) return false;
  EventMessage* message = queue.front();
  scheduler.PopFront(EventScheduler::kLanderQueue);
  RefCount::Release(message, "UpdateBattleSequence");
  return true;
}

void ShowScreen(int screen) {
  if (HUD* hud = HUD::Get()) hud->ShowScreen(screen);
}

}  // namespace

void InstallBattleRequestLinks() {
  BattleRequestLinks links;
  links.setCountdown = [](float seconds) { EventScheduler::Get().mCountdown = seconds; };
  links.takeLanderMessage = &TakeLanderMessage;
  links.closeBigPanel = [] { ShowScreen(-1); };
  links.showScreen = &ShowScreen;
  links.currentScreen = [] {
    const HUD* hud = HUD::Get();
    return hud ? hud->CurrentScreenIndex() : -1;
  };
  links.setCameraShot = [](int shot) {
    if (CameraRig* rig = CameraRig::Get()) rig->SetCurrent(shot);
  };
  // Cameras: the strategic shot (mode 8) is reset; the rig's strategic modes are not built.
  links.resetCameraRig = [] {
    if (CameraRig* rig = CameraRig::Get()) rig->Reset();
  };
  links.queueStinger = [] { Music::Get().QueueStinger(kBattleStinger); };
  links.startPaused = [] { return OptionGet(OPT_STARTBATTLEPAUSED) != 0; };
  SetBattleRequestLinks(links);

  EventLinks events = GetEventLinks();
  events.battleActive = &BattleActive;
  events.battleStep = &RBattle::Update;
  SetEventLinks(events);
}

void RemoveBattleRequestLinks() {
  SetBattleRequestLinks({});
  EventLinks events = GetEventLinks();
  events.battleActive = nullptr;
  events.battleStep = nullptr;
  SetEventLinks(events);
}

void BindStoryEncounters() {
  StoryDB* story = StoryDB::Get();
  EncTable& table = EncTable::Get();
  for (int i = 0; i < table.Size(); ++i) table.At(i)->mStory = EncStory{};
  if (!story) return;
  for (const auto& entry : story->Entries()) {
    EncCode& code = entry->mEncCode;
    code.mEncounter = -1;
    if (code.mFaction < 0 || code.mOrdinal < 1) continue;
    int seen = 0;
    for (int i = 0; i < table.Size(); ++i) {
      EncImp* e = table.At(i);
      if (e->mFaction != code.mFaction || ++seen != code.mOrdinal) continue;
      code.mEncounter = i;
      if (!e->HasStory()) e->mStory = EncStory{entry->mName, entry->mNoScav};
      break;
    }
  }
}
