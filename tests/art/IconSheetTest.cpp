// The icon sheet the game loads: every named cell drawn and unlike the
// others at the size the interface shows them, the rest clear, the solid
// texel, and the places of the portrait heads.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArtFixture.h"
#include "render/textures/IconNames.h"

namespace {

using arttest::PackagedArtTest;

constexpr int kSheet = 4096, kCell = 128, kSmall = 32;

// Sprites the HUD widens over several cells: first cell, cells across, down.
struct Span {
  int cell, across, down;
};
constexpr Span kSpans[] = {{428, 2, 2}, {430, 2, 2}, {432, 1, 2}, {498, 1, 2}, {454, 2, 1},
                           {456, 2, 1}, {458, 2, 1}, {493, 2, 1}, {490, 3, 1}};

bool CoveredBySpan(int cell) {
  for (const Span& s : kSpans)
    for (int dy = 0; dy < s.down; ++dy)
      for (int dx = 0; dx < s.across; ++dx)
        if (s.cell + dx + dy * 32 == cell) return true;
  return false;
}

class IconSheetTest : public PackagedArtTest {
 protected:
  void SetUp() override {
    PackagedArtTest::SetUp();
    if (HasFatalFailure()) return;
    mSheet = Decode("GUI/Icons.PNG");
  }
  // Pixels of [x0, x1) x [y0, y1) of a cell (rows from its top) with alpha.
  int Drawn(int cell, int x0 = 0, int y0 = 0, int x1 = kCell, int y1 = kCell) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += FromTop(mSheet, (cell % 32) * kCell + x, (cell / 32) * kCell + y)[3] > 0;
    return n;
  }
  // The cell shrunk to 32 pixels as it is shown in lists: colour times alpha
  // and alpha, averaged over 4 x 4 texels.
  std::vector<int> Small(int cell) const {
    std::vector<int> out(kSmall * kSmall * 4, 0);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const uint8_t* p = FromTop(mSheet, (cell % 32) * kCell + x, (cell / 32) * kCell + y);
        int* q = &out[((y / 4) * kSmall + x / 4) * 4];
        for (int c = 0; c < 3; ++c) q[c] += p[c] * p[3] / 255;
        q[3] += p[3];
      }
    }
    for (int& v : out) v /= 16;
    return out;
  }
  TextureImage mSheet;
};

TEST_F(IconSheetTest, EveryNamedCellIsDrawnAndUnlikeEveryOtherAtThirtyTwoPixels) {
  ASSERT_EQ(mSheet.width, kSheet);
  ASSERT_EQ(mSheet.height, kSheet);
  std::vector<int> named;
  std::vector<std::vector<int>> small;
  for (int cell = 0; cell < kIconCellCount; ++cell) {
    if (!GetIconName(cell)[0]) continue;
    named.push_back(cell);
    small.push_back(Small(cell));
    // A glyph stroke or more: 2 % of the cell, 1 % for the halves.
    EXPECT_GT(Drawn(cell), 320) << GetIconName(cell) << " is (nearly) empty";
  }
  ASSERT_EQ(named.size(), size_t(kNamedIconCount));
  // The timer halves keep their left half; the right half is cleared.
  for (int cell : {354, 355}) {
    EXPECT_GT(Drawn(cell, 0, 0, kCell / 2, kCell), 2000) << GetIconName(cell);
    EXPECT_EQ(Drawn(cell, kCell / 2, 0, kCell, kCell), 0) << GetIconName(cell);
  }
  // Two icons must differ by more than a faint shade on average.
  constexpr int kMinTotal = kSmall * kSmall * 4 * 2;
  for (size_t i = 0; i < named.size(); ++i) {
    for (size_t j = i + 1; j < named.size(); ++j) {
      int total = 0;
      for (size_t k = 0; k < small[i].size() && total <= kMinTotal; ++k) total += std::abs(small[i][k] - small[j][k]);
      EXPECT_GT(total, kMinTotal) << GetIconName(named[i]) << " looks like " << GetIconName(named[j]);
    }
  }
}

TEST_F(IconSheetTest, CellsWithoutANameStayClearButForWideSprites) {
  ASSERT_EQ(mSheet.width, kSheet);
  int clear = 0, frames = 0;
  for (int cell = 0; cell < kIconCellCount; ++cell) {
    if (GetIconName(cell)[0]) continue;
    if (CoveredBySpan(cell)) {
      EXPECT_GT(Drawn(cell), 320) << "cell " << cell << " is part of a wide sprite";
    } else if (arttest::UnderHudFrame(cell)) {
      // The frame's rounded corners may leave a corner cell only a sliver.
      EXPECT_GT(Drawn(cell), 0) << "cell " << cell << " holds part of a HUD frame";
      ++frames;
    } else {
      EXPECT_EQ(Drawn(cell), 0) << "cell " << cell << " has no name";
      ++clear;
    }
  }
  EXPECT_EQ(frames, 33);  // rows 8 to 10, columns 7 to 17
  EXPECT_EQ(clear, 1024 - kNamedIconCount - 1 - frames);  // only HELP_ZOOM reaches another unnamed cell
}

TEST_F(IconSheetTest, SolidTexelIsOpaqueWhite) {
  ASSERT_EQ(mSheet.width, kSheet);
  // (448, 4000) from the top, and the texel the coordinate (0.109375,
  // 0.0234375) names in buffer rows, with their neighbours.
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const uint8_t* top = FromTop(mSheet, 448 + dx, 4000 + dy);
      const uint8_t* buffer = mSheet.At(int(0.109375 * kSheet) + dx, int(0.0234375 * kSheet) + dy);
      for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(top[c], 255) << dx << "," << dy;
        EXPECT_EQ(buffer[c], 255) << dx << "," << dy;
      }
    }
  }
}

// Where head i goes, from the top-left of the sheet.
void HeadCorner(int i, int& left, int& top) {
  left = kSheet + 1 - 16 + ((i % 6) - 6) * 258;
  top = 1 + 16 + (i / 6) * 258;
}

TEST_F(IconSheetTest, HeadsArePastedOverClearCells) {
  ASSERT_EQ(mSheet.width, kSheet);
  for (int i = 0; i < 56; ++i) {
    int left, top;
    HeadCorner(i, left, top);
    int drawn = 0;
    for (int y = top; y < top + 256; ++y)
      for (int x = left; x < left + 256; ++x) drawn += FromTop(mSheet, x, y)[3] > 0;
    EXPECT_EQ(drawn, 0) << "icons under head " << i;
  }

  // With the portrait names installed, each head lands on its place;
  // head 1 is shown mirrored.
  IconSheetSources sources;
  sources.portraitImageName = [](int i) {
    return i < 56 ? std::string("Heads/") + arttest::kPortraitNames[i] + ".png" : std::string();
  };
  sources.mirrorHead = [](int i) { return i == 1; };
  SetIconSheetSources(sources);
  const TextureImage pasted = Decode("GUI/Icons.PNG");
  ASSERT_EQ(pasted.width, kSheet);
  for (int i : {0, 1, 5, 6, 40, 55}) {
    const TextureImage head = Decode(sources.portraitImageName(i).c_str());
    ASSERT_EQ(head.width, 256);
    int left, top, wrong = 0;
    HeadCorner(i, left, top);
    for (int r = 0; r < 256; ++r) {
      for (int c = 0; c < 256; ++c) {
        const uint8_t* want = FromTop(head, i == 1 ? 255 - c : c, r);
        wrong += !std::equal(want, want + 4, FromTop(pasted, left + c, top + r));
      }
    }
    EXPECT_EQ(wrong, 0) << "head " << i;
  }
}

}  // namespace
