// The player's station in the UI event chain: the base pages' game commands
// and the debug menus' developer commands. Every code goes on to the later
// stations whatever happens here.

#include <cstdio>

#include "core/files/FileServices.h"
#include "effects/puffs/PuffEffect.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "platform/os/CRand.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/CutsceneLinks.h"
#include "strategy/links/DeveloperLinks.h"
#include "strategy/links/EncounterCommandLinks.h"
#include "strategy/links/ProgressLinks.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// The codes past the basic list that the handler serves.
enum : int32_t { kUnitCode = 259, kIncreaseCapacityCode = 261, kDiscoverBaseCode = 262 };

}  // namespace

bool CPlayer::HandleCommand(int32_t code, int32_t argument, int32_t button) {
  switch (code) {
    // ---- game commands
    case SKIP_CUTSCENE:
      LinkSkipCutscene();
      return true;
    case CT_EQUIP:
      EquipSelected(argument);
      return true;
    case CT_UNEQUIP:
      UnequipSelected(argument);
      return true;
    case CT_SPATIAL:
    case CT_SPATIAL_INV:
      // The game's own handler takes these to the card puzzle (app/commands/GameCommands.cpp).
      return true;
    case CT_SCAVENGE: {
      // A selected cell with a site puts its encounter (-1 for none) into
      // the arena; then a new bunker is made and the scavenging screen opens.
      const MapCell* cell = RWorldMap::Get().GetSiteCell(GetSelectedCell());
      if (cell) ScavLinks::Get().SetArenaEncounter(GetEncounterAtCell(GetSelectedCell()));
      RScav::Get().NewBunker();
      return true;
    }
    case CT_SCAVENGE_MODE:
      ++RScav::sRankSelector;
      RScav::Get().NewBunker();
      return true;
    case EVENT_CHOICE:
    case EVENT_NEXT_PAGE:
    case EVENT_PREV_PAGE:
    case EVENT_REPLAY:
    case FORM_TYPE:
      // The game's own handler takes these to the message page (app/commands/GameCommands.cpp).
      return true;
    case LAUNCHER_GOTO:
      LanderGoto(argument);
      return true;
    case LAUNCHER_LAUNCH:
      Lander::Live().TakeOff();
      return true;
    case LAUNCHER_EXPLORE:
      // The battle request is built from what the lander faces there.
      if (CampaignLinks* campaign = CampaignLinks::Get()) campaign->PrepareBattle();
      return true;
    case SEND_DECOY:
      // The campaign completes "O16", sends the decoys and closes the panel.
      if (CampaignLinks* campaign = CampaignLinks::Get()) campaign->CompleteO16();
      else SendDecoy();
      return true;
    case CRYO_THAW:
      // Only while the page's selection is the crew member (selection kind 0).
      if (GetPageSelection().mKind == SEL_UNIT) CryoAction(mSelected, nullptr);
      return true;
    case TAP_MEDICAL:
      if (const auto aid = GetEncounterCommandLinks().firstAid) aid(argument, button);
      return true;
    case SWITCH_CAM_MODE:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->SwitchCameraMode();
      return true;
    case RESVIEW:
      if (argument == 2) {
        if (IsFlag(23)) ClearFlag(23);
        else SetFlag(23);
      } else {
        SetResearchViewSwitch(argument != 0);
      }
      return true;
    case kUnitCode:
      SelectUnit(argument);
      return true;
    case kIncreaseCapacityCode:
      RWorldMap::Get().StepTravelUpgrades();
      return true;
    case kDiscoverBaseCode:
      for (int i = 0; i < 20; ++i) RWorldMap::Get().ScanStep();
      return true;

    // ---- developer commands
    case CT_CYCLE_LOCATION:
      // Under the scavenging page the arena's encounter steps and its bunker
      // is built; elsewhere the arena's location steps round the sites.
      if (DeveloperLinks* links = DeveloperLinks::Get())
        if (!links->CycleScavengeEncounter(button)) links->CycleLocation(button);
      return true;
    case CT_TOGGLE_LOCATION:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->ToggleLocation(button);
      return true;
    case CT_CYCLE_FX:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->CyclePreviewEffect(button);
      return true;
    case CT_CYCLE_SFX:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->CyclePreviewSound(button);
      return true;
    case DEBUG_BUTTONS:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->SetDevMenuTab(argument);
      return true;
    case TEST_TRACK:
      // The weapons-versus-armour test track, run to its end at once.
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->TrialCommand(code);
      return true;
    case TEST_RANK:
    case BALANCE_THREAT:
      // Dev tools: the rank trial or the threat-balance trial begins when no
      // trial runs; given while one runs, the trials stop it.
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->TrialCommand(code);
      return true;
    case FIT_CAMERA:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->FitCamera();
      return true;
    case CYCLE_CAM:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->CycleShot(button);
      return true;
    case CYCLE_EVENT:
    case TEST_EVENT:
      // The game's own handler shows the sample messages (app/commands/GameCommands.cpp).
      return true;
    case SET_CHAPTER:
      ResearchUpToEncounter(argument);
      return true;
    case SAVE_CHAPTER:
    case LOAD_CHAPTER:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->SaveChapter(argument, code == LOAD_CHAPTER);
      return true;
    case TRIGGER_CUTSCENE:
      LinkStartCutscene(argument < 0 ? 17 : argument);  // "OUTRO" for a negative argument
      return true;
    case TEST_MEDICAL:
      TestMedical();
      return true;
    case TEST_CUSTOM_BATTLE:
      Lander::Live().QueueEngage();
      return true;
    case DUMP_PROGRESS:
      if (ProgressRecords* progress = Progress()) progress->Dump();
      ExportTechDependencies();
      return true;
    case PLAY_TRACK:
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->PlayScore(argument);
      return true;
    case FAC_SEQ_LOAD:
    case FAC_SEQ_SAVE:
      if (const auto order = GetEncounterCommandLinks().factionOrder) order(code == FAC_SEQ_LOAD);
      return true;
    case FAC_CELL_LOAD:
    case FAC_CELL_SAVE:
      if (const auto order = GetEncounterCommandLinks().cellOrder) order(code == FAC_CELL_LOAD);
      return true;
    case RESET_COMBAT:
      if (const auto restart = GetEncounterCommandLinks().restartBattle) restart();
      return true;
    case COMBAT_TRIALS:
    case ROLE_TRIALS:
    case LOCKSTEP_TRIALS:
    case SIMULATION_TRIALS:
    case UNIVERSAL_TRIALS:
    case SINGLE_TRIAL:
    case GRADIENT_TRIALS:
    case UNITIMPACT_TRIALS:
    case UNITEQUIP_TRIALS:
    case TUNEENC_TRIALS:
    case THREATFLAT_TRIALS:
      // The trial starts (the trials refuse codes they do not run).
      if (DeveloperLinks* links = DeveloperLinks::Get()) links->TrialCommand(code);
      return true;
    case DUMP_GROUNDSITES:
      WriteGroundsites();
      return true;
    case DUMP_ENC_POWER:
      if (const auto dump = GetEncounterCommandLinks().dumpEncounterPower) dump();
      return true;
    // The smoke-puff generator (effects/puffs/PuffEffect.h).
    case FLUID_INIT:
      PuffEffect::Get().Reset(true);
      return true;
    case FLUID_CAPTURE:
      PuffEffect::Get().StartCapture();
      return true;
    case FLUID_FILTER:
      PuffEffect::Get().Filter();
      return true;
    case FLUID_SAVE:
      PuffEffect::Get().LoadOrSavePuffs(false);
      return true;
    case FLUID_LOAD:
      PuffEffect::Get().LoadOrSavePuffs(true);
      return true;
    case TEST_BONUS:
      if (RuleRegistry* rules = RuleRegistry::Get()) {
        RuleQuery query;
        query.mCrew = SelectedUnit();
        for (const std::string& line : rules->DescribeBonuses(query)) Notify(line);
      }
      return true;
    case LOCATION_TOGGLE:
      RWorldMap::Get().ToggleLocation(argument);
      return true;
    case SUICIDE:
      if (const auto kill = GetEncounterCommandLinks().killSide) kill(2);
      return true;
    case TEST_DAMAGE:
      TestDamage();
      return true;
    default:
      (void)button;
      return false;
  }
}

