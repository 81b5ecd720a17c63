#include "models/TextTokenizer.h"

#include <cstring>

#include "core/data/TextFile.h"
#include "core/data/TextNumbers.h"

std::string TrimString(const std::string& text, const char* set) {
  const size_t first = text.find_first_not_of(set);
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(set);
  return text.substr(first, last - first + 1);
}

namespace {

bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string CleanLine(const std::string& line) {
  if (!line.empty() && line[0] == ';') return std::string();
  // The blanks at either end go first, then the tabs and line ends left
  // inside become spaces: the same text as turning them first, one copy less.
  size_t first = 0, last = line.size();
  while (first < last && IsLineBlank(line[first])) ++first;
  while (last > first && IsLineBlank(line[last - 1])) --last;
  std::string out(line, first, last - first);
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

bool HasNoColonOrBrace(const std::string& line) { return line.find_first_of(":}") == std::string::npos; }

bool StartsWithAny(const std::string& text, const char* const* list) {
  for (; list && *list; ++list)
    if (text.compare(0, std::strlen(*list), *list) == 0) return true;
  return false;
}

std::string AfterLastSpace(const std::string& text) {
  const size_t space = text.rfind(' ');
  return space == std::string::npos ? text : text.substr(space + 1);
}

std::string ReplaceChar(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

bool ReadTextLine(TextFile& file, std::string& line) {
  // Pieces of a long line are joined here, so no number or keyword is ever
  // cut at a buffer boundary.
  line.clear();
  char buffer[512];
  bool any = false;
  while (char* piece = file.GetLine(buffer, int(sizeof buffer))) {
    any = true;
    const size_t length = std::strlen(piece);
    if (length > 0 && piece[length - 1] == '\n') {
      line.append(piece, length - 1);
      break;
    }
    line.append(piece, length);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

std::string TextTokenizer::ReadCleanLine() {
  std::string line;
  while (mEndCount < kAtEnd) {
    if (!ReadTextLine(mSource, mRaw)) ++mEndCount;
    line = CleanLine(mRaw);
    if (!line.empty()) break;
  }
  return line;
}

void TextTokenizer::Advance() {
  if (!mPrimed) {
    mCurrent = ReadCleanLine();
    mNext = ReadCleanLine();
    mPrimed = true;
  } else {
    mCurrent.swap(mNext);
    mNext = ReadCleanLine();
  }
}

bool TokenReader::NextInLine() {
  if (mPos >= mText.size()) return false;
  size_t end = mPos;
  while (end < mText.size() && mText[end] != ',' && mText[end] != 0) ++end;
  if (end == mPos) return false;
  // The field without the blanks and quotes at its ends, trimmed in place.
  size_t first = mPos, last = end;
  while (first < last && (mText[first] == ' ' || mText[first] == '"')) ++first;
  while (last > first && (mText[last - 1] == ' ' || mText[last - 1] == '"')) --last;
  mToken.assign(mText, first, last - first);
  ++mIndex;
  // Past the comma; a field that ended the text leaves nothing to scan.
  mPos = end < mText.size() && mText[end] == ',' ? end + 1 : mText.size();
  return true;
}

bool TokenReader::Next() {
  if (!mSource) return NextInLine();
  if (NextInLine()) return true;
  if (!HasNoColonOrBrace(mSource->Next()) || mSource->AtEnd()) return false;
  mSource->Advance();
  mText = TrimString(mSource->Current(), " \",");
  mPos = 0;
  return NextInLine();
}

float TokenReader::AsFloat() const { return float(AtofC(mToken.c_str())); }

bool TokenReader::ReadFloat4() {
  for (float& q : mQuad) {
    if (!Next()) return false;
    q = AsFloat();
  }
  return true;
}
