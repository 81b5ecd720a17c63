/*
 * Turns an encounter's place in the campaign into a value budget and spends it on loot. Generate
 * works out budget, faction and site type; Create then draws several resources by weight, splits
 * the budget among them and may add research items and a scan. Stocks are drawn from the gameplay
 * random stream but the extras from os::CRand, so changing the number or order of draws in either
 * shifts later results. The resource table is shared and writable, and its multipliers are set by
 * the first LootKinds::Get. Insight from finds is scaled here by the same campaign fraction.
 */
#include <cmath>

#include "core/math/Random.h"
#include "platform/os/CRand.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/scavenging/Loot.h"
#include "worldmap/scavenging/ScavLinks.h"

// The order of the rows ties them to kMultipliers below, so a row moved here must move there too.
// Names are also looked up as techs and must match the tech list.
LootResourceRow LootResourceTable[kLootResourceRows] = {
    {"Scrap", 1, -1, 1.0f, -1, -1, -1, {"Power", "Armory", "Quarters"}},
    {"Tools", 2, -1, 1.0f, -1, -1, 1, {"War Room", "Factory", "Engineering Bay"}},
    {"Polymers", 3, 50, 1.0f, -1, 3, 2, {"Chem Lab", "Factory", "Engineering Bay"}},
    {"Chems", 4, -1, 1.0f, -1, 4, 0, {"Chem Lab", "Factory", "Bio Lab"}},
    {"Machinery", 5, -1, 1.0f, -1, -1, 1, {"Factory", "Engineering Bay", "War Room"}},
    {"Electronics", 6, -1, 1.0f, -1, 3, 0, {"Far Scan", "Factory", "Cyber Lab"}},
    {"BioTech", 7, 5, 1.0f, 2, -1, -1, {"Hydroponics", "Clinic", "Bio Lab"}},
    {"Robotics", 9, 40, 1.0f, 3, -1, -1, {"Robo Forge", "Factory", "War Room"}},
    {"Synthetics", 10, 70, 1.0f, 4, -1, -1, {"Cryogenics", "Laboratory", "Temple"}},
    {"Cybernetics", 11, 55, 1.0f, 4, -1, -1, {"Cyber Lab", "Laboratory", "Far Scan"}},
};

namespace {

// The fraction of the campaign encounter i stands at: 0 for the first, 1 for
// the last; a table of one encounter (or none) has only a first.
float EncounterFraction(int32_t i, int32_t n) {
  // Settles small tables first, which also keeps the division below from having a zero divisor.
  if (n <= 1 || i <= 0) return 0.0f;
  if (i >= n - 1) return 1.0f;
  return static_cast<float>(i) / static_cast<float>(n - 1);
}

struct Candidate {
  int32_t row;
  int32_t weight;
};

}  // namespace

LootKinds& LootKinds::Get() {
  // The initialiser of a static local runs once, so later calls return the same object and leave
  // the table alone.
  static LootKinds kinds = [] {
    static const float kMultipliers[kLootResourceRows] = {
        3.4614052772521973f, 0.6242085695266724f, 0.12370113283395767f, 2.1450023651123047f, 4.139072895050049f,
        1.1111111640930176f, 5.206788539886475f,  2.5f,                 2.536783218383789f,  0.7571332454681396f};
    for (int r = 0; r < kLootResourceRows; ++r) LootResourceTable[r].multiplier = kMultipliers[r];
    return LootKinds{};
  }();
  return kinds;
}

float LootKinds::BunkerValue(int32_t encounter, int32_t count) {
  // The exponent, about 0.74, is chosen so that 0.5 raised to it gives 0.6. Halfway through the
  // campaign the budget is thus 0.4 * 250 + 0.6 * 1000 = 700, above the straight middle of 625.
  const float a = std::log(0.6f) / std::log(0.5f);
  const float c = std::pow(EncounterFraction(encounter, count), a);
  return (1.0f - c) * 250.0f + c * 1000.0f;
}

void LootKinds::Generate(int32_t encounter, LootList& out, std::string* report) {
  const int32_t n = EncounterCount();
  const float value = BunkerValue(encounter, n);
  if (report) *report += "Value: " + std::to_string(static_cast<int32_t>(value)) + "\n";
  const WorldEncounters* table = WorldEncounters::Get();
  // A splinter faction favours the rows of the faction it splintered from.
  const int32_t faction = table && encounter >= 0 && encounter < n ? table->BaseFaction(encounter) : -1;
  const int32_t siteType = RWorldMap::Get().SiteTypeCode(encounter);
  RLoot::Create(out, encounter, faction, siteType, value);
}

std::vector<std::pair<int32_t, int32_t>> LootCandidates(int32_t encounter, int32_t faction, int32_t siteType) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t r = 0; r < kLootResourceRows; ++r) {
    const LootResourceRow& row = LootResourceTable[r];
    if (row.minIndex > encounter) continue;
    // A row tied to another faction is halved rather than excluded, and a matching site adds 10.
    // Polymers at encounter 60 on site type 3 weigh 20; BioTech weighs 10 for faction 2 and 5 for
    // others if neither site matches.
    int32_t w = row.faction == -1 || row.faction == faction ? 10 : 5;
    if (row.siteA == siteType) w += 10;
    if (row.siteB == siteType) w += 10;
    out.emplace_back(r, w);
  }
  return out;
}

