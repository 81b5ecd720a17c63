// Research progress: the research step, costs, completion with its
// triggers, reveal by campaign progress, the chapter states and the
// new-game reset.

#include <algorithm>
#include <cmath>

#include "core/data/DebugOpts.h"
#include "gui/pages/ProtoPage.h"
#include "platform/os/CRand.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/insights/Insight.h"
#include "strategy/links/AchievementLinks.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ProgressLinks.h"
#include "strategy/rules/Rule.h"

namespace {
// The position in the array is the chapter number, 0 to 7.
const char* const kChapterNames[8] = {"Range0", "Range1", "Refuel", "StormTravel",
                                      "Range2", "Spire",  "ExpertTravel", "EndGame"};
}  // namespace

void RResearch::Tick(float t) {
  // Research runs once the base has launched: the story's LaunchOrmhold, at
  // the end of the launch cutscene, sets player flag 5.
  if (!PlayerIsFlag(5)) return;
  PlayerLinks* player = PlayerLinks::Get();
  const float a = ResearcherRate() * t * kResearchRateFactor;
  // Banked points speed research up to six times the normal rate. With a = 10 and 1000 banked, 50
  // are taken and 60 shared out; with 30 banked, all 30 go and 40 are shared out.
  const float extra = player ? std::min(player->StoredResearch(), 5.0f * a) : 0.0f;
  if (player && extra > 0.0f) player->TakeStored(extra);
  ShareOutPoints(a + extra);
}

void RResearch::ShareOutPoints(float points) {
  ShareList shares;
  // The shares are fixed before any points are given, so a project that completes in the loop does
  // not alter what the others receive in this step.
  ResearchSphere::BuildShares(shares);
  for (const auto& [item, share] : shares) {
    const float p = points * share;
    if (p > 0.0f) TechAt(item)->AddResearch(p);
  }
}

// Builds the whole share list on every call, so a caller with many items pays for it each time.
float RResearch::ShareOf(int item) const {
  ShareList shares;
  ResearchSphere::BuildShares(shares);
  for (const auto& [index, share] : shares)
    if (index == item) return share;
  return 0.0f;
}

float RResearch::PointsFor(int item, float points) const { return points * ShareOf(item); }

// Applies three reductions in turn to the difficulty-scaled cost: blueprint, speciality bonus,
// general bonus. The bonuses are divisors, so a rule result of 2 halves the cost and 1 leaves it.
// The optional breakdown receives five values: the base, the three reductions and the final cost.
int TechItem::GetResearchCost(int32_t* breakdown) const {
  static RuleHandle blueprintRes("BlueprintRes");
  static RuleHandle specialityBonus("SpecialityResearchBonus");
  static RuleHandle generalBonus("GeneralResearchBonus");
  RuleQuery query;
  query.mJobFilter = 6;
  query.mItem = mIndex;
  const float base = DifficultyFactor(0) * mResCost;
  const float b = blueprintRes.Apply(mBlueprint * 0.5f * 100.0f, query);
  // The clamp keeps a blueprint result above 100 percent from making the cost negative, and one
  // below 0 from raising it.
  const float c1 = base * std::clamp(1.0f - b / 100.0f, 0.0f, 1.0f);
  const float speciality = 1.0f / specialityBonus.Apply(1.0f, query);
  const float c2 = c1 * speciality;
  const float general = 1.0f / generalBonus.ApplyCompound(1.0f, query);
  const float c3 = c2 * general;
  if (breakdown) {
    const int32_t t0 = static_cast<int32_t>(base), t1 = static_cast<int32_t>(c1);
    const int32_t t2 = static_cast<int32_t>(c2), t3 = static_cast<int32_t>(c3);
    breakdown[0] = std::abs(t0);
    breakdown[1] = std::abs(t1 - t0);
    breakdown[2] = std::abs(t2 - t1);
    breakdown[3] = std::abs(t3 - t2);
    breakdown[4] = std::abs(t3);
    const int32_t s = breakdown[2] + breakdown[3];
    const float sum = (1.0f - speciality) + (1.0f - general);
    // Taken in turn, equal bonuses would show unequal savings, as the second works on a smaller
    // cost. Their total is therefore split by strength. Base 400, blueprint 50 percent and both
    // bonuses 2 give savings of 200, 100 and 50; the last two become 75 each, and 400 - 200 - 75 -
    // 75 is still 50.
    if (s > 0 && sum != 0.0f) {
      breakdown[2] = static_cast<int32_t>(static_cast<float>(s) * (1.0f - speciality) / sum);
      breakdown[3] = static_cast<int32_t>(static_cast<float>(s) * (1.0f - general) / sum);
    }
  }
  // The result is at least 1, which AddResearch relies on when it divides by it.
  return c3 < 1.0f ? 1 : static_cast<int>(c3);
}

