// Pictures stored in the game's packages read by name like loose files, and a
// picture cut short by its entry's end is refused even though the package
// file goes on after it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "ImagingTestFiles.h"
#include "imaging/BmpFile.h"
#include "imaging/Image.h"

class PackagedImagesTest : public ImagingFilesTest {
 protected:
  void SetUp() override {
    ImagingFilesTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    mOldDir = cwd;
    ASSERT_EQ(chdir(mDir.c_str()), 0);
    mPackageMode = PakManager::sPackageMode;
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;  // only the packages may answer
  }
  void TearDown() override {
    PakManager::sPackageMode = mPackageMode;
    if (!mOldDir.empty()) {
      EXPECT_EQ(chdir(mOldDir.c_str()), 0);
      PakManager::Get().LoadDirectories();  // back to whatever is beside the tests
    }
    ImagingFilesTest::TearDown();
  }

  std::string mOldDir;
  bool mPackageMode = true;
};

TEST_F(PackagedImagesTest, ReadsBmpAndPngEntriesAndRefusesCutOnes) {
  CImageRGB map;
  map.Resize({6, 5});
  for (int64_t i = 0; i < map.ByteCount(); ++i) map.mPixels[i] = static_cast<uint8_t>(i * 5 + 1);
  ASSERT_TRUE(map.SaveBmp("loose.bmp"));
  const auto bmp = ReadBytes("loose.bmp");

  CImageRGBA head;
  head.Resize({8, 8});
  for (int64_t i = 0; i < head.ByteCount(); ++i) head.mPixels[i] = static_cast<uint8_t>(i * 3);
  ASSERT_TRUE(head.SavePng("loose.png"));
  const auto png = ReadBytes("loose.png");

  {
    PakWriter writer("map.pak");
    ASSERT_TRUE(writer.AddBytes("map\\auto.bmp", bmp.data(), bmp.size()));
    // Cut by one byte, with more bytes after it in the package.
    ASSERT_TRUE(writer.AddBytes("map\\cut.bmp", bmp.data(), bmp.size() - 1));
    ASSERT_TRUE(writer.AddBytes("map\\filler.mch", bmp.data(), bmp.size()));
    ASSERT_TRUE(writer.Finish());
  }
  {
    PakWriter writer("art.pak");
    ASSERT_TRUE(writer.AddBytes("heads/captain.png", png.data(), png.size()));
    ASSERT_TRUE(writer.Finish());
  }
  std::filesystem::remove("loose.bmp");
  std::filesystem::remove("loose.png");
  PakManager::Get().LoadDirectories();

  CImageRGB fromPak;
  ASSERT_TRUE(fromPak.LoadBmp("Map\\Auto.BMP"));
  ASSERT_EQ(fromPak.mWidth, 6);
  // LoadBmp keeps the file's blue-green-red: byte 0 holds what was red.
  EXPECT_EQ(fromPak.mPixels[0], map.mPixels[2]);
  EXPECT_EQ(fromPak.mPixels[2], map.mPixels[0]);

  BmpFile cut;
  EXPECT_FALSE(cut.Load("Map\\Cut.BMP", false));
  EXPECT_EQ(cut.mPixels, nullptr);

  CImageRGBA face;
  ASSERT_EQ(face.LoadPng("Heads/Captain.png"), 1);
  ASSERT_EQ(face.mWidth, 8);
  EXPECT_EQ(0, std::memcmp(face.mPixels, head.mPixels, static_cast<size_t>(head.ByteCount())));
}
