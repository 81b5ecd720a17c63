// The parameter file stream over arbitrary files, and a write-then-read of
// tokens taken from the input, whose signature must verify.

#include <string>
#include <vector>

#include "FuzzTempFile.h"
#include "core/files/ParamFile.h"

namespace {
std::string PrfPath() { return FuzzScratchFile(".prf"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile(PrfPath(), data, size)) return 0;
  {
    ParamFile in(PrfPath().c_str(), true);
    FUZZ_CHECK(!in.Failed());
    int format = 0;
    in.ReadInt(format);
    // The result is ignored, since arbitrary bytes may or may not carry a matching signature.
    in.VerifySignature();
    std::string token;
    // One round more than the file has bytes, so that reading is also tried at its end.
    for (size_t i = 0; i <= size; ++i) {
      in.ReadToken(token);
      FUZZ_CHECK(token.size() <= static_cast<size_t>(ParamFile::kMaxToken));
      FUZZ_CHECK(token.find(' ') == std::string::npos && token.find('\0') == std::string::npos);
      int v;
      in.ReadInt(v);
    }
  }

  std::vector<std::string> tokens;
  std::string current;
  // Splits the input at spaces and zero bytes, the two characters a token may not hold. Empty
  // pieces are dropped, so "ab", two spaces and "c" give two tokens, and a piece over kMaxToken
  // loses its tail.
  for (size_t i = 0; i < size && tokens.size() < 64; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == ' ' || c == 0) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else if (current.size() < static_cast<size_t>(ParamFile::kMaxToken)) {
      current += c;
    }
  }
  if (!current.empty() && tokens.size() < 64) tokens.push_back(current);
  // Inputs under 100 bytes give a negative number, so the sign is tested too: 40 bytes give -60.
  const int format = static_cast<int>(size) - 100;
  {
    // The inner scope destroys the writer before the same path is opened for reading.
    ParamFile out(PrfPath().c_str(), false);
    FUZZ_CHECK(!out.Failed());
    out.WriteInt(format);
    out.ReserveSignature();
    for (const std::string& t : tokens) out.WriteText(t);
  }
  ParamFile in(PrfPath().c_str(), true);
  int readFormat = 0;
  in.ReadInt(readFormat);
  FUZZ_CHECK(readFormat == format);
  // Verified right after the number, the place where the writer reserved the signature, and before
  // any token is read.
  FUZZ_CHECK(in.VerifySignature());
  std::string token;
  for (const std::string& t : tokens) {
    in.ReadToken(token);
    FUZZ_CHECK(token == t);
  }
  return 0;
}
