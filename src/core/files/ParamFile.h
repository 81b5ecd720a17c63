#pragma once
// A small file of text tokens, each followed by one blank, with an optional
// 16-character signature slot that tells whether the file was changed
// outside the game. Opened directly (no package or override lookup); to read,
// only a regular file opens, and a name that is another kind of file (a FIFO,
// a folder) is reported as unreadable.

#include <cstdio>
#include <string>

class ParamFile {
 public:
  static constexpr int kSignatureLength = 16;
  static constexpr int kMaxToken = 127;

  ParamFile(const char* path, bool reading);
  ~ParamFile();
  ParamFile(const ParamFile&) = delete;
  ParamFile& operator=(const ParamFile&) = delete;

  bool Failed() const { return mStream == nullptr; }

  void WriteInt(int value);
  // The text must hold no blank.
  void WriteText(const std::string& text);
  // Remembers this position as the slot and writes the placeholder.
  void ReserveSignature();

  // Characters up to a blank, a zero byte or the end; the blank is consumed.
  // At most kMaxToken characters are kept, the rest of a longer token is dropped.
  void ReadToken(std::string& text);
  // 0 for a token that is not a number, also past the end.
  void ReadInt(int& value);
  // Reads the slot's token here and checks it against the file's content.
  bool VerifySignature();

  // A writer with a reserved slot fills it in first.
  void Close();

  // The signature of a file's bytes, the 16 at the slot left out.
  static std::string ComputeSignature(const std::string& content, long slot);

 private:
  bool ReadContent(std::string& content);

  bool mReading;
  FILE* mStream = nullptr;
  long mSlot = -1;
};
