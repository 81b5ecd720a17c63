/*
 * Renders the shown polygon panels into either a preview picture or the texture atlas that the
 * slice passes draw from. For the atlas, each panel image is cut around its uniform centre into
 * fixed and stretching slices, which are trimmed, split further where lines repeat, packed and
 * copied. The slices are the link between the steps: their extents refer to the panel's own image,
 * and their atlas fields are filled in only after packing. Bounds have to be current before
 * slicing, and the panel list is saved last because it records the positions in the atlas just
 * made.
 */
#include "gui/panels/PanelRebuild.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/dev/ProfileTimer.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/panels/PanelImage.h"
#include "imaging/BmpFile.h"
#include "imaging/RectPacker.h"

namespace {

// All four bytes are compared as one value, so two pixels match only if their alpha matches too.
uint32_t Px(const CImageRGBA& im, int32_t x, int32_t y) {
  uint32_t v;
  std::memcpy(&v, im.PixelAt(x, y), 4);
  return v;
}

// Both ends are inclusive, and left >= right marks a row with no usable run.
struct Extent {
  int32_t left, right;
};

}  // namespace

// Finds the largest block around the middle in which a pixel equals its neighbours, so that it can
// be stretched from a single texel. The rows are measured first, from the middle outwards, and the
// best rectangle is searched among them afterwards.
CentreRect FindUniformCentre(const CImageRGBA& im) {
  const int32_t W = im.mWidth, H = im.mHeight, cx = W / 2, cy = H / 2;
  // Per row: how far the run of pixels equal to their neighbours towards the
  // centre column and the middle row reaches on each side.
  std::vector<Extent> rows(size_t(std::max(H, 0)), Extent{0, -1});
  std::vector<bool> known(rows.size(), false);
  // The order matters: a row is limited by the extent of the row nearer the middle, which must
  // already be measured.
  for (int32_t e = 0; e < cy; ++e)
    for (int quarter = 0; quarter < 4; ++quarter) {
      const bool down = quarter < 2, left = quarter % 2 == 0;
      const int32_t r = down ? cy + e : cy - e;
      if (r < 0 || r >= H) continue;
      const int32_t towardsMiddle = down ? r - 1 : r + 1;
      int32_t j = 0;
      for (int32_t step = 0; step < cx; ++step) {
        const int32_t x = left ? cx - step : cx + step;
        const int32_t inner = left ? x + 1 : x - 1;
        if (x < 0 || x >= W || inner < 0 || inner >= W) break;
        const uint32_t p = Px(im, x, r);
        if (p != Px(im, inner, r)) break;
        if (towardsMiddle >= 0 && towardsMiddle < H && e > 0 && p != Px(im, x, towardsMiddle)) break;
        ++j;
      }
      // With j = 10 matches the left end is cx - 9. With none it is cx + 1, and cx - 1 on the
      // right, which leaves the row empty.
      int32_t extent = left ? cx - (j - 1) : cx + (j - 1);
      if (e >= 1) {
        // The extent may not exceed that of the nearer row, so the runs stay the same or narrow
        // towards the top and bottom.
        const Extent& nearer = rows[size_t(down ? r - 1 : r + 1)];
        extent = left ? std::max(extent, nearer.left) : std::min(extent, nearer.right);
      }
      (left ? rows[size_t(r)].left : rows[size_t(r)].right) = extent;
      known[size_t(r)] = true;
    }
  int64_t best = -1;
  CentreRect result;
  int32_t bestL = 0, bestR = 0, bestTop = 0, bestRows = 0;
  for (int32_t r = 0; r < H; ++r) {
    if (!known[size_t(r)] || rows[size_t(r)].left >= rows[size_t(r)].right) continue;
    // The top row fixes the width, and the rectangle grows down for as long as the rows still
    // cover that width. It needs at least two rows, and on a tie the first one found is kept.
    const Extent base = rows[size_t(r)];
    for (int32_t b = r + 1; b < H; ++b) {
      const Extent& next = rows[size_t(b)];
      if (!known[size_t(b)] || next.left >= next.right || next.right < base.right || next.left > base.left) break;
      const int64_t pixels = int64_t(base.right - base.left + 1) * (b - r + 1);
      if (pixels > best) best = pixels, bestL = base.left, bestR = base.right, bestTop = r, bestRows = b - r + 1;
    }
  }
  if (best < 0) return result;
  // Keeps three pixels of the uniform area out of the centre on each side. For columns 40..100, x
  // is 43 and w is 54; SlicePanelImage splits at 43 and at 43 + 54 + 1 = 98, leaving 40..42 and
  // 98..100 to the neighbours. A small area can give a negative size, which the caller's size test
  // turns away.
  result.x = bestL + 3, result.y = bestTop + 3;
  result.w = (bestR - bestL) - 6, result.h = (bestRows - 1) - 6;
  return result;
}

