/*
 * Runs the production queue and the arithmetic around it: durations, rates, progress, ordering and
 * recycling. Toggle takes payment through ProjectAddUnits when units are ordered, Tick then turns
 * staff work into progress, and finished entries drop out. Staff rates and module slots come from
 * the installed ProductionBase, reached through the one registered queue, so without a base no
 * work is done. Saving keeps only production codes, which are turned back into project pointers on
 * loading.
 */
#include "strategy/base/ProductionQueue.h"

#include <algorithm>

#include "core/files/SArc.h"
#include "gui/pages/ProtoPage.h"
#include "research/RResearch.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ScreenLinks.h"
#include "strategy/rules/Rule.h"

namespace {
ProductionQueue* gQueue = nullptr;

const TechItem* TargetOf(const Project& project) { return TechAt(project.mTarget); }

bool IsMedicalType(int type) { return type == TT_ROBOTICS || type == TT_SYNTHETICS || type == TT_SIGNS; }

// Ships are built under the medical staff's job filter of the speed rule.
bool IsShipClass(const TechItem& item) { return item.mType == TT_SHIP; }

// Gives 0 without a queue or a base. Tick works with this raw figure, while the time estimates go
// through ProjectRate.
float GroupRate(int group) {
  const ProductionQueue* queue = ProductionQueue::Get();
  const ProductionBase* base = queue ? queue->Base() : nullptr;
  return base ? base->StaffRate(group) : 0.0f;
}
}  // namespace

int ProductionCodeOfModule(int slot) { return slot + 1000; }

// Module codes resolve only while a base is installed; until then they give null just like codes
// out of range.
Project* ProductionItemByCode(int code) {
  if (code < 0) return nullptr;
  if (code < 1000) return TechAt(code);
  if (code < 2000) {
    ProductionQueue* queue = ProductionQueue::Get();
    ProductionBase* base = queue ? queue->Base() : nullptr;
    return base ? base->ModuleSlot(code - 1000) : nullptr;
  }
  return nullptr;
}

int ProjectStaffGroup(const Project& project) {
  const TechItem* item = TargetOf(project);
  // A project without a target item falls to the engineers.
  return item && IsMedicalType(item->mType) ? 0 : 1;
}

int ProductionGroupOfType(int type) {
  switch (type) {
    case TT_ABILITY:
    case TT_ROBOTICS:
    case TT_SYNTHETICS:
    case TT_TACTIC:
    case TT_SIGNS: return 1;
    case TT_BASE_DEFENSE:
    case TT_MODULE: return 2;
    default: return 3;
  }
}

float ItemDuration(const TechItem& item) {
  static RuleHandle prodSpeed("ProdSpeed");
  RuleQuery query;
  query.mJobFilter = IsShipClass(item) ? 7 : 5;
  query.mItem = item.mIndex;
  // A scaled cost of 10 with a speed bonus of 0.25 takes 10 / 1.25 = 8.
  return item.GetScaledCost(3) / (1.0f + prodSpeed.PercentFraction(query));
}

float ProjectDuration(const Project& project) {
  const TechItem* item = TargetOf(project);
  return item ? ItemDuration(*item) : 0.0f;
}

// The floor of 1 keeps the estimates finite when a group has no staff.
float ProjectRate(const Project& project) { return std::max(GroupRate(ProjectStaffGroup(project)), 1.0f); }

float ProjectRemaining(const Project& project) {
  const float units = project.mBatch ? static_cast<float>(project.mCount) : 1.0f;
  // Three units of duration 2 with 1 already worked, at a rate of 2.5, need (6 - 1) / 2.5 = 2.
  return (ProjectDuration(project) * units - project.mProgress) / ProjectRate(project);
}

float ProjectProgress(const Project& project) {
  if (project.mDone) return 1.0f;
  const float duration = ProjectDuration(project);
  float p = duration > 0.0f ? project.mProgress / duration : 0.0f;
  // A batch counts finished units plus the current one: with 4 ordered, 3 left and the current one
  // half done, (1 + 0.5) / 4 = 0.375.
  if (project.mBatch && project.mTotal > 0)
    p = (static_cast<float>(project.mTotal - project.mCount) + p) / static_cast<float>(project.mTotal);
  return std::clamp(p, 0.0f, 1.0f);
}

void ProjectAddUnits(Project& project, int n, bool build) {
  TechItem* item = TechAt(project.mTarget);
  if (item && build) {
    if (n > 0) {
      n = std::min(n, item->MaxCraftable());
      item->ConsumeIngredients(n);
    } else {
      // No more can be cancelled than is still on order: -5 with 3 left becomes -3. The negative
      // count gives the ingredients back.
      n = std::max(n, -project.mCount);
      item->ConsumeIngredients(n);
    }
  } else if (item) {
    n = std::min(n, project.StockCount());
    if (n >= 0) {
      item->AddAmount(-static_cast<float>(n), FLOW_BUILD);
    } else {
      // Returned units come back at a cost factor of 1, blended by stock.
      const float returned = static_cast<float>(-n);
      // The blend needs the stock from before the return, so it comes ahead of AddAmount. Three
      // units at 1.2 plus one returned give (3.6 + 1) / 4 = 1.15.
      const float stock = item->mStock;
      if (stock + returned > 0.0f) item->mCostFactor = (stock * item->mCostFactor + returned) / (stock + returned);
      item->AddAmount(returned, FLOW_BUILD);
    }
  }
  // Orders and cancellations move both counters together, while Tick lowers only mCount, so their
  // difference is the number of units finished.
  project.mCount += n;
  project.mTotal += n;
}

