#pragma once
// The name bank: made with the Game, it reseeds the game's random generator
// from the clock and keeps the counter that is the whole name-pool section
// of a saved game. Its lists of name pools, quotes and place-name groups are
// left empty. Two text helpers of the crew text loaders live with it.

#include <cstdint>
#include <cstdio>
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

  // Four bytes: the counter.
  void Serialise(SArc& arc) { SerialiseCounter(arc, mCounter); }
  // The same section for a counter held apart from the bank (a save staged
  // before it is applied).
  static void SerialiseCounter(SArc& arc, int32_t& counter);

  int32_t mCounter = 0;  // 0..511
  std::map<std::string, std::vector<std::string>> mPlaceGroups;
  std::vector<std::string> mQuotes;
  std::map<std::string, std::vector<std::string>> mNamePools;
};

// The whole of an open package file with a zero byte after it; an empty
// file gives the zero byte alone. The caller closes the file.
std::unique_ptr<char[]> ReadWholeFile(FILE* file, size_t& size);
// Removes the pattern wherever it occurs, also where a removal joins a new one.
void EraseAllOccurrences(std::string& text, const std::string& pattern);
