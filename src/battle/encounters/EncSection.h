#pragma once
// The encounters' section of a saved game: each encounter's progress in
// table order. Saving captures the table; loading reads the whole section
// into the record list and applies it to the generated table only once the
// rest of the file checked out.

#include <cstdint>
#include <vector>

class SArc;
class EncTable;

struct EncounterSection {
  struct Record {
    int32_t savedInt = -1;
    bool bytes[3] = {false, false, false};
    float losses = 0.0f;
    float recentLosses = 0.0f;  // in files from version 120
    float damage = 0.0f;
    float savedFloat = 0.0f;
    int32_t site = -1;
    uint32_t flags = 0;
  };
  // The most records a file may claim: far above any table, far below what
  // would exhaust memory.
  static constexpr int32_t kMaxRecords = 4096;

  std::vector<Record> records;

  static EncounterSection Capture(const EncTable& table);
  // Loading refuses a count above kMaxRecords or more than the bytes left
  // hold, and values that are not finite.
  void Serialise(SArc& arc);
  // Record i goes to encounter i; records past the table are dropped.
  void Apply(EncTable& table) const;
};
