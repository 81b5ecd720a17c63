/*
 * Turns captured fluid frames into animation atlases by passing them from one set of files to the
 * next. PuffEffect::Filter drives the chain: frames are blurred and shrunk, merged in groups,
 * cross-faded into a loop and laid out in a grid. The stages hand data on only through the frame
 * files, so each must run after the one that writes its input set. A frame that cannot be read is
 * counted and passed over instead of stopping the chain, and Filter does not look at those counts.
 */
#include "effects/puffs/FluidFilters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/files/FileServices.h"
#include "core/math/Colour.h"
#include "core/math/Vec3.h"
#include "effects/puffs/PuffEffect.h"
#include "imaging/BmpFile.h"

namespace {

// The atlas is written under a temporary name and renamed once it is whole, so a failed write
// leaves an earlier atlas at this path as it was.
bool WriteColour(const CImageRGBA& image, const std::string& path) {
  CreatePathFolders(path);
  const std::string temp = path + ".tmp";
  const bool ok = WriteBmpFromRgba(temp.c_str(), image.mPixels, image.mStride, image.mWidth, image.mHeight) &&
                  std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    std::printf("Cannot write the fluid atlas %s\n", path.c_str());
  }
  return ok;
}

// Callers add to or blit onto the image and count on the untouched pixels being 0. The 64-bit
// product keeps w * h from overflowing an int.
void Zero(CImageF& image, int w, int h) {
  image.Resize(w, h);
  std::fill(image.Data(), image.Data() + int64_t(w) * h, 0.0f);
}

void Put(CImageRGBA& image, int x, int y, uint32_t c) { std::memcpy(image.PixelAt(x, y), &c, 4); }

}  // namespace

// On failure `out` is not touched. LoopFrames relies on this: an image that is still empty there
// means nothing was read.
bool ReadFluidFrame(CImageF& out, FluidPalette palette, const std::string& set, int frame) {
  const std::string path = FluidFramePath(palette, set, frame, kSingleFrame);
  CImageRGB file;
  if (!file.LoadBmp(path.c_str()) || !file.HasPixels()) {
    std::printf("Cannot read the fluid frame %s\n", path.c_str());
    return false;
  }
  DecodeFrameColour(out, file, palette);
  return true;
}

// An odd last row or column is dropped: a width of 5 gives 2, read from columns 0 to 3. An image
// one pixel wide or high holds no 2 x 2 block and gives an empty result.
void HalveImage(CImageF& out, const CImageF& in) {
  const int w = in.mWidth / 2, h = in.mHeight / 2;
  if (w <= 0 || h <= 0) {
    out.Clear();
    return;
  }
  CImageF result;
  result.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      result.At(x, y) = (in.At(2 * x, 2 * y) + in.At(2 * x + 1, 2 * y) + in.At(2 * x, 2 * y + 1) +
                         in.At(2 * x + 1, 2 * y + 1)) /
                        4.0f;
  // `out` may be `in` itself: the result is copied over once it is whole.
  out.Resize(w, h);
  std::copy(result.Data(), result.Data() + int64_t(w) * h, out.Data());
}

void FadeEdges(CImageF& image, int a) {
  if (a <= 0) return;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x) {
      const int c = std::min({x, image.mWidth - 1 - x, y, image.mHeight - 1 - y});
      if (c >= a) continue;
      // c is the distance to the nearest border. With a = 4 the factors from the border inward are
      // 0, 0.4375, 0.75 and 0.9375, then 1.
      const float f = 1.0f - float(c) / float(a);
      image.At(x, y) *= 1.0f - f * f;
    }
}

// x and y may be negative or run past the far edge; only the overlap is copied. Pixels are
// replaced, not blended.
void BlitImage(CImageF& out, const CImageF& in, int x, int y) {
  for (int row = 0; row < in.mHeight; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= out.mHeight) continue;
    for (int column = 0; column < in.mWidth; ++column) {
      const int tx = x + column;
      if (tx >= 0 && tx < out.mWidth) out.At(tx, ty) = in.At(column, row);
    }
  }
}

