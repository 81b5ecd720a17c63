// Loading the tech list from the "SortedTech" sheet and linking the
// research tree. Links that would close a cycle are refused with a message
// naming both items, so every walk over the tree ends.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "battle/FactionTable.h"
#include "battle/EffectDefinitions.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "render/textures/IconNames.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/ResearchTexts.h"
#include "research/TechItem.h"
#include "research/TechNames.h"
#include "research/TechUtil.h"

namespace {

// BindRow reads these by position, so b[15] is "Compatibility" and b[28] is "Sphere"; a name
// added, moved or removed here needs the same change there, and the count must follow.
constexpr int kBoundColumnCount = 31;
const char* const kBoundColumns[kBoundColumnCount] = {
    "Name",     "ShortName", "TechRank", "StartAmt",      "Parent",      "Enc",       "ReqA",     "ReqB",
    "Side",     "pX",        "pY",       "ResCost",       "SubCost",     "ProdCost",  "ProdTime", "Compatibility",
    "PowerScale", "TargetDPS", "Primary", "Secondary",    "Weight",      "Sequence",  "CompatGroup", "TotalLoot",
    "TotalOps", "EDelay",    "Agro",     "Focus",         "Sphere",      "SphereOrder", "LifetimeCount"};

// Interned ids of the column names, looked up once per load so that reading a cell needs no search
// by heading text.
struct Columns {
  uint32_t mBound[kBoundColumnCount];
  uint32_t mFlags, mType, mWeaponStyle, mRFX, mIcon, mFaction, mThread, mParent1, mParent2, mTechA, mTechB, mSlotname;
  uint32_t mResources[kResourceCount];
  uint32_t mClasses[kUnitClassCount];
};

Columns LookUpColumns() {
  NamePool& names = NamePool::Get();
  Columns c{};
  for (int i = 0; i < kBoundColumnCount; ++i) c.mBound[i] = names.Intern(kBoundColumns[i]);
  c.mFlags = names.Intern("Flags");
  c.mType = names.Intern("Type");
  c.mWeaponStyle = names.Intern("WeaponStyle");
  c.mRFX = names.Intern("RFX");
  c.mIcon = names.Intern("Icon");
  c.mFaction = names.Intern("Faction");
  c.mThread = names.Intern("Thread");
  c.mParent1 = names.Intern("Parent1");
  c.mParent2 = names.Intern("Parent2");
  c.mTechA = names.Intern("TechA");
  c.mTechB = names.Intern("TechB");
  c.mSlotname = names.Intern("Slotname");
  for (int k = 0; k < kResourceCount; ++k) c.mResources[k] = names.Intern(kResourceNames[k]);
  for (int k = 0; k < kUnitClassCount; ++k) c.mClasses[k] = names.Intern(kUnitClassNames[k]);
  return c;
}

// The cell yields a pool id, which Name turns back into its text.
std::string Text(const CSTable& row, uint32_t column) { return NamePool::Get().Name(AnyToText(row.Get(column))); }
int Int(const CSTable& row, uint32_t column) { return AnyToInt(row.Get(column)); }
float Float(const CSTable& row, uint32_t column) { return AnyToFloat(row.Get(column)); }

// Fills in what a row can tell by itself. Columns that name other items wait for the second pass
// in LoadTechTable, as those items may not be bound yet. mParent is the number in "Parent", which
// LinkItems tests against 1; it is not used as an item index.
void BindRow(TechItem& item, const CSTable& row, const Columns& c) {
  const uint32_t* b = c.mBound;
  item.mName = Text(row, b[0]);
  item.mShortName = Text(row, b[1]);
  item.mTechRank = Int(row, b[2]);
  item.mStartAmt = Int(row, b[3]);
  item.mParent = Int(row, b[4]);
  item.mEnc = Int(row, b[5]);
  item.mReqA = Int(row, b[6]);
  item.mReqB = Int(row, b[7]);
  item.mSide = Int(row, b[8]);
  item.mPX = Float(row, b[9]);
  item.mPY = Float(row, b[10]);
  item.mResCost = Float(row, b[11]);
  item.mSubCost = Float(row, b[12]);
  item.mProdCost = Float(row, b[13]);
  item.mProdTime = Float(row, b[14]);
  item.mCompatibility = Text(row, b[15]);
  item.mPowerScale = Float(row, b[16]);
  item.mTargetDPS = Int(row, b[17]);
  item.mPrimary = Int(row, b[18]);
  item.mSecondary = Int(row, b[19]);
  item.mWeight = Int(row, b[20]);
  item.mSequence = Float(row, b[21]);
  item.mCompatGroup = Int(row, b[22]);
  item.mTotalLoot = Int(row, b[23]);
  item.mTotalOps = Int(row, b[24]);
  item.mEDelay = Int(row, b[25]);
  item.mAgro = Int(row, b[26]);
  item.mFocus = Int(row, b[27]);
  item.mSphere = FindSphereByName(Text(row, b[28]));
  item.mSphereOrder = Int(row, b[29]);
  item.mLifetimeCount = Int(row, b[30]);

  item.mFlags = ParseTechFlags(Text(row, c.mFlags));
  const std::string type = Text(row, c.mType);
  // Stays -1 when the text matches no type name.
  item.mType = -1;
  for (int t = 0; TechTypeName(t); ++t)
    if (type == TechTypeName(t)) item.mType = t;
  item.mFaction = FactionFromName(Text(row, c.mFaction));
  const std::string icon = Text(row, c.mIcon);
  item.mIcon = icon.empty() ? -1 : FindIconCell(icon.c_str());
  item.mFX = WeaponEffectFromName(Text(row, c.mRFX));
  item.mWeaponStyle = WeaponStyleFromName(Text(row, c.mWeaponStyle));
  // Takes mType and mName, so both must be set before this line.
  item.mSlotClass = SlotClassFor(item.mType, item.mName, Text(row, c.mSlotname));
  for (int k = 0; k < kUnitClassCount; ++k) item.mClassValues[k] = Int(row, c.mClasses[k]);
  for (int k = 0; k < kResourceCount; ++k) item.mResources[k] = Int(row, c.mResources[k]);
}

// An item named in a link column: -1, reported, when the text names none.
int LinkTarget(const TechItem& item, const char* column, const std::string& text) {
  if (text.empty()) return -1;
  const int index = FindTechIndex(text);
  if (index < 0)
    std::fprintf(stderr, "SortedTech: \"%s\" names \"%s\" in %s, which is no item; no link made\n",
                 item.mName.c_str(), text.c_str(), column);
  return index;
}

// True when `to` can be reached from `from` along child links. The marks
// are stamped with a walk number, so no walk clears them.
bool Reaches(const TechItem* from, const TechItem* to) {
  // An item reaches itself, so Link refuses to make an item its own child.
  if (from == to) return true;
  // Without children nothing else can be reached, which spares new leaves the walk.
  if (from->mChildren.empty()) return false;
  static std::vector<uint32_t> marks;
  static uint32_t walk = 0;
  // New entries start at 0, a stamp no walk uses.
  marks.resize(GetTechList().size(), 0);
  if (++walk == 0) {  // the stamp wrapped: start the marks afresh
    std::fill(marks.begin(), marks.end(), 0);
    walk = 1;
  }
  std::vector<const TechItem*> todo = {from};
  while (!todo.empty()) {
    const TechItem* item = todo.back();
    todo.pop_back();
    if (item == to) return true;
    // An item met again by a second path is not expanded twice, which keeps the walk short where
    // branches join.
    if (marks[item->mIndex] == walk) continue;
    marks[item->mIndex] = walk;
    for (const TechItem* child : item->mChildren) todo.push_back(child);
  }
  return false;
}

// Links parent to child unless the link would close a cycle.
void Link(TechItem* parent, TechItem* child) {
  // A link from parent to child closes a cycle just when child already leads to parent. With A
  // before B in place, Link(B, A) asks whether A reaches B, finds that it does and refuses.
  if (Reaches(child, parent)) {
    std::fprintf(stderr, "SortedTech: linking \"%s\" before \"%s\" would close a cycle; link left out\n",
                 parent->mName.c_str(), child->mName.c_str());
    return;
  }
  // Both directions are recorded together. The first link an item gets fixes mParents[0], which
  // MarkPrimarySubtree treats as its primary parent, so the order of Link calls matters.
  parent->mChildren.push_back(child);
  child->mParents.push_back(parent);
}

// Counts the items below this one, without itself: a chain of A, B and C gives 2, 1 and 0. A
// negative mSubtreeSize means not yet counted.
int SubtreeSize(TechItem* item) {
  if (item->mSubtreeSize >= 0) return item->mSubtreeSize;  // the tree is acyclic; shared subtrees count again
  int size = 0;
  for (TechItem* child : item->mChildren) size += 1 + SubtreeSize(child);
  return item->mSubtreeSize = size;
}

// Sets mDepth to the number of links down from a root, an item without a first parent. Children
// are pushed in reverse, so the stack hands them out in list order.
void AssignDepths() {
  std::vector<TechItem*>& list = GetTechList();
  for (TechItem* root : list) {
    if (!root->mParents.empty() && root->mParents[0]) continue;
    root->mDepth = 0;
    std::vector<TechItem*> todo = {root};
    while (!todo.empty()) {
      TechItem* item = todo.back();
      todo.pop_back();
      for (auto it = item->mChildren.rbegin(); it != item->mChildren.rend(); ++it) {
        if ((*it)->mDepth == item->mDepth + 1) continue;  // already walked at this depth
        (*it)->mDepth = item->mDepth + 1;
        todo.push_back(*it);
      }
    }
  }
}

// Builds the graph in a fixed order: thread links, then sizes and depths, then ingredients, and
// last the extra parents. Each item's mIndex, mThread and mParentIndices must be set before the
// call.
void LinkItems() {
  std::vector<TechItem*>& list = GetTechList();
  for (TechItem* item : list) item->mStock = item->mType == TT_RESOURCE ? 100.0f : 0.0f;
  for (TechItem* item : list) {
    item->mModuleKind = ModuleKindFromName(item->mName);
    if (item->mShortName.empty()) item->mShortName = item->mName;
    item->mProductionCode = item->mTarget = item->mIndex;
    switch (item->mType) {
      case TT_RESOURCE: case TT_WEAPON: case TT_ARMOR: case TT_DRONE: case TT_TACTIC: case TT_UNIT_EQUIP:
      case TT_CREATURE:
        item->mBatch = true;
        break;
      default:
        item->mBatch = false;
        item->mStock = 0.0f;
    }
    // An item with mParent 1 is linked straight under its thread further down; any other joins the
    // thread's followers, to be linked as a group.
    if (item->mThread >= 0 && item->mParent != 1) {
      if (item->mThread == item->mIndex)
        std::fprintf(stderr, "SortedTech: \"%s\" names itself as its Thread; left out\n", item->mName.c_str());
      else
        list[item->mThread]->mThreadFollowers.push_back(item);
    }
  }
  // Chains run from low mReqA to high, and the stable sort keeps list order among equals.
  for (TechItem* item : list)
    std::stable_sort(item->mThreadFollowers.begin(), item->mThreadFollowers.end(), CompareByReqA);
  for (size_t i = 0; i < list.size(); ++i) {
    TechItem* x = list[i];
    if (x->mParent == 1 && x->mThread >= 0) Link(list[x->mThread], x);
    std::vector<TechItem*>& followers = x->mThreadFollowers;
    if (followers.empty()) continue;
    // Followers of item 0 all hang directly from it. Elsewhere they form a chain: followers A, B
    // and C of item 5 give the links 5 to A, A to B and B to C.
    if (i == 0) {
      for (TechItem* follower : followers) Link(x, follower);
    } else {
      Link(x, followers[0]);
      for (size_t f = 0; f + 1 < followers.size(); ++f) Link(followers[f], followers[f + 1]);
    }
  }
  // Sizes and depths are taken while only thread links exist, at most one parent per item. The
  // Parent1 and Parent2 links made near the end change neither, and a thread parent, where there
  // is one, keeps its place as mParents[0].
  if (!list.empty()) SubtreeSize(list[0]);
  AssignDepths();
  // Looked up again on each load, because the ingredient lists below store these list positions.
  for (int k = 0; k < kResourceCount; ++k) gResourceIndex[k] = FindTechIndex(kResourceNames[k]);
  for (TechItem* item : list) {
    item->mIngredients.clear();
    for (int k = 0; k < kResourceCount; ++k) {
      if (item->mResources[k] <= 0) continue;
      if (gResourceIndex[k] < 0) {
        std::fprintf(stderr, "SortedTech: \"%s\" needs %s, which is no item; ingredient left out\n",
                     item->mName.c_str(), kResourceNames[k]);
        continue;
      }
      item->mIngredients.emplace_back(gResourceIndex[k], static_cast<float>(item->mResources[k]));
    }
    // Ingredients end up by ascending item index, not in the order of kResourceNames.
    std::stable_sort(item->mIngredients.begin(), item->mIngredients.end(), CompareIndexPairs);
  }
  for (TechItem* item : list)
    for (int32_t p : item->mParentIndices) Link(list[p], item);
  // Positive delays shrink to 15 percent, cut to a whole number but at least 1: 50 gives 7 and 3
  // gives 1, while 0 and below stay as they are. The cap at 1 << 24 keeps the value in the range
  // where a float holds each integer exactly.
  for (TechItem* item : list)
    if (item->mEDelay > 0) item->mEDelay = std::max(1, static_cast<int>(std::min(item->mEDelay, 1 << 24) * 0.15f));
}

// Works in three layers, each written over the last: the branch from AssignResearchBranches, which
// must have run, then the four subtrees as 5 to 8, then the fixed names. An item under "Cyber Lab"
// moves from its branch number to 6, and "Cryogenics" ends as 4 wherever it hangs.
void AssignCategories() {
  std::vector<TechItem*>& list = GetTechList();
  for (TechItem* item : list) item->mCategory = item->mBranch;
  static const char* const kSubtrees[] = {"Robo Forge", "Cyber Lab", "Synthetics", "Nanotech"};
  for (int c = 0; c < 4; ++c) {
    const int root = FindNeededTech(kSubtrees[c]);
    if (root < 0) continue;
    MarkPrimarySubtree(root);
    for (TechItem* item : list)
      if (item->mVisible) item->mCategory = 5 + c;
  }
  static const std::pair<const char*, int> kFixed[] = {
      {"Scrap", 1},     {"Machinery", 1}, {"Chems", 3},      {"Tools", 1},    {"Electronics", 5}, {"Tactical Radio", 5},
      {"BioTech", 2},   {"Polymers", 3},  {"Robotics", 5},   {"Synthetics", 7}, {"Cybernetics", 6}, {"Cryogenics", 4},
      {"Power", 4},     {"Quarters", 1},  {"Far Scan", 5},   {"Cedar", 1},    {"Morgue", 4}};
  for (const auto& [name, category] : kFixed)
    if (TechItem* item = TechAt(FindNeededTech(name))) item->mCategory = category;
  // The marks were scratch; the tree starts with every item visible.
  for (TechItem* item : list) item->mVisible = true;
}

}  // namespace

