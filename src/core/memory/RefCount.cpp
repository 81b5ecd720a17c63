#include "core/memory/RefCount.h"

#include <algorithm>

#include "core/files/SArc.h"

namespace {

// Function-local so that objects made during static initialisation find it,
// and never destroyed, so that objects released by a static owner at exit
// (the event scheduler's queued messages) still find it.
std::vector<const RefCount*>& Live() {
  static auto* live = new std::vector<const RefCount*>;
  return *live;
}

int32_t gReferenceTotal = 0;

}  // namespace

RefCount::RefCount() : mHistory("+C"), mCount(1) {
  ++gReferenceTotal;
  Live().push_back(this);
}

// The live list forgets the object however it goes, by its last release or
// by a direct delete of an object that no holder took (a discarded load).
RefCount::~RefCount() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void RefCount::Serialise(SArc& ar) {
  int32_t count = mCount;
  ar.SerialiseInt(count);
  if (!ar.IsLoading() || ar.Failed()) return;
  // A count no holder set (below 0, or one that the holders' AddRef would
  // carry past the int range) refuses the archive and leaves the object's own.
  if (count < 0 || count > kMaxSavedCount) return ar.Reject();
  mCount = count;
}

void RefCount::Note(char sign, const char* tag) {
  mHistory += sign;
  if (tag) mHistory += tag;
}

void RefCount::AddRef(const char* tag) {
  ++mCount;
  ++gReferenceTotal;
  Note('+', tag);
}

void RefCount::Unref(const char* tag) {
  --mCount;
  --gReferenceTotal;
  Note('^', tag);
}

void RefCount::Release(RefCount* object, const char* tag) {
  --gReferenceTotal;
  --object->mCount;
  object->Note('-', tag);
  if (object->mCount != 0) return;
  delete object;
}

const std::vector<const RefCount*>& RefCount::LiveObjects() { return Live(); }

int32_t RefCount::ReferenceTotal() { return gReferenceTotal; }
