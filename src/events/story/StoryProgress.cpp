#include "events/story/StoryProgress.h"

#include <algorithm>
#include <cstdint>

#include "battle/FactionTable.h"
#include "events/StoryDB.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/EventStory.h"
#include "events/story/StoryLinks.h"
#include "events/story/StoryWorld.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/WorldLinks.h"

bool StorySoftHandled = false;

namespace {

StoryWorld* gWorld = nullptr;

int Today() { return GameCalendar::Get().GetDay(); }

// The decimal number of the text from the position on; 0 when the text is
// shorter or no digit stands there.
int NumberFrom(const std::string& text, size_t at) {
  int n = 0;
  for (size_t i = at; i < text.size() && i < at + 9 && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
  return n;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

StoryEntry* Find(const std::string& name) {
  StoryDB* db = StoryDB::Get();
  return db ? db->FindEntry(name) : nullptr;
}

}  // namespace

StoryWorld* StoryWorld::Get() { return gWorld; }
void StoryWorld::Install(StoryWorld* world) { gWorld = world; }

bool EvalStoryRequirement(const std::string& text) {
  static const char* const kSitePrefixes[4] = {"Store", "Fact", "Food", "Res"};
  for (int k = 0; k < 4; ++k)
    if (StartsWith(text, kSitePrefixes[k])) {
      const int needed = NumberFrom(text, std::char_traits<char>::length(kSitePrefixes[k]));
      const int have = gWorld ? gWorld->ClaimedGroundsiteEncounters(k + 2) : 0;
      return have >= needed;
    }
  if (text.size() >= 2 && text[1] == 'x') {
    const EncCode code = ParseEncCode(text);
    if (code.mFaction < 0 || code.mFaction >= 10) return false;
    return ActiveEncounterCounts[static_cast<size_t>(code.mFaction)] <= code.mCount;
  }
  if (text.size() >= 2 && text[1] == 'n') {
    const int n = NumberFrom(text, 3);
    return ActiveEncounterCounts[1] + ActiveEncounterCounts[7] + ActiveEncounterCounts[8] <= n;
  }
  const StoryEntry* entry = Find(text);
  return entry && entry->mStatus == STORY_DONE;
}

int StoryPacingDay(int) {
  if (!CPlayer::Get().IsFlag12()) return Today();
  // In floating point: a whole-number division would give 0 until the
  // 200th encounter.
  const float e = std::clamp(static_cast<float>(gEncountersFinished) / 200.0f, 0.0f, 1.0f);
  return static_cast<int>(e * 2920.0f);
}

bool StoryEntry::CanTrigger() const {
  if (mTrigger == "Script") return false;
  const int32_t encounter = GetEncounter();
  // An entry with an encounter waits until its site's cell is explored;
  // without the world map installed nothing holds it back.
  if (encounter >= 0 && gWorld && !gWorld->EncounterCellExplored(encounter)) return false;
  if (mRequirementKind == 0) {
    const uint32_t bits = gWorld ? gWorld->TravelUpgradeBits() : 0u;
    if (mRequiredUpgrade < 0 || mRequiredUpgrade > 31 || !((bits >> mRequiredUpgrade) & 1u)) return false;
  }
  // A faction letter and one or two digits; the fixed entries never read so.
  if (mName.size() < 2 || mName.size() > 3 || mName[0] < 'A' || mName[0] > 'Z') return false;
  for (size_t i = 1; i < mName.size(); ++i)
    if (mName[i] < '0' || mName[i] > '9') return false;
  if (FactionFromLetter(mName.substr(0, 1)) < 0) return false;
  const int number = NumberFrom(mName, 1);
  if (number > 1 && !EvalStoryRequirement(mName.substr(0, 1) + std::to_string(number - 1))) return false;
  size_t at = 0;
  while (at <= mTrigger.size()) {
    size_t end = mTrigger.find(';', at);
    if (end == std::string::npos) end = mTrigger.size();
    if (end > at && !EvalStoryRequirement(mTrigger.substr(at, end - at))) return false;
    at = end + 1;
  }
  return true;
}

void StoryEntry::Advance() {
  switch (mStatus) {
    case STORY_LOCKED:
      mNumber = ++EncounterActivationCounter;
      QueueStage(0);
      break;
    case STORY_INTRO_QUEUED: mStatus = STORY_INTRO_READ; break;
    case STORY_RUNNING: QueueStage(1); break;
    case STORY_OUTCOME_QUEUED: Finish(); break;
    default: break;
  }
}

void StoryEntry::QueueStage(int stage) {
  mStatus = stage == 1 ? STORY_OUTCOME_QUEUED : STORY_INTRO_QUEUED;
  const bool urgent = stage == 1 && SameSpeakerAtOnce(*this);
  const int queue = urgent ? EventScheduler::kUrgentQueue : EventScheduler::kMainQueue;
  // An urgent outcome first clears the resolved cards off the event screen.
  if (urgent) EventScheduler::Get().FlushResolved();
  // Made holding one reference, this step's own, until the queue holds it.
  auto* message = new EventStory(this, stage);
  const int delay = stage == 1 ? mOutcomeDelay : mIntroDelay;
  const int today = Today();
  if (ImmediateStory) {
    message->mDueDay = today;
  } else if (delay <= 2) {
    message->mDueDay = today;
    message->mDelay = static_cast<float>(std::max(delay, 1));
  } else {
    EventScheduler& scheduler = EventScheduler::Get();
    // In 64 bits and held at the int's end: a loaded due day may lie
    // anywhere in its range.
    int due = static_cast<int>(std::min<int64_t>(int64_t{scheduler.LastDueDay(queue)} + delay, INT32_MAX));
    if (GetEncounter() >= 0) due = std::max(due, StoryPacingDay(GetEncounter()));
    message->mDueDay = due;
    message->mDelay = 0.0f;
  }
  EventScheduler::Get().Register(queue, message);
  RefCount::Release(message, "EventStory");
}

void StoryEntry::StartMission() {
  FireTrigger("MISSION STARTED:" + mName);
  if (GetEncounter() < 0) {
    if (mTrigger == "Script") mStatus = STORY_RUNNING;
    else QueueStage(1);
    return;
  }
  mStatus = STORY_RUNNING;
  RunStoryPass("StoryEnc: " + mName);
}

void StoryEntry::OnMissionChoice(int32_t choice) {
  const std::string suffix = mName + ":" + std::to_string(choice);
  FireTrigger("MISSION CHOICE:" + suffix);
  StartMission();
  FireTrigger("MISSION CHOICE ACTIVATED:" + suffix);
}

void StoryEntry::OnChoice(int stage, int32_t choice) {
  const bool valid = stage == 0 && choice >= 0 && !(choice == 1 && mChoiceB == "Cancel.");
  if (!valid) return StoryShowScreen(-1);
  mChosenOption = choice;
  if (mStatus < STORY_RUNNING) OnMissionChoice(choice);
  StorySoftHandled = false;
  FireTrigger("MISSION SOFT:" + mName + ":" + std::to_string(choice));
  if (StorySoftHandled) return;
  const WorldEncounters* encounters = WorldEncounters::Get();
  const int32_t encounter = GetEncounter();
  const bool mapped = encounters && encounter >= 0 && encounter < encounters->Count();
  if (mName == "O1") {
    if (choice != 0) return StoryShowScreen(-1);
    if (mapped) RWorldMap::Get().FocusCell(encounters->Cell(encounter), false);
    return StoryShowScreen(15);
  }
  if (mName == "TRUEMISSION") return StoryShowScreen(choice == 0 ? 29 : -1);
  if ((mName == "O12" || choice == 0) && encounter >= 0) {
    // A story-flagged encounter is only shown; any other becomes the lander's
    // travel target with the mission page open.
    const bool travel = !mapped || (encounters->Flags(encounter) & 1) == 0;
    if (mapped) RWorldMap::Get().FocusCell(encounters->Cell(encounter), travel);
    if (travel) return StoryShowScreen(35);
  }
  StoryShowScreen(-1);
}

void StoryEntry::Finish() {
  mStatus = STORY_DONE;
  if (StoryDB* db = StoryDB::Get()) db->UnlockFragments(mName);
  FinishStory(*this);
}

void StoryEntry::HookToGroundsite(int kind) {
  const int32_t encounter = GetEncounter();
  if (!gWorld || encounter < 0) return;
  const int32_t site = gWorld->FarthestClaimedGroundsite(kind);
  // No claimed groundsite of the kind: the encounter stays where it is.
  if (site < 0) return;
  gWorld->MoveEncounterToSite(encounter, site);
}

void UnlockMissionByName(const std::string& name) {
  StoryEntry* entry = Find(name);
  if (entry && entry->mStatus == STORY_LOCKED) entry->Advance();
}

void CompleteMissionByName(const std::string& name) {
  StoryEntry* entry = Find(name);
  if (entry && entry->mStatus == STORY_RUNNING) entry->Advance();
}

void RunStoryPass(const std::string& status) {
  EventScheduler& scheduler = EventScheduler::Get();
  scheduler.mStatus = status;
  scheduler.mDebugList.clear();
  StoryDB* db = StoryDB::Get();
  if (!db) return;
  db->CountActiveEncounters();
  // An unlock queues a message and fires no trigger, so the list stands still while it is walked.
  for (const auto& entry : db->Entries()) {
    if (entry->mStatus != STORY_LOCKED || entry->mName.empty() || !entry->CanTrigger()) continue;
    scheduler.mDebugList += "Story Trigger: " + entry->mName + " [" + entry->mTrigger + "]\n";
    entry->Advance();
  }
  ActivateStoryEncounters();
}

void OpenClearedStory() {
  StoryDB* db = StoryDB::Get();
  const StoryEntry* intro = db ? db->FindEntry("INTRO") : nullptr;
  if (!intro || (intro->mStatus != STORY_CLEARED && intro->mStatus != STORY_LOCKED)) return;
  db->OpenEntries();
  RunStoryPass("START");
  UnlockMissionByName("INTRO");
}

void FinishStory(StoryEntry& entry) {
  RunStoryPass("FinishStory: " + entry.mName);
  FireTrigger("MISSION COMPLETE:" + entry.mName);
  if (const auto report = GetStoryLinks().reportMission) report(entry.mName);
  // The crew's morale rises for it (the scheduler and the player state count
  // it as morale), and the awake crew gain the story's experience.
  CPlayer& player = CPlayer::Get();
  player.mMorale.Add(0.05f, 180);
  player.StoryExperience();
  player.SetDirty();
}