void PackFrameChannel(CImageRGBA& out, const CImageF& in, int channel) {
  if (out.mWidth != in.mWidth || out.mHeight != in.mHeight) return;
  const int shift = channel == 0 ? 8 : 16;
  for (int y = 0; y < in.mHeight; ++y)
    for (int x = 0; x < in.mWidth; ++x) {
      const float v = std::clamp(in.At(x, y) / 4.0f, 0.0f, 1.0f);
      // The curve gives low values more of the byte's range: an input of 1 becomes 112, 2 becomes
      // 192, and 4 or more reaches 256 and is clamped to 255.
      const int c = std::clamp(int(256.0f * (1.0f - (1.0f - v) * (1.0f - v))), 0, 255);
      uint32_t packed;
      std::memcpy(&packed, out.PixelAt(x, y), 4);
      // The byte is merged with OR, so it must be 0 beforehand; the other channel's byte is kept.
      Put(out, x, y, packed | (uint32_t(c) << shift));
    }
}

int ReduceFrames(FluidPalette palette, const std::string& in, const std::string& out, int radius, bool fade) {
  int missing = 0;
  for (int n = 0; n < FrameCount(); ++n) {
    CImageF frame;
    if (!ReadFluidFrame(frame, palette, in, n)) {
      ++missing;
      continue;
    }
    // The box filters need a square frame.
    if (!BlurImage(frame, radius)) {
      std::printf("The fluid frame %s is not square\n", FluidFramePath(palette, in, n, kSingleFrame).c_str());
      ++missing;
      continue;
    }
    // The blur comes first so that fine detail does not alias in the halvings. Frames of 512
    // pixels take three halvings and frames of 256 take two, so both end at 64.
    HalveImage(frame, frame);
    if (frame.mWidth == 256) HalveImage(frame, frame);
    HalveImage(frame, frame);
    // Fading after the shrink makes the 4-pixel border count in final pixels.
    if (fade) FadeEdges(frame, 4);
    WriteFluidFrame(frame, palette, out, n, kSingleFrame);
  }
  return missing;
}

// Only full groups are written: with 10 frames and a group of 4, frames 8 and 9 are read but give
// no output. A group of 1 copies the set.
int AverageFrames(FluidPalette palette, const std::string& in, const std::string& out, int group) {
  if (group < 1) return 0;
  int missing = 0, m = 0, read = 0;
  CImageF sum;
  for (int n = 0; n < FrameCount(); ++n) {
    if (n % group == 0) {
      sum.Clear();
      read = 0;
    }
    CImageF frame;
    if (ReadFluidFrame(frame, palette, in, n)) {
      // The first readable frame of a group sets its size; a later one of another size counts as
      // missing.
      if (!sum.HasPixels()) Zero(sum, frame.mWidth, frame.mHeight);
      if (frame.mWidth == sum.mWidth && frame.mHeight == sum.mHeight) {
        sum.AddScaled(frame, 1.0f);
        ++read;
      } else {
        ++missing;
      }
    } else {
      ++missing;
    }
    if (n % group == group - 1) {
      // The mean of the frames that were read.
      if (read > 0) {
        const int64_t count = int64_t(sum.mWidth) * sum.mHeight;
        for (int64_t i = 0; i < count; ++i) sum.Data()[i] /= float(read);
        WriteFluidFrame(sum, palette, out, m, kSingleFrame);
      }
      // m advances even when the whole group was unreadable, so output numbers stay tied to their
      // groups.
      ++m;
    }
  }
  return missing;
}

// Writes half as many frames as it is given. With 64 frames, half is 32 and k is 8: output 0 is
// wholly frame 32, which follows naturally on output 31, and by output 8 the sequence is back on
// its own frames.
int LoopFrames(FluidPalette palette, const std::string& in, const std::string& out, int frames) {
  const int half = frames / 2, k = frames / 8;
  int missing = 0;
  for (int i = 0; i < half; ++i) {
    const float c = std::clamp(1.0f - float(i) / float(std::max(k, 1)), 0.0f, 1.0f);
    // A smoothstep falling from 1 to 0 over the first k frames; halfway, c = 0.5 gives w = 0.5.
    const float w = i >= k ? 0.0f : c * c * (3.0f - 2.0f * c);
    CImageF result, later;
    const bool early = ReadFluidFrame(result, palette, in, i);
    if (!early) ++missing;
    if (early) {
      const int64_t count = int64_t(result.mWidth) * result.mHeight;
      for (int64_t p = 0; p < count; ++p) result.Data()[p] *= 1.0f - w;
    }
    if (i < k) {
      if (ReadFluidFrame(later, palette, in, i + half)) {
        if (!early) Zero(result, later.mWidth, later.mHeight);
        result.AddScaled(later, w);
      } else {
        ++missing;
      }
    }
    if (result.HasPixels()) WriteFluidFrame(result, palette, out, i, kSingleFrame);
  }
  return missing;
}