// Progress is a fraction of the cost, not a point count, so a cost that changes between steps
// affects just the points still to come. At cost 200, 30 points add 0.15. From 0.9 that passes 1:
// the progress is cut to 1 and the surplus is not handed on to another project.
void TechItem::AddResearch(float points) {
  mResearchProgress = static_cast<float>(static_cast<double>(mResearchProgress) +
                                         static_cast<double>(points) / static_cast<double>(GetResearchCost()));
  if (mResearchProgress >= 1.0f) {
    mResearchProgress = 1.0f;
    CompleteResearch();
    CountProgress(PROGRESS_RES, mIndex, -1);
  }
  if (mResearched)
    if (RResearch* research = RResearch::Get()) ++research->mResearchCompletions;
  // Fires with the first points the item receives, and not again until ResetProgress clears the
  // mark. If that same step completes the item, the "RESEARCH:" trigger comes first.
  if (!mOptionFired) {
    mOptionFired = true;
    FireTrigger("TECH OPTION:" + mName);
  }
}

void TechItem::CompleteResearch() {
  // Must come first, because UnlockChildren unlocks children only when this item is already marked
  // researched.
  SetResearched(true);
  UnlockChildren();
  FireTrigger("RESEARCH:" + mName);
  Notify("Research Complete: " + mName);
  ReportResearchComplete();
}

void TechItem::SetResearched(bool researched) {
  // Runs on the change to researched and not on repeated calls, so the encounter and day of the
  // first completion are kept. This works because mResearched is assigned at the very end. Setting
  // the item back to unresearched does not take back the flags or insights.
  if (researched && !mResearched) {
    mResearchedAtEncounter = gEncountersFinished;
    mResearchedAtDay = static_cast<float>(GameCalendar::Get().GetDay());
    SetPageDirty();  // the pages showing the item redraw
    PlayerMarkDirty();
    AcquireInsightsForItem(mIndex);
    if (HasFlag(TF_RING)) PlayerSetFlag(13);
    if (HasFlag(TF_PSI)) PlayerSetFlag(9);
    static const std::string kStormStaff = "Storm Staff";
    if (mName == kStormStaff) PlayerSetFlag(10);
  }
  if (researched)
    if (RResearch* research = RResearch::Get()) {
      if (mType == TT_ABILITY) research->mCategoryUnlocked[0] = true;
      if (mType == TT_BASE_DEFENSE) research->mCategoryUnlocked[3] = true;
      if (mType == TT_ROBOTICS || mType == TT_SYNTHETICS || mType == TT_SIGNS) research->mCategoryUnlocked[1] = true;
    }
  mResearched = researched;
}

void TechItem::UnlockChildren() {
  // One researched parent is enough to unlock a child; its other parents are not consulted.
  // Locking and availability are separate states, and CompleteAvailableResearch requires an item
  // to be both unlocked and available.
  if (mResearched) mLocked = false;
  // Unlike a sphere's module rule, no substitute module counts here.
  if (mType == TT_MODULE && CountActiveBaseModulesOfType(mIndex) == 0) return;
  // Children with a reveal delay are not announced here; RevealByProgress does that once the delay
  // has run out.
  for (TechItem* child : mChildren) {
    if (mResearched) child->mLocked = false;
    if (child->mEnc < 300 && child->mEDelay <= 0 && child->mSequence < 0.5f) child->AnnounceAvailable();
  }
  SetPageDirty();  // the research screen's lists show the change
}

