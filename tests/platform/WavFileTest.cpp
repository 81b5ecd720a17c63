/*
 * Feeds ParseWav a well-formed file and copies of it with single header fields damaged. GoodWav()
 * supplies the base, Put16 and Put32 patch it at fixed byte offsets, and Parse() hands it over
 * with its true size. The accepted cases pin down where the samples start and how many bytes
 * count; the refused ones show which headers must not get through.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/WavFile.h"

using namespace snd;

namespace {

// A canonical mono 16-bit file of 1000 samples at 11025 Hz.
std::string GoodWav() {
  std::vector<int16_t> samples(1000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i * 7 - 3000);
  return MakeWav(Pcm16(1, 11025), samples.data(), samples.size() * 2);
}

// WAV numbers are little-endian, so the low byte goes first whatever the host's order. The bytes
// at the offset must already exist, as the string is not grown.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}

bool Parse(const std::string& s, WavInfo* info) {
  return ParseWav(reinterpret_cast<const uint8_t*>(s.data()), s.size(), info);
}

}  // namespace

TEST(WavFile, CanonicalFileGivesItsFormatAndSamples) {
  const std::string wav = GoodWav();
  WavInfo info;
  ASSERT_TRUE(Parse(wav, &info));
  EXPECT_EQ(info.format.formatTag, 1);
  EXPECT_EQ(info.format.channels, 1);
  EXPECT_EQ(info.format.samplesPerSec, 11025u);
  EXPECT_EQ(info.format.avgBytesPerSec, 22050u);
  EXPECT_EQ(info.format.blockAlign, 2);
  EXPECT_EQ(info.format.bitsPerSample, 16);
  EXPECT_EQ(info.dataOffset, 44u);
  EXPECT_EQ(info.dataSize, 2000u);
  int16_t third;
  // Sample 2 starts 4 bytes into the data and was made as 2 * 7 - 3000. The copy avoids reading an
  // int16_t through a char pointer.
  std::memcpy(&third, wav.data() + info.dataOffset + 4, 2);
  EXPECT_EQ(third, 14 - 3000);
}

TEST(WavFile, DataTagFoundAfterALongerFormatChunk) {
  // An 18-byte fmt chunk and a "fact" chunk move the data tag to byte 50.
  std::string wav = GoodWav();
  Put32(wav, 16, 18);
  // The 14 bytes are 2 that complete the longer fmt chunk and 12 of "fact": tag, length 4 and the
  // count 0x3E8 = 1000. The tag at 36 moves to 50 and the samples from 44 to 58.
  wav.insert(36, std::string("\0\0fact\4\0\0\0\xE8\3\0\0", 14));
  WavInfo info;
  ASSERT_TRUE(Parse(wav, &info));
  EXPECT_EQ(info.dataOffset, 58u);
  EXPECT_EQ(info.dataSize, 2000u);
}

TEST(WavFile, HostileHeadersAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(std::string&);
  };
  // Dependent fields change together so that one rule is broken at a time: stereo also gets
  // alignment 4 and byte rate 11025 * 4 = 44100. The length 0xFFFFFFF0 plus offset 44 would wrap
  // to 28 in 32 bits and seem to fit.
  const Case cases[] = {
      {"data longer than the file", [](std::string& s) { Put32(s, 40, 2002); }},
      {"data length near 4 GiB", [](std::string& s) { Put32(s, 40, 0xFFFFFFF0u); }},
      {"zero data length", [](std::string& s) { Put32(s, 40, 0); }},
      {"not RIFF", [](std::string& s) { s[0] = 'X'; }},
      {"not WAVE", [](std::string& s) { s[8] = 'X'; }},
      {"no fmt chunk at 12", [](std::string& s) { s[12] = 'X'; }},
      {"fmt chunk shorter than 16", [](std::string& s) { Put32(s, 16, 14); }},
      {"compressed format tag", [](std::string& s) { Put16(s, 20, 2); }},
      {"stereo", [](std::string& s) { Put16(s, 22, 2); Put16(s, 32, 4); Put32(s, 28, 44100); }},
      {"24 bits", [](std::string& s) { Put16(s, 34, 24); Put16(s, 32, 3); Put32(s, 28, 33075); }},
      {"block alignment disagrees", [](std::string& s) { Put16(s, 32, 4); }},
      {"byte rate disagrees", [](std::string& s) { Put32(s, 28, 44100); }},
      {"zero rate", [](std::string& s) { Put32(s, 24, 0); Put32(s, 28, 0); }},
      {"huge rate", [](std::string& s) { Put32(s, 24, 0x40000000u); Put32(s, 28, 0x80000000u); }},
      {"no data tag", [](std::string& s) { s[36] = 'x'; }},
      {"cut inside the header", [](std::string& s) { s.resize(40); }},
  };
  for (const Case& c : cases) {
    // A new file for each case, so damage does not add up.
    std::string wav = GoodWav();
    c.spoil(wav);
    WavInfo info;
    EXPECT_FALSE(Parse(wav, &info)) << c.what;
  }
}

TEST(WavFile, DataTagBeyondByte399IsNotFound) {
  std::string wav = GoodWav();
  // The chunk length matches the 400 inserted bytes, so the header stays consistent and the tag's
  // new place, 36 + 400 = 436, is what fails.
  Put32(wav, 16, 16 + 400);
  wav.insert(36, std::string(400, '\0'));
  WavInfo info;
  EXPECT_FALSE(Parse(wav, &info));
}

TEST(WavFile, DataEndingInsideASampleKeepsWholeSamples) {
  std::string wav = GoodWav();
  // 1999 bytes hold 999 whole 2-byte samples; the odd byte is dropped, giving 1998.
  Put32(wav, 40, 1999);
  WavInfo info;
  ASSERT_TRUE(Parse(wav, &info));
  EXPECT_EQ(info.dataSize, 1998u);
}
