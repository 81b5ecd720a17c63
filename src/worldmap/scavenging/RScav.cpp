/*
 * Prepares an expedition and works out what the squad brings to it. BuildBunkerAt runs the
 * sequence: the old bunker is cleared, tools are counted, level and random seed are set, squad
 * figures are computed, then rooms are laid out, linked, filled and outlined. The steps share the
 * singleton's members, so their order matters: the timer, for example, reads the level that
 * BuildHeader stores. The bonus and yield helpers combine the squad figures with rules from
 * ScavLinks for the actions that follow.
 */
#include "worldmap/scavenging/RScav.h"

#include <algorithm>
#include <cmath>

#include "core/data/DebugOpts.h"
#include "gui/text/MarkupStyles.h"
#include "imaging/Image.h"
#include "platform/os/CRand.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/WorldMapTexts.h"

RScav& RScav::Get() {
  static RScav scav;
  return scav;
}

RScav::RScav() {
  mGrid.assign(static_cast<size_t>(kWidth) * kHeight, nullptr);
  UIMode::Register(this, -1);
  mSentinel.kind = SN_CORRIDOR;
  mVehiclePoint.kind = SN_CORRIDOR;
  mSentinel.parent = &mVehiclePoint;
  mTimerBarFill = 1.0f;
}

RScav::~RScav() {
  UIMode::Unregister(this);
  ClearBunker();
}

// Fly-outs and grid cells hold raw pointers into mNodes, and the input state holds indices into
// it, so all of them must be reset together with the nodes.
void RScav::ClearBunker() {
  mFlyOuts.clear();
  mNodes.clear();
  std::fill(mGrid.begin(), mGrid.end(), nullptr);
  mLootKinds.clear();
  mCollected.clear();
  mLog.clear();
  mInput.hovered = mInput.pressed = mInput.clicked = -1;
  mInput.dragMode = 0;
}

void RScav::NewBunker() {
  BuildBunker();
  ScavLinks::Get().ShowScavengePage();
}

void RScav::BuildBunker() { BuildBunkerAt(std::max(ScavLinks::Get().ArenaEncounter(), 0)); }

void RScav::BuildBunkerAt(int32_t level) {
  mExitTimer = -1.0f;
  mAuto = false;
  mAutoTimer = 0.0f;
  mExitRequested = false;
  mTimerBarFill = 1.0f;
  ClearBunker();
  CountTools();
  BuildHeader(level);
  mRefit = true;
  ComputeSquadSkills();
  // Needs mLevel, which BuildHeader has just clamped to zero or more: level 20 gives 170 minutes.
  mTimeLeft = mTimeTotal = mTimeShown = static_cast<float>(mLevel) + 150.0f;

  CImageRGBA image;
  LayOutRooms(image);
  LinkNodes();
  Populate();

  float middle = 0.0f;
  if (!mNodes.empty()) {
    const size_t at = std::min(static_cast<size_t>(mRoomCount / 2), mNodes.size() - 1);
    middle = static_cast<float>(mNodes[at]->rect.top + mNodes[at]->rect.bottom) / 2.0f;
  }
  // A node counts as upper when its centre lies above that of the node at half the room count; y
  // grows downwards. The flag is set before BuildOutline receives the node.
  for (auto& node : mNodes) {
    node->upper = middle > static_cast<float>(node->rect.top + node->rect.bottom) / 2.0f;
    BuildOutline(*node);
  }
  ShapeOutlines(static_cast<float>(os::CRand()) / 32767.0f);
  // The developer switch _REVEAL_SCAV other than its default 1 shows the
  // whole bunker explored.
  if (DebugOptValue(DBG_REVEAL_SCAV) != 1)
    for (auto& node : mNodes) node->state = SN_EXPLORED;
  RebuildCollectedText();

  // With 64 cells of 64 units the sentinel sits at (2080, -64) and the vehicle point at (1696,
  // -140.8). Parent links lead from node 0 to the sentinel to the vehicle point, which ends the
  // chain.
  mSentinel.centre = {(static_cast<float>(mWidth) / 2.0f + 0.5f) * kCell, -kCell};
  mVehiclePoint.centre = {mSentinel.centre.x - 6.0f * kCell, mSentinel.centre.y - 1.2f * kCell};
  mSentinel.parent = &mVehiclePoint;
  mVehiclePoint.parent = nullptr;
  if (!mNodes.empty()) mNodes[0]->parent = &mSentinel;
  mRunning = true;
  ScavLinks::Get().MarkScavTextDirty();
}

