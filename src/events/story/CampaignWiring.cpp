/*
 * Binds trigger names to actions, so that the campaign runs as chains: an action starts a
 * cutscene, mission or research whose own trigger leads to the next row. Small helpers build the
 * common actions, and the pair functions put one callback under both options of a choice.
 * WireCampaignScript loads the reminders and then registers every row. Several triggers have more
 * than one row, so the table relies on the registry keeping all the actions of a trigger.
 */
#include "events/story/CampaignWiring.h"

#include "events/story/CampaignCallbacks.h"
#include "events/story/ScriptActions.h"

namespace {

// The cutscenes the rows start, by their numbers in the cutscene table.
enum Cutscene {
  // The values have to match the cutscene table. Numbers 18 to 20 and 22 are not named here
  // because PlayEnding and CheckFinalBattle start those by number.
  kIntroAttack = 1, kO1Intro = 2, kO1Fight = 3, kO1Raid = 4, kO1Outro = 5, kO1Arrive = 6,
  kLaunchMission = 7, kLaunchOutro = 8, kMechanistOrmhold = 10, kDominionOrmhold = 11, kOrderOrmhold = 12,
  kFinalVolgar = 13, kFinalMechanist = 14, kFinalDominion = 15, kFinalOrder = 16, kOutro = 17, kZ1 = 21,
  kEnd = 23, kEndBest = 24,
};

// The two overloads let a row take either an action object or a plain function; the argument's
// type picks the registry call.
void On(const std::string& trigger, ScriptFunctor* action) { RegisterTrigger(trigger, action); }
void On(const std::string& trigger, ScriptAction::Fn fn) { RegisterTriggerFn(trigger, fn); }
// Flags 1: the cutscene plays over the campaign.
ScriptFunctor* Scene(int cutscene, bool interrupt = false) { return new PlayScene(cutscene, 1, interrupt); }
// For rows that need flags other than Scene's 1: the INIT ENC rows pass 2, the raid and the
// arrival 0.
ScriptFunctor* SceneFlags(int cutscene, int flags) { return new PlayScene(cutscene, flags, false); }
// Passes true as UnlockResearch's second argument; the "Rifle" and "Hydroponics" rows build theirs
// directly because they pass false.
ScriptFunctor* Raise(const char* tech) { return new UnlockResearch(tech, true); }

}  // namespace

// Both options share one callback, which has to tell them apart by the end of the trigger name, as
// ChoiceEntry does. "O4" registers "MISSION CHOICE:O4:0" and "MISSION CHOICE:O4:1".
void RegisterChoicePair(const std::string& name, ScriptAction::Fn fn) {
  RegisterTriggerFn("MISSION CHOICE:" + name + ":0", fn);
  RegisterTriggerFn("MISSION CHOICE:" + name + ":1", fn);
}

void RegisterActivatedPair(const std::string& name, ScriptAction::Fn fn) {
  RegisterTriggerFn("MISSION CHOICE ACTIVATED:" + name + ":0", fn);
  RegisterTriggerFn("MISSION CHOICE ACTIVATED:" + name + ":1", fn);
}