namespace {

// Copies the starting item's mEnc down the tree. A child with a mSequence of its own keeps its
// level and ends that branch. The path holds the chain from the start to the current item, so a
// child already on it is skipped and a loop cannot recurse forever.
void HandDown(const TechItem& from, std::vector<const TechItem*>& path) {
  path.push_back(&from);
  for (TechItem* child : from.mChildren) {
    if (!child || child->mSequence > 1e-9f) continue;
    if (std::find(path.begin(), path.end(), child) != path.end()) continue;
    child->mEnc = from.mEnc;
    HandDown(*child, path);
  }
  path.pop_back();
}

}  // namespace

void TechItem::HandDownEncounterLevel() {
  std::vector<const TechItem*> path;
  HandDown(*this, path);
}

void TechItem::AnnounceAvailable() {
  // Callers may announce an item repeatedly; the trigger fires on the change alone.
  if (mAvailable) return;
  FireTrigger("RESEARCH AVAIL:" + mName);
  mAvailable = true;
}

void RResearch::RevealByProgress(int encounter) {
  for (TechItem* item : GetTechList()) {
    if (item->mAvailable) continue;
    bool reveal = item->mEnc < 0.5f || (item->mEDelay <= 0 && item->mEnc <= encounter);
    if (!reveal && item->mEDelay > 0) {
      // Every parent must be researched and the delay counted from each must be over. A parent
      // researched at encounter 4 with a delay of 3 allows the reveal once 7 encounters are
      // finished, as 4 + 3 - 7 = 0. Without parents the condition holds at once.
      reveal = std::all_of(item->mParents.begin(), item->mParents.end(), [&](const TechItem* parent) {
        return parent->mResearched &&
               parent->mResearchedAtEncounter + item->mEDelay - gEncountersFinished <= 0;
      });
    }
    if (!reveal) continue;
    item->AnnounceAvailable();
    // An item without parents has no UnlockChildren call to unlock it, so it is done here.
    if (item->mParents.empty()) item->mLocked = false;
  }
}

// Encounters left until a delayed item can be revealed, set by the parent that takes longest. A
// parent researched at encounter 4 with a delay of 3 leaves 2 after 5 encounters. Without a delay,
// or with a parent that has no research encounter recorded, the result is -1.
int TechItem::RevealDelay() const {
  if (mEDelay <= 0) return -1;
  if (mParents.empty()) return 0;
  int delay = INT32_MIN;
  for (const TechItem* parent : mParents) {
    if (parent->mResearchedAtEncounter < 0) return -1;
    delay = std::max(delay, parent->mResearchedAtEncounter + mEDelay - gEncountersFinished);
  }
  return delay;
}

void MakeAvailableWithAncestors(int index) {
  // The tree is acyclic; the marks only keep shared ancestors from being walked twice.
  std::vector<bool> done(GetTechList().size(), false);
  std::vector<TechItem*> todo;
  if (TechItem* item = TechAt(index)) todo.push_back(item);
  while (!todo.empty()) {
    TechItem* item = todo.back();
    todo.pop_back();
    if (done[item->mIndex]) continue;
    done[item->mIndex] = true;
    item->mLocked = false;
    item->AnnounceAvailable();
    // Pushed in reverse, so that the first parent is taken off the stack first and its ancestors
    // are announced before the second parent.
    for (auto it = item->mParents.rbegin(); it != item->mParents.rend(); ++it) todo.push_back(*it);
  }
}

void CompleteAvailableResearch() {
  std::vector<TechItem*> completed;
  for (TechItem* item : GetTechList()) {
    if (!item->mAvailable || item->mLocked || item->mResearched) continue;
    // Completing an item can open others in the same walk. A child later in the list is then
    // completed too, while an earlier one waits for the next call.
    item->CompleteResearch();
    completed.push_back(item);
  }
  for (TechItem* item : completed) item->UnlockChildren();
}

