/*
 * Carries out the campaign steps that need more than one action. A callback receives the full
 * trigger name, finds the story entry named in it, and changes morale, rage, stock, crew, sites or
 * the battle result by the entry's outcome variant. ChoiceEntry writes that variant when a choice
 * trigger arrives; callbacks on completion triggers read it later through EntryOf, so the choice
 * has to be recorded first. The battle result, ending report and credits go through link tables
 * whose functions may be unset, and each is tested before the call.
 */
#include "events/story/CampaignCallbacks.h"

#include "events/StoryDB.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/ScriptActions.h"
#include "events/story/StoryLinks.h"
#include "events/story/StoryProgress.h"
#include "events/story/StoryWorld.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/CutsceneLinks.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {

// The world-map cell the launched base flies from.
constexpr int32_t kLaunchCell = 900;

// For triggers that carry no choice, such as "MISSION COMPLETE:M1": the entry is found but its
// outcome variant is left as an earlier callback set it. Null without a story database or a
// matching entry.
StoryEntry* EntryOf(const std::string& trigger) {
  StoryDB* db = StoryDB::Get();
  return db ? db->FindEntry(TriggerField(trigger)) : nullptr;
}

void DatedHeadline(const char* headline) {
  const GameCalendar& calendar = GameCalendar::Get();
  Notify(calendar.DateText(calendar.GetDay()) + "\t\t" + headline);
}

// References to the player's own trackers, so a change made through them lands directly in the
// player's state.
RTracker& Morale() { return CPlayer::Get().mMorale; }
RTracker& Rage() { return CPlayer::Get().mRage; }

void LoseFarthestGroundsite(int kind) {
  StoryWorld* world = StoryWorld::Get();
  if (!world) return;
  const int32_t site = world->FarthestClaimedGroundsite(kind);
  // A negative site means there was none of this kind to lose, and nothing is retired.
  if (site >= 0) world->RetireSite(site);
}

}  // namespace

StoryEntry* ChoiceEntry(const std::string& trigger) {
  std::string rest;
  StoryDB* db = StoryDB::Get();
  StoryEntry* entry = db ? db->FindEntry(TriggerField(trigger, &rest)) : nullptr;
  if (!entry) return nullptr;
  // Only an exact "0" or "1" is written; any other rest keeps the earlier variant. "MISSION
  // CHOICE:O4:1" finds the entry "O4" and sets 1, so the caller can test the choice straight from
  // the returned entry.
  if (rest == "0") entry->mOutcomeVariant = 0;
  else if (rest == "1") entry->mOutcomeVariant = 1;
  return entry;
}

void AddStoryResources(const std::vector<std::pair<const char*, int>>& list, const std::string& title) {
  std::string text;
  for (const auto& [name, amount] : list) {
    TechItem* item = TechAt(FindTechIndex(name));
    // An unknown item name is passed over in both stock and text, and the rest of the list still
    // counts. The notification is sent even if no name was found.
    if (!item) continue;
    item->AddStock(static_cast<float>(amount), FLOW_GAIN_MISC, 1.0f);
    // The separator goes in before each item but the first one listed, so a skipped name leaves no
    // stray comma.
    if (!text.empty()) text += ", ";
    text += item->DisplayName() + " x" + std::to_string(amount);
  }
  Notify(title + ":\t\t" + text);
}

// The returned entry is not needed: recording the variant is ChoiceEntry's side effect.
void RecordOutcomeVariant(const std::string& trigger) { ChoiceEntry(trigger); }

void RecordOutcomeVariantInverted(const std::string& trigger) {
  // Swaps the variant just recorded: option 0 is kept as 1 and option 1 as 0. Code that later
  // reads this entry has to reckon with the swap.
  if (StoryEntry* entry = ChoiceEntry(trigger)) entry->mOutcomeVariant = 1 - entry->mOutcomeVariant;
}

namespace {
constexpr int kResultVictory = 1, kResultDefeat = 2, kResultMissionComplete = 4;
int LiveBattleResult() {
  // With no getter linked the result reads as 0, which equals none of the three constants above.
  const auto get = GetEventLinks().battleResult;
  return get ? get() : 0;
}
void SetLiveBattleResult(int result) {
  if (const auto set = GetEventLinks().setBattleResult) set(result);
}
}  // namespace

void ForceMissionCompleteResult(const std::string&) { SetLiveBattleResult(kResultMissionComplete); }

