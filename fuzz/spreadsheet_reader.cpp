// The OpenDocument content reader over arbitrary text: repeat counts cannot
// grow a sheet past its column limit, rows never outgrow the sheet, and every
// cell text is no longer than what it was converted from.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/data/Sheet.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Replacements only ever shorten the text.
  FUZZ_CHECK(SheetCellText(text).size() <= size);

  SheetDocument document;
  document.LoadText(text);
  FUZZ_CHECK(static_cast<size_t>(document.Count()) <= size / 26);  // "<table:table" ... "</table:table>"
  for (int s = 0; s < document.Count(); ++s) {
    const Sheet& sheet = document.At(s);
    FUZZ_CHECK(sheet.ColumnCount() <= Sheet::kMaxColumns);
    FUZZ_CHECK(sheet.Name().size() <= size);
    for (int row = 0; row < sheet.RowCount(); ++row) {
      FUZZ_CHECK(sheet.RowLength(row) <= sheet.ColumnCount());
      for (int column = 0; column < sheet.RowLength(row); ++column)
        FUZZ_CHECK(sheet.CellText(column, row).size() <= size);
    }
    // Look-ups of texts the sheet holds, and of one it does not.
    if (sheet.RowCount() > 0) {
      const std::string& first = sheet.CellText(0, sheet.RowCount() - 1);
      FUZZ_CHECK(sheet.FindRow(first) < sheet.RowCount());
      FUZZ_CHECK(sheet.FindColumn(0, first) < sheet.ColumnCount() || sheet.ColumnCount() == 0);
    }
  }
  return 0;
}
