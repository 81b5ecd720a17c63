// The developer exports of the tech table: "Out/TechO.csv" with re-derived
// costs, whose columns can replace those of "SortedTech", and the research
// reports of DUMP_PROGRESS about ingredients, types, flags, flows and
// dependencies.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "research/TechUtil.h"
#include "strategy/base/OutputFile.h"

namespace {

// Production cost curve of a Type: the costs of its cheapest and dearest
// items, and where between them the middle of the ranking lands.
struct CostCurve {
  double mLow, mHigh, mMiddle;
};
// Indexed by the item's Type, so the rows must stay in the order of the TT_ values. A row of zeros
// yields cost 0, which RankProductionCosts raises to 1.
constexpr CostCurve kCostCurves[TT_COUNT] = {
    {0, 0, 0},        {0, 0, 0},        {20, 1000, 0.3}, {600, 1200, 0.5}, {300, 900, 0.3}, {200, 800, 0.3},
    {200, 800, 0.3},  {200, 800, 0.3},  {0, 0, 0},       {600, 5000, 0.3}, {0, 0, 0},       {20, 400, 0.3},
    {10, 800, 0.3},   {100, 1000, 0.3}, {10, 1200, 0.25}, {0, 0, 0},       {0, 0, 0},
};

// The item's depth, then every child's with one more; an item reached along
// several paths keeps the depth of the last visit.
void SetDepth(TechItem& item, int depth) {
  item.mDepth = depth;
  // The recursion ends because the tree has no cycles. If A lists B and C as children and B also
  // lists C, then C first gets depth 2 and finally 1.
  for (TechItem* child : item.mChildren) SetDepth(*child, depth + 1);
}

// printf's "%.<digits>g" with a three-digit exponent, the same text on every machine.
std::string GText(double x, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
  std::string text = buffer;
  const size_t e = text.find('e');
  // The exponent digits start two places after the 'e', behind its sign. For 1500 with 3 digits
  // the C library may write "1.5e+03"; one zero is inserted to give "1.5e+003". Text without an
  // exponent passes unchanged.
  if (e != std::string::npos && e + 2 <= text.size()) {
    const size_t exponentDigits = text.size() - (e + 2);
    if (exponentDigits < 3) text.insert(e + 2, 3 - exponentDigits, '0');
  }
  return text;
}

// The resource name of each flow column.
std::vector<std::string> FlowColumnNames(const RResearch& research) {
  std::vector<std::string> names;
  for (int32_t resource : research.mFlowColumns) {
    const TechItem* item = TechAt(resource);
    // A missing item still adds an empty name, so that the headings stay aligned with the columns.
    names.push_back(item ? item->mName : std::string());
  }
  return names;
}

void AppendColumnNames(const std::string& file, const std::vector<std::string>& names) {
  for (const std::string& name : names) AppendToFile(file, "%s,", name.c_str());
  AppendToFile(file, "\n");
}

// One line per item, one cell per flow column. The amounts are gathered by column first because
// ingredients come in the item's own order, while the cells must follow the heading.
void WriteResReq(const RResearch& research, const std::vector<std::string>& columns) {
  std::string file;
  PrepareOutputFile(file, "Out\\ResReq.csv", false);
  AppendToFile(file, "ID,Name,Cat,");
  AppendColumnNames(file, columns);
  for (const TechItem* item : GetTechList()) {
    std::vector<float> amounts(columns.size(), 0.0f);
    for (const auto& [resource, amount] : item->mIngredients) {
      const int column = research.FlowColumn(resource);
      // Adding rather than assigning merges a resource listed more than once. Ingredients without
      // a flow column are left out.
      if (column >= 0) amounts[static_cast<size_t>(column)] += amount;
    }
    const char* type = TechTypeName(item->mType);
    AppendToFile(file, "%d,%s,%s,", item->mIndex, item->mName.c_str(), type ? type : "");
    for (float amount : amounts) {
      // Amounts are cut to whole numbers, and a zero leaves its cell empty: 2.7 is written as 2,
      // 0.5 as nothing.
      const int whole = static_cast<int>(amount);
      if (whole != 0) AppendToFile(file, "%d,", whole);
      else AppendToFile(file, ",");
    }
    AppendToFile(file, "\n");
  }
}

void WriteResTypes(const RResearch& research, const std::vector<std::string>& columns) {
  std::string file;
  PrepareOutputFile(file, "Out\\ResTypes.csv", false);
  AppendToFile(file, "Name,Count,");
  AppendColumnNames(file, columns);
  for (int type = 0; type < TT_COUNT; ++type) {
    int count = 0;
    std::vector<int> uses(columns.size(), 0);
    for (const TechItem* item : GetTechList()) {
      if (item->mType != type) continue;
      ++count;
      for (const auto& ingredient : item->mIngredients) {
        const int column = research.FlowColumn(ingredient.first);
        // Counts ingredient entries and not amounts, so an item needing 50 of a resource in one
        // entry adds 1.
        if (column >= 0) ++uses[static_cast<size_t>(column)];
      }
    }
    AppendToFile(file, "%s,%d,", TechTypeDisplayName(type), count);
    for (int n : uses) AppendToFile(file, "%d,", n);
    AppendToFile(file, "\n");
  }
}

void WriteResFlags() {
  std::string file;
  PrepareOutputFile(file, "Out\\ResFlags.csv", false);
  AppendToFile(file, "Name,Count\n");
  // An item carrying several flags is counted in the line of each.
  for (int flag = 0; flag < TF_COUNT; ++flag) {
    const auto count = std::count_if(GetTechList().begin(), GetTechList().end(),
                                     [&](const TechItem* item) { return item->HasFlag(flag); });
    AppendToFile(file, "%s,%d\n", TechFlagName(flag), static_cast<int>(count));
  }
}

void WriteResourceFlows(const RResearch& research) {
  std::string file;
  PrepareOutputFile(file, "Out\\ResourceFlows.csv", false);
  AppendToFile(file, "Name,TotalLoot,TotalOps,");
  // Covers the gain and spend rows, which must stay adjacent in FlowRow. FLOW_BUILD and FLOW_EQUIP
  // lie after them and are not written. The heading and the data loop need the same bounds.
  for (int row = FLOW_GAIN_MISC; row <= FLOW_SPEND_REPAIRS; ++row) AppendToFile(file, "%s,", kFlowRowNames[row]);
  AppendToFile(file, "\n");
  for (size_t column = 0; column < research.mFlowColumns.size(); ++column) {
    const TechItem* item = TechAt(research.mFlowColumns[column]);
    if (!item) continue;
    AppendToFile(file, "%s,%d,%d,", item->mName.c_str(), item->mTotalLoot, item->mTotalOps);
    for (int row = FLOW_GAIN_MISC; row <= FLOW_SPEND_REPAIRS; ++row)
      AppendToFile(file, "%f,", static_cast<double>(research.mFlow[row][column]));
    AppendToFile(file, "\n");
  }
}

void WriteTechDep() {
  std::string file;
  PrepareOutputFile(file, "Out\\TechDep.csv", false);
  AppendToFile(file, "Name,Pre,Post,\n");
  std::vector<uint8_t> marks;
  for (TechItem* item : GetTechList()) {
    // The marks are cleared for each item, as relations of the previous one would be counted
    // again. MarkRelated leaves 1 on ancestors and 2 on descendants.
    marks.assign(GetTechList().size(), 0);
    item->MarkRelated(marks, 3);
    // The counts are kept in the items as well, so running this report changes the tech list.
    item->mAncestorCount = static_cast<int32_t>(std::count(marks.begin(), marks.end(), 1));
    item->mDescendantCount = static_cast<int32_t>(std::count(marks.begin(), marks.end(), 2));
    AppendToFile(file, "%s,%d,%d,\n", item->mName.c_str(), item->mAncestorCount, item->mDescendantCount);
  }
}

}  // namespace

