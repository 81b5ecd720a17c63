/*
 * Carries out the steps that story triggers set off: flags, crew, research, missions, cutscenes
 * and messages. Each action keeps its parameters from construction, when tech names are also
 * turned into indices, and of the Invoke methods only HookEnc's reads the trigger's name.
 * LoadReminders builds ReminderEvent objects from a text file and registers them; when one fires
 * it posts a message through MessageFactory with itself as listener, and the player's choice comes
 * back to its OnChoice. The reminder must therefore outlive its messages.
 */
#include "events/story/ScriptActions.h"

#include "core/files/LineReader.h"
#include "core/files/UnreadableFiles.h"
#include "events/StoryDB.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "events/story/SpeakerPortraits.h"
#include "events/story/StoryLinks.h"
#include "events/story/StoryProgress.h"
#include "events/story/StoryWorld.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CutsceneLinks.h"
#include "worldmap/MissionBrief.h"

// "RESEARCH:Laser:2" gives "Laser" and puts "2" into rest; "RESEARCH:Laser" gives "Laser" and
// leaves rest empty. Since rest is cleared before the trigger is read, it must not be the same
// string.
std::string TriggerField(const std::string& trigger, std::string* rest) {
  if (rest) rest->clear();
  const size_t first = trigger.find(':');
  if (first == std::string::npos) return {};
  const size_t second = trigger.find(':', first + 1);
  if (second == std::string::npos) return trigger.substr(first + 1);
  if (rest) *rest = trigger.substr(second + 1);
  return trigger.substr(first + 1, second - first - 1);
}

void SetPlayerFlag::Invoke(const std::string&) { CPlayer::Get().SetFlag(mFlag); }

void ExpandCapacity::Invoke(const std::string&) {
  if (StoryWorld* world = StoryWorld::Get()) world->ActivateTravelUpgrade(mUpgrade);
}

namespace {

// A "New Cryo..." announcement waits in the main queue.
bool CryoMessageWaits() {
  // A reverse search from position 0 can match only at the very start, so this tests for a prefix.
  for (const EventMessage* m : EventScheduler::Get().Queues()[EventScheduler::kMainQueue])
    if (m->Title().rfind("New Cryo", 0) == 0) return true;
  // Or one already on the event screen.
  if (const REvents* screen = REvents::Get())
    for (const EventMessage* m : screen->InPlay())
      if (m->Title().rfind("New Cryo", 0) == 0) return true;
  return false;
}

}  // namespace

void CryoBatch::Invoke(const std::string&) {
  CPlayer& player = CPlayer::Get();
  bool anyDeep = false;
  for (const CUnit* unit : player.mCrew) anyDeep = anyDeep || unit->mState == CS_RESERVE;
  // With nobody in reserve there is nothing to announce, so this has to come before the message is
  // posted.
  if (!anyDeep) return;
  if (!CryoMessageWaits()) EventScheduler::Get().Register(EventScheduler::kMainQueue, MakeCryoBatchEvent());
  // Takes records in crew order; when fewer than mCount are in reserve, all of those are moved.
  int32_t left = mCount;
  for (CUnit* unit : player.mCrew) {
    if (left <= 0) break;
    if (unit->mState != CS_RESERVE) continue;
    unit->SetState(CS_CRYO, true);
    --left;
  }
  player.SetDirty();
}

void HookEnc::Invoke(const std::string& trigger) {
  StoryDB* db = StoryDB::Get();
  // A missing database or an entry name it does not find makes this do nothing.
  if (StoryEntry* entry = db ? db->FindEntry(TriggerField(trigger)) : nullptr) entry->HookToGroundsite(mKind);
}

void PlayScene::Invoke(const std::string&) {
  // With mInterrupt, a live battle that is not over ends first: its state
  // becomes -1 (which stops its battlefield) and the big panel closes.
  const EventLinks& links = GetEventLinks();
  if (mInterrupt && links.battleActive && links.battleActive()) {
    if (links.setBattleState) links.setBattleState(-1);
    StoryShowScreen(-1);
  }
  LinkStartCutscene(mCutscene);
  LinkSetCutsceneFlags(mFlags);
}

