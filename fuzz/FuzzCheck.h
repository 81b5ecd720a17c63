#pragma once
// The fuzz targets' own assertion, on in every build type.

#include <cstdio>
#include <cstdlib>

// Aborts with a message, so the fuzzer records the input as a crash.
#define FUZZ_CHECK(cond)                                                   \
  do {                                                                     \
    if (!(cond)) {                                                         \
      fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      abort();                                                             \
    }                                                                      \
  } while (0)