void RScav::BuildHeader(int32_t level) {
  mLevel = std::max(level, 0);
  // Seeding with the level, before the loot kinds and the layout are generated, ties the random
  // sequence to the level. An extra draw in between would shift the ones after it.
  os::CSRand(static_cast<unsigned>(mLevel));
  const WorldEncounters* table = WorldEncounters::Get();
  // A level past the encounter table leaves the site fields blank instead of indexing the table.
  const bool known = mLevel < EncounterCount();
  std::string text = "Type:\t" + UIColourTag(4);
  text += (known ? ToUpper(GetSiteTypeName(mLevel)) : std::string()) + " " +
          (known ? GetSiteGridLabel(mLevel) : std::string()) + "<#>\n";
  text += "Faction:\t" + (known ? table->FactionName(mLevel) : std::string()) + "\n";
  text += "Threat:\t" + (known ? table->ThreatText(mLevel) : std::string()) + "\n\n";
  LootKinds::Get().Generate(mLevel, mLootKinds, nullptr);
  mHeaderText = text;
}

// Each member adds scav in full with job 1 and half of it otherwise. Sorted from high to low, each
// next value weighs half the one before. A scavenger with 100 and another member with 80 give 100
// + 40 / 2 = 120, so skill is 0.6, while skillPoints is the unweighted 140.
void RScav::ComputeSquadSkills() {
  std::vector<ScavCrewMember> crew;
  ScavLinks::Get().SquadMembers(crew);
  struct Entry {
    float value;
    bool scavenger;
  };
  std::vector<Entry> entries;
  float scavSum = 0.0f, restSum = 0.0f, prodSum = 0.0f, resSum = 0.0f;
  for (const ScavCrewMember& m : crew) {
    const float v = std::isfinite(m.scav) ? m.scav : 0.0f;
    if (m.job == 1) {
      scavSum += v;
      entries.push_back({v, true});
    } else {
      restSum += v / 2.0f;
      entries.push_back({v / 2.0f, false});
    }
    if (m.job == 2 && std::isfinite(m.prod)) prodSum += m.prod;
    if (m.job == 3 && std::isfinite(m.res)) resSum += m.res;
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.value > b.value; });
  float total = 0.0f, scavPart = 0.0f, restPart = 0.0f, w = 1.0f;
  for (const Entry& e : entries) {
    total += e.value * w;
    (e.scavenger ? scavPart : restPart) += e.value * w;
    w *= 0.5f;
  }
  // The curve starts at 0.1 for zero points and flattens towards 2.0; 140 points give about 0.31.
  auto speedOf = [](int32_t points) {
    return (1.0f - std::exp(-0.00082237838f * static_cast<float>(points))) * 1.9f + 0.1f;
  };
  // Limits the value before the cast to an integer; NaN fails both comparisons and becomes 0.
  auto clampPoints = [](float v) { return v > 1.0e9f ? 1000000000 : v > 0.0f ? static_cast<int32_t>(v) : 0; };
  ScavSquadFigures& s = mSquad;
  s.skill = total / 200.0f;
  s.skillScavengers = scavPart / 200.0f;
  s.skillRest = restPart / 200.0f;
  s.skillPoints = clampPoints(scavSum + restSum);
  s.speed = speedOf(s.skillPoints);
  s.speedScavengers = speedOf(clampPoints(scavSum));
  // Taken as the remainder because the curve is not linear: the two parts then add up to the whole
  // speed.
  s.speedRest = s.speed - s.speedScavengers;
  s.salvageBonus = prodSum / 100.0f * 0.1f;
  s.researchFindBonus = resSum / 100.0f * 0.1f;
  LootKinds::Get().mResearchFindBonus = s.researchFindBonus;
  ScavLinks::Get().StoreSquadFigures(s);
}