// Cells fill row by row, and the cell of an unreadable frame stays 0. perRow must not be 0 when
// count is positive.
int BuildAtlas(FluidPalette palette, CImageF& out, const std::string& set, int w, int h, int tile, int perRow,
               int count) {
  Zero(out, w, h);
  int missing = 0;
  for (int i = 0; i < count; ++i) {
    CImageF frame;
    if (!ReadFluidFrame(frame, palette, set, i)) {
      ++missing;
      continue;
    }
    BlitImage(out, frame, (i % perRow) * tile, (i / perRow) * tile);
  }
  return missing;
}

bool BuildBillowAnim(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                     const std::string& name, int tile, int perRow, int count) {
  const int size = tile * perRow;
  if (size <= 0 || size > 8192) return false;
  CImageF atlas[4];
  const std::string sets[4] = {a, b, c, d};
  // The counts of missing frames are dropped here: the result of this function tells only whether
  // the two files were written.
  for (int i = 0; i < 4; ++i) BuildAtlas(FluidPalette::Billow, atlas[i], sets[i], size, size, tile, perRow, count);
  CImageRGBA colour, alpha;
  colour.Resize(size, size);
  alpha.Resize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Put(colour, x, y, ColourToARGBOpaque(Vec3(atlas[0].At(x, y), atlas[1].At(x, y), atlas[2].At(x, y))));
      // The square root spreads low values over more byte levels, 0.25 being stored as 0.5.
      // Negative input is cut to 0 first, as its root would be NaN.
      const float r = std::sqrt(std::max(0.0f, atlas[3].At(x, y)));
      Put(alpha, x, y, ColourToARGBOpaque(Vec3(r, r, r)));
    }
  const std::string folder = FluidFolder(FluidPalette::Billow);
  const bool ok = WriteColour(colour, folder + name + ".BMP");
  // The write stands before `&& ok` so that the second file is still attempted when the first
  // failed.
  return WriteColour(alpha, folder + name + "_A.BMP") && ok;
}

bool BuildWhispAnim(const std::string& in, const std::string& name) {
  constexpr int kSize = 2048;
  CImageF atlas;
  CImageRGBA colour;
  colour.Resize(kSize, kSize);
  // PackFrameChannel ORs its bytes in, so the image has to start at 0.
  std::memset(colour.mPixels, 0, size_t(colour.ByteCount()));
  for (int pass = 0; pass < 2; ++pass) {
    // Cleared for each pass: the pixels no frame covers read 0.
    Zero(atlas, kSize, kSize);
    for (int j = 0; j < 256; ++j) {
      CImageF frame;
      // The second pass is one frame ahead and wraps, so cell 255 holds frame 255 in green and
      // frame 0 in red.
      if (ReadFluidFrame(frame, FluidPalette::Whisp, in, (pass + j) % 256))
        BlitImage(atlas, frame, (j % 16) * 128, (j / 16) * 128);
    }
    PackFrameChannel(colour, atlas, pass);
  }
  return WriteColour(colour, FluidFolder(FluidPalette::Whisp) + name + ".BMP");
}

void PuffEffect::Filter() {
  if (kFluidStyle == FluidStyleKind::Whisp) {
    ReduceFrames(FluidPalette::Whisp, "Full", "Reduced", 6, true);
    AverageFrames(FluidPalette::Whisp, "Reduced", "Temporal", 1);
    LoopFrames(FluidPalette::Whisp, "Temporal", "Loop", FrameCount());
    BuildWhispAnim("Loop", "Anim");
    return;
  }
  struct Stage {
    const char* set;
    int radius;
    bool fade;
  };
  // Averaging by 4 and then looping divides the frame count by 8: a capture of 512 frames gives
  // 128 averaged ones and a loop of 64, the count the atlas takes.
  for (const Stage s : {Stage{"Shade0", 8, false}, Stage{"Shade1", 8, false}, Stage{"Density", 4, true},
                        Stage{"Proximity", 2, false}}) {
    const std::string set = s.set;
    ReduceFrames(FluidPalette::Billow, set, set + ".Reduced", s.radius, s.fade);
    AverageFrames(FluidPalette::Billow, set + ".Reduced", set + ".Temporal", 4);
    LoopFrames(FluidPalette::Billow, set + ".Temporal", set + ".Loop", FrameCount() / 4);
  }
  BuildBillowAnim("Shade0.Loop", "Shade1.Loop", "Density.Loop", "Proximity.Loop", "Anim", 64, 16,
                  kSingleFrame ? 0 : 64);
}
