/*
 * Wraps one package stream and its lifetime, handing out lines with LF ends.
 */
#include "core/data/TextFile.h"

#include <cstring>

#include "core/files/PakFile.h"

bool TextFile::Open(const char* path, const char* mode) {
  // Releases a stream still open from earlier use, even when the new open then fails.
  Close();
  mStream = PakFOpen(path, mode);
  return mStream != nullptr;
}

char* TextFile::GetLine(char* buffer, int size) {
  if (!mStream || !buffer || size <= 0) return nullptr;
  char* line = PakFGets(buffer, size, mStream);
  if (!line) return nullptr;
  const size_t length = std::strlen(line);
  if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
    // "ab\r\n" becomes "ab\n", shortened in the caller's buffer.
    line[length - 2] = '\n';
    line[length - 1] = 0;
  }
  return line;
}

bool TextFile::PutText(const char* text) { return mStream && text && std::fputs(text, mStream) >= 0; }

void TextFile::Close() {
  if (!mStream) return;
  PakFClose(mStream);
  mStream = nullptr;
}