void RScav::CountTools() {
  static const char* const kTools[4] = {"Explosives", "Drills", "Hacking Devices", "Sonar room detection"};
  static const int32_t kMethods[4] = {SM_EXPLOSIVES, SM_DRILLS, SM_HACK, SM_SONAR};
  std::fill(std::begin(mCharges), std::end(mCharges), 0);
  ScavLinks& links = ScavLinks::Get();
  std::vector<int32_t> items;
  links.HoldItems(items);
  for (int32_t item : items) {
    if (item < 0) continue;
    for (int t = 0; t < 4; ++t)
      if (item == links.FindTech(kTools[t])) ++mCharges[kMethods[t]];
  }
  const float add = links.RuleAdd("Explosive Charges per slot");
  // Three charges per slot plus the rule's addition: with +2, two held Explosives give 10 charges.
  // Hacking devices and sonar stay at the plain number of items.
  const int32_t perSlot = std::isfinite(add) ? static_cast<int32_t>(std::clamp(add + 3.0f, -1000.0f, 1000.0f)) : 3;
  mCharges[SM_EXPLOSIVES] *= perSlot;
  mCharges[SM_DRILLS] *= 5;
}

float RScav::SkillBonus(int32_t method) const {
  // Insight number for each ScavMethod, in enum order; -1 means that the method gets no skill
  // bonus.
  static const int32_t kInsight[SM_COUNT] = {-1, -1, 1, 2, 3, 4, -1};
  if (method < 0 || method >= SM_COUNT || kInsight[method] < 0) return 0.0f;
  return ScavLinks::Get().InsightBonus(kInsight[method]) * mSquad.skill * 0.01f;
}

float RScav::RuleBonus(int32_t method) const {
  if (method == SM_HACK) return ScavLinks::Get().RuleAdd("Hacking Chance");
  if (method == SM_EXPLOSIVES) return ScavLinks::Get().RuleAdd("Scav Explosive Success");
  return 0.0f;
}

// Rules are chained, each applied to the result of the last: general yield, then the item's own
// rule, then the site type's. A negative item returns 1, which leaves the amount unscaled.
float RScav::SalvageYield(int32_t item) const {
  if (item < 0) return 1.0f;
  ScavLinks& links = ScavLinks::Get();
  float y = links.ApplyRule("Scavenging Yield", 1.0f + mSquad.salvageBonus, 9, -1);
  static const char* const kItems[6] = {"Scrap", "Tools", "Polymers", "Chems", "Machinery", "Electronics"};
  static const char* const kRules[6] = {"Scrap from Scavenging",     "Tools from Scavenging",
                                        "Polymers from Scavenging",  "Chems from Scavenging",
                                        "Machinery from Scavenging", "Electronics from Scavenging"};
  for (int i = 0; i < 6; ++i)
    if (item == links.FindTech(kItems[i])) y = links.ApplyRule(kRules[i], y, 9, -1);
  const WorldEncounters* table = WorldEncounters::Get();
  const int32_t e = std::max(links.ArenaEncounter(), 0);
  const int32_t type = e < EncounterCount() ? table->BunkerType(e) : -1;
  if (type == 0 || type == 3) y = links.ApplyRule("Salvage from Research Sites", y, 9, -1);
  else if (type == 1) y = links.ApplyRule("Salvage from Factories", y, 9, -1);
  else if (type == 2) y = links.ApplyRule("Salvage from Military Sites", y, 9, -1);
  return y;
}