void CPlayer::SendDecoy() {
  std::string names;
  for (int id = kFirstDecoyId; id <= 99; ++id) {
    const ItemRef ref = mSlots[id - kFirstSquadId].mRef;
    CUnit* unit = ref.mKind == IK_CREW ? Unit(ref.mIndex) : nullptr;
    if (!unit) continue;
    if (!names.empty()) names += ", ";
    names += unit->mName;
    unit->SetState(CS_DEAD, true);
    unit->mStats[ST_HEALTH].Current() = 0.0f;
    unit->RandomWound();
  }
  if (!names.empty()) Notify("Crew sent on Decoy Mission: " + names);
  mDirty = true;
}

void CPlayer::TestMedical() {
  int count = 0;
  for (CUnit* unit : mCrew) {
    if (unit->mState != CS_AWAKE || unit->mTargetState != CS_AWAKE) continue;
    ++count;
    if (count % 2 == 0) continue;
    const float r = static_cast<float>(os::CRand() % 32768);
    unit->mStats[ST_HEALTH].Current() = unit->mStats[ST_MAXHP].Current() * (0.01f + r * 0.000027161472712840954f);
    if (count % 4 == 3) {
      unit->SetWound(kFirstLimbSlot + os::CRand() % 5, false);
      if (count % 3 == 0) unit->SetWound(kFirstLimbSlot + os::CRand() % 5, false);
    }
  }
  for (RModule& module : mModules)
    if (module.Tech()) module.mCondition = static_cast<float>(os::CRand() % 32768) / 32767.0f;
  mDirty = true;
}
