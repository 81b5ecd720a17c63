/*
 * Checks how image objects size, keep and release their pixel block, and how copying, scaled
 * adding and raw dumps treat matching and mismatching images. The pixels lie in one block of width
 * times height times bytes per pixel, which lets the tests fill and compare it as plain bytes. For
 * the dumps, SaveRaw writes into the fixture's temporary folder, and the bytes are checked, or
 * damaged and handed to LoadRaw. A refused copy, addition or load leaves its destination as it
 * was, whereas a Resize that cannot be met throws and leaves no pixels.
 */
#include "imaging/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "ImagingTestFiles.h"

namespace {

// Steps by 7 modulo 256. As 7 is odd, no value repeats within 256 bytes, so shifted or swapped
// bytes show up in a comparison.
void FillBytes(CImage& img, uint8_t seed) {
  for (int64_t i = 0; i < img.ByteCount(); ++i) img.mPixels[i] = static_cast<uint8_t>(seed + i * 7);
}

}  // namespace

TEST(Image, PixelSizesAndStrides) {
  struct Case {
    const char* name;
    std::unique_ptr<CImage> image;
    int32_t bytesPerPixel;
  };
  Case cases[] = {
      {"rgb", std::make_unique<CImageRGB>(), 3},   {"rgba", std::make_unique<CImageRGBA>(), 4},
      {"float", std::make_unique<CImageF>(), 4},   {"float2", std::make_unique<CImageF>(2), 8},
      {"s32", std::make_unique<CImageS32>(), 4},   {"xy", std::make_unique<CImageXY>(), 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage& img = *c.image;
    // The pixel size is fixed at construction, before there are any pixels.
    EXPECT_EQ(img.mBytesPerPixel, c.bytesPerPixel);
    EXPECT_FALSE(img.HasPixels());
    EXPECT_EQ(img.mWidth, 0);
    EXPECT_EQ(img.mCount, 0);
    img.Resize({256, 3});
    EXPECT_EQ(img.mStride, 256 * c.bytesPerPixel);
    EXPECT_EQ(img.mCount, 256 * 3);
    EXPECT_EQ(img.ByteCount(), 256 * 3 * c.bytesPerPixel);
    // The whole block is writable (the sanitizer build catches a short one).
    std::memset(img.mPixels, 0xAB, static_cast<size_t>(img.ByteCount()));
  }
  CImageXY grid;
  grid.Resize({256, 256});
  EXPECT_EQ(grid.ByteCount(), 256 * 256 * 2);
}

TEST(Image, ResizeKeepsContentsOnlyForTheSameSize) {
  CImageRGB img;
  img.Resize({5, 4});
  FillBytes(img, 11);
  std::vector<uint8_t> before(img.mPixels, img.mPixels + img.ByteCount());
  // An equal pointer after the second Resize shows that the block itself was kept, not just
  // refilled with the same bytes.
  const uint8_t* block = img.mPixels;
  img.Resize(5, 4);
  EXPECT_EQ(img.mPixels, block);
  EXPECT_EQ(std::vector<uint8_t>(img.mPixels, img.mPixels + img.ByteCount()), before);

  img.Resize({4, 5});  // same pixel count, different shape: a new block
  EXPECT_EQ(img.mWidth, 4);
  EXPECT_EQ(img.mHeight, 5);
  EXPECT_EQ(img.mStride, 12);

  // A zero size is a valid request and does not throw, unlike the negative one in the next test.
  img.Resize({0, 0});
  EXPECT_EQ(img.mStride, 0);
  EXPECT_EQ(img.mCount, 0);
  EXPECT_EQ(img.ByteCount(), 0);

  img.Resize({3, 3});
  img.Clear();
  EXPECT_FALSE(img.HasPixels());
  EXPECT_EQ(img.mWidth, 0);
  EXPECT_EQ(img.mHeight, 0);
}

TEST(Image, ResizeBeyondWhatFitsFailsAsAnAllocation) {
  CImageF img(2);
  // Gives the image a block first, so that the check after the throw shows the old pixels are gone
  // too.
  img.Resize({4, 4});
  // 2^40 pixels of 8 bytes need 2^43 bytes. In 32-bit arithmetic the product would wrap to 0 and
  // seem to fit.
  EXPECT_THROW(img.Resize({1 << 20, 1 << 20}), std::bad_alloc);
  EXPECT_FALSE(img.HasPixels());
  EXPECT_THROW(img.Resize({-1, 8}), std::bad_alloc);
  EXPECT_FALSE(img.HasPixels());
}

TEST(Image, CopyImage) {
  CImageRGBA src;
  src.Resize({3, 2});
  FillBytes(src, 5);

  CImageRGBA dst;
  dst.Resize({7, 7});
  // The 7 by 7 destination must take over the source's size; 3 * 2 * 4 gives the 24 bytes
  // compared.
  CopyImage(dst, src);
  ASSERT_EQ(dst.mWidth, 3);
  ASSERT_EQ(dst.mHeight, 2);
  EXPECT_EQ(0, std::memcmp(dst.mPixels, src.mPixels, 24));

  // An empty source leaves the destination exactly as it was.
  CImageRGBA empty;
  std::vector<uint8_t> before(dst.mPixels, dst.mPixels + dst.ByteCount());
  CopyImage(dst, empty);
  EXPECT_EQ(dst.mWidth, 3);
  EXPECT_EQ(std::vector<uint8_t>(dst.mPixels, dst.mPixels + dst.ByteCount()), before);

  // A destination with smaller pixels would be overrun; it is left alone.
  CImageRGB small;
  CopyImage(small, src);
  EXPECT_FALSE(small.HasPixels());

  // Same pixel size, another class: a byte copy.
  CImageF asFloat;
  CopyImage(asFloat, src);
  EXPECT_EQ(asFloat.mCount, 6);
}

TEST(Image, AddScaledAccumulatesOnlyMatchingImages) {
  CImageF acc, frame;
  acc.Resize({4, 2});
  frame.Resize({4, 2});
  for (int i = 0; i < 8; ++i) {
    acc.Data()[i] = 1.0f;
    frame.Data()[i] = static_cast<float>(i);
  }
  acc.AddScaled(frame, 0.5f);
  // The second call must add to the first: element 7 becomes 1 + 3.5 + 1.75 = 6.25.
  acc.AddScaled(frame, 0.25f);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(acc.Data()[i], 1.0f + 0.75f * i) << i;

  CImageF other;
  other.Resize({2, 2});
  acc.AddScaled(other, 100.0f);  // a smaller image would be read past its end
  EXPECT_FLOAT_EQ(acc.Data()[7], 1.0f + 0.75f * 7);

  CImageF two(2);
  two.Resize({4, 2});
  for (int i = 0; i < 16; ++i) two.Data()[i] = 1.0f;
  CImageF twoAcc(2);
  twoAcc.Resize({4, 2});
  for (int i = 0; i < 16; ++i) twoAcc.Data()[i] = 0.0f;
  twoAcc.AddScaled(two, 2.0f);
  // Two channels make 16 floats for 8 pixels, so the last element shows that the sum runs over
  // channels and not just over mCount.
  EXPECT_FLOAT_EQ(twoAcc.Data()[15], 2.0f);
}

class ImageRawTest : public ImagingFilesTest {};

TEST_F(ImageRawTest, RoundTripWithItsHeader) {
  CImageS32 img;
  img.Resize({3, 2});
  for (int i = 0; i < 6; ++i) img.Data()[i] = -1000 * i;
  ASSERT_EQ(img.SaveRaw(Path("dump.raw").c_str()), 1);

  const auto bytes = ReadBytes(Path("dump.raw"));
  // A 24-byte header, then six 4-byte pixels.
  ASSERT_EQ(bytes.size(), 24u + 24u);
  // Width and height are the words at bytes 12 and 16, which the next test overwrites.
  const uint32_t expected[6] = {33152, 24, 4, 3, 2, 24};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(LE32(bytes, 4 * i), expected[i]) << i;

  CImageS32 back;
  ASSERT_EQ(back.LoadRaw(Path("dump.raw").c_str()), 1);
  ASSERT_EQ(back.mWidth, 3);
  ASSERT_EQ(back.mHeight, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.Data()[i], -1000 * i);
}

TEST_F(ImageRawTest, RefusesMissingTruncatedAndOversizedDumps) {
  CImageS32 img;
  img.Resize({8, 8});
  ASSERT_EQ(img.SaveRaw(Path("dump.raw").c_str()), 1);
  auto bytes = ReadBytes(Path("dump.raw"));

  auto truncated = bytes;
  // One byte short of the 24 + 8 * 8 * 4 = 280 that the header calls for.
  truncated.resize(bytes.size() - 1);
  WriteBytes(Path("short.raw"), truncated);
  auto huge = bytes;
  // 30000 * 30000 * 4 is 3.6 billion bytes, beyond a signed 32-bit count, while the file holds 256
  // bytes of pixels.
  PutLE32(huge, 12, 30000);
  PutLE32(huge, 16, 30000);
  WriteBytes(Path("huge.raw"), huge);
  WriteBytes(Path("header.raw"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));

  for (const char* name : {"missing.raw", "short.raw", "huge.raw", "header.raw"}) {
    SCOPED_TRACE(name);
    CImageS32 back;
    back.Resize({1, 1});
    // A marker value: a loader that resized or wrote before it had checked the dump would lose it.
    back.Data()[0] = 77;
    EXPECT_EQ(back.LoadRaw(Path(name).c_str()), 0);
    ASSERT_EQ(back.mWidth, 1);
    EXPECT_EQ(back.Data()[0], 77);
  }
}
