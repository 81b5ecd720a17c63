// The data-file line reader over arbitrary text: lines never hold a line
// end, and blank lines appear only when asked for.

#include <string>

#include "FuzzTempFile.h"
#include "core/files/LineReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool skip = size == 0 || (data[0] & 1);
  SkipBlankLines = skip;
  size_t total = 0;
  ReadBufferLines(
      text.c_str(),
      [&](const std::string& line) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(!skip || !line.empty());
        FUZZ_CHECK(line.empty() || (line[0] != ' ' && line[0] != '\t'));
        total += line.size();
      },
      nullptr);
  FUZZ_CHECK(total <= size);
  ReadBufferLines(text.c_str(), nullptr, [&](char tag, const std::string& t) {
    FUZZ_CHECK(t.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(tag != 0 || (!skip && t.empty()));
    FUZZ_CHECK(tag != ' ' && tag != '\t' && tag != '\r' && tag != '\n');
  });
  SkipBlankLines = true;
  return 0;
}