void OrmholdLaunchMsg::Invoke(const std::string&) {
  EventStub* stub = MakeOrmholdLaunchEvent();
  // Holds the stub during Show and lets go under the same tag afterwards, whether or not there is
  // an event screen.
  stub->AddRef("OrmholdLaunchEvent");
  if (REvents* screen = REvents::Get()) screen->Show(stub);  // on the event screen, opened
  RefCount::Release(stub, "OrmholdLaunchEvent");
}

TechEvent::TechEvent(const std::string& tech) : mTech(FindTechIndex(tech)) {}

void UnlockResearch::Invoke(const std::string&) {
  TechItem* item = TechAt(mTech);
  // An item that is already available is left alone entirely, so mRaise has no effect on it.
  if (!item || item->IsAvailable()) return;
  MakeAvailableWithAncestors(mTech);
  if (mRaise) item->RaiseMinimum(1.0f);
}

TechEventMsg::TechEventMsg(const std::string& key, const std::string& tech) : mKey(key), mTech(FindTechIndex(tech)) {}

void TechEventMsg::Invoke(const std::string&) {
  // The two steps do not depend on each other: the message is asked for even when the tech is not
  // found.
  if (TechItem* item = TechAt(mTech)) item->RaiseMinimum(1.0f);
  if (StoryDB* db = StoryDB::Get()) db->ShowTechEvent(mKey);
}

void UnlockMission::Invoke(const std::string&) { UnlockMissionByName(mEntry); }
void CompleteMission::Invoke(const std::string&) { CompleteMissionByName(mEntry); }

// The queued message put on the event screen and opened (not silent).
void ForceMessage::Invoke(const std::string&) { EventScheduler::Get().ShowNamed(mMessage, false); }

ReminderEvent::ReminderEvent(int32_t kind, const std::string& item, const std::string& text)
    : mKind(kind), mTech(FindTechIndex(item)), mCategory(kind == 0 ? "Research" : "Build"), mItem(item), mText(text) {}

void ReminderEvent::Invoke(const std::string&) {
  // Set anew at each firing, so no icon is left over from an earlier one.
  mIcon = -1;
  std::string label;
  const TechItem* item = TechAt(mTech);
  if (mKind == 0) {
    // The item's research category names the department and gives the icon.
    if (item) {
      mIcon = item->GetCategoryIcon();
      label = "Goto " + item->CategoryText() + " Research";
    }
  } else if (item && item->mType == TT_MODULE) {
    mIcon = 292;
    // The same split as in OnChoice: slot classes from 39 up are the Core and lead to screen 21,
    // those below are the Ring and lead to screen 22. Both places must change together.
    label = item->mSlotClass > 38 ? "Goto Ormhold Core" : "Goto Ormhold Ring";
  } else if (item && item->mType == TT_VEHICLE_UPGRADES) {
    mIcon = GetShipIconIdC();
    label = "Deploy Lander Upgrades";
  }
  const std::string firstChoice = label + ": " + mItem;
  EventScheduler::Get().Register(EventScheduler::kMainQueue,
                                 MessageFactory(this, mKind, mCategory, mItem, mText, firstChoice));
}

// Choice 0 is the button built from firstChoice; any other choice only passes -1 to
// StoryShowScreen.
void ReminderEvent::OnChoice(int32_t choice) {
  const StoryLinks& links = GetStoryLinks();
  if (choice != 0) return StoryShowScreen(-1);
  if (mKind == 0) {
    if (links.openItemReport) links.openItemReport(mTech);
    return;
  }
  if (mKind != 1) return;
  // The item is selected before its build screen is asked for. A tech that is neither a module nor
  // a vehicle upgrade leaves the screen at -1.
  if (links.selectBuildItem) links.selectBuildItem(mTech);
  const TechItem* item = TechAt(mTech);
  int screen = -1;
  if (item && item->mType == TT_MODULE) screen = item->mSlotClass < 39 ? 22 : 21;
  else if (item && item->mType == TT_VEHICLE_UPGRADES) screen = 39;
  StoryShowScreen(screen);
}

