/*
 * Checks the data layer from the bottom up: text hashing and interning, the typed getters over
 * table cells, ordered walks over a table, and last whole libraries built from CSV sheets.
 * Identifiers link the parts, since rows, columns and text cells are all named by the hash of
 * their text, which the name pool turns back into text. The library tests write their sheets first
 * and construct a CSLibrary afterwards, because the sheets are read during construction. Free
 * functions such as UnitsCount then answer from the library that exists at that moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DataFixture.h"
#include "core/data/CSLibrary.h"
#include "core/data/CSTable.h"
#include "core/data/NamePool.h"

// Each step multiplies the hash so far by 65599 and adds the next character as a signed value.
// With unsigned characters "\xFF" would give 255 instead of -1 modulo 2^32, so sheets with such
// bytes would get other identifiers.
TEST(NamePoolHash, IsSdbmOverSignedCharacters) {
  struct Case {
    const char* text;
    uint32_t id;
  };
  const Case cases[] = {
      {"", 0},
      {"A", 65},
      {"AB", 4264001},        // 65 * 65599 + 66
      {"Units", 3213997647},  // wraps modulo 2^32
      {"\xFF", 0xFFFFFFFFu},  // a byte from 128 on counts as negative
      {"a\x80", 97u * 65599u - 128u},
  };
  for (const Case& c : cases) EXPECT_EQ(NamePool::Hash(c.text), c.id) << '"' << c.text << '"';
}

using NamePoolTest = DataFixture;

TEST_F(NamePoolTest, InternsOnceAndNamesBack) {
  NamePool& pool = NamePool::Get();
  EXPECT_EQ(pool.Intern(""), 0u);
  EXPECT_EQ(pool.Name(0), "");
  const uint32_t id = pool.Intern("Sniper");
  EXPECT_EQ(id, NamePool::Hash("Sniper"));
  EXPECT_EQ(pool.Name(id), "Sniper");
  // The size is taken after the first interning, so the comparison below shows that interning the
  // same text again adds no entry.
  const size_t size = pool.Size();
  EXPECT_EQ(pool.Intern("Sniper"), id);
  EXPECT_EQ(pool.Size(), size);
}

TEST_F(NamePoolTest, UnknownIdentifierGetsAnEmptyText) {
  NamePool& pool = NamePool::Get();
  const size_t size = pool.Size();
  // Name is not a pure read: asking for an unknown identifier records it with an empty text, which
  // is why the pool grows by one. The order of Name and Intern calls therefore matters.
  EXPECT_EQ(pool.Name(12345), "");
  EXPECT_EQ(pool.Size(), size + 1);
  // Once recorded empty, a later text with that identifier does not replace it.
  const uint32_t grenadier = NamePool::Hash("Grenadier");
  EXPECT_EQ(pool.Name(grenadier), "");
  EXPECT_EQ(pool.Intern("Grenadier"), grenadier);
  EXPECT_EQ(pool.Name(grenadier), "");
  // Nor does a second text whose identifier is taken: "bbb0" and "AaAo"
  // share one, and the first interned keeps it.
  ASSERT_EQ(NamePool::Hash("bbb0"), NamePool::Hash("AaAo"));
  const uint32_t shared = pool.Intern("bbb0");
  EXPECT_EQ(pool.Intern("AaAo"), shared);
  EXPECT_EQ(pool.Name(shared), "bbb0");
}

TEST(AnyGetters, ConvertOnlyTheirOwnKinds) {
  CSTable table;
  const boost::any empty;
  const boost::any whole = 3;
  const boost::any real = 2.5f;
  // The kind of a cell follows from its C++ type: int for whole numbers, float for reals and
  // unsigned for text identifiers. The u suffix is what makes this cell a text.
  const boost::any name = 77u;
  EXPECT_EQ(AnyToInt(whole), 3);
  EXPECT_EQ(AnyToInt(real), 0);  // a float cell is not an int
  EXPECT_EQ(AnyToInt(name), 0);
  EXPECT_EQ(AnyToInt(empty), 0);
  EXPECT_FLOAT_EQ(AnyToFloat(whole), 3.0f);
  EXPECT_FLOAT_EQ(AnyToFloat(real), 2.5f);
  EXPECT_FLOAT_EQ(AnyToFloat(name), 0.0f);
  EXPECT_EQ(AnyToText(name), 77u);
  EXPECT_EQ(AnyToText(whole), 0u);
  // The number and text getters answer 0 for a foreign kind, but the table getter throws, so a
  // caller must know that the cell holds a table.
  EXPECT_THROW(AnyToTable(whole), boost::bad_any_cast);
  const boost::any nested = table.MakeTable(1);
  EXPECT_EQ(AnyToTable(nested), table.MakeTable(1));
}

TEST(CSTable, GetNeverInsertsAndNestedTablesAreMadeOnce) {
  CSTable table;
  EXPECT_TRUE(table.Get(42).empty());
  EXPECT_TRUE(table.empty());
  CSTable* row = table.MakeTable(42);
  EXPECT_EQ(table.MakeTable(42), row);
  EXPECT_EQ(table.size(), 1u);
  (*row)[7] = 5;
  EXPECT_EQ(AnyToInt(row->Get(7)), 5);
  EXPECT_TRUE(row->Get(8).empty());
  EXPECT_EQ(row->size(), 1u);
  (*row)[7] = 6;  // get-or-insert replaces in place
  EXPECT_EQ(AnyToInt(row->Get(7)), 6);
}

namespace {
// RecordKey has no argument for a context, so it leaves the keys in this list; the test clears it
// before its walk.
std::vector<uint32_t> gVisitedKeys;
void RecordKey(uint32_t key, const CSTable*) { gVisitedKeys.push_back(key); }
}  // namespace

TEST(CSTable, VisitorsWalkInKeyOrderAndTableWalksSkipValues) {
  CSTable table;
  table.MakeTable(30);
  table[20] = 1.5f;
  table.MakeTable(10);
  // Indexing alone creates the cell, unlike Get, so key 25 takes part in the walk with nothing in
  // it.
  table[25];  // an empty cell

  struct All : CVisitor<boost::any> {
    std::vector<uint32_t> keys;
    int emptyCells = 0;
    void Visit(uint32_t key, boost::any cell) override {
      keys.push_back(key);
      emptyCells += cell.empty();
    }
  } all;
  table.VisitAll(all);
  EXPECT_EQ(all.keys, (std::vector<uint32_t>{10, 20, 25, 30}));
  EXPECT_EQ(all.emptyCells, 1);
  EXPECT_FALSE(all.Query());

  gVisitedKeys.clear();
  CVFnSV<const CSTable*> tables(RecordKey);
  static_cast<const CSTable&>(table).VisitTables(tables);
  // Keys 20 and 25 hold a float and nothing, so the walk over tables passes them by.
  EXPECT_EQ(gVisitedKeys, (std::vector<uint32_t>{10, 30}));
}

class LibraryTest : public DataFixture {
 protected:
  uint32_t Id(const char* text) { return NamePool::Get().Intern(text); }
};

TEST_F(LibraryTest, LoadsTheSixTablesWithRowsInIdentifierOrder) {
  // B stands before A in the sheet, but their identifiers are 66 and 65, so A becomes row 0 of the
  // view.
  WriteData("Units.csv",
            "UID,Index,Name,Threat\n"
            "B,1,Beetle,2.5\n"
            "A,0,Ant,3\n"
            "UID,9,Header copy,0\n");
  WriteData("FX.csv", "UID,Index,Pause\nRIFLE,4,0.5\n");
  CSLibrary library;
  ASSERT_EQ(CSLibrary::Get(), &library);

  ASSERT_EQ(UnitsCount(), 2);  // the "UID" row is left out of the view
  EXPECT_EQ(UnitsNameAt(0), 65u);
  EXPECT_EQ(UnitsNameAt(1), 66u);
  EXPECT_EQ(NamePool::Get().Name(AnyToText(UnitsRowAt(0)->Get(Id("Name")))), "Ant");
  EXPECT_EQ(AnyToInt(UnitsRowAt(1)->Get(Id("Index"))), 1);
  EXPECT_FLOAT_EQ(AnyToFloat(UnitsRowAt(1)->Get(Id("Threat"))), 2.5f);
  EXPECT_FLOAT_EQ(AnyToFloat(UnitsRowAt(0)->Get(Id("Threat"))), 3.0f);
  // The cell of 2.5 is a float, and the int getter gives 0 rather than cutting it to 2.
  EXPECT_EQ(AnyToInt(UnitsRowAt(1)->Get(Id("Threat"))), 0);
  EXPECT_EQ(UnitsFind("B"), 1);
  EXPECT_EQ(UnitsFindById(65), 0);
  EXPECT_EQ(UnitsFind("UID"), -1);
  EXPECT_EQ(UnitsFind("C"), -1);
  EXPECT_EQ(UnitsRowAt(2), nullptr);
  EXPECT_EQ(UnitsRowAt(-1), nullptr);

  EXPECT_EQ(FXCount(), 1);
  EXPECT_EQ(NamePool::Get().Name(FXNameAt(0)), "RIFLE");
  // Missing files give empty tables.
  EXPECT_EQ(UnitSubClassCount(), 0);
  EXPECT_EQ(SortedTechCount(), 0);
  EXPECT_EQ(TechSpheresCount(), 0);
  EXPECT_EQ(InsightCount(), 0);
  EXPECT_EQ(InsightRowAt(0), nullptr);
  // The library holds each table under its name.
  EXPECT_EQ(library.size(), 6u);
  // The table itself keeps the "UID" row, so it has 3 rows where the view counts 2.
  EXPECT_EQ(AnyToTable(library.Get(Id("Units")))->size(), 3u);
}

TEST_F(LibraryTest, ViewsFollowANewLibrary) {
  WriteData("Insight.csv", "UID,Name\n0,Focus\n1,Grit\n");
  {
    CSLibrary first;
    EXPECT_EQ(InsightCount(), 2);
  }
  // Destroying the library clears the current pointer, and the views fall back to no rows instead
  // of keeping those of the dead one.
  EXPECT_EQ(CSLibrary::Get(), nullptr);
  EXPECT_EQ(InsightCount(), 0);
  WriteData("Insight.csv", "UID,Name\n5,Nerve\n");
  CSLibrary second;
  ASSERT_EQ(InsightCount(), 1);
  EXPECT_EQ(NamePool::Get().Name(AnyToText(InsightRowAt(0)->Get(Id("Name")))), "Nerve");
}

// A mod's sheet of many more rows than the game's own is cut to the table's
// row limit with a message, so the loops over it stay short.
TEST_F(NamePoolTest, LibrarySheetsAreCutToTheirRowLimits) {
  // Builds a header and numbered rows such as "0,Tech0"; the running number gives each row its own
  // UID.
  auto sheet = [](const char* prefix, size_t rows) {
    std::string text = "UID,Name\n";
    for (size_t i = 0; i < rows; ++i) text += std::to_string(i) + "," + prefix + std::to_string(i) + "\n";
    return text;
  };
  WriteData("SortedTech.csv", sheet("Tech", 2049));
  WriteData("TechSpheres.csv", sheet("Sphere", 256));
  WriteData("Insight.csv", sheet("Insight", 1500));
  // Only the construction is captured, as that is when the sheets are read and cut.
  testing::internal::CaptureStderr();
  CSLibrary library;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(SortedTechCount(), 2048);
  EXPECT_EQ(TechSpheresCount(), 256);  // exactly the limit: all of it, silently
  EXPECT_EQ(InsightCount(), 1024);
  EXPECT_NE(said.find("SortedTech.csv: more than 2048 rows; the rows after them are left out\n"), std::string::npos);
  EXPECT_NE(said.find("Insight.csv: more than 1024 rows"), std::string::npos);
  EXPECT_EQ(said.find("TechSpheres"), std::string::npos) << said;
}
