#pragma once
// The damage tally: one record of 22 named damage counters, from the shots
// fired to the damage each side took after its shields. Their names head
// the columns of the balance sweep's detail file.

#include <string>

struct DamageTally {
  static constexpr int kCount = 22;
  static const char* const kNames[kCount];

  float mValues[kCount] = {};

  static DamageTally& Get();
  // Every name followed by ",", in order.
  static void Header(std::string& out);
};