// Prices every item by its rank within its Type. The items are collected per Type with their rank
// values, sorted, and spread along the Type's cost curve by position, so the size of the gap
// between two rank values has no effect on the cost.
void RankProductionCosts() {
  std::vector<std::pair<int32_t, int32_t>> ranked[TT_COUNT];
  for (const TechItem* item : GetTechList())
    if (item->mType >= 0 && item->mType < TT_COUNT) ranked[item->mType].emplace_back(item->mIndex, item->RankValue());
  for (int type = 0; type < TT_COUNT; ++type) {
    std::vector<std::pair<int32_t, int32_t>>& list = ranked[type];
    // A single item has no ranking, and its last position 0 would be a divisor below.
    if (list.size() < 2 || list.back().second == 0) continue;
    // A resource is priced at its loot value, which is its rank value.
    if (type == TT_RESOURCE) {
      for (const auto& [index, value] : list) TechAt(index)->mProdCost = static_cast<float>(value);
      continue;
    }
    std::sort(list.begin(), list.end(), CompareCountPairs);
    const CostCurve& curve = kCostCurves[type];
    // Chosen so that 0.5 raised to this exponent gives mMiddle. For the curve {20, 1000, 0.3} the
    // exponent is about 1.74, and the item halfway up the ranking costs 0.7 x 20 + 0.3 x 1000 =
    // 314, well below the mean of 510.
    const double exponent = std::log(curve.mMiddle) / std::log(0.5);
    const double last = static_cast<double>(list.size() - 1);
    for (size_t j = 0; j < list.size(); ++j) {
      const double c = std::pow(static_cast<double>(j) / last, exponent);
      const double cost = (1.0 - c) * curve.mLow + c * curve.mHigh;
      // The cost loses its fraction and is at least 1.
      TechAt(list[j].first)->mProdCost = static_cast<float>(std::max(1, static_cast<int>(cost)));
    }
  }
}

