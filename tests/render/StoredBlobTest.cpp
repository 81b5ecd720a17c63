/*
 * Checks a block of memory kept in a file: a matching file fills the memory, and otherwise the
 * memory is written out as a new file. Each test prepares a file, opens a blob in an inner scope
 * and looks at both sides once that scope has closed. Paths are relative, so the fixture must
 * enter its scratch folder first.
 */
#include "render/gfx/StoredBlob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/files/PakFile.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// A temporary working folder read through the disk fallback.
class StoredBlobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("blob"));
    mDir = mScratch.Path();
    // The flag is static and outlives the test, so TearDown needs its old value.
    mFallback = PakManager::sDiskFallback;
    PakManager::sDiskFallback = true;
  }
  void TearDown() override {
    PakManager::sDiskFallback = mFallback;
    mScratch.Remove();
  }
  static void WriteFile(const char* path, uint32_t size, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    // Low byte first: 16 becomes 16, 0, 0, 0. The size is independent of the bytes that follow, so
    // a case can declare more than it stores.
    const uint8_t header[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    out.write(reinterpret_cast<const char*>(header), 4);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  testsupport::ScratchFolder mScratch;
  fs::path mDir;
  bool mFallback = false;
};

}  // namespace

TEST_F(StoredBlobTest, FileOfTheSameSizeLoads) {
  std::vector<uint8_t> saved(16);
  for (int i = 0; i < 16; ++i) saved[i] = uint8_t(100 + i);
  WriteFile("data/auto/Town.bin", 16, saved);
  uint8_t memory[16] = {};
  {
    StoredBlob blob("Town.bin", 16, memory);
    EXPECT_TRUE(blob.IsLoaded());
    EXPECT_EQ(blob.Path(), "data/auto/Town.bin");
  }
  EXPECT_EQ(std::memcmp(memory, saved.data(), 16), 0);
  // A loaded blob leaves its file alone.
  EXPECT_EQ(ReadFile("data/auto/Town.bin").size(), 20u);
}

TEST_F(StoredBlobTest, OtherSizeOrShortFileIsRewrittenFromMemory) {
  struct Case {
    const char* what;
    uint32_t size;
    size_t bytes;
  };
  // The first file agrees with itself but not with the blob's 16 bytes; the second declares 16 and
  // holds 10; two zeros mean no file is written.
  const Case cases[] = {{"other size", 12, 12}, {"cut short", 16, 10}, {"no file", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("data");
    if (c.bytes > 0 || c.size > 0) WriteFile("data/auto/Clouds.bin", c.size, std::vector<uint8_t>(c.bytes, 0xEE));
    uint8_t memory[16];
    std::memset(memory, 0x11, sizeof memory);
    {
      StoredBlob blob("Clouds.bin", 16, memory);
      EXPECT_FALSE(blob.IsLoaded());
      for (uint8_t b : memory) ASSERT_EQ(b, 0x11);  // the caller's memory is untouched
      memory[0] = 0x42;                             // the caller computes its contents
    }
    // 0x42 was stored after construction, so finding it here shows that saving waits for the end
    // of the scope.
    std::vector<uint8_t> file = ReadFile("data/auto/Clouds.bin");
    ASSERT_EQ(file.size(), 20u);
    EXPECT_EQ(file[0], 16);
    EXPECT_EQ(file[1], 0);
    EXPECT_EQ(file[4], 0x42);
    EXPECT_EQ(file[19], 0x11);
  }
}
