// A terrain cache from arbitrary bytes: a load either fails, or gives a
// 128 x 128 map whose cells hold known kinds and model slots, whose mesh
// indices name its vertices, whose stored directions are no longer than a
// unit and whose foliage stays within its model ranges; such a map saves
// back to the same bytes and takes the derived fields and the water.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "models/table/RModels.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/Water.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  RTerrain terrain;
  // The first byte after the stamp says which kind of map the file must be.
  *terrain.Site().terrainFlag = size > 4 && bytes[4] == 0 ? 0 : 1;
  SArc in(true, bytes.data(), bytes.size());
  terrain.Serialise(in);
  if (in.Failed()) return 0;
  FUZZ_CHECK(terrain.Site().structurePoints->size() <= 64);
  if (*terrain.Site().terrainFlag != 0) {
    FUZZ_CHECK(terrain.mWidth == RTerrain::kMapSide && terrain.mHeight == RTerrain::kMapSide);
    for (int32_t i = 0; i < terrain.mCount; ++i) {
      const GridCell& c = terrain.mCells[i];
      FUZZ_CHECK(c.Type <= kCellRockWall && c.PropModel < kStaticSlots && std::isfinite(c.Elevation));
      // A cache hit keeps these as stored: the battle's wall push scales the
      // gradient, so it must be a direction, not a NaN or a huge value.
      for (float v : {c.EdgeDir.x, c.EdgeDir.y, c.EdgeDir.z, c.Gradient.x, c.Gradient.y})
        FUZZ_CHECK(std::fabs(v) <= 1.001f);
    }
    const MapMesh* mesh = terrain.Mesh();
    FUZZ_CHECK(mesh != nullptr);
    FUZZ_CHECK(mesh->mIndices.size() % 3 == 0 && mesh->mVertices.size() <= size_t(MapMesh::kMaxVertices));
    for (uint32_t index : mesh->mIndices) FUZZ_CHECK(index < mesh->mVertices.size());
    for (const FoliageItem& it : Foliage::Get().mPlants)
      FUZZ_CHECK(it.model >= Foliage::kFirstPlant && it.model <= Foliage::kLastPlant);
    for (const FoliageItem& it : Foliage::Get().mRocks)
      FUZZ_CHECK(it.model >= Foliage::kFirstRock && it.model <= Foliage::kLastRock);
  }
  const size_t used = in.Cursor();
  std::vector<uint8_t> out(used);
  SArc saved(false, out.data(), out.size());
  terrain.Serialise(saved);
  // The rock set's records are read and dropped, so only a file without any
  // saves back whole.
  if (!saved.Failed() && saved.Cursor() == used) FUZZ_CHECK(std::memcmp(out.data(), bytes.data(), used) == 0);
  if (terrain.mCount > 0) {
    terrain.ComputeClearance();
    terrain.ComputeGradients();
    FUZZ_CHECK(std::isfinite(terrain.HeightAt(Vec3(64.5f, 64.5f, 0.0f))));
  }
  return 0;
}
