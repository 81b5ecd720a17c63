#pragma once
// Ogg Vorbis encoding of 16-bit samples with libvorbisenc, for the starter
// music and streamed sounds (and the tests' stream fixtures). The same
// samples give the same bytes: the stream serial number is fixed.

#include <cstdint>
#include <string>
#include <vector>

// samples are interleaved by channel; quality is libvorbisenc's -0.1 .. 1.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality);
