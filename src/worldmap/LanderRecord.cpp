/*
 * Walks the lander's block field by field through throwaway locals, so one routine both writes a
 * default block and reads past a stored one; the order of the calls is the format.
 */
#include "worldmap/LanderRecord.h"

#include <limits>

#include "core/files/SArc.h"

namespace {
// A path point: its cell, its position and its smoothed position.
constexpr size_t kPathPointBytes = 20;
}  // namespace

void SerialiseLanderRecord(SArc& arc) {
  float length = 0.0f, progress = 0.0f;
  arc.SerialiseFloat(length);
  arc.SerialiseFloat(progress);
  int32_t points = 0;
  // The count is 0 when saving, so the loop runs only for a loaded path.
  if (!arc.SerialiseCount(points, std::numeric_limits<int32_t>::max(), kPathPointBytes)) return;
  for (int32_t i = 0; i < points; ++i) {
    int32_t cell = 0;
    float position[4] = {};
    arc.SerialiseInt(cell);
    arc.Bytes(position, sizeof(float), 4);
  }
  int32_t state = 0, targetCell = -1;
  arc.SerialiseInt(state);
  arc.SerialiseInt(targetCell);
  bool armed = false, triggered = false, resolved = false;
  arc.SerialiseBool(armed);
  arc.SerialiseBool(triggered);
  arc.SerialiseBool(resolved);
  float interceptAt = 0.0f, interceptPos[2] = {};
  arc.SerialiseFloat(interceptAt);
  arc.Bytes(interceptPos, sizeof(float), 2);
  int32_t forcedEncounter = -1;
  arc.SerialiseInt(forcedEncounter);
}
