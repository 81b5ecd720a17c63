// The CSV cell reader, the table loader and the CSV sheet over arbitrary
// bytes: cells never hold more than the input, the reader always reaches the
// end, and loaded tables hold only rows of typed values.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/data/CSTable.h"
#include "core/data/CsvTable.h"
#include "core/data/NamePool.h"
#include "core/data/Sheet.h"
#include "FuzzCheck.h"

namespace {

FILE* Stream(const uint8_t* data, size_t size) {
  // fmemopen refuses an empty buffer.
  return size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NamePool names;

  if (FILE* f = Stream(data, size)) {
    std::string text;
    size_t cells = 0, bytes = 0;
    for (;;) {
      const int flags = CSVReadCell(f, text);
      FUZZ_CHECK((flags & ~7) == 0);
      FUZZ_CHECK(((flags & CSV_CELL) != 0) == !text.empty());
      FUZZ_CHECK(!(flags & CSV_FILE_END) || (flags & CSV_LINE_END));
      bytes += text.size();
      FUZZ_CHECK(bytes <= size);
      FUZZ_CHECK(++cells <= size + 1);  // every cell but the last consumes a byte
      if (flags & CSV_FILE_END) break;
    }
    std::fclose(f);
  }

  if (FILE* f = Stream(data, size)) {
    CSTable table;
    CSVLoader::Load(table, f);
    std::fclose(f);
    for (const auto& [key, cell] : table) {
      CSTable* row = AnyToTable(cell);
      for (const auto& [column, value] : *row) {
        FUZZ_CHECK(column != 0);  // unnamed columns store nothing
        FUZZ_CHECK(boost::any_cast<int>(&value) || boost::any_cast<float>(&value) ||
                       boost::any_cast<unsigned int>(&value));
      }
    }
  }

  if (FILE* f = Stream(data, size)) {
    Sheet sheet;
    sheet.LoadCSV(f);
    std::fclose(f);
    FUZZ_CHECK(sheet.RowCount() <= static_cast<int>(size) + 1);
    for (int row = 0; row < sheet.RowCount(); ++row) {
      FUZZ_CHECK(sheet.RowLength(row) <= sheet.ColumnCount());
      for (int column = 0; column < sheet.RowLength(row); ++column)
        FUZZ_CHECK(!sheet.HasCell(column, row) || !sheet.CellText(column, row).empty());
    }
  }
  return 0;
}
