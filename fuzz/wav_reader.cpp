// The cue file reader over arbitrary bytes: a file it accepts claims only
// bytes it holds, and its format is one the sound buffers take. The
// accepted samples are copied out as the sound manager copies them.

#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "platform/sound/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  snd::WavInfo info;
  if (!snd::ParseWav(data, size, &info)) return 0;
  FUZZ_CHECK(info.dataOffset >= 44 && info.dataOffset <= size);
  FUZZ_CHECK(info.dataSize > 0 && info.dataSize <= size - info.dataOffset);
  FUZZ_CHECK(info.format.channels == 1 && info.format.formatTag == 1);
  FUZZ_CHECK(info.format.bitsPerSample == 8 || info.format.bitsPerSample == 16);
  FUZZ_CHECK(info.dataSize % info.format.blockAlign == 0);
  FUZZ_CHECK(info.format.avgBytesPerSec == info.format.samplesPerSec * info.format.blockAlign);
  std::vector<uint8_t> samples(info.dataSize);
  std::memcpy(samples.data(), data + info.dataOffset, info.dataSize);
  // Writing the header back gives a file the reader takes the same way.
  const std::string again = snd::MakeWav(info.format, samples.data(), samples.size());
  snd::WavInfo round;
  FUZZ_CHECK(snd::ParseWav(reinterpret_cast<const uint8_t*>(again.data()), again.size(), &round));
  FUZZ_CHECK(round.dataSize == info.dataSize && round.dataOffset == 44);
  return 0;
}
