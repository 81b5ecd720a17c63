#pragma once
// A line-oriented text file opened through the package file functions
// (reads find overrides and packages; writes go to the disk).

#include <cstdio>

class TextFile {
 public:
  TextFile() = default;
  ~TextFile() { Close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Open(const char* path, const char* mode);
  bool IsOpen() const { return mStream != nullptr; }
  // The next line with its line feed (as fgets); a carriage return before
  // the line feed is dropped, so CRLF and LF files read alike. Null at the end.
  char* GetLine(char* buffer, int size);
  bool PutText(const char* text);
  // Closing a file that is not open does nothing.
  void Close();

 private:
  FILE* mStream = nullptr;
};