// Leaves mVisible true for the root and what lies below it by first-parent links, and false for
// the rest. An item with two parents thus counts only under mParents[0]. When TechAt finds no
// root, nothing stays marked. Each call wipes the former marks, and callers must set the field
// back to true when done.
void MarkPrimarySubtree(int root) {
  std::vector<TechItem*>& list = GetTechList();
  for (TechItem* item : list) item->mVisible = false;
  TechItem* start = TechAt(root);
  if (!start) return;
  std::vector<TechItem*> todo = {start};
  while (!todo.empty()) {
    TechItem* item = todo.back();
    todo.pop_back();
    if (item->mVisible) continue;
    item->mVisible = true;
    for (TechItem* child : item->mChildren)
      if (!child->mParents.empty() && child->mParents[0] == item) todo.push_back(child);
  }
}

// Needs the links made by LinkItems. Later roots overwrite earlier ones, so if "Bio" lies below
// "Science", its subtree gets 0 first and ends with 2. Items under none of the roots keep the
// mBranch they had.
void AssignResearchBranches() {
  static const char* const kRoots[] = {"Science", "Engineering", "Bio", "Chems", "Arcane"};
  for (int j = 0; j < 5; ++j) {
    const int root = FindNeededTech(kRoots[j]);
    if (root < 0) continue;
    MarkPrimarySubtree(root);
    for (TechItem* item : GetTechList())
      if (item->mVisible) item->mBranch = j;
  }
  for (TechItem* item : GetTechList()) item->mVisible = true;
}