void RLoot::Create(LootList& out, int32_t encounter, int32_t faction, int32_t siteType, float value) {
  LootKinds::Get();  // the multipliers are written on first use
  std::vector<Candidate> candidates;
  for (const auto& [row, weight] : LootCandidates(encounter, faction, siteType)) candidates.push_back({row, weight});
  const int32_t count = static_cast<int32_t>(candidates.size());
  // Four to six kinds, capped by the candidates: before encounter 5 just the five rows without a
  // minimum are open.
  int32_t k = static_cast<int32_t>(RandGameU32() % 3u) + 4;
  if (k > count) k = count;
  // Weighted draw without repeats. Slots before j hold the picks, and swapping the winner into
  // slot j removes it from later rounds. Weights are at least 5, so rest is not 0.
  for (int32_t j = 0; j < k; ++j) {
    uint32_t rest = 0;
    for (int32_t m = j; m < count; ++m) rest += static_cast<uint32_t>(candidates[m].weight);
    const uint32_t r = RandGameU32() % rest;
    uint32_t sum = 0;
    for (int32_t m = j; m < count; ++m) {
      sum += static_cast<uint32_t>(candidates[m].weight);
      if (r < sum) {
        std::swap(candidates[j], candidates[m]);
        break;
      }
    }
  }
  int32_t total = 0;
  for (int32_t j = 0; j < k; ++j) {
    // Earlier picks get a bonus, +4 down to 0 when k is 5. The total must be complete before the
    // shares are taken, hence the separate loop.
    candidates[j].weight += k - 1 - j;
    total += candidates[j].weight;
  }
  const ScavLinks& links = ScavLinks::Get();
  for (int32_t j = 0; j < k; ++j) {
    const LootResourceRow& row = LootResourceTable[candidates[j].row];
    // The weight's share of the budget, varied by a fifth either way, becomes units. Weight 20 of
    // 80 at value 700 is 175; for Scrap, at unit value 1 and multiplier 3.46, a roll of 1.0 gives
    // 605 units.
    float a = RandGameRange(0.8f, 1.2f) * static_cast<float>(candidates[j].weight);
    a = a * value;
    a = a / static_cast<float>(total);
    a = a / static_cast<float>(row.unitValue);
    a = a * row.multiplier;
    int32_t amount = std::isfinite(a) && a > 0.0f ? (a < 1.0e9f ? static_cast<int32_t>(a) : 1000000000) : 0;
    // A kind that was picked leaves at least one unit, however small its share.
    if (amount == 0) amount = 1;
    out.push_back(std::make_unique<RLootStock>(links.FindTech(row.name), amount));
  }
  static const int32_t kPoints[3] = {25, 150, 400};
  const int32_t extra = os::CRand() % 3;
  for (int32_t j = 0; j < extra; ++j) {
    int32_t tech = -1;
    // Just the first extra may be a blueprint; if no tech is offered it falls through to research
    // data.
    if (j == 0) {
      tech = ScavLinks::Get().PickBlueprintTech();
      if (tech >= 0) {
        out.push_back(std::make_unique<RLootBlueprint>(tech, os::CRand() % 3));
        continue;
      }
    }
    const int32_t tier = os::CRand() % 3;
    // Tier and level start out equal and drift apart when finds merge.
    out.push_back(std::make_unique<RLootRes>(tech, tier, tier, kPoints[tier]));
  }
  if (os::CRand() % 2 == 1) out.push_back(std::make_unique<RLootScan>(os::CRand() % 4));
}

void GrantFindInsight(int32_t tech, int32_t tier) {
  ScavLinks& links = ScavLinks::Get();
  // Tier 0 yields a base of 0, and tier 2 without a bonus yields 1.
  const float base = (1.0f + LootKinds::Get().mResearchFindBonus) * static_cast<float>(tier) * 0.5f;
  float d = links.ApplyRule("FindInsight", base, 6, tech);
  const int32_t x = links.ArenaEncounter();
  const int32_t n = EncounterCount();
  // Scales from 0.2 at the first encounter to 1 at the last; an index outside the table leaves the
  // points unscaled.
  if (x >= 0 && x < n) d *= EncounterFraction(x, n) * 0.8f + 0.2f;
  links.AddInsightPoints(d);
}

// Returns a position in items, not the row stored there. Weights of 0 or less are skipped, and if
// none is positive the result is 0 without a draw, so callers must check for an empty list
// themselves. With weights 10, 20 and 5, r = 12 passes the first sum and gives index 1.
int32_t WeightedPick(const std::vector<std::pair<int32_t, int32_t>>& items) {
  uint64_t total = 0;
  for (const auto& item : items)
    if (item.second > 0) total += static_cast<uint64_t>(item.second);
  if (total == 0) return 0;
  const uint64_t r = RandGameU32() % total;
  uint64_t sum = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].second <= 0) continue;
    sum += static_cast<uint64_t>(items[i].second);
    if (r < sum) return static_cast<int32_t>(i);
  }
  return 0;
}
