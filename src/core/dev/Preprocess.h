#pragma once
// Keeps a generated include file in step with the source file it is derived
// from: the input is turned line by line into the output text, and when that
// differs from the file on disk the file is written and the developer is told
// to rebuild.

#include <optional>
#include <string>

class Preprocess {
 public:
  // Neither path is owned.
  Preprocess(const char* input, const char* output) : mInput(input), mOutput(output) {}
  virtual ~Preprocess() = default;

  // What ProcessLine asks for.
  enum LineResult { SKIP_LINE = 0, EMIT_LINE = 1, STOP = 2 };

  virtual void Begin() {}
  virtual int ProcessLine(const std::string& line, std::string& out) = 0;
  virtual std::string Trailer() { return {}; }

  // Regenerate, and on a change tell the developer; whether the file changed.
  bool Update();
  // Writes the output when its text differs from the file (or the file is
  // missing); whether it wrote. An input that cannot be read writes nothing.
  bool Regenerate();
  // The output text, each emitted line ended by CR LF, then the trailer;
  // nothing when the input cannot be read.
  std::optional<std::string> Generate();

  const char* InputPath() const { return mInput; }
  const char* OutputPath() const { return mOutput; }

 private:
  const char* mInput;
  const char* mOutput;
};
