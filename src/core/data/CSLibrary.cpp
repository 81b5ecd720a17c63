/*
 * Loads the balance tables into one global tree and gives game code numbered access to their rows.
 * Each view fills its row list on first use and keeps it until a different library is current,
 * which it checks at the start of every lookup. The rows belong to the library, so a row pointer
 * lasts only as long as the library it came from. Row numbers follow name identifiers, so code
 * that needs numeric order sorts them separately.
 */
#include "core/data/CSLibrary.h"

#include <algorithm>
#include <cstdlib>

#include "core/data/CsvTable.h"
#include "core/data/NamePool.h"

namespace {
CSLibrary* gLibrary = nullptr;
uint64_t gLibrariesMade = 0;
}  // namespace

// Counting starts at 1, which leaves 0 to mean that there is no library. The global pointer is set
// before the tables load, so it can already be used during loading.
CSLibrary::CSLibrary() : mGeneration(++gLibrariesMade) {
  gLibrary = this;
  for (const char* name : kTableNames) LoadTable(name);
}

CSLibrary::~CSLibrary() {
  // A newer library may have taken over the global pointer, and deleting the older one must not
  // clear it.
  if (gLibrary == this) gLibrary = nullptr;
}

CSLibrary* CSLibrary::Get() { return gLibrary; }

size_t CSLibrary::RowLimit(const std::string& name) {
  // Several times the rows each sheet has, so a mod has room, while a sheet
  // of a hundred thousand rows cannot make the research and crew loops that
  // walk it take minutes and gigabytes at start-up.
  static const std::pair<const char*, size_t> kLimits[] = {
      {"Units", 1024}, {"UnitSubClass", 1024}, {"SortedTech", 2048}, {"TechSpheres", 256}, {"FX", 1024},
      {"Insight", 1024}};
  for (const auto& [table, limit] : kLimits)
    if (name == table) return limit;
  return SIZE_MAX;
}

CSTable* CSLibrary::LoadTable(const std::string& name) {
  CSTable* table = MakeTable(NamePool::Get().Intern(name));
  CSVLoader::Load(*table, name, RowLimit(name));
  return table;
}

// Rebuilds the view only when the library has changed. Rows added to the same library after the
// view was filled are not picked up.
void CSTableView::Refresh() {
  const CSLibrary* library = CSLibrary::Get();
  const uint64_t generation = library ? library->Generation() : 0;
  // The pointer alone is not enough, since a new library can be allocated at the address of a
  // deleted one; the generation tells them apart. With no library and a fresh view both match, and
  // the view stays empty.
  if (library == mLibrary && generation == mGeneration) return;
  mLibrary = library;
  mGeneration = generation;
  mIndexOf.clear();
  mNames.clear();
  mRows.clear();
  if (!library) return;

  const uint32_t tableId = NamePool::Get().Intern(mTableName);
  // A missing table leaves the view empty, so counts are 0 and searches give -1.
  if (!library->Contains(tableId)) return;
  const CSTable* table = AnyToTable(library->Get(tableId));
  const uint32_t uid = NamePool::Get().Intern("UID");
  struct Collect : CVisitor<CSTable*> {
    CSTableView* view;
    uint32_t uid;
    void Visit(uint32_t key, CSTable* row) override {
      if (key == uid) return;
      // The size before the push is the row's index, which keeps the map and both vectors in step;
      // all three must be filled together.
      view->mIndexOf[key] = static_cast<int>(view->mRows.size());
      view->mNames.push_back(key);
      view->mRows.push_back(row);
    }
  } collect;
  collect.view = this;
  collect.uid = uid;
  table->VisitTables(collect);
}

int CSTableView::Count() {
  Refresh();
  return static_cast<int>(mRows.size());
}

CSTable* CSTableView::RowAt(int index) {
  Refresh();
  if (index < 0 || index >= static_cast<int>(mRows.size())) return nullptr;
  return mRows[index];
}

uint32_t CSTableView::NameAt(int index) {
  Refresh();
  if (index < 0 || index >= static_cast<int>(mNames.size())) return 0;
  return mNames[index];
}

// Looking up an unknown name still enters it into the name pool.
int CSTableView::Find(const std::string& name) { return FindById(NamePool::Get().Intern(name)); }

int CSTableView::FindById(uint32_t id) {
  Refresh();
  auto it = mIndexOf.find(id);
  return it == mIndexOf.end() ? -1 : it->second;
}

// Defines the accessors of one table around a single static view. The prefix is also turned into
// the table's name, so it must be spelled exactly as the library loads it.
#define CS_TABLE_VIEW_FUNCTIONS(Prefix)                                                      \
  CSTableView& Prefix##Table() {                                                             \
    static CSTableView view(#Prefix);                                                        \
    return view;                                                                             \
  }                                                                                          \
  int Prefix##Count() { return Prefix##Table().Count(); }                                    \
  CSTable* Prefix##RowAt(int index) { return Prefix##Table().RowAt(index); }                 \
  uint32_t Prefix##NameAt(int index) { return Prefix##Table().NameAt(index); }               \
  int Prefix##Find(const std::string& name) { return Prefix##Table().Find(name); }           \
  int Prefix##FindById(uint32_t id) { return Prefix##Table().FindById(id); }

CS_TABLE_VIEW_FUNCTIONS(Units)
CS_TABLE_VIEW_FUNCTIONS(UnitSubClass)
CS_TABLE_VIEW_FUNCTIONS(SortedTech)
CS_TABLE_VIEW_FUNCTIONS(TechSpheres)
CS_TABLE_VIEW_FUNCTIONS(FX)
CS_TABLE_VIEW_FUNCTIONS(Insight)

std::vector<int> RowsByNumber(CSTableView& view) {
  // Identifiers do not follow numeric order, so each name is parsed as a number and paired with
  // its position. Names "10", "2" and "abc" give keys 10, 2 and 0, hence the order 2, 1, 0; a name
  // without leading digits counts as 0.
  std::vector<std::pair<long, int>> keyed;
  for (int i = 0; i < view.Count(); ++i)
    keyed.emplace_back(std::strtol(NamePool::Get().Name(view.NameAt(i)).c_str(), nullptr, 10), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> order;
  for (const auto& [key, row] : keyed) order.push_back(row);
  return order;
}
