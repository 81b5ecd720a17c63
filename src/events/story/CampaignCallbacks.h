#pragma once
// The campaign steps that are more than one parameterised action: plain
// functions of the trigger name that the wiring registers, and the three
// campaign functions other parts of the game call directly.

#include <string>
#include <utility>
#include <vector>

class StoryEntry;

// The entry named by the trigger's middle field; a rest of "0" or "1"
// becomes its outcome variant. Null when the field names no entry.
StoryEntry* ChoiceEntry(const std::string& trigger);
// Each (item, amount) into the item's stock as a miscellaneous gain of
// quality 1, then one notification "title:\t\titem xN, ...".
void AddStoryResources(const std::vector<std::pair<const char*, int>>& list, const std::string& title);

void RecordOutcomeVariant(const std::string& trigger);
void RecordOutcomeVariantInverted(const std::string& trigger);
void ForceMissionCompleteResult(const std::string& trigger);
void RecordMissionCompleteResult(const std::string& trigger);
void CheckFinalBattle(const std::string& trigger);
void FundsOrCrewMorale(const std::string& trigger);
void CrewMoraleOnChoice1(const std::string& trigger);
void MakeStandOrPlacate(const std::string& trigger);
void AddressOrDisregardDissent(const std::string& trigger);
void FinishEncounterOnChoice1(const std::string& trigger);
void LanderResearchPriority(const std::string& trigger);
void SoftO16(const std::string& trigger);
void MortuaryRecycling(const std::string& trigger);
void MechanistAidOrGift(const std::string& trigger);
void Terraforming(const std::string& trigger);
void LoseFarthestGroundsite2(const std::string& trigger);
void LoseGroundsiteByChoice(const std::string& trigger);
void PlayEnding(const std::string& trigger);
void RollCredits(const std::string& trigger);

// 1 when "V10", "M10" and "D10" are all done, 2 when they are done in an
// early game whose fate has not failed, 0 otherwise.
int EndingKind();

// The end of the launch cutscene: player flags 12 (pacing by encounters,
// the base's second home, the base-building tabs) and 5, the Raven in slot
// 58, the base's site made the home site and the reach rebuilt. The end of the
// launch cutscene calls it (cutscenes/Scenes).
void LaunchOrmhold();
// The player's "SEND_DECOY": "O16" completes.
void CompleteO16();
// Every frame: "TRUEMISSION" completes once it runs, the tutorial's step 14
// has been seen and no big-panel page shows.
void CheckTrueMission();