// Shrinks the slice to the box around its pixels of alpha 5 or more, with the maxima exclusive. If
// there are none it collapses to zero size at its minimum corner but stays in the list.
void TrimSlice(const CImageRGBA& im, PanelSlice& s) {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (int32_t y = std::max(0, s.minY); y < std::min(s.maxY, im.mHeight); ++y)
    for (int32_t x = std::max(0, s.minX); x < std::min(s.maxX, im.mWidth); ++x)
      if (im.PixelAt(x, y)[3] >= 5) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) {
    s.maxX = s.minX, s.maxY = s.minY;
    return;
  }
  s.minX = x0, s.minY = y0, s.maxX = x1 + 1, s.maxY = y1 + 1;
}

// Cuts a slice that stretches one way into runs along that direction, so that only lines equal to
// their successor are stretched and the detail between them stays fixed. An empty slice produces
// no runs and is left as it is.
void SplitStretchSlice(const CImageRGBA& im, PanelSlice& s, std::vector<std::unique_ptr<PanelSlice>>& list) {
  const bool alongX = s.kind == SLICE_STRETCH_X;
  const int32_t first = alongX ? s.minX : s.minY, last = alongX ? s.maxX : s.maxY;
  const int32_t from = alongX ? s.minY : s.minX, to = alongX ? s.maxY : s.maxX;
  const int32_t imageLast = (alongX ? im.mWidth : im.mHeight) - 1;
  auto uniform = [&](int32_t line) {
    // The last line of the image has no successor to compare with, so it counts as not uniform.
    if (line >= imageLast) return false;
    for (int32_t k = from; k < to; ++k) {
      const uint32_t a = alongX ? Px(im, line, k) : Px(im, k, line);
      const uint32_t b = alongX ? Px(im, line + 1, k) : Px(im, k, line + 1);
      if (a != b) return false;
    }
    return true;
  };
  struct Run {
    int32_t start, end;
    bool uniform;
  };
  std::vector<Run> runs;
  int32_t counted = 0;
  for (int32_t line = first; line < last; ++line) {
    const bool u = uniform(line);
    if (runs.empty()) {
      runs.push_back({line, line + 1, u});
      counted = 0;
      continue;
    }
    Run& run = runs.back();
    if (run.uniform) {
      if (u)
        run.end = line + 1;
      else
        runs.push_back({line, line + 1, false}), counted = 0;
    } else {
      // A fixed run gives way to a stretching one at its fourth uniform line; the first three stay
      // fixed, and a differing line between them does not restart the count. For lines U U N U U U
      // U U the runs are 0..1 stretching, 2..5 fixed and 6..7 stretching.
      if (u && ++counted == 4)
        runs.push_back({line, line + 1, true});
      else
        run.end = line + 1;
    }
  }
  // Taken before the loop because the first piece overwrites s and may turn its kind into
  // SLICE_FIXED.
  const int32_t kind = s.kind;
  for (size_t i = 0; i < runs.size(); ++i) {
    PanelSlice piece = s;
    (alongX ? piece.minX : piece.minY) = runs[i].start;
    (alongX ? piece.maxX : piece.maxY) = runs[i].end;
    piece.kind = runs[i].uniform ? kind : SLICE_FIXED;
    // The first piece reuses the slice and the rest go to the end of the list. The list may
    // reallocate meanwhile, but s refers to the object behind its pointer and stays valid.
    if (i == 0)
      s = piece;
    else
      list.push_back(std::make_unique<PanelSlice>(piece));
  }
}

// Makes a grid of three by three when the centre and the panel's bounds are large enough: corners
// fixed, edges stretching one way, the centre both. Otherwise the whole image is one slice
// stretching along its longer side, or down if it is square.
void SlicePanelImage(const CImageRGBA& im, GuiPanel& panel) {
  panel.slices.clear();
  const int32_t W = im.mWidth, H = im.mHeight;
  const CentreRect c = FindUniformCentre(im);
  auto add = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind) {
    if (x1 <= x0 || y1 <= y0) return;
    auto s = std::make_unique<PanelSlice>();
    s->minX = x0, s->minY = y0, s->maxX = x1, s->maxY = y1, s->kind = kind;
    panel.slices.push_back(std::move(s));
  };
  const int32_t* b = panel.bounds;
  if (c.w > 4 && c.h > 4 && b[2] - b[0] >= 48 && b[3] - b[1] >= 48) {
    const int32_t xs[4] = {0, c.x, c.x + c.w + 1, W}, ys[4] = {0, c.y, c.y + c.h + 1, H};
    static const int32_t kKinds[3][3] = {{SLICE_FIXED, SLICE_STRETCH_X, SLICE_FIXED},
                                         {SLICE_STRETCH_Y, SLICE_STRETCH_BOTH, SLICE_STRETCH_Y},
                                         {SLICE_FIXED, SLICE_STRETCH_X, SLICE_FIXED}};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) add(xs[col], ys[row], xs[col + 1], ys[row + 1], kKinds[row][col]);
  } else {
    add(0, 0, W, H, W > H ? SLICE_STRETCH_X : SLICE_STRETCH_Y);
  }
  // Trimming comes before splitting so that the clear margin is not taken for a uniform run, and
  // again afterwards because a new piece may have clear borders of its own.
  for (auto& s : panel.slices) TrimSlice(im, *s);
  const size_t n = panel.slices.size();
  // The count is taken before the loop, so pieces appended by the split are not split again.
  for (size_t i = 0; i < n; ++i)
    if (panel.slices[i]->kind == SLICE_STRETCH_X || panel.slices[i]->kind == SLICE_STRETCH_Y)
      SplitStretchSlice(im, *panel.slices[i], panel.slices);
  for (auto& s : panel.slices) TrimSlice(im, *s);
}

