#pragma once
// The key lines of the tutorial's text files ("Task: ", "Title: " ...): a
// key found anywhere in a line gives the rest of the line after it.

#include <cstring>
#include <string>

inline bool ValueAfterKey(const std::string& line, const char* key, std::string& value) {
  const size_t at = line.find(key);
  if (at == std::string::npos) return false;
  value = line.substr(at + std::strlen(key));
  return true;
}
