#include "core/files/LineReader.h"

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"

bool SkipBlankLines = true;

void ReadBufferLines(const char* text, const DataLineFn& plain, const DataTagFn& tagged) {
  if (!text) return;
  // A UTF-8 byte-order mark (as text editors save it) is no text.
  if (text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') text += 3;
  // One quote state for the whole file: a quote left open on one line keeps
  // '#' as text on the following lines.
  bool quoted = false;
  long begin = -1, cut = -1, run = -1;
  bool comment = false;
  auto report = [&](const char* from, size_t length) {
    if (plain) {
      plain(std::string(from, length));
    } else if (tagged) {
      if (length == 0) tagged(0, std::string());
      else tagged(from[0], length > 3 ? std::string(from + 3, length - 3) : std::string());
    }
  };
  for (long i = 0;; ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r' || c == 0) {
      // A blank line is reported once: at its CR, or at an LF that does not
      // end a CRLF pair, so LF files keep their paragraph breaks too.
      const bool blankEnd = c == '\r' || (c == '\n' && (i == 0 || text[i - 1] != '\r'));
      if (begin < 0) {
        if (!SkipBlankLines && blankEnd) report(text, 0);
      } else {
        const long stop = cut >= 0 ? cut : i;
        if (stop > begin) report(text + begin, static_cast<size_t>(stop - begin));
      }
      if (c == 0) return;
      begin = cut = run = -1;
      comment = false;
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (comment) continue;
    if (begin < 0 && (c == ' ' || c == '\t')) continue;
    if (c == '#' && !quoted) {
      if (begin < 0) begin = i;
      if (cut < 0) cut = run >= 0 ? run : i;
      comment = true;
      continue;
    }
    if (cut < 0) {
      if (c == ' ') {
        if (run < 0) run = i;
      } else {
        run = -1;
      }
    }
    if (begin < 0) begin = i;
  }
}

void ReadStreamLines(FILE* stream, const DataLineFn& plain, const DataTagFn& tagged) {
  std::unique_ptr<char[]> text = ReadOpenFileWhole(stream);
  if (text) ReadBufferLines(text.get(), plain, tagged);
}

void ReadStreamDataLines(FILE* stream, const DataLineFn& plain) { ReadStreamLines(stream, plain, nullptr); }

bool ReadTaggedLines(const char* path, const DataLineFn& plain, const DataTagFn& tagged) {
  std::unique_ptr<char[]> text = ReadFileWhole(path);
  if (!text) return false;
  ReadBufferLines(text.get(), plain, tagged);
  return true;
}

bool ReadDataLines(const char* path, const DataLineFn& plain) { return ReadTaggedLines(path, plain, nullptr); }

bool ReadDataTags(const char* path, const DataTagFn& tagged) { return ReadTaggedLines(path, nullptr, tagged); }
