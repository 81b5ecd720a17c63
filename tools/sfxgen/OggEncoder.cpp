/*
 * Encodes interleaved 16-bit samples into a complete Ogg Vorbis stream held in a string. The three
 * header packets are flushed to pages first, so audio starts on a fresh page; then chunks of
 * samples pass through analysis blocks, packets and pages until the end of the stream.
 */
#include "sfxgen/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality) {
  std::string out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // The encoder refuses settings it has no mode for; the caller then gets an empty string.
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4F524D48);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  auto append = [&out](const ogg_page& p) {
    out.append(reinterpret_cast<const char*>(p.header), size_t(p.header_len));
    out.append(reinterpret_cast<const char*>(p.body), size_t(p.body_len));
  };
  while (ogg_stream_flush(&os, &page)) append(page);

  // Counts whole frames; leftover samples of an incomplete last frame are dropped.
  const size_t frames = samples.size() / size_t(channels);
  constexpr size_t kChunk = 4096;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min(kChunk, frames - done);
    if (n == 0) {
      // Writing zero frames tells libvorbis that the input has ended, so it can mark the last
      // packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = samples[(done + i) * size_t(channels) + size_t(c)] / 32768.0f;
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          append(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &page)) {
        append(page);
        if (ogg_page_eos(&page)) eos = true;
      }
      // Ends the loop even if no page carried the end mark; n would stay 0 from here on.
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // Cleared last, because the encoder state refers to it.
  vorbis_info_clear(&vi);
  return out;
}
