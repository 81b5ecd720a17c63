/*
 * Creates progress records through an installed maker and counts into those the player holds;
 * without a maker, a player or records, nothing happens.
 */
#include "strategy/links/ProgressLinks.h"

#include "strategy/links/CampaignLinks.h"

namespace {
ProgressRecordsMaker gMaker = nullptr;
}  // namespace

void InstallProgressRecordsMaker(ProgressRecordsMaker maker) { gMaker = maker; }
bool HasProgressRecordsMaker() { return gMaker != nullptr; }

std::unique_ptr<ProgressRecords> MakeProgressRecords() { return gMaker ? gMaker() : nullptr; }

void CountProgress(int32_t type, int32_t item, int32_t sub, int32_t count) {
  PlayerLinks* player = PlayerLinks::Get();
  // Count takes the count second, unlike this function's own parameter order.
  if (ProgressRecords* records = player ? player->Progress() : nullptr) records->Count(type, count, item, sub);
}
