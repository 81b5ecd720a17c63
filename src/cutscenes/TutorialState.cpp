/*
 * Holds the tutorial switch and moves the tutorial's saved record through an archive, with the
 * same code for loading and saving. The order of the calls is the file format, and SaveVersion
 * decides which fields are present. Flags and seen vectors come first, then the script progress,
 * which is walked in the order given by the tree's shape.
 */
#include "cutscenes/TutorialState.h"

#include "core/files/SArc.h"

namespace {
bool gTutorialEnabled = true;
}  // namespace

bool TutorialSwitch() { return gTutorialEnabled; }
void SetTutorialSwitch(bool on) { gTutorialEnabled = on; }

// The node count stays 0 and the progress vectors empty, which agree with each other as
// SerialiseProgress demands when saving.
TutorialState NewGameTutorialState() {
  TutorialState state;
  state.enabled = gTutorialEnabled;
  state.pageSeen.assign(kTutorialPageCount, 0);
  state.triggerSeen.assign(kTutorialTriggerCount, 0);
  return state;
}

namespace {

void SerialiseFlag(SArc& arc, uint8_t& flag) {
  bool b = flag != 0;
  arc.SerialiseBool(b);
  flag = b ? 1 : 0;
}

// A 32-bit count, then one byte per entry; loading resizes to the count.
void SerialiseByteVector(SArc& arc, std::vector<uint8_t>& v, int32_t limit) {
  int32_t n = static_cast<int32_t>(v.size());
  if (!arc.SerialiseCount(n, limit, 1)) return;
  // Sized only after the count has been accepted, so a bad count allocates nothing.
  if (arc.IsLoading()) v.assign(static_cast<size_t>(n), 0);
  if (n > 0) arc.Bytes(v.data(), 1, v.size());
}

}  // namespace

void TutorialState::Serialise(SArc& arc, const std::vector<uint8_t>* liveShape) {
  arc.SerialiseBool(enabled);
  // The stored value is still read to keep the position in the file, then overridden for these
  // older versions.
  if (arc.IsLoading() && SaveVersion < 136) enabled = false;
  if (SaveVersion >= 130) arc.SerialiseBool(reservedFlag);
  // The reserved bytes as a counted array: any stored count is read, its
  // first three bytes kept.
  int32_t stored = 3;
  if (!arc.SerialiseCount(stored, kMaxTutorialFlags, 1)) return;
  if (arc.IsLoading()) {
    // A stored count of 5 reads five bytes and keeps three; a count of 1 leaves the last two zero.
    std::vector<uint8_t> bytes(static_cast<size_t>(stored));
    if (stored > 0) arc.Bytes(bytes.data(), 1, bytes.size());
    for (size_t i = 0; i < 3; ++i) reservedBytes[i] = i < bytes.size() ? bytes[i] : 0;
  } else {
    arc.Bytes(reservedBytes, 1, 3);
  }
  SerialiseByteVector(arc, pageSeen, kMaxTutorialFlags);
  SerialiseByteVector(arc, triggerSeen, kMaxTutorialFlags);
  if (arc.Failed()) return;
  SerialiseProgress(arc, liveShape);
}

void TutorialState::SerialiseProgress(SArc& arc, const std::vector<uint8_t>* liveShape) {
  const bool marked = SaveVersion >= 127;
  int32_t stored = nodeCount;
  if (!arc.SerialiseCount(stored, kMaxTutorialNodes, 3)) return;
  if (arc.IsLoading()) {
    // The shape has two entries per node, one for entering and one for leaving.
    const size_t live = liveShape ? liveShape->size() / 2 : 0;
    if (!liveShape || static_cast<size_t>(stored) != live) {
      // Another script: its flags are read and dropped, and the record
      // holds no progress (saved again, it has none).
      progressKept = false;
      // The flags must be consumed to reach whatever follows: 10 nodes take 40 bytes, or 30
      // without marks.
      std::vector<uint8_t> dropped(static_cast<size_t>(stored) * (marked ? 4 : 3));
      if (!dropped.empty()) arc.Bytes(dropped.data(), 1, dropped.size());
      nodeCount = 0;
      latches.clear(), marks.clear(), shape.clear();
      return;
    }
    progressKept = true;
    nodeCount = stored;
    shape = *liveShape;
    latches.assign(3 * live, 0);
    // Nodes count as new when the file has no marks to read.
    marks.assign(live, 1);
  } else if (latches.size() != 3 * static_cast<size_t>(nodeCount) || marks.size() != static_cast<size_t>(nodeCount) ||
             shape.size() != 2 * static_cast<size_t>(nodeCount)) {
    // The walk below indexes by these sizes, so a record that disagrees with its node count is not
    // written.
    arc.Reject();
    return;
  }
  // Two counters, since latches are stored on entering and marks on leaving. A root with two
  // leaves, shape 1 1 0 1 0 0, has latches in the order root, first, second, but marks in the
  // order first, second, root.
  size_t entered = 0, left = 0;
  for (uint8_t enter : shape) {
    if (arc.Failed()) return;
    if (enter) {
      for (size_t i = 0; i < 3; ++i) SerialiseFlag(arc, latches[3 * entered + i]);
      ++entered;
    } else {
      if (marked) SerialiseFlag(arc, marks[left]);
      ++left;
    }
  }
}
