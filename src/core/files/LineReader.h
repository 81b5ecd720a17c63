#pragma once
// The reader of indented text data files: reads the whole file, cuts it into
// lines (LF, CR or CRLF) after a UTF-8 byte-order mark if there is one,
// drops indentation, '#' comments (outside double
// quotes) and blank lines, and hands each remaining line to a callback. The
// tagged form is for lines of a tag character, a colon, a blank and a text.

#include <cstdio>
#include <functional>
#include <string>

using DataLineFn = std::function<void(const std::string& line)>;
using DataTagFn = std::function<void(char tag, const std::string& text)>;

// True at start. Readers that want blank lines reported as empty lines
// (paragraph breaks) clear it around their read and set it again after.
extern bool SkipBlankLines;

// Exactly one of the callbacks is given. A file that does not open gives no
// lines and false, so a reader can tell a missing file from one it refuses.
bool ReadTaggedLines(const char* path, const DataLineFn& plain, const DataTagFn& tagged);
bool ReadDataLines(const char* path, const DataLineFn& plain);
bool ReadDataTags(const char* path, const DataTagFn& tagged);

// The same over a stream the caller opened (read from its beginning); the
// caller closes it.
void ReadStreamLines(FILE* stream, const DataLineFn& plain, const DataTagFn& tagged);
void ReadStreamDataLines(FILE* stream, const DataLineFn& plain);

// The cutting itself, over a zero-terminated buffer (the file's bytes).
void ReadBufferLines(const char* text, const DataLineFn& plain, const DataTagFn& tagged);
