// The generated maps of a few locations, pinned by a checksum of their cell
// codes: every pass and every draw of the generator shows in them, so a
// dropped or an extra random draw anywhere changes each of these maps.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/math/Noise.h"
#include "terrain/MapGen.h"

namespace {

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

struct Pinned {
  int32_t location;
  bool island;
  uint64_t checksum;
};

class MapChecksum : public ::testing::TestWithParam<Pinned> {};

TEST_P(MapChecksum, TheLocationsMapIsTheOneItAlwaysWas) {
  const Pinned& p = GetParam();
  InitNoise();
  GenCtx ctx;
  ctx.Randomise(p.location, true);
  MapGrid grid;
  MapGen::GenerateGrid(grid, ctx);
  EXPECT_EQ(ctx.Island, p.island);
  ASSERT_EQ(grid.codes.size(), 128u * 128u);
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(Fnv1a(grid.codes)));
  char want[32];
  std::snprintf(want, sizeof want, "0x%016llx", static_cast<unsigned long long>(p.checksum));
  EXPECT_STREQ(text, want) << "location " << p.location;
}

INSTANTIATE_TEST_SUITE_P(Locations, MapChecksum,
                         ::testing::Values(Pinned{4, false, 0x59a775cc1b434359ull},
                                           Pinned{10, true, 0x1aae3b81141430a4ull},
                                           Pinned{16, true, 0x27656b0a31746a71ull},
                                           Pinned{30, false, 0x0f6c84ee95361c7eull},
                                           Pinned{117, true, 0x74af74cf901db4bfull}),
                         [](const auto& info) { return "Location" + std::to_string(info.param.location); });

}  // namespace
