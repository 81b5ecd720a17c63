// The research section of the player's save with the spheres' section after
// it, and small operations over the tech list.
//
// A load reads both sections into scratch records first and changes the game
// only once all of it has read: a short or hostile section, or one saved for
// a different tech list or sphere list, fails the archive with nothing
// changed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/input/CursorRequest.h"
#include "core/files/KeyState.h"
#include "core/files/SArc.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "research/TechUtil.h"
#include "strategy/insights/Insight.h"
#include "worldmap/scavenging/Loot.h"

namespace {

// The smallest item record: the fields every version holds (the project
// part's 20 bytes and 43 of the item's own).
constexpr size_t kMinItemBytes = 63;

// Saving and loading both run through this one sequence, so the order of the calls is the layout
// of the record. Moving a line, or adding one without a version gate, makes existing saves read
// wrongly from that field on.
void SerialiseItem(SArc& arc, TechItem& item) {
  item.Project::Serialise(arc);
  arc.SerialiseBool(item.mResearched);
  arc.SerialiseBool(item.mAvailable);
  arc.SerialiseBool(item.mLocked);
  arc.SerialiseBool(item.mNew);
  arc.SerialiseFloat(item.mResearchProgress);
  // A save below version 125 has no byte here, so loading leaves mEquipMark as it was. That is why
  // kMinItemBytes does not count this field.
  if (SaveVersion >= 125) arc.SerialiseBool(item.mEquipMark);
  arc.SerialiseBool(item.mSelection);
  arc.SerialiseFloat(item.mBlueprint);
  arc.SerialiseFloat(item.mCostFactor);
  arc.SerialiseFloat(item.mDisplayedProgress);
  arc.SerialiseInt(item.mBuiltCount);
  arc.SerialiseInt(item.mModificationCount);
  arc.SerialiseBool(item.mOptionFired);
  arc.SerialiseInt(item.mResearchedAtEncounter);
  arc.SerialiseFloat(item.mResearchedAtDay);
  arc.SerialiseFloat(item.mStock);
  arc.SerialiseBool(item.mVisible);
}

// Copies the saved fields of one item onto another by saving and loading
// them, so the field list lives in SerialiseItem alone.
void CopySavedFields(TechItem& from, TechItem& to) {
  std::string buffer(256, '\0');
  SArc out(false, buffer.data(), buffer.size());
  SerialiseItem(out, from);
  // The reader is given just the bytes written, not the whole buffer. Both passes go by the same
  // SaveVersion, so below 125 neither touches mEquipMark and the target keeps its own.
  SArc in(true, buffer.data(), out.Cursor());
  SerialiseItem(in, to);
}

void SerialiseRest(SArc& arc, ResearchSaved& rest) {
  if (SaveVersion >= 103) {
    for (bool& flag : rest.mCategory) arc.SerialiseBool(flag);
    arc.SerialiseInt(rest.mCompletions);
    arc.SerialiseInt(rest.mFollow);
  }
  // The gates do not follow the order of the versions: a version 106 save has the levels and no
  // mask, and from 107 on the mask stands ahead of the levels.
  if (SaveVersion >= 107) arc.SerialiseUInt64(rest.mMask);
  if (SaveVersion >= 106) {
    int32_t count = kInsightCount;
    arc.SerialiseInt(count);  // read and not used: the levels are always 31
    for (int32_t& level : rest.mLevels) arc.SerialiseInt(level);
  }
}

// The 31 levels are part of the save layout. Another count would read more or fewer integers than
// a save holds, and the sphere section would start at the wrong byte.
static_assert(kInsightCount == 31);

// A loaded item's numbers are ones the game writes: every float a number,
// the stock within its limit.
bool SoundItem(const TechItem& item) {
  // A NaN or an infinity refuses the item. A float added to SerialiseItem needs a place in this
  // list too, or its loaded value goes unchecked.
  for (const float v : {item.mProgress, item.mResearchProgress, item.mBlueprint, item.mCostFactor,
                        item.mDisplayedProgress, item.mResearchedAtDay, item.mStock})
    if (!std::isfinite(v)) return false;
  return item.mStock >= -kMaxStock && item.mStock <= kMaxStock;
}

// The insight levels run from 0 to each insight's top level (no insight
// sheet loaded: from 0 up).
bool SoundLevels(const int32_t (&levels)[kInsightCount]) {
  for (int i = 0; i < kInsightCount; ++i) {
    const Insight* insight = InsightAt(i);
    if (levels[i] < 0 || (insight && levels[i] > insight->mMaxLevel)) return false;
  }
  return true;
}

}  // namespace

