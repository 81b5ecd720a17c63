/*
 * Writes empty message references when saving, and when loading reads references through and
 * rejects the archive at a first mention with a kind.
 */
#include "events/MessageSection.h"

#include <limits>

#include "core/files/SArc.h"

namespace {
// The smallest reference: the "first" flag and a kind or an identifier.
constexpr size_t kMinReferenceBytes = 5;
}  // namespace

bool SerialiseNoMessage(SArc& arc) {
  bool first = true;
  arc.SerialiseBool(first);
  int32_t kindOrId = 0;
  arc.SerialiseInt(kindOrId);
  // A first mention with 3 is rejected; a back reference with 3 passes.
  if (arc.IsLoading() && !arc.Failed() && first && kindOrId != 0) arc.Reject();
  return !arc.Failed();
}

bool SerialiseNoMessages(SArc& arc) {
  int32_t count = 0;
  if (!arc.SerialiseCount(count, std::numeric_limits<int32_t>::max(), kMinReferenceBytes)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!SerialiseNoMessage(arc)) return false;
  return true;
}