void ResearchUpToEncounter(int encounter) {
  for (TechItem* item : GetTechList()) {
    item->mStock = 0.0f;
    if (encounter < item->mEnc) {
      item->mAvailable = false;
      item->mResearched = false;
    } else {
      item->mAvailable = true;
      // SetResearched rather than CompleteResearch, so no completion trigger or notice goes out
      // for each item.
      item->SetResearched(true);
      item->mDisplayedProgress = 1.5f;
      item->mLocked = false;
    }
  }
  // A second pass is needed: during the first, a child announced by its parent would lose
  // mAvailable again when the loop reached it.
  for (TechItem* item : GetTechList())
    if (item->mResearched) item->UnlockChildren();
}

void RResearch::ResetProgress() {
  // Cleared before ResearchUpToEncounter, whose SetResearched calls can set categories and
  // insights again for the starting items.
  for (bool& flag : mCategoryUnlocked) flag = false;
  mResearchCompletions = 0;
  mCompletionFollow = 0;
  mInsightMask = 0;
  std::fill(std::begin(mInsightLevels), std::end(mInsightLevels), 0);
  ResearchUpToEncounter(-2);
  std::vector<TechItem*>& list = GetTechList();
  for (TechItem* item : list) {
    item->mResearchProgress = 0.0f;
    item->mBuiltCount = 0;
    item->mModificationCount = 0;
    item->mOptionFired = false;
    if (item->mEnc >= -1) {
      item->mResearchedAtEncounter = -1;
      item->mResearchedAtDay = -1.0f;
      item->mResearched = false;
      // Undoes what the unlocking inside ResearchUpToEncounter opened; the next loop then unlocks
      // the children of researched items afresh.
      if (item->mEnc >= 0) {
        item->mLocked = true;
        item->mAvailable = false;
      }
    }
  }
  for (TechItem* item : list)
    if (item->mResearched) item->UnlockChildren();
  for (TechItem* item : list) {
    item->mStock = 0.0f;
    if (item->mStartAmt <= 0) continue;
    item->AddStock(static_cast<float>(item->mStartAmt), FLOW_GAIN_MISC, 1.0f);
    // Starting equipment counts as built; resources do not.
    if (item->mType != TT_RESOURCE) item->mBuiltCount += item->mStartAmt;
  }
  if (!IsDebugOpt(DBG_LOTS_OF_RESOURCES)) GiveResources();
  for (TechItem* item : list) {
    if (item->mEnc < 0) {
      item->mAvailable = true;
      item->SetResearched(true);
    } else if (item->mEnc == 300) {
      item->mResearched = false;
      item->mAvailable = false;
    } else {
      item->mResearched = false;
      item->mAvailable = true;
    }
  }
}

bool AllResearchDone() {
  return std::all_of(GetTechList().begin(), GetTechList().end(),
                     [](const TechItem* item) { return item->mResearched || item->HasFlag(TF_NORES); });
}

int RResearch::PickRandomOpenProject() {
  auto candidate = [](const TechItem* item) {
    return item->mIndex >= 1 && item->mAvailable && !item->mResearched && item->mResCost * DifficultyFactor(0) > 0.0f;
  };
  const std::vector<TechItem*>& list = GetTechList();
  const int count = static_cast<int>(std::count_if(list.begin(), list.end(), candidate));
  // Also keeps the modulo below from dividing by zero.
  if (count == 0) return -1;
  // The second walk uses the same test as the count, so k meets its item: with 3 candidates and k
  // = 1 the second one is returned. k goes down for candidates alone, because the test stands
  // before it.
  int k = os::CRand() % count;
  for (const TechItem* item : list)
    if (candidate(item) && k-- == 0) return item->mIndex;
  return -1;
}

std::string ChapterSavePath(int chapter) { return "Save\\Chapter" + std::to_string(chapter) + ".sav"; }
std::string ChapterSaveTitle(int chapter) {
  // A chapter outside 0 to 7 gets an empty name: 2 gives "Chapter 2 Refuel", 9 gives "Chapter 9 ".
  const char* name = chapter >= 0 && chapter < 8 ? kChapterNames[chapter] : "";
  return "Chapter " + std::to_string(chapter) + " " + name;
}