void CompositeImage(CImageRGBA& d, const CImageRGBA& s, int32_t px, int32_t py) {
  const int32_t x0 = std::max(0, px), y0 = std::max(0, py);
  const int32_t x1 = std::min(d.mWidth, px + s.mWidth), y1 = std::min(d.mHeight, py + s.mHeight);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      uint8_t* dp = d.PixelAt(x, y);
      const uint8_t* sp = s.PixelAt(x - px, y - py);
      // A destination of alpha 0 counts as empty and takes the source pixel whole, alpha included.
      // That holds for the preview's background as well as for the areas Rebuild clears for
      // portraits.
      if (dp[3] == 0) {
        std::memcpy(dp, sp, 4);
        continue;
      }
      // An ordinary blend by source alpha, rounded down: 200 over 100 at alpha 128 gives (100 *
      // 127 + 200 * 128) / 256 = 149.
      const int a = sp[3];
      for (int c = 0; c < 3; ++c) dp[c] = uint8_t((dp[c] * (255 - a) + sp[c] * a) >> 8);
      dp[3] = uint8_t((dp[3] * (255 - a) + 255 * a) >> 8);
    }
}

void FillImageRect(CImageRGBA& im, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t rgba[4]) {
  for (int32_t yy = std::max(0, y); yy < std::min(im.mHeight, y + h); ++yy)
    for (int32_t xx = std::max(0, x); xx < std::min(im.mWidth, x + w); ++xx) std::memcpy(im.PixelAt(xx, yy), rgba, 4);
}

// An image of any other pixel size is left untouched, since the value is four bytes wide.
void FillImage(CImage& im, uint32_t value) {
  if (im.mBytesPerPixel != 4) return;
  for (int64_t i = 0; i < int64_t(im.mWidth) * im.mHeight; ++i) std::memcpy(im.mPixels + i * 4, &value, 4);
}

