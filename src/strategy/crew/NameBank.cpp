/*
 * Makes the most recently constructed bank reachable through Get, and seeds the C generator from
 * the clock before drawing a starting counter of 0 to 511, the one value Serialise passes to the
 * archive.
 */
#include "strategy/crew/NameBank.h"

#include <ctime>

#include "core/files/SArc.h"
#include "platform/os/CRand.h"

namespace {
NameBank* gNameBank = nullptr;
}

NameBank::NameBank() {
  gNameBank = this;
  os::CSRand(static_cast<unsigned>(std::time(nullptr)));
  mCounter = os::CRand() % 512;
}

NameBank::~NameBank() {
  if (gNameBank == this) gNameBank = nullptr;
}

NameBank* NameBank::Get() { return gNameBank; }

void NameBank::Serialise(SArc& arc) { arc.SerialiseInt(mCounter); }

void EraseAllOccurrences(std::string& text, const std::string& pattern) {
  if (pattern.empty()) return;
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at)) text.erase(at, pattern.size());
}