void RResearch::LoadTechTable() {
  // Must come before the first FindNeededTech of the load, or names reported last time would stay
  // silent.
  ClearMissingTechReports();
  for (bool& unlocked : mCategoryUnlocked) unlocked = false;
  std::vector<TechItem*>& list = GetTechList();
  // Item pointers kept from an earlier load are invalid from here on.
  for (TechItem* item : list) delete item;
  // Later loops dereference each slot, so the rows in order must fill the list exactly.
  list.assign(SortedTechCount(), nullptr);

  const Columns columns = LookUpColumns();
  const std::vector<int> order = RowsByNumber(SortedTechTable());
  for (size_t i = 0; i < order.size(); ++i) {
    auto* item = new TechItem;
    list[i] = item;
    BindRow(*item, *SortedTechRowAt(order[i]), columns);
    // The list position is the item's identity; a row whose number differs is reported.
    item->mIndex = static_cast<int32_t>(i);
    const std::string& uid = NamePool::Get().Name(SortedTechNameAt(order[i]));
    // A row name without leading digits reads as 0.
    if (std::strtol(uid.c_str(), nullptr, 10) != static_cast<long>(i))
      std::fprintf(stderr, "SortedTech: row \"%s\" (%s) stands at position %zu\n", uid.c_str(), item->mName.c_str(),
                   i);
  }
  // With all names bound, a row can now link to an item further down the sheet.
  for (size_t i = 0; i < order.size(); ++i) {
    const CSTable& row = *SortedTechRowAt(order[i]);
    TechItem& item = *list[i];
    item.mThread = LinkTarget(item, "Thread", Text(row, columns.mThread));
    // Parent1 is stored before Parent2, and LinkItems makes the links in that order.
    for (uint32_t column : {columns.mParent1, columns.mParent2}) {
      const int parent = LinkTarget(item, column == columns.mParent1 ? "Parent1" : "Parent2", Text(row, column));
      if (parent >= 0) item.mParentIndices.push_back(parent);
    }
    item.mTechA = LinkTarget(item, "TechA", Text(row, columns.mTechA));
    item.mTechB = LinkTarget(item, "TechB", Text(row, columns.mTechB));
  }
  // Branches follow the links, and categories start from the branches, so these three calls cannot
  // change places.
  LinkItems();
  AssignResearchBranches();
  AssignCategories();
  LoadResearchTexts();
  InitEffectDefinitions();
  for (TechItem* item : list) {
    item->mResearchProgress = 0.0f;
    item->mAvailable = false;
    item->mResearched = false;
  }
  BuildFlowTable();
  // Covers the names no step above asked for; those already reported are not printed again.
  ReportMissingTechNames();
}
