/*
 * Filters a header line by line into quoted enumerator names and searches the table compiled from
 * them. Begin resets the state that ProcessLine carries from line to line: marker seen, then
 * inside the braces.
 */
#include "core/dev/CodeNames.h"

#include <cstring>

void CodeNames::Begin() {
  mStarted = false;
  mInList = false;
}

int CodeNames::ProcessLine(const std::string& line, std::string& out) {
  if (mStartMarker && !mStarted) {
    if (line.find(mStartMarker) != std::string::npos) mStarted = true;
    return SKIP_LINE;
  }
  if (line.find('{') != std::string::npos) {
    mInList = true;
    return SKIP_LINE;
  }
  if (line.find('}') != std::string::npos) {
    mInList = false;
    return STOP;
  }
  const size_t comma = line.find(',');
  if (!mInList || comma == std::string::npos) return SKIP_LINE;
  // An enumerator stands alone on its line, followed by a comma.
  const size_t first = line.find_first_not_of(" \t\r\n");
  // For "  FOO, // x" the comma is at 5, first is 2 and last is 4, which gives "FOO".
  size_t last = line.find_last_not_of(" \r\n", comma == 0 ? 0 : comma - 1);
  std::string name;
  if (first < comma && last != std::string::npos && last >= first)
    name = line.substr(first, last - first + 1);
  out = "\"" + name + "\",";
  return EMIT_LINE;
}

// The 0 compiles to the null entry at which IndexOf stops.
std::string CodeNames::Trailer() { return "\"__END__\",\r\n0,\r\n"; }

const char* CodeNames::Name(int32_t i) const {
  if (!mNames || i < 0 || i >= mCount || !mNames[i]) return "";
  return mNames[i];
}

int32_t CodeNames::IndexOf(const char* name) const {
  if (!mNames || !name) return -1;
  for (int32_t i = 0; i < mCount && mNames[i]; ++i)
    if (std::strcmp(mNames[i], name) == 0) return i;
  return -1;
}