// For kinds 0 and 1 the answer comes from the game's state and ownFlag is ignored: the item is
// researched, or a module with an id from 21 to 70 has it as target.
bool ReminderEvent::Resolved(bool ownFlag) {
  const TechItem* item = TechAt(mTech);
  if (mKind == 0) return item && item->mResearched;
  if (mKind == 1) {
    CPlayer& player = CPlayer::Get();
    // The item test in the condition skips the loop for an unresolved tech, so its index is never
    // compared with a module's target.
    for (int id = 21; id <= 70 && item; ++id) {
      const RModule* module = player.ModuleById(id);
      if (module && module->mTarget == mTech) return true;
    }
    return false;
  }
  return ownFlag;
}

// Works as a small state machine: "Name" sets the item for the "Res" and "Build" lines after it,
// each of those makes a reminder, and the lines that follow are added to that reminder's text. A
// file that cannot be opened gives 0.
int LoadReminders(const char* path) {
  std::string item;
  std::string* target = nullptr;
  int made = 0, unnamed = 0;
  const bool opened = ReadDataLines(path, [&](const std::string& line) {
    std::string key, value;
    const bool keyed = SplitKeyLine(line, key, value);
    if (keyed && key == "Name") {
      item = value;
      target = nullptr;
      return;
    }
    if (keyed && (key == "Res" || key == "Build") && item.empty()) {
      // A reminder of no item would wait for a trigger nothing raises.
      ++unnamed;
      target = nullptr;
      return;
    }
    if (keyed && (key == "Res" || key == "Build")) {
      const int kind = key == "Res" ? 0 : 1;
      auto* reminder = new ReminderEvent(kind, item, value);
      // Points into the reminder on the heap, so the text can still grow after the reminder is
      // registered.
      target = &reminder->mText;
      RegisterTrigger((kind == 0 ? "RESEARCH AVAIL:" : "RESEARCH:") + item, reminder);
      ++made;
      return;
    }
    // Text is dropped until a reminder has been made since the last "Name" line or passed-over
    // line.
    if (!target) return;
    // The line as it stands, trimmed at both ends.
    const size_t begin = line.find_first_not_of(" \t");
    // The carriage return is trimmed here for files with Windows line ends. A line of blanks alone
    // adds just a line break.
    const size_t end = line.find_last_not_of(" \t\r");
    *target += "\n" + (begin == std::string::npos ? std::string() : line.substr(begin, end - begin + 1));
  });
  if (opened && unnamed > 0)
    ReportUnreadableFile(path, std::to_string(unnamed) +
                                   " \"Res:\" or \"Build:\" lines before any \"Name:\" line; they are passed over");
  // Asked only when no unnamed lines were counted, so one file gets at most one of the two
  // reports.
  if (opened && made == 0 && unnamed == 0)
    ReportUnreadableFile(path, "no \"Res:\" or \"Build:\" line in it");
  return made;
}

EventStub* MessageFactory(IMessage* listener, int32_t kind, const std::string& category, const std::string& item,
                          const std::string& text, const std::string& firstChoice) {
  // Looked up for each message, because PortraitIndex answers by story progress and may differ
  // between two firings.
  const int32_t speaker = kind == 0 ? PortraitIndex(5, 1) : PortraitIndex(4, 1);
  auto* stub = new EventStub(speaker, category + ": " + item, text, firstChoice.c_str(), "Continue");
  stub->mListener = listener;
  // The stub is made holding one reference, the factory's; it lets go of it
  // so that the queue's reference is the only one the message keeps.
  stub->Unref("MessageFactory");
  return stub;
}
