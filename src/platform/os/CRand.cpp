/*
 * A single process-wide state drives the sequence, with unsigned wrap-around serving as the
 * modulus 2^32.
 */
#include "platform/os/CRand.h"

#include <cstdint>

namespace os {
namespace {
uint32_t gState = 1;
}

void CSRand(unsigned seed) { gState = seed; }

unsigned CRandState() { return gState; }

int CRand() {
  gState = gState * 214013u + 2531011u;
  return static_cast<int>((gState >> 16) & 0x7fff);
}

}  // namespace os
