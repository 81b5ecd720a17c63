#pragma once
// The C runtime's linear congruential generator, carried by the game so the
// sequence (and everything seeded from it, such as the noise table) is the
// same on every machine. The C library's own rand() is never called.

namespace os {

constexpr int CRAND_MAX = 32767;

// Reseeds the process-wide generator (srand).
void CSRand(unsigned seed);
// The generator's state; CSRand with it carries on from there.
unsigned CRandState();
// Next value 0..CRAND_MAX: state = state * 214013 + 2531011, bits 16 to 30.
int CRand();

}  // namespace os