// Works on the live items: their depths and costs are already replaced when the file is opened,
// and stay so if it cannot be written.
void RResearch::ExportTechTable() {
  std::vector<TechItem*>& list = GetTechList();
  // The first item is taken as the root. Items that cannot be reached from it keep the depth they
  // had.
  if (!list.empty()) SetDepth(*list.front(), 0);
  EstimateCostsByDepth();
  RankProductionCosts();
  const char* path = "Out/TechO.csv";
  CreatePathFolders(path);
  FILE* file = PakFOpen(path, "wb");
  if (!file) {
    std::fprintf(stderr, "Tech export: %s cannot be written\n", path);
    return;
  }
  for (const TechItem* item : list) {
    if (item->mIndex < 0) continue;
    // Just the first parent is written; an item without one gets an empty cell.
    const std::string parent = item->mParents.empty() || !item->mParents[0] ? "" : item->mParents[0]->mName;
    // Positions keep 4 significant digits and costs 3, so a position of 123.46 is written as
    // 123.5.
    WriteTextLine(item->mName + ",1," + parent + "," + GText(item->mPX, 4) + "," + GText(item->mPY, 4) + "," +
                      std::to_string(item->mDepth) + "," + GText(item->mResCost, 3) + "," + GText(item->mSubCost, 3) +
                      "," + FormatNonZero(static_cast<int>(item->mProdCost)),
                  file);
  }
  std::fclose(file);
}

// Does nothing until a research mode exists, since the flow columns belong to it. The column names
// are built once and shared by the two reports that need them.
void ExportTechDependencies() {
  const RResearch* research = RResearch::Get();
  if (!research) return;
  const std::vector<std::string> columns = FlowColumnNames(*research);
  WriteResReq(*research, columns);
  WriteResTypes(*research, columns);
  WriteResFlags();
  WriteResourceFlows(*research);
  WriteTechDep();
}
