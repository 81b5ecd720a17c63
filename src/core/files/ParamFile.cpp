/*
 * Writes and reads blank-separated tokens on a plain stream, with an optional signature over the
 * file's bytes. A writer reserves a fixed-width slot, goes on writing, and Close() computes the
 * signature from the finished content and overwrites the placeholder. A reader must call
 * VerifySignature() when it stands at the slot, because the position is part of the digest. Both
 * sides use ComputeSignature(), which skips the slot's own bytes.
 */
#include "core/files/ParamFile.h"

#include <climits>
#include <cstdint>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "platform/os/OsPath.h"

namespace {
constexpr char kPlaceholder[] = "################";
// 64 printable characters, no blank: six bits of the digest each.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
static_assert(sizeof kPlaceholder - 1 == ParamFile::kSignatureLength);
static_assert(sizeof kAlphabet - 1 == 64);
}  // namespace

ParamFile::ParamFile(const char* path, bool reading) : mReading(reading) {
  if (!path) return;
  const std::string resolved = os::ResolvePath(path);
  // The writer opens for update because Close() has to read the content back to sign it.
  mStream = reading ? OpenRegularFileOrSay(resolved, "rb") : fopen(resolved.c_str(), "wb+");
}

ParamFile::~ParamFile() { Close(); }

void ParamFile::WriteInt(int value) {
  if (mStream) fprintf(mStream, "%d ", value);
}

void ParamFile::WriteText(const std::string& text) {
  if (mStream) fprintf(mStream, "%s ", text.c_str());
}

void ParamFile::ReserveSignature() {
  if (!mStream) return;
  // The offset is taken before the placeholder is written, so it names the slot's first byte.
  mSlot = ftell(mStream);
  fprintf(mStream, "%s ", kPlaceholder);
}

void ParamFile::ReadToken(std::string& text) {
  text.clear();
  if (!mStream) return;
  for (;;) {
    const int c = PakFGetc(mStream);
    if (c == EOF || c == ' ' || c == 0) break;
    // Characters beyond the limit are still consumed, so the next read starts at the next token.
    if (text.size() < static_cast<size_t>(kMaxToken)) text += static_cast<char>(c);
  }
}

void ParamFile::ReadInt(int& value) {
  std::string token;
  ReadToken(token);
  // atoi's reading: leading white space (a token holds no blank, but tabs
  // and line breaks of a hand-edited file), an optional sign and the leading
  // digits; out-of-range values are held at the ends of int rather than left
  // undefined.
  size_t i = 0;
  while (i < token.size() && (token[i] == '\t' || token[i] == '\n' || token[i] == '\v' || token[i] == '\f' ||
                              token[i] == '\r'))
    ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  int64_t v = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    v = v * 10 + (token[i] - '0');
    // Holding at 2147483648, one above INT_MAX, keeps the multiplication from overflowing and
    // still lets "-2147483648" come out exactly. Without a sign, the last line lowers it to
    // 2147483647.
    if (v > static_cast<int64_t>(INT_MAX) + 1) v = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  value = static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

// Reads the whole file from its beginning whatever the current position, then returns there. The
// flush makes a writer's pending bytes visible to the read, and the closing seek allows writing
// again.
bool ParamFile::ReadContent(std::string& content) {
  content.clear();
  const long at = ftell(mStream);
  if (at < 0 || fflush(mStream) != 0 || fseek(mStream, 0, SEEK_SET) != 0) return false;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, mStream)) > 0) content.append(chunk, n);
  return fseek(mStream, at, SEEK_SET) == 0;
}

std::string ParamFile::ComputeSignature(const std::string& content, long slot) {
  // Two FNV-1a streams of different seeds over every byte outside the slot;
  // the slot's position is mixed in so a moved slot does not verify.
  uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  auto mix = [&](unsigned char c) {
    a = (a ^ c) * 0x100000001b3ull;
    b = (b ^ static_cast<unsigned char>(c + 0x5b)) * 0x100000001b3ull;
  };
  for (size_t i = 0; i < content.size(); ++i) {
    // Leaving the slot out gives the same result whether it holds the placeholder or the final
    // signature, so writer and reader agree.
    if (slot >= 0 && i >= static_cast<size_t>(slot) && i < static_cast<size_t>(slot) + kSignatureLength)
      continue;
    mix(static_cast<unsigned char>(content[i]));
  }
  for (int k = 0; k < 8; ++k) mix(static_cast<unsigned char>(static_cast<uint64_t>(slot) >> (8 * k)));
  std::string out;
  for (int i = 0; i < kSignatureLength; ++i) {
    // Characters 0 to 7 start at successive bytes of a, 8 to 15 at those of b; character 9 uses b
    // shifted by 8. Folding in the next six bits makes each character depend on twelve bits where
    // that many remain.
    const uint64_t bits = i < 8 ? a >> (i * 8) : b >> ((i - 8) * 8);
    out += kAlphabet[(bits ^ (bits >> 6)) & 63];
  }
  return out;
}

bool ParamFile::VerifySignature() {
  if (!mStream) return false;
  // The position must be noted before the token is read, as it is the slot's start that was
  // signed.
  mSlot = ftell(mStream);
  std::string token;
  ReadToken(token);
  if (mSlot < 0 || token.size() != static_cast<size_t>(kSignatureLength)) return false;
  std::string content;
  if (!ReadContent(content)) return false;
  return token == ComputeSignature(content, mSlot);
}

void ParamFile::Close() {
  if (!mStream) return;
  // A reader also sets mSlot when verifying, so the mode is tested as well to keep Close() from
  // writing to its stream.
  if (!mReading && mSlot >= 0) {
    std::string content;
    if (ReadContent(content)) {
      const std::string signature = ComputeSignature(content, mSlot);
      const long at = ftell(mStream);
      if (fseek(mStream, mSlot, SEEK_SET) == 0) {
        fwrite(signature.data(), 1, signature.size(), mStream);
        fseek(mStream, at, SEEK_SET);
      }
    }
  }
  PakFClose(mStream);
  mStream = nullptr;
  mSlot = -1;
}
