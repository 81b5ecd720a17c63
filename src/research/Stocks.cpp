// Stocks with their quality blending, the ingredient arithmetic of crafting,
// the completion of a produced unit and the resource flow table.

#include <algorithm>
#include <cstdio>

#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/links/ProgressLinks.h"
#include "strategy/rules/RuleLinks.h"

const char* const kFlowRowNames[FLOW_ROW_COUNT] = {"GAIN_MISC",     "GAIN_SCAV", "GAIN_OPS", "SPEND_BUILD",
                                                   "SPEND_REPAIRS", "BUILD",     "EQUIP"};

// Makes mCostFactor the average of old stock and new units, weighted by count. With 3 in stock at
// 1.0, adding 1 at 2.0 gives (1 x 2.0 + 1.0 x 3) / 4 = 1.25. Spending passes a negative amount and
// leaves the factor as it was.
void TechItem::BlendCostFactor(float amount, float quality) {
  if (amount > 0.0f) mCostFactor = (amount * quality + mCostFactor * mStock) / (amount + mStock);
}

// The blend has to come first: it weighs the old factor by mStock as it stood before this amount
// is added.
void TechItem::AddStock(float amount, int row, float quality) {
  BlendCostFactor(amount, quality);
  AddAmount(amount, row);
}

namespace {
// A stock moved by an amount, held within +-kMaxStock.
float HeldStock(float stock) { return std::clamp(stock, -kMaxStock, kMaxStock); }
}  // namespace

int TechItem::StockCount() const {
  // NaN is the one value unequal to itself. It must be caught before the cast, since std::clamp
  // would let it through and converting it to int is undefined.
  if (!(mStock == mStock)) return 0;
  return static_cast<int>(HeldStock(mStock));
}

// The flow row gets the full amount even when the stock stops at its limit, so the two can differ
// there.
void TechItem::AddAmount(float amount, int row) {
  mStock = HeldStock(mStock + amount);
  if (mType == TT_RESOURCE)
    if (RResearch* research = RResearch::Get()) research->AddFlow(row, mIndex, amount);
}

// With checkOnly, gives how many units the ingredient stocks allow. Otherwise it books the
// ingredients: a positive count consumes them and a negative one hands them back, and the return
// value stays at kUnlimited. Making costs the ProdReq multiplier, while recycling pays back by the
// item's own blended mCostFactor.
int TechItem::CraftCount(int count, bool checkOnly, int variant, float scale) {
  const float d = count < 0 ? mCostFactor : ProdReq();
  const float s = d * scale;
  // The new units' cost is blended in here, when their ingredients are taken; Complete later adds
  // the unit without blending.
  if (count > 0 && !checkOnly) BlendCostFactor(static_cast<float>(count), s);
  constexpr int kUnlimited = 1000000;
  int result = kUnlimited;
  int used = 0;
  for (const auto& [resource, amount] : mIngredients) {
    if (variant >= 1 && used != CraftVariantSlot(mIndex, variant)) continue;
    ++used;
    // The floor keeps the division below from hitting zero when an ingredient's amount or the
    // scale is 0.
    const float need = std::max(amount * s, 0.00001f);
    TechItem* ingredient = TechAt(resource);
    if (!ingredient) continue;
    if (checkOnly) {
      // A stock below zero counts as empty. With 10 in stock and a need of 3, units is 3.33 and
      // allows 3; the comparison with kUnlimited comes before the cast so that a huge quotient
      // can't overflow the int.
      const float units = std::max(ingredient->mStock, 0.0f) / need;
      result = std::min(result, units >= kUnlimited ? kUnlimited : static_cast<int>(units));
    } else {
      // For a negative count the two signs cancel, so the stock grows and the refund lowers the
      // FLOW_SPEND_BUILD row's net spending.
      ingredient->AddStock(-static_cast<float>(count) * need, FLOW_SPEND_BUILD, 1.0f);
    }
  }
  return result;
}

void TechItem::Complete() {
  if (!mBuild) {
    CraftCount(-1, false, 0, 1.0f);
    return;
  }
  mStock = HeldStock(mStock + 1.0f);
  if (mType == TT_RESOURCE)
    if (RResearch* research = RResearch::Get()) research->AddFlow(FLOW_BUILD, mIndex, 1.0f);
  ++mBuiltCount;
  CountProgress(PROGRESS_BUILD, mIndex, -1);
  if (BaseLinks* base = BaseLinks::Get()) base->UnitProduced();
}

// Gives each item used as an ingredient one column, in index order: ingredients 12, 5, 12 become
// columns 0 for item 5 and 1 for item 12. The ingredient lists must be filled beforehand, and the
// flow gathered so far is set to zero.
void RResearch::BuildFlowTable() {
  mFlowColumns.clear();
  mFlowColumnOf.clear();
  for (const TechItem* item : GetTechList())
    for (const auto& ingredient : item->mIngredients) mFlowColumns.push_back(ingredient.first);
  std::sort(mFlowColumns.begin(), mFlowColumns.end());
  mFlowColumns.erase(std::unique(mFlowColumns.begin(), mFlowColumns.end()), mFlowColumns.end());
  for (size_t i = 0; i < mFlowColumns.size(); ++i) mFlowColumnOf[mFlowColumns[i]] = static_cast<int>(i);
  for (std::vector<float>& row : mFlow) row.assign(mFlowColumns.size(), 0.0f);
  for (const TechItem* item : GetTechList())
    if (item->mType == TT_RESOURCE && FlowColumn(item->mIndex) < 0)
      std::fprintf(stderr, "Resource flow: \"%s\" is no item's ingredient, so it has no flow column\n",
                   item->mName.c_str());
}

int RResearch::FlowColumn(int item) const {
  auto it = mFlowColumnOf.find(item);
  return it == mFlowColumnOf.end() ? -1 : it->second;
}

void RResearch::AddFlow(int row, int item, float amount) {
  const int column = FlowColumn(item);
  // A resource without a column (reported at load) keeps no flow rather than crediting another's.
  if (row >= 0 && row < FLOW_ROW_COUNT && column >= 0) mFlow[row][column] += amount;
}

float RResearch::Flow(int row, int item) const {
  const int column = FlowColumn(item);
  return row >= 0 && row < FLOW_ROW_COUNT && column >= 0 ? mFlow[row][column] : 0.0f;
}

bool RResearch::IsResourceDiscovered(int item) const {
  return Flow(FLOW_GAIN_MISC, item) + Flow(FLOW_GAIN_SCAV, item) + Flow(FLOW_GAIN_OPS, item) > 0.0f;
}

void GiveResources() {
  for (TechItem* item : GetTechList())
    if (item->mType == TT_RESOURCE) item->AddStock(100000.0f, FLOW_GAIN_MISC, 1.0f);
}

void ResearchAndStockEverything() {
  for (TechItem* item : GetTechList()) {
    item->SetResearched(true);
    item->mAvailable = true;
    item->mLocked = false;
    item->AddStock(100000.0f, FLOW_GAIN_SCAV, 0.0f);
  }
}
