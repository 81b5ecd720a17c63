/*
 * The sheet reader is tested from the bottom up: splitting bytes into cells, giving each cell a
 * type, then loading whole sheets into nested tables and writing them back. A loaded sheet is a
 * table of rows keyed by the identifier of the row name, and each row is a table keyed by the
 * identifier of the column name. Text values are identifiers from the name pool too, so the pool
 * must exist while a table is filled and checked. The last test covers the line-based text file
 * reader and writer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DataFixture.h"
#include "core/data/CSTable.h"
#include "core/data/CsvTable.h"
#include "core/data/TextFile.h"
#include "support/CommaLocale.h"

namespace {

using Cells = std::vector<std::pair<int, std::string>>;

// Cells are collected up to and including the one that carries the file-end flag, so input without
// any bytes still gives one empty cell.
Cells ReadAllCells(const std::string& bytes) {
  FILE* f = DataFixture::MemoryStream(bytes);
  Cells cells;
  std::string text;
  for (;;) {
    const int flags = CSVReadCell(f, text);
    cells.emplace_back(flags, text);
    if (flags & CSV_FILE_END) break;
  }
  std::fclose(f);
  return cells;
}

}  // namespace

TEST(CSVReadCell, SplitsCellsAndLinesOutsideQuotes) {
  struct Case {
    const char* name;
    std::string bytes;
    Cells cells;
  };
  // The flags add up: 1 for a cell with text, 2 for the end of a line, 4 for the end of the file,
  // so 7 is a last cell with text and 6 an empty one. A final CR LF is followed by one more empty
  // cell with 6, whereas a lone CR as the last byte gives its own cell 7. Quotes around a whole
  // cell are removed, but doubled quotes inside it are not reduced to one.
  const Case cases[] = {
      {"plain", "a,b\nc", {{1, "a"}, {3, "b"}, {7, "c"}}},
      {"empty cells", ",\n", {{0, ""}, {2, ""}, {6, ""}}},
      {"CR LF ends a line", "a\r\nb\r\n", {{3, "a"}, {3, "b"}, {6, ""}}},
      {"a lone CR ends a line", "a\rb,c\r", {{3, "a"}, {1, "b"}, {7, "c"}}},
      {"a CR before a comma ends the line", "a\r,b", {{3, "a"}, {0, ""}, {7, "b"}}},
      {"byte-order mark passed over", "\xEF\xBB\xBF" "a,b", {{1, "a"}, {7, "b"}}},
      {"a mark after the start is text", "a\n\xEF\xBB\xBF", {{3, "a"}, {7, "\xEF\xBB\xBF"}}},
      {"half a mark is text", "\xEF\xBBx", {{7, "\xEF\xBBx"}}},
      {"quoted comma and line feed", "\"x,\ny\",z", {{1, "x,\ny"}, {7, "z"}}},
      {"quoted carriage return kept", "\"a\rb\"", {{7, "a\rb"}}},
      {"two quotes alone are empty", "\"\",q", {{0, ""}, {7, "q"}}},
      {"doubled quote stays doubled", "\"say \"\"hi\"\"\"", {{7, "say \"\"hi\"\""}}},
      {"inner quotes stay", "a\"b\"c", {{7, "a\"b\"c"}}},
      {"lone quote is text", "\"", {{7, "\""}}},
      {"end of file", "", {{6, ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAllCells(c.bytes), c.cells) << c.name;
}

using CsvTest = DataFixture;

TEST_F(CsvTest, CellsAreTypedByTheirText) {
  struct Case {
    const char* text;
    enum { INT, FLOAT, NAME } kind;
    double value;
  };
  // A letter anywhere makes a name, so "1e5" is no number, and so does text without a digit, such
  // as "--". Otherwise a point makes a float. Conversion stops where the number can't go on: "5-3"
  // gives 5 and "1.2.3" gives 1.2.
  const Case cases[] = {
      {"2.5", Case::FLOAT, 2.5},  {"-3", Case::INT, -3},    {"5-3", Case::INT, 5},
      {"1.2.3", Case::FLOAT, 1.2}, {".5", Case::FLOAT, 0.5}, {"007", Case::INT, 7},
      {"1e5", Case::NAME, 0},     {"-", Case::NAME, 0},     {"12abc", Case::NAME, 0},
      {"a.b", Case::NAME, 0},     {"--", Case::NAME, 0},    {"Ant", Case::NAME, 0},
  };
  for (const Case& c : cases) {
    const boost::any cell = CSVTypeCell(c.text);
    switch (c.kind) {
      case Case::INT:
        // The pointer form of any_cast gives null unless the stored type is exactly the one asked
        // for, so this tells an int from a float or a name before the value is compared.
        ASSERT_NE(boost::any_cast<int>(&cell), nullptr) << c.text;
        EXPECT_EQ(AnyToInt(cell), static_cast<int>(c.value)) << c.text;
        break;
      case Case::FLOAT:
        ASSERT_NE(boost::any_cast<float>(&cell), nullptr) << c.text;
        EXPECT_FLOAT_EQ(AnyToFloat(cell), static_cast<float>(c.value)) << c.text;
        break;
      case Case::NAME:
        ASSERT_NE(boost::any_cast<unsigned int>(&cell), nullptr) << c.text;
        EXPECT_EQ(NamePool::Get().Name(AnyToText(cell)), c.text);
        break;
    }
  }
}

TEST_F(CsvTest, FloatsReadWithAPointWhateverTheLocale) {
  // A locale whose decimal separator is a comma must not change the data.
  boost::any cell, comma;
  {
    // Both cells are typed while the comma locale is in place. The strtod check proves that the
    // locale really took effect; without it the test could pass while proving nothing.
    testsupport::CommaLocale locale;
    ASSERT_TRUE(locale.Active()) << "could not make a locale with a decimal comma";
    ASSERT_EQ(std::strtod("2,75", nullptr), 2.75);  // the C library now reads a comma
    cell = CSVTypeCell("2.75");
    comma = CSVTypeCell("2,75");
  }
  EXPECT_FLOAT_EQ(AnyToFloat(cell), 2.75f);
  // And a comma is not a decimal point in the data.
  EXPECT_FALSE(AnyToFloat(comma) == 2.75f);
}

// Sheets go through a file and the loader into mTable, which is not emptied between calls to Load
// within a test: a second call adds to what is there.
class CsvLoaderTest : public DataFixture {
 protected:
  CSTable& Load(const std::string& bytes) {
    WriteData("T.csv", bytes);
    CSVLoader::Load(mTable, "T");
    return mTable;
  }
  uint32_t Id(const char* text) { return NamePool::Get().Intern(text); }
  // Gives null for a row that is absent, so tests can assert on the pointer before using it.
  const CSTable* Row(const char* name) {
    const boost::any& cell = mTable.Get(Id(name));
    return cell.empty() ? nullptr : AnyToTable(cell);
  }
  CSTable mTable;
};

TEST_F(CsvLoaderTest, RowsHoldTypedValuesUnderTheirColumns) {
  Load("UID,Hp,Speed,Kind\nrat,3,1.5,small\nbat,,2.0\n");
  ASSERT_EQ(mTable.size(), 2u);
  const CSTable* rat = Row("rat");
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(AnyToInt(rat->Get(Id("Hp"))), 3);
  EXPECT_FLOAT_EQ(AnyToFloat(rat->Get(Id("Speed"))), 1.5f);
  // Text cells hold the identifier of their text, and equal text has one identifier, so comparing
  // numbers is enough.
  EXPECT_EQ(AnyToText(rat->Get(Id("Kind"))), Id("small"));
  // An empty cell still takes its column; a short row leaves the rest absent.
  const CSTable* bat = Row("bat");
  ASSERT_NE(bat, nullptr);
  EXPECT_EQ(bat->size(), 1u);
  EXPECT_FLOAT_EQ(AnyToFloat(bat->Get(Id("Speed"))), 2.0f);
  EXPECT_FALSE(bat->Contains(Id("Hp")));
}

TEST_F(CsvLoaderTest, QuotedCellsKeepCommasAndLineFeeds) {
  Load("UID,Note,Next\nx,\"one, two\nthree\",7\n");
  const CSTable* x = Row("x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(NamePool::Get().Name(AnyToText(x->Get(Id("Note")))), "one, two\nthree");
  EXPECT_EQ(AnyToInt(x->Get(Id("Next"))), 7);
}

// Column B is last in its line, so a carriage return left on the cell would give "x\r" another
// identifier than "x" and show up here. The quoted "q" checks the same for a closing quote just
// before CR LF.
TEST_F(CsvLoaderTest, CrLfFilesLoadLikeLfFiles) {
  const std::string lf = "UID,A,B\nr1,1,x\nr2,2.5,\"q\"\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Load(crlf);
  CSTable other;
  WriteData("U.csv", lf);
  CSVLoader::Load(other, "U");
  ASSERT_EQ(mTable.size(), other.size());
  for (const char* row : {"r1", "r2"}) {
    const CSTable* a = Row(row);
    const CSTable* b = AnyToTable(other.Get(Id(row)));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->size(), b->size()) << row;
    // Column A is compared both ways because r1 holds the int 1 and r2 the float 2.5.
    EXPECT_EQ(AnyToInt(a->Get(Id("A"))), AnyToInt(b->Get(Id("A"))));
    EXPECT_FLOAT_EQ(AnyToFloat(a->Get(Id("A"))), AnyToFloat(b->Get(Id("A"))));
    EXPECT_EQ(AnyToText(a->Get(Id("B"))), AnyToText(b->Get(Id("B"))));
  }
  EXPECT_EQ(AnyToText(Row("r2")->Get(Id("B"))), Id("q"));
}

TEST_F(CsvLoaderTest, EmptyHeaderNamesAndExtraCellsStoreNothing) {
  Load("UID,A,\nr,1,2,3\n");
  const CSTable* r = Row("r");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->size(), 1u);  // the unnamed column and the cell past the header are dropped
  EXPECT_FALSE(r->Contains(0));
  // A name whose identifier is that of the empty name stores nothing either.
  CSTable other;
  // The length is given because the text holds a zero byte, at which a plain C string would end;
  // 14 counts every byte up to the last line feed. Column B still gets 2, so the dropped column
  // keeps its place in the count.
  WriteData("N.csv", std::string("UID,\0,B\nr,1,2\n", 14));
  CSVLoader::Load(other, "N");
  const CSTable* n = AnyToTable(other.Get(Id("r")));
  EXPECT_FALSE(n->Contains(0));
  EXPECT_EQ(AnyToInt(n->Get(Id("B"))), 2);
}

// The second r line overwrites A with 5 but has no cell for B, so the 2 from the first line stays.
TEST_F(CsvLoaderTest, RepeatedRowNamesMergeIntoTheFirst) {
  Load("UID,A,B\nr,1,2\nr,5\n");
  ASSERT_EQ(mTable.size(), 1u);
  EXPECT_EQ(AnyToInt(Row("r")->Get(Id("A"))), 5);
  EXPECT_EQ(AnyToInt(Row("r")->Get(Id("B"))), 2);
}

// The line ",9" and the blank line have no name and add no row. A name without values does add
// one, with an empty table, which makes two rows in all.
TEST_F(CsvLoaderTest, LinesWithoutARowNameAreSkipped) {
  Load("UID,A\n,9\n\nr,1\nlonely\n");
  EXPECT_EQ(mTable.size(), 2u);
  EXPECT_EQ(AnyToInt(Row("r")->Get(Id("A"))), 1);
  ASSERT_NE(Row("lonely"), nullptr);
  EXPECT_TRUE(Row("lonely")->empty());
}

// All three loads go into the same table, so its being empty at the end shows that none of them
// stored anything.
TEST_F(CsvLoaderTest, AnEmptyTitleOrAMissingFileLoadsNothing) {
  Load(",A\nr,1\n");
  EXPECT_TRUE(mTable.empty());
  CSVLoader::Load(mTable, "Missing");
  EXPECT_TRUE(mTable.empty());
  Load("UID,A");  // a header that ends the file
  EXPECT_TRUE(mTable.empty());
}

// A sheet of more rows than its limit keeps the first ones and says once
// that the rest are left out; a sheet of exactly the limit says nothing.
TEST_F(CsvLoaderTest, LinesPastTheRowLimitAreLeftOutSayingSo) {
  struct Case {
    const char* what;
    std::string bytes;
    bool cut;
  } cases[] = {
      {"one row too many", "UID,A\nr0,1\nr1,2\nr2,3\nr3,4\n", true},
      {"the limit, then a last line feed", "UID,A\nr0,1\nr1,2\n", false},
      {"the limit without a last line feed", "UID,A\nr0,1\nr1,2", false},
  };
  // With a limit of 2 the last line feed leaves one more empty line to read, and this must not
  // count as a third row. In the first case two rows are left out, yet the exact comparison allows
  // a single message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteData("T.csv", c.bytes);
    CSTable table;
    // Each capture must be closed by GetCapturedStderr before the next begins, as googletest
    // allows one at a time.
    testing::internal::CaptureStderr();
    CSVLoader::Load(table, "T", 2);
    const std::string said = testing::internal::GetCapturedStderr();
    auto row = [&](const char* name) {
      const boost::any& cell = table.Get(Id(name));
      return cell.empty() ? nullptr : AnyToTable(cell);
    };
    ASSERT_NE(row("r0"), nullptr);
    ASSERT_NE(row("r1"), nullptr);
    EXPECT_EQ(AnyToInt(row("r1")->Get(Id("A"))), 2);
    EXPECT_EQ(row("r2"), nullptr);
    EXPECT_EQ(said, c.cut ? "T.csv: more than 2 rows; the rows after them are left out\n" : "");
  }
}

// A sheet that is there without its header is named once; a missing one,
// and a header alone, say nothing.
TEST_F(CsvLoaderTest, ASheetWithoutAHeaderIsNamedOnce) {
  WriteData("Headless.csv", ",A\nr,1\n");
  WriteData("Empty.csv", "");
  WriteData("Bare.csv", "UID,A");
  testing::internal::CaptureStderr();
  // The second pass must add nothing to the captured text, so what was already reported has to be
  // remembered between calls to Load. Bare has a title cell and Missing no file, hence no message
  // for either.
  for (int i = 0; i < 2; ++i)
    for (const char* name : {"Headless", "Empty", "Bare", "Missing"}) CSVLoader::Load(mTable, name);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Headless.csv: no header line with a title cell\n"
            "ormhold: cannot read Empty.csv: no header line with a title cell\n");
  EXPECT_TRUE(mTable.empty());
}

// The written text is checked first, then loaded again, so an error in the writer is not hidden by
// a matching one in the loader. Types must survive too: 0.25 is written as "0.250000", whose point
// makes it a float again, and the quotes keep "red, dark" in one cell.
TEST_F(CsvLoaderTest, WriterOutputLoadsBack) {
  CSTable& table = mTable;
  CSTable* a = table.MakeTable(Id("alpha"));
  (*a)[Id("Count")] = 12;
  (*a)[Id("Rate")] = 0.25f;
  (*a)[Id("Tag")] = static_cast<unsigned>(Id("red, dark"));
  CSTable* b = table.MakeTable(Id("beta"));
  (*b)[Id("Count")] = -4;
  ASSERT_TRUE(CSVWriter::Save(table, "Saved"));

  // Save writes into the working folder itself. The text is then copied under "mods/", where the
  // loader looks first.
  const std::string text = ReadDisk("Saved.csv");
  EXPECT_EQ(text.substr(0, 4), "UID,");
  EXPECT_NE(text.find("\"red, dark\""), std::string::npos);
  EXPECT_NE(text.find("0.250000"), std::string::npos);

  CSTable loaded;
  WriteData("Saved.csv", text);
  CSVLoader::Load(loaded, "Saved");
  ASSERT_EQ(loaded.size(), 2u);
  const CSTable* la = AnyToTable(loaded.Get(Id("alpha")));
  EXPECT_EQ(AnyToInt(la->Get(Id("Count"))), 12);
  EXPECT_FLOAT_EQ(AnyToFloat(la->Get(Id("Rate"))), 0.25f);
  EXPECT_EQ(AnyToText(la->Get(Id("Tag"))), Id("red, dark"));
  const CSTable* lb = AnyToTable(loaded.Get(Id("beta")));
  EXPECT_EQ(AnyToInt(lb->Get(Id("Count"))), -4);
  EXPECT_EQ(lb->size(), 1u);  // the columns beta lacks were written empty
}

TEST_F(CsvTest, TextFileReadsCrLfAndLfLinesAlike) {
  WriteData("lines.txt", "one\r\ntwo\nthree");
  TextFile file;
  // The name is asked for with a capital although the file on disk is in lower case, so Open has
  // to find it regardless of case.
  ASSERT_TRUE(file.Open("Lines.txt", "r"));
  char buffer[64];
  std::vector<std::string> lines;
  while (file.GetLine(buffer, sizeof buffer)) lines.push_back(buffer);
  // CR LF is reduced to a line feed, the line feed stays in the buffer, and a last line without
  // one is still returned.
  EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\n", "three"}));
  file.Close();
  file.Close();  // closing twice does nothing
  EXPECT_FALSE(file.GetLine(buffer, sizeof buffer));
  EXPECT_FALSE(file.Open("absent.txt", "r"));

  TextFile out;
  ASSERT_TRUE(out.Open("written.txt", "w"));
  EXPECT_TRUE(out.PutText("abc\n"));
  // The file is closed before it is read back, so that buffered text has reached the disk.
  out.Close();
  EXPECT_EQ(ReadDisk("written.txt"), "abc\n");
}
