/*
 * The newest bank makes itself the global one, seeds the random generator and draws its counter
 * from it; the two text helpers share no state with it.
 */
#include "strategy/names/NameBank.h"


#include "core/files/PakFile.h"
#include "core/files/SArc.h"
#include "platform/os/CRand.h"
#include "platform/os/OsTime.h"

namespace {
NameBank* gNameBank = nullptr;
}

NameBank::NameBank() {
  gNameBank = this;
  os::CSRand(static_cast<unsigned>(os::WallClockSeconds()));
  mCounter = os::CRand() % 512;
}

NameBank::~NameBank() {
  // A newer bank may have taken the pointer, so only its current holder clears it.
  if (gNameBank == this) gNameBank = nullptr;
}

NameBank* NameBank::Get() { return gNameBank; }

void NameBank::SerialiseCounter(SArc& arc, int32_t& counter) { arc.SerialiseInt(counter); }

std::unique_ptr<char[]> ReadWholeFile(FILE* file, size_t& size) {
  std::unique_ptr<char[]> data = PakReadAll(file, size);
  // A null read becomes an empty, terminated buffer, so callers get a valid pointer either way.
  if (!data) {
    size = 0;
    data = std::make_unique<char[]>(1);
    data[0] = 0;
  }
  return data;
}

void EraseAllOccurrences(std::string& text, const std::string& pattern) {
  // An empty pattern matches at every position and erasing it removes nothing, so the loop would
  // not end.
  if (pattern.empty()) return;
  size_t at = text.find(pattern);
  while (at != std::string::npos) {
    text.erase(at, pattern.size());
    // On from where the removal was: what follows may start a new occurrence.
    at = text.find(pattern, at);
  }
}
