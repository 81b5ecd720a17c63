#pragma once
// RIFF WAVE files of the sound cues: mono PCM, 8 or 16 bits, in the
// canonical layout ("RIFF", "WAVE", a "fmt " chunk at byte 12 whose fields
// sit at bytes 20 to 35, and a "data" chunk between bytes 36 and 399).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/SoundTypes.h"

namespace snd {

struct WavInfo {
  PcmFormat format;
  size_t dataOffset = 0;  // the first sample byte
  size_t dataSize = 0;    // whole sample frames
};

// Reads the header. False (the file is refused) when the form is not the
// canonical one above, the format fields disagree with each other, the
// "data" tag is missing, or the data it claims runs past the file's end.
bool ParseWav(const uint8_t* bytes, size_t size, WavInfo* info);

// The canonical 44-byte header followed by the samples.
std::string MakeWav(const PcmFormat& format, const void* samples, size_t bytes);

}  // namespace snd