ResearchSaved::ResearchSaved() = default;
ResearchSaved::~ResearchSaved() = default;
ResearchSaved::ResearchSaved(ResearchSaved&&) noexcept = default;
ResearchSaved& ResearchSaved::operator=(ResearchSaved&&) noexcept = default;

// Makes a copy apart from the live items, so a failed load can spoil it freely. Items and spheres
// are kept by list position, which is how Apply finds them again.
ResearchSaved ResearchSaved::Capture() {
  ResearchSaved saved;
  for (TechItem* item : GetTechList()) {
    saved.mItems.push_back(std::make_unique<TechItem>());
    CopySavedFields(*item, *saved.mItems.back());
  }
  if (const RResearch* research = RResearch::Get()) {
    std::copy(std::begin(research->mCategoryUnlocked), std::end(research->mCategoryUnlocked), saved.mCategory);
    saved.mCompletions = research->mResearchCompletions;
    saved.mFollow = research->mCompletionFollow;
    saved.mMask = research->mInsightMask;
    std::copy(std::begin(research->mInsightLevels), std::end(research->mInsightLevels), saved.mLevels);
  }
  for (const ResearchSphere* sphere : GetSpheres()) saved.mSpheres.emplace_back(sphere->mNew, sphere->mPriority);
  return saved;
}

// On a load this overwrites the record as it goes, so after a failure it may hold a mix of old and
// new values. The caller has to check arc.Failed() before using Apply.
void ResearchSaved::Serialise(SArc& arc) {
  int32_t count = static_cast<int32_t>(mItems.size());
  if (arc.IsSaving()) {
    arc.SerialiseInt(count);
    for (auto& item : mItems) SerialiseItem(arc, *item);
    SerialiseRest(arc, *this);
    if (SaveVersion > 123) {
      int32_t spheres = static_cast<int32_t>(mSpheres.size());
      arc.SerialiseInt(spheres);
      for (auto& [isNew, priority] : mSpheres) {
        arc.SerialiseBool(isNew);
        arc.SerialiseInt(priority);
      }
    }
    return;
  }

  const std::vector<TechItem*>& list = GetTechList();
  if (!arc.SerialiseCount(count, INT32_MAX, kMinItemBytes)) return;
  // Items are matched to the tech list by position, so a differing count would put saved values on
  // the wrong items.
  if (count != static_cast<int32_t>(list.size())) {
    std::fprintf(stderr, "Research: the save holds %d items and the tech list %zu; the save is refused\n", count,
                 list.size());
    arc.Reject();
    return;
  }
  mItems.clear();
  for (int32_t i = 0; i < count && !arc.Failed(); ++i) {
    mItems.push_back(std::make_unique<TechItem>());
    CopySavedFields(*list[i], *mItems.back());  // fields an older file lacks keep the item's own
    SerialiseItem(arc, *mItems.back());
    if (!arc.Failed() && !SoundItem(*mItems.back())) {
      std::fprintf(stderr, "Research: the saved numbers of \"%s\" are none the game writes; the save is refused\n",
                   list[i]->mName.c_str());
      arc.Reject();
      return;
    }
  }
  // Also reached when an item read failed and ended the loop; the Failed tests below then skip the
  // level check and the spheres.
  SerialiseRest(arc, *this);
  if (!arc.Failed() && !SoundLevels(mLevels)) {
    std::fprintf(stderr, "Research: a saved insight level lies outside its insight's levels; the save is refused\n");
    arc.Reject();
    return;
  }
  // Saves up to version 123 end before the spheres, and mSpheres then keeps what it held before
  // the load. The gate has to match the one on the saving side.
  if (SaveVersion > 123 && !arc.Failed()) ResearchSphere::ReadSaved(arc, mSpheres);
}

