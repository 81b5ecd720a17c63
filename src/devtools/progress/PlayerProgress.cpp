/*
 * Ties the progress log and statistics to the player's records: OfPlayer sees that a maker is
 * installed before it asks the player for them, since its downcast holds only for records
 * MakePlayerProgress built.
 */
#include "devtools/progress/PlayerProgress.h"

#include "strategy/base/Player.h"

namespace {
std::unique_ptr<ProgressRecords> MakePlayerProgress() { return std::make_unique<PlayerProgress>(); }
}  // namespace

void PlayerProgress::Dump() {
  mLog.Dump();
  mStats.Dump();
}

PlayerProgress& PlayerProgress::OfPlayer() {
  if (!HasProgressRecordsMaker()) InstallProgressRecords();
  // The player's records come from the one maker below.
  return static_cast<PlayerProgress&>(*CPlayer::Get().Progress());
}

void InstallProgressRecords() { InstallProgressRecordsMaker(&MakePlayerProgress); }
