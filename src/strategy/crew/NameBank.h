#pragma once
// A small campaign object whose one counter is the name-pool section of a
// saved game; making it reseeds the C generator from the clock. Its lists of
// place names, quotes and name pools stay empty.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SArc;

class NameBank {
 public:
  NameBank();
  ~NameBank();
  NameBank(const NameBank&) = delete;
  NameBank& operator=(const NameBank&) = delete;

  static NameBank* Get();
  // The counter as one 4-byte integer: the whole name-pool section.
  void Serialise(SArc& arc);

  int32_t mCounter = 0;
  std::map<std::string, std::vector<std::string>> mPlaceNames;
  std::vector<std::unique_ptr<std::string>> mQuotes;
  std::map<std::string, std::vector<std::string>> mPools;
};

// Removes every occurrence of the pattern, searching again from each removal.
void EraseAllOccurrences(std::string& text, const std::string& pattern);