// Checks none of the values, so it must follow a load that succeeded. The insights come last
// because they go by the mResearched flags that the first loop copies in.
void ResearchSaved::Apply() const {
  std::vector<TechItem*>& list = GetTechList();
  for (size_t i = 0; i < mItems.size() && i < list.size(); ++i) CopySavedFields(*mItems[i], *list[i]);
  if (RResearch* research = RResearch::Get()) {
    std::copy(std::begin(mCategory), std::end(mCategory), research->mCategoryUnlocked);
    research->mResearchCompletions = mCompletions;
    research->mCompletionFollow = mFollow;
    research->mInsightMask = mMask;
    std::copy(std::begin(mLevels), std::end(mLevels), research->mInsightLevels);
  }
  ResearchSphere::ApplySaved(mSpheres);
  for (const TechItem* item : list)
    if (item->mResearched) AcquireInsightsForItem(item->mIndex);
}

void RResearch::Serialise(SArc& arc) {
  if (arc.IsSaving()) {
    ResearchSaved::Capture().Serialise(arc);
    return;
  }
  // Starts from the game's present state rather than an empty record, so whatever an older save
  // lacks is written back unchanged. A version 120 save, for example, leaves the flags and
  // priorities of the spheres alone.
  ResearchSaved saved = ResearchSaved::Capture();
  saved.Serialise(arc);
  if (!arc.Failed()) saved.Apply();
}

// A sphere record takes 5 bytes, one for the flag and four for the priority. Failure also shows in
// the archive, which is what RResearch::Serialise goes by.
bool ResearchSphere::ReadSaved(SArc& arc, std::vector<std::pair<bool, int32_t>>& saved) {
  const std::vector<ResearchSphere*>& spheres = GetSpheres();
  int32_t count = static_cast<int32_t>(spheres.size());
  if (!arc.SerialiseCount(count, INT32_MAX, 5)) return false;
  if (count != static_cast<int32_t>(spheres.size())) {
    std::fprintf(stderr, "Research: the save holds %d spheres and the sheet %zu; the save is refused\n", count,
                 spheres.size());
    arc.Reject();
    return false;
  }
  saved.assign(count, {false, 0});
  for (auto& [isNew, priority] : saved) {
    arc.SerialiseBool(isNew);
    arc.SerialiseInt(priority);
  }
  if (arc.Failed()) return false;
  for (const auto& [isNew, priority] : saved)
    if (priority < 0 || priority >= kPriorityCount) {
      std::fprintf(stderr, "Research: a saved sphere priority of %d is none of the five; the save is refused\n",
                   priority);
      arc.Reject();
      return false;
    }
  return true;
}

void ResearchSphere::ApplySaved(const std::vector<std::pair<bool, int32_t>>& saved) {
  std::vector<ResearchSphere*>& spheres = GetSpheres();
  for (size_t i = 0; i < saved.size() && i < spheres.size(); ++i) {
    spheres[i]->mNew = saved[i].first;
    spheres[i]->mPriority = saved[i].second;
  }
}

// Direction is a set of bits: 1 walks up the parents, 2 down the children. A start with 3 marks
// the item 3, its ancestors 1 and its descendants 2, without turning aside to siblings. An item
// that already has the same mark ends the walk.
void TechItem::MarkRelated(std::vector<uint8_t>& marks, int direction) const {
  if (mIndex < 0 || mIndex >= static_cast<int>(marks.size())) return;
  if (direction != 0 && marks[mIndex] == direction) return;
  marks[mIndex] = static_cast<uint8_t>(direction);
  if (direction & 1)
    for (const TechItem* parent : mParents) parent->MarkRelated(marks, 1);
  if (direction & 2)
    for (const TechItem* child : mChildren) child->MarkRelated(marks, 2);
}

