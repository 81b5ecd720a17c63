#pragma once
// The lexical layer of the text model readers: cleaned, non-empty lines with
// one line of lookahead, and comma-separated values that may run on over the
// lines that follow them. The string helpers serve the script readers too.

#include <cstdint>
#include <string>

class TextFile;

// The text without leading and trailing characters of the set; empty when
// every character is in it.
std::string TrimString(const std::string& text, const char* set);
// A line starting with ';' is a comment and comes back empty; otherwise tabs
// and line ends become spaces and the spaces around it go.
std::string CleanLine(const std::string& line);
bool HasNoColonOrBrace(const std::string& line);
// The list ends with a null pointer.
bool StartsWithAny(const std::string& text, const char* const* list);
// The text after its last space, or all of it when it has none.
std::string AfterLastSpace(const std::string& text);
std::string ReplaceChar(std::string text, char from, char to);

// One whole line of the file, without its line end, however long it is.
// False at the end of the file.
bool ReadTextLine(TextFile& file, std::string& line);

class TextTokenizer {
 public:
  static constexpr int32_t kAtEnd = 2;

  explicit TextTokenizer(TextFile& source) : mSource(source) {}

  // The next cleaned line that is not empty; empty once the file is spent,
  // and from then on mEndCount is kAtEnd.
  std::string ReadCleanLine();
  // The first call fills both lines; each later one moves next into current.
  void Advance();

  const std::string& Current() const { return mCurrent; }
  const std::string& Next() const { return mNext; }
  int32_t EndCount() const { return mEndCount; }
  bool AtEnd() const { return mEndCount >= kAtEnd; }

 private:
  TextFile& mSource;
  std::string mCurrent;
  std::string mNext;
  std::string mRaw;  // the file's line being read, kept for its room
  int32_t mEndCount = 0;
  bool mPrimed = false;
};

class TokenReader {
 public:
  explicit TokenReader(std::string text, TextTokenizer* source = nullptr)
      : mText(std::move(text)), mSource(source) {}

  // The next token of this text. An empty field ends the tokens: "1,2,,3"
  // gives 1 and 2 only.
  bool NextInLine();
  // The same, but with a source a value that ends its line continues on the
  // source's next line unless that line starts something new (holds ':' or
  // '}') or the file is spent. One line is taken per call.
  bool Next();
  float AsFloat() const;
  // Four tokens into Quad(); false as soon as one is missing.
  bool ReadFloat4();

  int32_t Index() const { return mIndex; }
  const std::string& Token() const { return mToken; }
  const std::string& Text() const { return mText; }
  const float* Quad() const { return mQuad; }

 private:
  int32_t mIndex = -1;
  size_t mPos = 0;
  std::string mToken;
  std::string mText;
  TextTokenizer* mSource = nullptr;
  float mQuad[4] = {0, 0, 0, 0};
};
