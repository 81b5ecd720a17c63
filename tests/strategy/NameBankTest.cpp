// The name bank: its counter from the game's generator, its four-byte
// section, and the two text helpers of the crew loaders.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "core/files/SArc.h"
#include "platform/os/CRand.h"
#include "strategy/names/NameBank.h"
#include "support/ScratchFolder.h"

TEST(NameBank, CounterComesFromTheGamesGeneratorAfterItsReseed) {
  auto* bank = new NameBank;
  EXPECT_EQ(NameBank::Get(), bank);
  EXPECT_GE(bank->mCounter, 0);
  EXPECT_LT(bank->mCounter, 512);
  // The bank reseeded the game's generator: replaying the seed of this second
  // gives the same counter (the second may have turned in between).
  const unsigned now = static_cast<unsigned>(std::time(nullptr));
  bool matched = false;
  for (unsigned seed : {now, now - 1}) {
    os::CSRand(seed);
    matched = matched || os::CRand() % 512 == bank->mCounter;
  }
  EXPECT_TRUE(matched);
  EXPECT_TRUE(bank->mNamePools.empty() && bank->mQuotes.empty() && bank->mPlaceGroups.empty());
  delete bank;
  EXPECT_EQ(NameBank::Get(), nullptr);
}

TEST(NameBank, TheSectionIsFourBytesAndRestoresTheCounter) {
  NameBank bank;
  bank.mCounter = 417;
  std::string buffer(16, '\0');
  SArc out(false, buffer.data(), buffer.size());
  bank.Serialise(out);
  EXPECT_EQ(out.Cursor(), 4u);
  int32_t raw = 0;
  std::memcpy(&raw, buffer.data(), 4);
  EXPECT_EQ(raw, 417);
  bank.mCounter = 3;
  SArc in(true, buffer.data(), 4);
  bank.Serialise(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(bank.mCounter, 417);
}

TEST(NameBank, EraseAllOccurrences) {
  const struct {
    const char* text;
    const char* pattern;
    const char* result;
  } kCases[] = {
      {"\r\r\r\r", "\r", ""},
      {"Ada\r\nLin\r\n", "\r", "Ada\nLin\n"},
      {"no returns", "\r", "no returns"},
      {"abab", "ab", ""},     // what follows a removal is searched again
      {"aabcbc", "abc", "abc"},  // not what stood before it
      {"xabababy", "ab", "xy"},
      {"keep", "", "keep"},
  };
  for (const auto& c : kCases) {
    std::string text = c.text;
    EraseAllOccurrences(text, c.pattern);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(NameBank, ReadWholeFileEndsWithAZeroByte) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.Make("names"));
  for (const std::string& content : {std::string(), std::string("Ada\r\nLin")}) {
    const std::string path = (folder.Path() / "names.txt").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    size_t size = 99;
    std::unique_ptr<char[]> data = ReadWholeFile(f, size);
    std::fclose(f);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, content.size());
    EXPECT_EQ(std::string(data.get(), size), content);
    EXPECT_EQ(data[size], '\0');
  }
}
