// The plain grid's archive form: the size as one 8-byte value (width in the
// low half), the cell records, then the spare byte map, each list after its
// int32 count.

#include <cmath>

#include "core/files/SArc.h"
#include "terrain/CCubeMap.h"

namespace {

// Bytes one cell takes in the stream.
constexpr int64_t kCellBytes = 4 + 4 * 4 + 4 + 2 + 4;

void SerialiseCell(SArc& ar, GridCell& cell) {
  ar.SerialiseByte(cell.Type);
  ar.SerialiseByte(cell.Mark);
  ar.SerialiseByte(cell.PropModel);
  ar.SerialiseByte(cell.PropTurn);
  for (uint32_t& word : cell.Corner) ar.SerialiseUInt(word);
  ar.SerialiseInt(cell.Feature);
  ar.SerialiseByte(cell.Shape);
  ar.SerialiseByte(cell.Cover);
  ar.SerialiseFloat(cell.Elevation);
}

bool CellFits(const GridCell& cell) { return cell.Type <= kCellRockWall && std::isfinite(cell.Elevation); }

}  // namespace

void CCubeMap::Serialise(SArc& ar) {
  uint64_t size = static_cast<uint32_t>(mWidth) | uint64_t{static_cast<uint32_t>(mHeight)} << 32;
  ar.SerialiseUInt64(size);
  if (ar.IsLoading()) {
    const int32_t width = static_cast<int32_t>(static_cast<uint32_t>(size));
    const int32_t height = static_cast<int32_t>(static_cast<uint32_t>(size >> 32));
    const bool sidesFit = width >= 0 && width <= kMaxLoadSide && height >= 0 && height <= kMaxLoadSide;
    // Both counts, every cell and every spare byte must still be there
    // before anything is allocated.
    const int64_t count = sidesFit ? int64_t{width} * height : 0;
    if (ar.Failed() || !sidesFit || ar.Remaining() < static_cast<uint64_t>(8 + count * (kCellBytes + 1))) {
      ar.Reject();
      Resize({0, 0});
      return;
    }
    Resize({width, height});
  }

  int32_t cells = mCount;
  ar.SerialiseInt(cells);
  if (ar.IsLoading() && cells != mCount) ar.Reject();
  for (int32_t i = 0; i < mCount && !ar.Failed(); ++i) {
    SerialiseCell(ar, mCells[i]);
    if (ar.IsLoading() && !CellFits(mCells[i])) ar.Reject();
  }

  int32_t spare = mCount;
  ar.SerialiseInt(spare);
  if (ar.IsLoading() && spare != mCount) ar.Reject();
  if (mCount > 0) ar.Bytes(mSpare.get(), 1, static_cast<size_t>(mCount));

  if (ar.IsLoading() && ar.Failed()) Resize({0, 0});
}
