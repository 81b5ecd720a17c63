#pragma once
// What the player's command handler asks of the battle's encounter code:
// first aid on a post-battle report row, the encounter power report, the
// developer's encounter order files and the developer's battle commands. The battle installs them with its
// links when the Game is made; until then the commands do nothing.

struct EncounterCommandLinks {
  // TAP_MEDICAL: the report row and the action kind (1 give, 4 take back).
  void (*firstAid)(int record, int kind) = nullptr;
  // DUMP_ENC_POWER.
  void (*dumpEncounterPower)() = nullptr;
  // FAC_SEQ_LOAD / FAC_SEQ_SAVE and FAC_CELL_LOAD / FAC_CELL_SAVE.
  void (*factionOrder)(bool read) = nullptr;
  void (*cellOrder)(bool read) = nullptr;
  // RESET_COMBAT: the current battle begins again.
  void (*restartBattle)() = nullptr;
  // SUICIDE: every unit of the side dies.
  void (*killSide)(int side) = nullptr;
};

void SetEncounterCommandLinks(const EncounterCommandLinks& links);
const EncounterCommandLinks& GetEncounterCommandLinks();
