/*
 * Remembers the latest object constructed; destroying an older one leaves the pointer alone.
 */
#include "devtools/trials/RangeTest.h"

namespace {
RangeTest* gRangeTest = nullptr;
}

RangeTest::RangeTest() { gRangeTest = this; }
RangeTest::~RangeTest() {
  if (gRangeTest == this) gRangeTest = nullptr;
}
RangeTest* RangeTest::Get() { return gRangeTest; }