void RecordMissionCompleteResult(const std::string& trigger) {
  StoryDB* db = StoryDB::Get();
  // The result is compared before it is overwritten below. In the other order a linked battle
  // would already read as mission complete, and the variant would no longer tell how it had ended.
  if (StoryEntry* entry = db ? db->FindEntry(TriggerField(trigger)) : nullptr)
    entry->mOutcomeVariant = LiveBattleResult() == kResultMissionComplete ? 1 : 0;
  SetLiveBattleResult(kResultMissionComplete);
}

void CheckFinalBattle(const std::string&) {
  // Everything but a victory becomes a defeat, a mission-complete result included. The cutscene
  // starts either way.
  if (LiveBattleResult() != kResultVictory) SetLiveBattleResult(kResultDefeat);
  LinkStartCutscene(22);  // "Z2"
}

void FundsOrCrewMorale(const std::string& trigger) {
  StoryEntry* entry = ChoiceEntry(trigger);
  if (!entry) return;
  // Choice 1 would raise the player's funds by 500, but the player state
  // keeps no funds: nothing defines, shows or saves such a value, so that
  // choice changes nothing.
  if (entry->mOutcomeVariant == 0) Morale().Change(5.0f, 60, "Crew");
}

void CrewMoraleOnChoice1(const std::string& trigger) {
  StoryEntry* entry = ChoiceEntry(trigger);
  if (entry && entry->mOutcomeVariant == 1) Morale().Change(10.0f, 120, "Crew");
}

void MakeStandOrPlacate(const std::string& trigger) {
  StoryEntry* entry = ChoiceEntry(trigger);
  if (!entry) return;
  // The two options pull both trackers opposite ways: the stand adds 5 morale and 0.25 rage,
  // placating takes 10 morale and 0.25 rage.
  if (entry->mOutcomeVariant == 1) {
    Morale().Change(5.0f, 120, "Make a Stand");
    Rage().Add(0.25f, 120);
  } else if (entry->mOutcomeVariant == 0) {
    Morale().Change(-10.0f, 240, "Placate Order");
    Rage().Add(-0.25f, 240);
  }
}

void AddressOrDisregardDissent(const std::string& trigger) {
  StoryEntry* entry = ChoiceEntry(trigger);
  if (!entry) return;
  // Both options cost morale. Addressing the crew costs 3 and leaves rage alone; disregarding them
  // costs only 1 but adds 0.2 rage.
  if (entry->mOutcomeVariant == 1) {
    Morale().Change(-3.0f, 120, "Address the Crew");
  } else if (entry->mOutcomeVariant == 0) {
    Morale().Change(-1.0f, 120, "Disregard Dissent");
    Rage().Add(0.2f, 120);
  }
}

void FinishEncounterOnChoice1(const std::string& trigger) {
  StoryEntry* entry = ChoiceEntry(trigger);
  // Option 0 still has its variant recorded by ChoiceEntry; only option 1 goes on to finish the
  // encounter.
  if (!entry || entry->mOutcomeVariant != 1) return;
  EventScheduler::Get().FinishEncounter(entry->GetEncounter());
}

void LanderResearchPriority(const std::string& trigger) {
  StoryEntry* entry = ChoiceEntry(trigger);
  if (!entry) return;
  const bool normal = entry->mOutcomeVariant == 1;
  // A missing "Lander" sphere skips the priority change, but the notification below is sent all
  // the same.
  if (ResearchSphere* sphere = SphereAt(FindSphereByName("Lander"))) sphere->mPriority = normal ? 2 : 4;
  Notify(normal ? "Lander Research Priority set to Normal" : "Lander Research Priority set to URGENT!");
}

void SoftO16(const std::string& trigger) {
  ChoiceEntry(trigger);
  StoryShowScreen(43);
  StorySoftHandled = true;
}

void MortuaryRecycling(const std::string& trigger) {
  StoryEntry* entry = ChoiceEntry(trigger);
  if (!entry || entry->mOutcomeVariant != 1) return;
  int moved = 0;
  for (CUnit* unit : CPlayer::Get().mCrew) {
    // At most 20 of the dead are moved per call: with 25 dead, 20 become CS_GONE and 5 stay
    // CS_DEAD. The resources below are a fixed amount and do not depend on the count.
    if (moved >= 20) break;
    if (unit->mState != CS_DEAD) continue;
    unit->SetState(CS_GONE, true);
    ++moved;
  }
  CPlayer::Get().SetDirty();
  DatedHeadline("MORTUARY RECYCLING");
  AddStoryResources({{"Chems", 400}, {"BioTech", 200}}, "Reclaimed");
}