float TechItem::GetIngredientAmount(int n) const {
  return n >= 0 && n < static_cast<int>(mIngredients.size()) ? mIngredients[n].second : 0.0f;
}

// Mode 2 acts without the shift key; other modes need it held, and false tells that nothing was
// done. A type that cannot be marked still returns true, with the refusing cursor as the answer.
bool TechItem::ToggleEquip(int mode) {
  constexpr int kShiftKey = 0x10;
  if (mode != 2 && !IsKeyDown(kShiftKey)) return false;
  if (mType == TT_WEAPON || mType == TT_ABILITY || mType == TT_ARMOR || mType == TT_UNIT_EQUIP)
    mEquipMark = !mEquipMark;
  else
    RequestCursor(CURSOR_REFUSE);
  return true;
}

// Runs through 0 to 3 dots once a second: at 2.6 seconds, 10.4 modulo 4 is 2.4, which gives two
// dots. The clamp turns a negative time into no dots.
std::string AnimatedDots(double realTime) {
  const int n = std::clamp(static_cast<int>(std::fmod(realTime * 4.0, 4.0)), 0, 3);
  return std::string(static_cast<size_t>(n), '.');
}

// Writes both bytes of the line ending itself, so the file should be open in binary mode; text
// mode on Windows would add a second carriage return.
void WriteTextLine(const std::string& text, FILE* file) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fwrite("\r\n", 1, 2, file);
}

int TechItem::RankValue() const {
  const int g = mDepth + 1;
  const int f = BitCount64(mFlags);
  switch (mType) {
    case TT_RESOURCE: return LootUnitValueNamed(mName);
    // The sum is made in float and cut to a whole number at the end. At depth 2 with three flag
    // bits, armour weight 4, primary 50 and secondary 20 it is 4 + 10 + 33 = 47.
    case TT_WEAPON:
      return static_cast<int>(GetArmourWeight() + static_cast<float>(mSecondary * mPrimary) / 100.0f +
                              static_cast<float>(10 * f + g));
    case TT_ARMOR: return mPrimary / 2 + g + 10 * f;
    case TT_BASE_DEFENSE: case TT_DRONE: case TT_ROBOTICS: case TT_SYNTHETICS: case TT_SIGNS:
    case TT_VEHICLE_UPGRADES:
      return g;
    case TT_MODULE: return g + GetResearchCost() / 100;
    case TT_UNIT_EQUIP:
      return static_cast<int>(static_cast<float>(g) + static_cast<float>(mWeight) / 5.0f +
                              static_cast<float>(mPrimary) / 10.0f + static_cast<float>(3 * f));
    default: return 0;
  }
}

void EstimateCostsByDepth() {
  // An item's share is its depth, counted from 1, over the sum for its branch. The lowest and
  // highest shares across the branches become 0 and 1. With a single branch at depths 0, 1, 1 and
  // 2 the shares are 1/8, 2/8, 2/8 and 3/8, giving 10, 505, 505 and 1000 before rounding.
  double depthSum[5] = {};
  for (const TechItem* item : GetTechList())
    if (item->mBranch >= 0 && item->mBranch < 5) depthSum[item->mBranch] += item->mDepth + 1;
  auto share = [&](const TechItem* item) { return (item->mDepth + 1) / depthSum[item->mBranch]; };
  double low = 0.0, high = 0.0;
  bool any = false;
  for (const TechItem* item : GetTechList()) {
    if (item->mBranch < 0 || item->mBranch >= 5) continue;
    const double e = share(item);
    low = any ? std::min(low, e) : e;
    high = any ? std::max(high, e) : e;
    any = true;
  }
  for (TechItem* item : GetTechList()) {
    if (item->mBranch < 0 || item->mBranch >= 5) continue;
    // When all shares are equal there is no range to divide by, so the items get the lowest cost.
    const double g = high > low ? (share(item) - low) / (high - low) : 0.0;
    item->mResCost = static_cast<float>(NiceRoundUp(static_cast<int>(10.0 + 990.0 * g)));
    item->mSubCost = static_cast<float>(1000.0 * g);
  }
}
