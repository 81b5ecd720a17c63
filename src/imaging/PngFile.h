#pragma once
// PNG through libpng, framed the game's way: the reader decodes one picture
// at a time from a stream the caller opened with PakFOpen (so pictures inside
// packages read the same as loose files), and the writer makes a plain file.
//
// The reader's state belongs to the calling thread: pictures decode on
// several threads at once. Every reader follows the same order: open the stream; Init, going on only
// when it returned 0; GetBackground; GetImage(2.2); take the rows;
// Cleanup(true); close the stream with PakFClose.

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <string>

namespace PngReader {

enum InitResult {
  PNG_INIT_OK = 0,
  PNG_INIT_NOT_PNG = 1,     // the stream does not start with the PNG signature
  PNG_INIT_BAD_HEADER = 2,  // libpng failed on the header, or the picture's size is refused
  PNG_INIT_NO_MEMORY = 4,
};

// Reads the signature and the header chunks. The size the header claims must
// be sane and must fit in what is left of the stream (a picture cannot be
// squeezed beyond what deflate can reach), or the header is refused.
int Init(FILE* stream, uint32_t* width, uint32_t* height);
// Init on a whole file already in memory, which must stay until Cleanup.
int InitMemory(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);

// 0 with the colour of the bKGD chunk (scaled to 8 bits), 1 when the file has
// none, 2 when libpng failed.
int GetBackground(uint8_t* red, uint8_t* green, uint8_t* blue);

// Decodes the whole picture: rows from the top down, rowBytes apart, 8 bits a
// channel, 3 channels (red, green, blue) or 4 (with alpha). Palettes and grey
// become RGB, transparency becomes alpha, 16-bit channels keep their high
// byte. Gamma is corrected only when the file states its gamma. Null when
// decoding failed (the structures are then gone). The rows stay owned by the
// reader until Cleanup(true); after Cleanup(false) the caller frees them with
// delete[].
uint8_t* GetImage(double displayExponent, int* channels, uint32_t* rowBytes);

// Frees the decoded rows when asked, destroys the libpng structures.
void Cleanup(bool freeImage);

// libpng's warnings and errors ("libpng warning: ", "libpng error: ", the
// message, a line end) go to standard error as they happen; with a text
// given, the calling thread's are appended to it instead, so that a picture
// decoded on a worker reports at the moment its result is taken. Null goes
// back to standard error.
void KeepMessages(std::string* messages);

// The libpng and zlib versions compiled against and in use, to standard error.
void PrintVersions();

// One pixel of the decoded rows (3 or 4 bytes: red, green, blue and alpha)
// as the game's 32-bit pixels hold it: blue, green, red, alpha, with alpha
// 255 for a picture without it. Pictures of either channel count come out
// alike, whatever program saved them.
inline void ToBgra(const uint8_t* pixel, int channels, uint8_t* out) {
  out[0] = pixel[2];
  out[1] = pixel[1];
  out[2] = pixel[0];
  out[3] = channels >= 4 ? pixel[3] : 255;
}

}  // namespace PngReader

// An 8-bit RGBA PNG, not interlaced: 4 bytes a pixel (red, green, blue,
// alpha), rows width x 4 bytes apart, buffer row 0 the top row. False when the
// file cannot be created or written; a partly written file is left behind.
bool SavePng(const char* path, const void* pixels, int32_t width, int32_t height);