void MechanistAidOrGift(const std::string& trigger) {
  StoryEntry* entry = EntryOf(trigger);
  if (!entry) return;
  // For M1 the variant was stored inverted, so the aid branch answers option 0 and the gift branch
  // option 1.
  if (entry->mOutcomeVariant == 1) {
    Morale().Change(-5.0f, 30, "Wounded");
    DatedHeadline("MECHANIST AID");
    AddStoryResources({{"Chems", 400}, {"BioTech", 200}}, "Aid");
  } else {
    DatedHeadline("MECHANIST GIFT");
    AddStoryResources({{"Machinery", 600}, {"Tools", 400}, {"Chems", 100}, {"Electronics", 200}}, "Gift");
  }
}

void Terraforming(const std::string& trigger) {
  DatedHeadline("TERRAFORMING");
  StoryEntry* entry = EntryOf(trigger);
  if (!entry) return;
  // Variant 0 gets two thirds of each amount, 2000 Scrap against 3000 for instance, and loses
  // morale as well.
  if (entry->mOutcomeVariant != 0) {
    AddStoryResources({{"Scrap", 3000}, {"Chems", 600}, {"BioTech", 300}, {"Electronics", 150}}, "Resources");
  } else {
    Morale().Change(-2.0f, -60, "Lost Resources");
    AddStoryResources({{"Scrap", 2000}, {"Chems", 400}, {"BioTech", 200}, {"Electronics", 100}}, "Resources");
  }
}

void LoseFarthestGroundsite2(const std::string&) { LoseFarthestGroundsite(2); }

void LoseGroundsiteByChoice(const std::string& trigger) {
  const StoryEntry* entry = EntryOf(trigger);
  // Reads the option chosen on the card, not the outcome variant the other callbacks use.
  if (entry) LoseFarthestGroundsite(entry->mChosenOption == 1 ? 4 : 5);
}

int EndingKind() {
  const bool all = IsStoryEntryDone("V10") && IsStoryEntryDone("M10") && IsStoryEntryDone("D10");
  const StoryLinks& links = GetStoryLinks();
  const bool early = links.earlyGame && links.earlyGame();
  // The top ending needs all three entries done, an early game and no fail day (negative). If one
  // entry is missing the kind is 0, however early the game is; without the earlyGame link, 2
  // cannot be reached.
  if (CPlayer::Get().mFate.mFailDay < 0 && early) return all ? 2 : 0;
  return all ? 1 : 0;
}

void PlayEnding(const std::string&) {
  // Worked out once, so the reported ending and the cutscene agree: kinds 0, 1 and 2 start
  // cutscenes 18, 19 and 20.
  const int k = EndingKind();
  const StoryLinks& links = GetStoryLinks();
  if (links.reportEnding) links.reportEnding(k);
  LinkStartCutscene(18 + k);  // "E1", "E2" or "E3"
}

void RollCredits(const std::string&) {
  const StoryLinks& links = GetStoryLinks();
  if (links.showCredits) links.showCredits();
  if (links.endGame) links.endGame();
}

void LaunchOrmhold() {
  CPlayer& player = CPlayer::Get();
  // This flag also opens the calendar's yearly storms and July raids, which return at once without
  // it.
  player.SetFlag(12);
  player.SetFlag(5);
  player.InstallModule(58, "Raven");  // the launched base's hull, filled, its built count one higher
  // The base's site becomes the home site, and the reach is worked out again
  // with the travel upgrades gained.
  if (Site* site = GetSiteOfCell(kLaunchCell)) site->mFlags |= 1;
  // Has to follow the site flag, or the rebuild would run before the launch site is marked.
  RWorldMap::Get().Rebuild(true);
  RequestMapViewReset();
  player.SetDirty();
}

void CompleteO16() {
  CompleteMissionByName("O16");
  CPlayer::Get().SendDecoy();
  StoryShowScreen(-1);
}

void CheckTrueMission() {
  StoryDB* db = StoryDB::Get();
  StoryEntry* entry = db ? db->FindEntry("TRUEMISSION") : nullptr;
  // Called every frame, so this test keeps the entry from being advanced again once it has left
  // STORY_RUNNING.
  if (!entry || entry->mStatus != STORY_RUNNING) return;
  const StoryLinks& links = GetStoryLinks();
  // Without the tutorial link the step counts as seen, so the mission is not held up by it.
  const bool unseen = links.tutorialUnseen && links.tutorialUnseen(14);
  if (!unseen && StoryScreenIndex() <= 0) entry->Advance();
}
