/*
 * Finds and validates the samples of a RIFF WAVE image held in memory, and builds such an image
 * from raw samples. Parsing gathers the format fields in a local record, tests them against one
 * another and only then searches for the data tag. Numbers are read and written byte by byte, low
 * byte first, so neither host byte order nor alignment matters.
 */
#include "platform/sound/WavFile.h"

#include <cstring>

namespace snd {

namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}

constexpr size_t kFirstDataTag = 36;
constexpr size_t kLastDataTag = 399;

}  // namespace

bool ParseWav(const uint8_t* bytes, size_t size, WavInfo* info) {
  if (!bytes || !info || size < kFirstDataTag + 8) return false;
  if (!Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE") || !Tag(bytes + 12, "fmt ")) return false;
  if (U32(bytes + 16) < 16) return false;
  PcmFormat f;
  f.formatTag = U16(bytes + 20);
  f.channels = U16(bytes + 22);
  f.samplesPerSec = U32(bytes + 24);
  f.avgBytesPerSec = U32(bytes + 28);
  f.blockAlign = U16(bytes + 32);
  f.bitsPerSample = U16(bytes + 34);
  f.extraSize = 0;
  if (f.formatTag != 1 || f.channels != 1) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.blockAlign != f.bitsPerSample / 8) return false;
  if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000) return false;
  if (uint64_t(f.avgBytesPerSec) != uint64_t(f.samplesPerSec) * f.blockAlign) return false;

  // Steps by single bytes, not chunk by chunk. The first "data" found settles the result: a bad
  // length there ends the parse.
  for (size_t at = kFirstDataTag; at <= kLastDataTag && at + 8 <= size; ++at) {
    if (!Tag(bytes + at, "data")) continue;
    const uint64_t length = U32(bytes + at + 4);
    // Kept in 64 bits so that adding a length near 4 GB cannot wrap past the size test.
    const uint64_t start = at + 8;
    if (length == 0 || start + length > size) return false;
    info->format = f;
    info->dataOffset = size_t(start);
    // Rounds down to whole frames: 7 bytes of 16-bit mono become 6. A single byte becomes 0 and is
    // refused, though info has been written by then.
    info->dataSize = size_t(length - length % f.blockAlign);
    return info->dataSize > 0;
  }
  return false;
}

std::string MakeWav(const PcmFormat& format, const void* samples, size_t bytes) {
  std::string s;
  s.reserve(44 + bytes);
  s += "RIFF";
  Put32(s, uint32_t(36 + bytes));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, format.formatTag);
  Put16(s, format.channels);
  Put32(s, format.samplesPerSec);
  Put32(s, format.avgBytesPerSec);
  Put16(s, format.blockAlign);
  Put16(s, format.bitsPerSample);
  s += "data";
  Put32(s, uint32_t(bytes));
  s.append(static_cast<const char*>(samples), bytes);
  return s;
}

}  // namespace snd
