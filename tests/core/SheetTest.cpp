/*
 * Feeds small spreadsheet XML and CSV inputs to SheetDocument, Sheet, SheetCellText and the
 * value/text converters and checks what comes back. The XML tests build a document with Content,
 * whose rows are strung together from Cell and EmptyCells; LoadText parses it, and RowTexts turns
 * a row back into a list that can be compared. The fixture tests write the same kind of markup, or
 * CSV text, to data files and load it by path. Cell coordinates are given column first, then row,
 * both from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFixture.h"
#include "core/data/Sheet.h"
#include "core/data/ValueText.h"
#include "support/MemoryPeak.h"

namespace {

// A content file of tables, each given as its name and its rows' inner markup.
std::string Content(const std::vector<std::pair<std::string, std::vector<std::string>>>& tables) {
  std::string xml = "<?xml version=\"1.0\"?><office:document-content><office:body><office:spreadsheet>";
  for (const auto& [name, rows] : tables) {
    xml += "<table:table table:name=\"" + name + "\" table:style-name=\"ta1\">";
    // The four declared columns do not decide a sheet's width: the first test expects ColumnCount
    // 5 from one cell, three empty ones and another cell.
    xml += "<table:table-column table:number-columns-repeated=\"4\"/>";
    for (const std::string& row : rows) xml += "<table:table-row table:style-name=\"ro1\">" + row + "</table:table-row>";
    xml += "</table:table>";
  }
  return xml + "</office:spreadsheet></office:body></office:document-content>";
}

// The attributes are pasted straight after the value type, so they must begin with a space. The
// text goes in unescaped, which lets a caller pass markup or entities.
std::string Cell(const std::string& text, const std::string& attributes = "") {
  return "<table:table-cell office:value-type=\"string\"" + attributes + "><text:p>" + text +
         "</text:p></table:table-cell>";
}

std::string EmptyCells(int repeat) {
  return "<table:table-cell table:number-columns-repeated=\"" + std::to_string(repeat) + "\"/>";
}

std::vector<std::string> RowTexts(const Sheet& sheet, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < sheet.RowLength(row); ++c) texts.push_back(sheet.HasCell(c, row) ? sheet.CellText(c, row) : "<none>");
  return texts;
}

}  // namespace

TEST(SheetDocument, ReadsNamedTablesRowsAndRepeatedCells) {
  SheetDocument doc;
  doc.LoadText(Content({{"Missions", {Cell("A") + EmptyCells(3) + Cell("B"), Cell("x") + Cell("y")}},
                        {"Second", {Cell("only")}}}));
  // An assertion that ends the test, since At(0) and At(1) below need both tables.
  ASSERT_EQ(doc.Count(), 2);
  const Sheet& first = doc.At(0);
  EXPECT_EQ(first.Name(), "Missions");
  EXPECT_EQ(first.RowCount(), 2);
  EXPECT_EQ(first.ColumnCount(), 5);
  EXPECT_EQ(RowTexts(first, 0), (std::vector<std::string>{"A", "", "", "", "B"}));
  // A row is only as long as its own cells.
  EXPECT_EQ(RowTexts(first, 1), (std::vector<std::string>{"x", "y"}));
  // Column 4 lies within the sheet's width of 5 but past row 1's own two cells; reading there
  // gives empty text.
  EXPECT_EQ(first.CellText(4, 1), "");
  EXPECT_EQ(doc.At(1).Name(), "Second");
  // Compares addresses: Find hands out the sheet that the document holds, not a copy.
  EXPECT_EQ(doc.Find("Second"), &doc.At(1));
  EXPECT_EQ(doc.Find("Third"), nullptr);
}

// Empty cells count only when a filled cell follows them. The 1,000 after "a" are dropped, leaving
// a row length of 1, while the repeated "c" has text and so fills columns 1 and 2.
TEST(SheetDocument, TrailingRepeatedEmptyCellsTakeNoColumns) {
  SheetDocument doc;
  doc.LoadText(Content({{"S", {Cell("a") + EmptyCells(1000), Cell("b") + Cell("c", " table:number-columns-repeated=\"2\"")}}}));
  const Sheet& sheet = doc.At(0);
  EXPECT_EQ(RowTexts(sheet, 0), (std::vector<std::string>{"a"}));
  EXPECT_EQ(RowTexts(sheet, 1), (std::vector<std::string>{"b", "c", "c"}));
}

TEST(SheetDocument, RepeatCountsFromTheFileAreBounded) {
  SheetDocument doc;
  // Row 0 asks for two billion empty cells before "far", which pins the width at the limit and
  // leaves no column for "far". In row 1 the count of -7 moves nothing, so "near" lands in column
  // 0.
  doc.LoadText(Content({{"S", {EmptyCells(2000000000) + Cell("far"), EmptyCells(-7) + Cell("near")}}}));
  const Sheet& sheet = doc.At(0);
  EXPECT_EQ(sheet.ColumnCount(), Sheet::kMaxColumns);
  EXPECT_FALSE(sheet.HasCell(Sheet::kMaxColumns, 0));  // dropped past the edge
  EXPECT_EQ(sheet.CellText(0, 1), "near");             // a negative count takes no columns
}

// A 16,384-column header over 2,000 one-cell rows: rows lengthened to the
// widest would hold 2,000 x 16,384 slots (256 MiB).
TEST(SheetDocument, OneWideRowDoesNotWidenTheOthers) {
  std::vector<std::string> rows{EmptyCells(Sheet::kMaxColumns - 1) + Cell("edge")};
  // Counting from 1 makes each label match its row index, as the wide row takes index 0: "r2000"
  // is in row 2000.
  for (int r = 1; r <= 2000; ++r) rows.push_back(Cell("r" + std::to_string(r)));
  const std::string content = Content({{"S", rows}});
  SheetDocument doc;
  // Taken after the markup is built, so the input string is not charged to the load. The limit
  // below is 64 x 1,048,576 = 67,108,864 bytes.
  const int64_t before = testsupport::PeakAddressSpace();
  doc.LoadText(content);
  EXPECT_LT(testsupport::PeakAddressSpace() - before, int64_t{64} << 20);
  const Sheet& sheet = doc.At(0);
  EXPECT_EQ(sheet.ColumnCount(), Sheet::kMaxColumns);
  EXPECT_EQ(sheet.CellText(Sheet::kMaxColumns - 1, 0), "edge");
  EXPECT_EQ(sheet.CellText(0, 2000), "r2000");
  EXPECT_EQ(sheet.RowLength(2000), 1);
}

// Repeats multiply a file's text: a 1,000-byte cell repeated across eight
// full rows would be 131 MB of copies. Writes stop at the sheet's byte limit.
TEST(SheetDocument, RepeatedTextStopsAtTheByteLimit) {
  // One such row holds 16,384 x 1,000 = 16,384,000 bytes of text. The checks below need the limit
  // to let the whole first row in and to be used up before the eighth row, index 7, gets its first
  // cell.
  const std::string wide = Cell(std::string(1000, 'w'), " table:number-columns-repeated=\"16384\"");
  const std::string content = Content({{"S", std::vector<std::string>(8, wide)}});
  SheetDocument doc;
  const int64_t before = testsupport::PeakAddressSpace();
  doc.LoadText(content);
  EXPECT_LT(testsupport::PeakAddressSpace() - before, Sheet::kMaxBytes * 3);
  const Sheet& sheet = doc.At(0);
  EXPECT_EQ(sheet.CellText(Sheet::kMaxColumns - 1, 0), std::string(1000, 'w'));  // the first row fits
  EXPECT_FALSE(sheet.HasCell(0, 7));
}

// A covered cell takes no column of its own, so "next" sits in column 1 directly after "merged",
// not in column 2 where the span would put it on screen.
TEST(SheetDocument, CoveredCellsAreNotSeen) {
  SheetDocument doc;
  doc.LoadText(Content({{"S", {Cell("merged", " table:number-columns-spanned=\"2\"") +
                                   "<table:covered-table-cell/>" + Cell("next")}}}));
  EXPECT_EQ(RowTexts(doc.At(0), 0), (std::vector<std::string>{"merged", "next"}));
}

TEST(SheetDocument, TruncatedMarkupKeepsWhatWasRead) {
  const std::string full = Content({{"One", {Cell("a")}}, {"Two", {Cell("b") + Cell("c")}}});
  SheetDocument whole;
  whole.LoadText(full);
  ASSERT_EQ(whole.Count(), 2);
  // Cut inside the second table: its end tag is missing, so only the first stays.
  SheetDocument cut;
  // The cut leaves cell "b" whole and "c" just opened. Even so, nothing of the second table
  // survives, because a table counts only once its end tag is found.
  cut.LoadText(full.substr(0, full.find("<text:p>c")));
  ASSERT_EQ(cut.Count(), 1);
  EXPECT_EQ(cut.At(0).CellText(0, 0), "a");
  // A cell without its end tag ends the row.
  SheetDocument open;
  // Here the table itself is closed, so it is kept; only the unfinished cell is lost, and "a"
  // before it stays.
  open.LoadText(Content({{"S", {Cell("a") + "<table:table-cell><text:p>b"}}}));
  EXPECT_EQ(RowTexts(open.At(0), 0), (std::vector<std::string>{"a"}));
}

TEST(SheetCellText, TurnsParagraphsAndEntitiesIntoPlainText) {
  struct Case {
    const char* content;
    const char* text;
  };
  // Each paragraph ends in a line feed and one final line feed is then removed: "One" and "Two"
  // give "One\nTwo\n", which becomes "One\nTwo". The string after the dash bytes is split because
  // the "d" of "dots" would otherwise be read as another hex digit of the escape. Span tags and
  // &lt; come through as they are.
  const Case cases[] = {
      {"<text:p>One</text:p><text:p>Two</text:p>", "One\nTwo"},
      {"<text:p>A<text:s/>B</text:p>", "A B"},
      {"<text:p/><text:p>After a blank</text:p>", "\nAfter a blank"},
      {"<text:p>Rock &amp; &quot;roll&quot; isn&apos;t</text:p>", "Rock & \"roll\" isn't"},
      {"<text:p>dash\xE2\x80\x94" "dots\xE2\x80\xA6 \xE2\x80\x98q\xE2\x80\x99</text:p>", "dash-dots... 'q'"},
      {"<text:p><text:span text:style-name=\"T1\">kept</text:span> &lt;</text:p>",
       "<text:span text:style-name=\"T1\">kept</text:span> &lt;"},
      {"<text:p>two breaks</text:p>\n", "two breaks\n"},  // only one trailing line feed goes
  };
  for (const Case& c : cases) EXPECT_EQ(SheetCellText(c.content), c.text) << c.content;
}

using SheetFileTest = DataFixture;

TEST_F(SheetFileTest, DocumentsAndCsvSheetsLoadThroughThePackageLayer) {
  WriteData("Words/StoryText/content.xml", Content({{"Story", {Cell("EVENT") + Cell("E1"), Cell("TITLE") + Cell("Hello")}}}));
  SheetDocument doc;
  doc.Load("Words/StoryText/content.xml");
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.At(0).CellText(1, 1), "Hello");
  SheetDocument missing;
  // A document that is not there leaves the object empty, so callers can tell from a count of 0.
  missing.Load("Words/None/content.xml");
  EXPECT_EQ(missing.Count(), 0);

  // Covers an empty field, a comma inside quotes and a row shorter than the header. The last line
  // break starts no further row, hence three rows.
  WriteData("Words/StoryArcs.csv", "ARC,Start,End\r\nfirst,,\"3, then 4\"\r\nsecond,2\r\n");
  Sheet sheet;
  sheet.LoadCSV("Words/StoryArcs.csv");
  EXPECT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(sheet.ColumnCount(), 3);
  EXPECT_EQ(sheet.CellText(2, 1), "3, then 4");
  EXPECT_FALSE(sheet.HasCell(1, 1));  // an empty cell is not written but keeps its column
  EXPECT_EQ(sheet.CellText(1, 2), "2");
  Sheet none;
  none.LoadCSV("Words/Absent.csv");
  EXPECT_EQ(none.RowCount(), 0);

  // Columns stop at the limit, as repeated cells do; the next line reads on.
  WriteData("Words/Wide.csv", std::string(Sheet::kMaxColumns - 1, ',') + "edge,past" + std::string(20000, ',') +
                                  "far\r\nnext\r\n");
  // The leading kMaxColumns - 1 commas put "edge" in the last allowed column. "past", the 20,000
  // commas and "far" are all beyond it and are dropped, yet the reader must still find the line's
  // end for "next" to land in row 1.
  Sheet wide;
  wide.LoadCSV("Words/Wide.csv");
  EXPECT_EQ(wide.ColumnCount(), Sheet::kMaxColumns);
  EXPECT_EQ(wide.CellText(Sheet::kMaxColumns - 1, 0), "edge");
  EXPECT_EQ(wide.RowLength(0), Sheet::kMaxColumns);
  EXPECT_EQ(wide.CellText(0, 1), "next");
}

// A story sheet that is there but gives nothing (a document without a whole
// table, a CSV sheet without a cell) is named once, however often it is
// read; missing ones and good ones say nothing.
TEST_F(SheetFileTest, SheetsThatGiveNothingAreNamedOnce) {
  const std::string good = Content({{"Story", {Cell("EVENT") + Cell("E1")}}});
  // The search text includes the closing bracket, so the end tags of rows and cells do not match
  // it. The cut comes after a complete row, which shows that a finished row alone is not enough.
  WriteData("Words/Cut/content.xml", good.substr(0, good.find("</table:table>")));
  WriteData("Words/Good/content.xml", good);
  WriteData("Words/Blank.csv", "\r\n\r\n");
  WriteData("Words/Arcs.csv", "ARC,Start\r\n");
  testing::internal::CaptureStderr();
  // The second pass reads every path again with fresh objects, so the memory of what was already
  // named must outlive a single document or sheet.
  for (int i = 0; i < 2; ++i) {
    for (const char* path : {"Words/Cut/content.xml", "Words/Good/content.xml", "Words/None/content.xml"}) {
      SheetDocument doc;
      doc.Load(path);
    }
    for (const char* path : {"Words/Blank.csv", "Words/Arcs.csv", "Words/Absent.csv"}) {
      Sheet sheet;
      sheet.LoadCSV(path);
    }
  }
  // The whole output is compared, so an extra line for a good, missing or repeated file fails the
  // test, as does a change in order.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Words/Cut/content.xml: no whole spreadsheet table in it\n"
            "ormhold: cannot read Words/Blank.csv: no cell in it\n");
}

// A result of 0 means not found, which works for rows because row 0 is the header and is not
// searched. The second argument of FindRow is the number of matches to skip, not a starting row:
// "ant" is in rows 1 and 3, so skipping one gives 3 and skipping two gives 0.
TEST(Sheet, FindsRowsAndColumnsByExactText) {
  Sheet sheet;
  sheet.SetCell(0, 0, "KEY");
  sheet.SetCell(1, 0, "Name");
  sheet.SetCell(2, 0, "Note");
  sheet.SetCell(0, 1, "ant");
  sheet.SetCell(0, 2, "bee");
  sheet.SetCell(0, 3, "ant");
  EXPECT_EQ(sheet.FindRow("ant"), 1);
  EXPECT_EQ(sheet.FindRow("ant", 1), 3);
  EXPECT_EQ(sheet.FindRow("ant", 2), 0);
  EXPECT_EQ(sheet.FindRow("Ant"), 0);
  EXPECT_EQ(sheet.FindRow("KEY"), 0);  // only the header holds it
  EXPECT_EQ(sheet.FindColumn(0, "Note"), 2);
  EXPECT_EQ(sheet.FindColumn(0, "Absent"), 0);
  EXPECT_EQ(sheet.FindColumn(9, "Note"), 0);
  EXPECT_EQ(sheet.CellText(5, 5), "");
  EXPECT_EQ(sheet.CellText(-1, 0), "");
}

// Writing to a row adds the rows before it with length 0, and a row grows just far enough for its
// own last cell. ColumnCount is the longest row: 4 after column 3 is set in row 0, then 6 after
// column 5 is set in row 1.
TEST(Sheet, SetCellGrowsEachRowToItsOwnCells) {
  Sheet sheet;
  sheet.SetCell(1, 0, nullptr);  // a null text does nothing
  EXPECT_EQ(sheet.RowCount(), 0);
  sheet.SetCell(-1, 0, "x");
  EXPECT_EQ(sheet.RowCount(), 0);
  sheet.SetCell(0, 2, "a");
  EXPECT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(sheet.RowLength(0), 0);  // added empty
  sheet.SetCell(3, 0, "b");
  EXPECT_EQ(sheet.ColumnCount(), 4);
  EXPECT_EQ(sheet.RowLength(0), 4);
  EXPECT_EQ(sheet.RowLength(2), 1);
  sheet.SetCell(0, 2, "c");
  EXPECT_EQ(sheet.CellText(0, 2), "c");
  EXPECT_EQ(sheet.RowLength(2), 1);  // the wider row 0 leaves it alone
  sheet.SetCell(5, 1, "d");
  EXPECT_EQ(sheet.RowLength(1), 6);
  EXPECT_EQ(sheet.RowLength(0), 4);
  EXPECT_EQ(sheet.ColumnCount(), 6);
  sheet.Clear();
  EXPECT_EQ(sheet.RowCount(), 0);
  EXPECT_EQ(sheet.ColumnCount(), 0);
  EXPECT_EQ(sheet.CellText(0, 2), "");
}

TEST(ValueText, ConvertsEachKindBothWays) {
  int i = 9;
  TextToValue("42abc", i);
  EXPECT_EQ(i, 42);
  // Text without a number sets an integer to 0, unlike a float, which keeps its old value further
  // down.
  TextToValue("none", i);
  EXPECT_EQ(i, 0);
  unsigned char byte = 0;
  // The value wraps to a byte: 300 - 256 = 44. Going back, a byte is written as a number and not
  // as a character.
  TextToValue("300", byte);
  EXPECT_EQ(byte, 44);
  EXPECT_EQ(ValueToText(static_cast<unsigned char>(200)), "200");
  bool flag = false;
  TextToValue("7", flag);
  EXPECT_TRUE(flag);
  TextToValue("0", flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(ValueToText(true), "1");
  EXPECT_EQ(ValueToText(-15), "-15");
  float f = 4.5f;
  TextToValue("  2.25 m", f);
  EXPECT_FLOAT_EQ(f, 2.25f);
  TextToValue("soon", f);  // no number: unchanged
  EXPECT_FLOAT_EQ(f, 2.25f);
  PoolString pooled;
  TextToValue("Ridge", pooled);
  EXPECT_EQ(ValueToText(pooled), "Ridge");
}

// Three significant digits remain after rounding, so 99.96 becomes "100." and 1234.5 becomes
// "1.23e+003". Text made this way does not always read back as the same float.
TEST(ValueText, FloatsKeepThreeSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // The gcvt form: the point kept, three-digit exponents.
  const Case cases[] = {{2.5f, "2.5"}, {1.0f, "1."}, {0.125f, "0.125"}, {1234.5f, "1.23e+003"},
                        {-0.0001f, "-1.e-004"}, {0.00001f, "1.e-005"}, {99.96f, "100."}};
  for (const Case& c : cases) EXPECT_EQ(ValueToText(c.value), c.text) << c.value;
}
