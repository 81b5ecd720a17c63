#include "battle/TacticalInputSection.h"

#include "core/files/SArc.h"

namespace {
constexpr int32_t kSlotWords = 10;
}

void SerialiseTacticalInputSection(SArc& arc) {
  // A file may hold more slot words than ten; they are read past.
  int32_t words = kSlotWords;
  if (!arc.SerialiseCount(words, std::numeric_limits<int32_t>::max(), 4)) return;
  for (int32_t i = 0; i < words; ++i) {
    int32_t word = -1;
    arc.SerialiseInt(word);
  }
  // The cursor ground point, then the two saved points.
  for (int i = 0; i < 9; ++i) {
    float coordinate = 0.0f;
    arc.SerialiseFloat(coordinate);
  }
  // Older files carry three pairs of an int and a float that nothing reads.
  if (arc.IsLoading() && SaveVersion < 132) {
    for (int i = 0; i < 3; ++i) {
      int32_t word = 0;
      float value = 0.0f;
      arc.SerialiseInt(word);
      arc.SerialiseFloat(value);
    }
  }
}