void RecycleFromStock(int techIndex, int n) {
  TechItem* item = TechAt(techIndex);
  if (!item || n < 1 || item->mType == TT_RESOURCE) return;
  n = std::min(n, item->StockCount());
  if (n < 1) return;
  // A negative count hands the ingredients back.
  item->ConsumeIngredients(-n);
  item->AddStock(-static_cast<float>(n), FLOW_BUILD, 1.0f);
}

// ---- the queue

ProductionQueue::ProductionQueue() { gQueue = this; }
ProductionQueue::~ProductionQueue() {
  // A queue that has since been replaced must not unregister its successor.
  if (gQueue == this) gQueue = nullptr;
}
ProductionQueue* ProductionQueue::Get() { return gQueue; }

void ProductionQueue::Compact() { std::erase(mProjects, nullptr); }

void ProductionQueue::Toggle(Project* project, int n, bool build) {
  if (!project) return;
  auto at = std::find(mProjects.begin(), mProjects.end(), project);
  if (at != mProjects.end()) {
    // Toggling a queued project that is not a batch removes it, whatever n is.
    if (project->mBatch)
      ProjectAddUnits(*project, n, build);
    else
      project->mCount = 0;
    if (project->mCount <= 0) {
      project->mCount = 0;
      *at = nullptr;
      Compact();
    }
  } else if (n > 0 && (build || project->mBatch)) {
    project->mProgress = 0.0f;
    project->mBuild = build;
    project->mTotal = 0;
    ProjectAddUnits(*project, n, build);
    // When the ingredients or the stock allow no unit at all, the count stays 0 and the project is
    // not queued.
    if (project->mCount > 0) {
      project->mQueued = true;
      project->mDone = false;
      mProjects.push_back(project);
    }
  }
  SetPageDirty();
}

void ProductionQueue::Tick(float dt) {
  const float rateE = GroupRate(1);
  const float rateM = GroupRate(0);
  size_t window = std::min<size_t>(mProjects.size(), kProductionWindow);
  // Each staff group's next entry works at 80 % of the one before.
  float rates[2] = {rateM, rateE};
  for (size_t i = 0; i < window; ++i) {
    Project* project = mProjects[i];
    if (!project) continue;
    if (project->mQueued && !project->mBuild && project->StockCount() < 1) {
      project->mQueued = false;
      project->mProgress = 0.0f;
      project->mDone = false;
      // A stalled entry gives its place to the next one behind the window. Skipping the rest of
      // the loop also means it does not lower the rate of later entries.
      if (window < mProjects.size()) ++window;
      continue;
    }
    const int group = ProjectStaffGroup(*project);
    const float work = dt * rates[group];
    const float duration = ProjectDuration(*project);
    if (project->mTarget >= 0 && project->mProgress < duration) project->mProgress += work;
    // At most one unit per entry is finished in a call.
    if (project->mTarget >= 0 && duration <= project->mProgress) {
      if (project->mBatch) {
        project->Complete();
        if (project->mCount > 0) {
          project->mCount -= 1;
          // Surplus work carries over: progress of 2.5 on a duration of 2 starts the next unit at
          // 0.5.
          project->mProgress = std::max(project->mProgress - duration, 0.0f);
        }
      } else {
        project->mCount = 0;
        project->mDone = true;
      }
      if (project->mCount < 1) {
        project->CompleteMessage();
        project->mQueued = false;
        // Blanked, not erased, so that the index and the window stay valid; Compact clears the
        // gaps after the loop.
        mProjects[i] = nullptr;
      }
      if (ScreenLinks::ShownScreen() != 36) SetPageDirty();
      if (!project->mBatch)
        if (TechItem* item = TechAt(project->mTarget)) {
          FireTrigger("BUILD:" + item->mName);
          item->UnlockChildren();
        }
    }
    // At a rate of 10, four engineer projects work at 10, 8, 6.4 and 5.12. Medical projects in
    // between do not slow them.
    rates[group] *= kProductionFalloff;
  }
  Compact();
}

float ProductionQueue::Remaining(int group) const {
  float sum = 0.0f;
  for (const Project* project : mProjects) {
    const TechItem* item = project && project->mQueued ? TargetOf(*project) : nullptr;
    if (item && ProductionGroupOfType(item->mType) == group) sum += ProjectRemaining(*project);
  }
  return sum;
}

void ProductionQueue::SerialiseCodes(SArc& arc, std::vector<int32_t>& codes) {
  int32_t count = static_cast<int32_t>(codes.size());
  arc.SerialiseInt(count);
  if (arc.IsLoading()) {
    // Each code takes four bytes, so a count the remaining data cannot hold is rejected before any
    // memory is set aside for it: 40 bytes left allow 10 codes.
    if (arc.Failed() || count < 0 || static_cast<size_t>(count) > arc.Remaining() / 4) {
      arc.Reject();
      return;
    }
    codes.assign(static_cast<size_t>(count), -1);
  }
  for (int32_t& code : codes) arc.SerialiseInt(code);
}

std::vector<int32_t> ProductionQueue::Codes() const {
  std::vector<int32_t> codes;
  // An empty entry is written as -1, which SetCodes drops again.
  for (const Project* project : mProjects) codes.push_back(project ? project->mProductionCode : -1);
  return codes;
}

void ProductionQueue::SetCodes(const std::vector<int32_t>& codes) {
  // The base must be installed first, or every module code resolves to null and is lost from the
  // queue.
  mProjects.clear();
  for (int32_t code : codes) mProjects.push_back(ProductionItemByCode(code));
  Compact();
}

void ProductionQueue::Serialise(SArc& arc) {
  std::vector<int32_t> codes = Codes();
  SerialiseCodes(arc, codes);
  // After a failed read the present queue stays as it was.
  if (arc.IsLoading() && !arc.Failed()) SetCodes(codes);
}