// Mode 1 builds and saves the atlas; any other value only refreshes the preview texture. Both go
// through the same rendering of the panels and part ways at what happens to each image.
void GUIRenderer::Rebuild(int mode) {
  const bool slices = mode == 1;
  if (slices) UpdateBounds();
  CImageRGBA canvas;
  if (!slices) {
    canvas.Resize(kPreviewSize, kPreviewSize);
    const uint8_t blue[4] = {0, 0, 0x22, 0};
    FillImageRect(canvas, 0, 0, kPreviewSize, kPreviewSize, blue);
    if (mTargetView) {
      std::unique_ptr<BmpFile> target = BmpFile::CreateFromFile("GUIRenderer/Target.BMP", true);
      if (target && target->mPixels)
        for (int32_t y = 0; y < std::min(target->mHeight, kPreviewSize); ++y)
          for (int32_t x = 0; x < std::min(target->mWidth, kPreviewSize); ++x) {
            const uint8_t* from = target->mPixels + int64_t(target->mHeight - 1 - y) * target->mRowBytes + x * 3;
            // The target picture is halved in brightness and made opaque, so panels blend over it
            // instead of replacing it.
            const uint8_t px[4] = {uint8_t(from[0] >> 1), uint8_t(from[1] >> 1), uint8_t(from[2] >> 1), 255};
            std::memcpy(canvas.PixelAt(x, y), px, 4);
          }
    }
    if (!mRenderedView) {
      UploadImage(canvas, mPreview.get());
      return;
    }
  } else {
    canvas.Resize(kAtlasSize, kAtlasSize);
    const uint8_t green[4] = {0, 0x22, 0, 255};
    FillImageRect(canvas, 0, 0, kAtlasSize, kAtlasSize, green);
    // All panels are cleared, not just the shown ones: a hidden panel is skipped below, and old
    // slices would otherwise be packed again.
    for (auto& p : mPanels) p->slices.clear();
  }
  // At least 1, because the rendering divides by it.
  const int v = std::max(1, mUpscale);
  for (size_t i = 0; i < mPanels.size(); ++i) {
    GuiPanel& p = *mPanels[i];
    if (!IsShown(p)) continue;
    if (!slices && p.type == PANEL_PORTRAIT && p.points.size() >= 2) {
      p.imageOrigin[0] = p.points[0].x, p.imageOrigin[1] = p.points[0].y;
      p.imageSize[0] = p.points[1].x - p.points[0].x, p.imageSize[1] = p.points[1].y - p.points[0].y;
      // Cuts a transparent hole over the panels earlier in the list; later ones are still drawn
      // across it.
      const uint8_t clear[4] = {0, 0, 0, 0};
      FillImageRect(canvas, p.imageOrigin[0], p.imageOrigin[1], p.imageSize[0], p.imageSize[1], clear);
    }
    if (p.type != PANEL_POLY) continue;
    PanelOutline outline = BuildPanelOutline(p, v);
    AlignOutline(outline, v, mAlignOffsets);
    PanelImageResult result;
    if (!RenderPanelImage(outline, v, p.styleNumber, (p.flags & PANEL_DROP_SHADOW) != 0, result)) continue;
    p.imageOrigin[0] = result.origin[0], p.imageOrigin[1] = result.origin[1];
    p.imageSize[0] = result.size[0], p.imageSize[1] = result.size[1];
    if (p.imageSize[0] == 0) continue;
    if (!slices) {
      CompositeImage(canvas, result.image, p.imageOrigin[0], p.imageOrigin[1]);
    } else {
      SlicePanelImage(result.image, p);
      result.image.SavePng(("GUIRenderer/Panels/Panel" + std::to_string(i) + ".png").c_str());
      // The image is kept with its panel because the pixels can be copied to the atlas only once
      // all slices are packed.
      CopyImage(p.image, result.image);
    }
  }
  if (!slices) {
    UploadImage(canvas, mPreview.get());
    return;
  }
  // Atlas sizes: stretching directions keep one texel.
  RectPacker packer;
  for (auto& p : mPanels)
    for (auto& s : p->slices) {
      // The packed size has two texels more each way, one for each side. A slice of 60 by 12 that
      // stretches in x has an atlas size of 1 by 12 and takes up 3 by 14. Position -1 means not
      // placed yet.
      s->atlasWidth = s->maxX - s->minX, s->atlasHeight = s->maxY - s->minY;
      const bool oneX = s->kind == SLICE_STRETCH_BOTH || s->kind == SLICE_STRETCH_X;
      const bool oneY = s->kind == SLICE_STRETCH_BOTH || s->kind == SLICE_STRETCH_Y;
      if (oneX && s->atlasWidth > 0) s->atlasWidth = 1;
      if (oneY && s->atlasHeight > 0) s->atlasHeight = 1;
      s->atlasX = s->atlasY = -1;
      const int32_t w = s->atlasWidth + 2, h = s->atlasHeight + 2;
      packer.Add(w, h, w * h, s.get());
    }
  packer.Pack(kAtlasSize, kAtlasSize);
  for (const PackRect& r : packer.mRects)
    if (r.mPlaced) {
      // The packer hands back the slice pointer given to Add, so the slice lists must not change
      // in between. The added 1 steps over the border.
      auto* s = static_cast<PanelSlice*>(r.mUser);
      s->atlasX = r.mX + 1, s->atlasY = r.mY + 1;
    }
  for (auto& p : mPanels)
    for (auto& s : p->slices) {
      // A slice that found no room still has -1 and gets no pixels.
      if (s->atlasX < 0) continue;
      const CImageRGBA& im = p->image;
      for (int32_t j = 0; j < s->atlasHeight + 2; ++j)
        for (int32_t i = 0; i < s->atlasWidth + 2; ++i) {
          const int32_t ax = s->atlasX - 1 + i, ay = s->atlasY - 1 + j;
          const int32_t ix = s->minX + i, iy = s->minY + j;
          // Slice minima are not negative, so the image coordinates are tested only against the
          // upper limits.
          if (ax < 0 || ay < 0 || ax >= kAtlasSize || ay >= kAtlasSize || ix >= im.mWidth || iy >= im.mHeight) continue;
          std::memcpy(canvas.PixelAt(ax, ay), im.PixelAt(ix, iy), 4);
        }
    }
  canvas.SavePng("GUIRenderer/PRect.png");
  CopyImage(mAtlasImage, canvas);
  UploadImage(canvas, mAtlas.get());
  // The list carries the slice extents and atlas positions, which fit only the atlas just built,
  // so the two are written together. If saving fails, the reason is left in mSaveError.
  Save();
}