void WireCampaignScript() {
  LoadReminders();
  // The opening: the intro, the true mission, the first landing.
  On("MISSION COMPLETE:INTRO", new UnlockMission("TRUEMISSION"));
  // CheckTrueMission, not a row here, advances this mission once it is running.
  On("MISSION STARTED:TRUEMISSION", new SetPlayerFlag(2));
  On("CUTSCENE FINISHED:INTRO_1", Scene(kIntroAttack));
  On("CUTSCENE FINISHED:INTRO_ATTACK", Scene(kO1Intro));
  On("MISSION STARTED:O1", new SetPlayerFlag(1));
  // The first landing's battle is encounter 0 of this game's table.
  On("INIT ENC:0", SceneFlags(kO1Fight, 2));
  // The result is forced to mission complete however the battle ended.
  On("BATTLE COMPLETE:O1", &ForceMissionCompleteResult);
  // The raid and the arrival run in the background: a raid in front would
  // hold the won site's hand-off to its expedition and the card's answer.
  On("BATTLE WON:O1", SceneFlags(kO1Raid, 0));
  // "O1:1" is the name EventStory gives the outcome stage of O1; the raid cutscene leads to that
  // card.
  On("CUTSCENE FINISHED:O1_RAID", new ForceMessage("O1:1"));
  On("MISSION COMPLETE:O1", Scene(kO1Outro));
  On("CUTSCENE FINISHED:O1_OUTRO", SceneFlags(kO1Arrive, 0));
  // Two rows on one trigger: the start of V1 sets both flags.
  On("MISSION STARTED:V1", new SetPlayerFlag(7));
  On("MISSION STARTED:V1", new SetPlayerFlag(11));
  // The buried Ormhold and its launch.
  On("INIT ENC:3", SceneFlags(kLaunchMission, 2));
  On("BATTLE WON:O3", Scene(kLaunchOutro));
  On("ONSCAV:O3", new OrmholdLaunchMsg);
  On("CUTSCENE FINISHED:ORMHOLD_ARRIVE", new ForceMessage("O3:1"));
  // Starts a research chain: Rifle leads to Hydroponics, whose research sets flag 6 and whose
  // building, further down, raises the Engineering Bay.
  On("CUTSCENE FINISHED:ORMHOLD_ARRIVE", new UnlockResearch("Rifle", false));
  On("RESEARCH:Rifle", new UnlockResearch("Hydroponics", false));
  On("RESEARCH:Hydroponics", new SetPlayerFlag(6));
  On("INIT ENC:128", SceneFlags(kMechanistOrmhold, 2));
  On("INIT ENC:194", SceneFlags(kDominionOrmhold, 2));
  On("INIT ENC:199", SceneFlags(kOrderOrmhold, 2));
  // The sleepers come out of deep cryo in batches.
  On("MISSION COMPLETE:O5", new CryoBatch(6));
  On("MISSION COMPLETE:O8", new CryoBatch(6));
  On("MISSION COMPLETE:O11", new CryoBatch(8));
  On("MISSION COMPLETE:O14", new CryoBatch(8));
  On("MISSION COMPLETE:O17", new CryoBatch(10));
  On("MISSION COMPLETE:O20", new CryoBatch(10));
  On("MISSION COMPLETE:O23", new CryoBatch(12));
  On("MISSION COMPLETE:O26", new CryoBatch(100));
  On("MISSION STARTED:O10", new HookEnc(2));
  On("MISSION STARTED:O11", new HookEnc(2));
  On("MISSION COMPLETE:O11", &LoseFarthestGroundsite2);
  // Choices with consequences.
  RegisterChoicePair("INTRO", &RecordOutcomeVariant);
  RegisterChoicePair("O2", &MortuaryRecycling);
  RegisterChoicePair("O4", &FundsOrCrewMorale);
  RegisterActivatedPair("O6", &FinishEncounterOnChoice1);
  // Replaces the variant that the O6 choice recorded: from here on it tells whether the battle's
  // result was mission complete.
  On("BATTLE COMPLETE:O6", &RecordMissionCompleteResult);
  RegisterChoicePair("O7", &RecordOutcomeVariant);
  RegisterChoicePair("O12", &RecordOutcomeVariant);
  RegisterChoicePair("O29", &CrewMoraleOnChoice1);
  On("BATTLE WON:V10", Scene(kFinalVolgar, true));
  On("BATTLE WON:M10", Scene(kFinalMechanist, true));
  On("BATTLE WON:D10", Scene(kFinalDominion, true));
  On("BATTLE WON:O30", Scene(kFinalOrder, true));
  // Stored inverted for MechanistAidOrGift on the next row: option 0 becomes variant 1 and brings
  // the aid, option 1 becomes 0 and brings the gift.
  RegisterChoicePair("M1", &RecordOutcomeVariantInverted);
  On("MISSION COMPLETE:M1", &MechanistAidOrGift);
  // Has to be recorded before M3 completes, as Terraforming reads the variant to choose between
  // the full and the reduced resources.
  RegisterChoicePair("M3", &RecordOutcomeVariant);
  On("MISSION COMPLETE:M3", &Terraforming);
  RegisterChoicePair("M5", &MakeStandOrPlacate);
  RegisterChoicePair("D5", &AddressOrDisregardDissent);
  RegisterChoicePair("D6", &RecordOutcomeVariant);
  // These come on top of the O12 pair above, so each option both records its variant and hooks its
  // own encounter.
  On("MISSION CHOICE:O12:0", new HookEnc(4));
  On("MISSION CHOICE:O12:1", new HookEnc(5));
  On("MISSION COMPLETE:O12", &LoseGroundsiteByChoice);
  On("MISSION SOFT:O16:0", &SoftO16);
  // The endings.
  On("MISSION COMPLETE:O30", Scene(kOutro));
  // PlayEnding picks E1, E2 or E3. E1 and E2 lead to END and the credits, while E3 opens the X
  // missions instead.
  On("CUTSCENE FINISHED:OUTRO", &PlayEnding);
  On("CUTSCENE FINISHED:E3", new UnlockMission("X1"));
  On("MISSION COMPLETE:X1", new UnlockMission("X2"));
  On("MISSION COMPLETE:X2", new UnlockMission("X3"));
  // The final battle starts Z2, which leads to END; completing X3 starts Z1, which leads to
  // END_BEST. Both roll the credits.
  On("BATTLE COMPLETE:X3", &CheckFinalBattle);
  On("MISSION COMPLETE:X3", Scene(kZ1));
  On("CUTSCENE FINISHED:E1", Scene(kEnd));
  On("CUTSCENE FINISHED:E2", Scene(kEnd));
  On("CUTSCENE FINISHED:Z1", Scene(kEndBest));
  On("CUTSCENE FINISHED:Z2", Scene(kEnd));
  On("CUTSCENE FINISHED:END", &RollCredits);
  On("CUTSCENE FINISHED:END_BEST", &RollCredits);
  // The research road and the lander's travel upgrades.
  On("BUILD:Hydroponics", Raise("Engineering Bay"));
  // The travel upgrades climb from 1 to 6, each behind its own steps. Here O5 raises the Turbo
  // Jet, and building it expands the capacity to step 1.
  On("MISSION COMPLETE:O5", Raise("Turbo Jet"));
  On("BUILD:Turbo Jet", new ExpandCapacity(1));
  On("MISSION COMPLETE:O8", Raise("Shard"));
  On("RESEARCH:Shard", Raise("Refuel Cells"));
  // A built part opens a mission here, and step 2 waits for O9 to be completed, not for the Refuel
  // Cells themselves.
  On("BUILD:Refuel Cells", new UnlockMission("O9"));
  On("MISSION COMPLETE:O9", new ExpandCapacity(2));
  RegisterChoicePair("O13", &LanderResearchPriority);
  On("MISSION STARTED:O13", Raise("Dock"));
  On("BUILD:Dock", Raise("Storm Shield"));
  // O13 is finished by building: its start raises the Dock, the Dock raises the Storm Shield, and
  // the built shield completes the mission, which brings step 3.
  On("BUILD:Storm Shield", new CompleteMission("O13"));
  On("MISSION COMPLETE:O13", new ExpandCapacity(3));
  On("MISSION COMPLETE:O20", Raise("Construction Platform"));
  On("BUILD:Construction Platform", Raise("Gravitron"));
  On("BUILD:Gravitron", new ExpandCapacity(4));
  On("MISSION COMPLETE:O24", Raise("Spire Control"));
  On("RESEARCH:Spire Control", new ExpandCapacity(5));
  On("MISSION STARTED:O28", Raise("Storm Tunnel Pilot"));
  // O28 works the same way but ends on the research, with no building needed.
  On("RESEARCH:Storm Tunnel Pilot", new CompleteMission("O28"));
  On("MISSION COMPLETE:O28", new ExpandCapacity(6));
  // The tech updates.
  static const char* const kTechEvents[][2] = {
      {"t1", "Stasis Recovery"}, {"t2", "Xenobiology"},     {"t3", "Volgar Signs"}, {"t4", "Wyvern"},
      {"t5", "Hangar"},          {"t6", "Morgue Reanimator"}, {"t7", "Storm Staff"},
  };
  // The std::string wrapper is needed because two character pointers cannot be added. The first
  // row becomes "TECH OPTION:Stasis Recovery" with key "t1".
  for (const auto& [key, tech] : kTechEvents) On(std::string("TECH OPTION:") + tech, new TechEventMsg(key, tech));
  static const char* const kBuildEvents[][2] = {
      {"b1", "Factory"}, {"b2", "Engineering Bay"}, {"b3", "Explosives"}, {"b4", "Drills"}, {"b6", "Hacking Devices"},
  };
  // These fire when the research is done, not when the item is built: "RESEARCH:Factory" brings up
  // "b1".
  for (const auto& [key, tech] : kBuildEvents) On(std::string("RESEARCH:") + tech, new TechEventMsg(key, tech));
}
