/*
 * Builds the whole output text in memory from the input's data lines and rewrites the output file
 * only when the two differ byte for byte, which is why both are read in binary mode.
 */
#include "core/dev/Preprocess.h"

#include <cstdio>

#include "core/dev/DataLines.h"

namespace {

std::optional<std::string> ReadWhole(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  std::fclose(f);
  return text;
}

}  // namespace

std::optional<std::string> Preprocess::Generate() {
  const std::optional<std::string> input = ReadWhole(mInput);
  if (!input) return std::nullopt;
  Begin();
  std::string text;
  bool stopped = false;
  ForEachDataLine(*input, [&](const std::string& line) {
    // The walk over the lines is not cut short by STOP, so the remaining ones are passed over
    // here; the trailer is still added.
    if (stopped) return;
    std::string out;
    switch (ProcessLine(line, out)) {
      case EMIT_LINE:
        text += out;
        text += "\r\n";
        break;
      case STOP:
        stopped = true;
        break;
      default:
        break;
    }
  });
  text += Trailer();
  return text;
}

bool Preprocess::Regenerate() {
  const std::optional<std::string> text = Generate();
  if (!text) return false;
  const std::optional<std::string> existing = ReadWhole(mOutput);
  if (existing && *existing == *text) return false;
  std::FILE* f = std::fopen(mOutput, "wb");
  if (!f) return false;
  const bool written = std::fwrite(text->data(), 1, text->size(), f) == text->size();
  // fclose writes out what fwrite left buffered, so a full disk may show only here.
  return std::fclose(f) == 0 && written;
}
