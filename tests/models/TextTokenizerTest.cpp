// The lexical layer of the text model readers: trimming and cleaning lines,
// splitting values into tokens, and values that run on over lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelsFixture.h"
#include "core/data/TextFile.h"
#include "models/TextTokenizer.h"

namespace {

// Checks the text layer from single strings up to whole files. CleanLine and TrimString prepare
// text, TextTokenizer feeds cleaned lines with one line of lookahead, and TokenReader splits a
// value at its commas. Given a tokenizer as well, the reader pulls in further lines until the
// lookahead starts something new. The helper here drains a reader, so it leaves both the reader
// and its tokenizer moved on.
std::vector<std::string> Tokens(TokenReader& reader) {
  std::vector<std::string> out;
  while (reader.Next()) out.push_back(reader.Token());
  return out;
}

}  // namespace

TEST(TextTokenizerStrings, TrimAndClean) {
  struct Case {
    const char* text;
    const char* set;
    const char* trimmed;
  };
  // The second string is a set of characters: each is stripped from both ends in whatever order it
  // comes, and the inside of the text is kept.
  for (const Case& c : {Case{"  a b  ", " ", "a b"}, Case{"   ", " ", ""}, Case{"", " ", ""},
                        Case{"\"Limb\" ", " \"", "Limb"}, Case{",,x,", ",", "x"}})
    EXPECT_EQ(TrimString(c.text, c.set), c.trimmed) << "'" << c.text << "'";

  struct Clean {
    const char* line;
    const char* cleaned;
  };
  // A semicolon marks a comment in the first column; behind spaces it is kept as text. Tabs become
  // spaces, and the line end is trimmed away.
  for (const Clean& c : {Clean{"; a comment", ""}, Clean{"  ;word", ";word"}, Clean{"\tKey:\t1,2\r\n", "Key: 1,2"},
                         Clean{"   \t  ", ""}})
    EXPECT_EQ(CleanLine(c.line), c.cleaned) << "'" << c.line << "'";
}

TEST(TextTokenizerStrings, SmallHelpers) {
  EXPECT_TRUE(HasNoColonOrBrace("1,2,3"));
  EXPECT_FALSE(HasNoColonOrBrace("Vertices: 1"));
  EXPECT_FALSE(HasNoColonOrBrace("}"));

  // The list has no length, so the closing nullptr is what ends the search; a null list matches
  // nothing.
  const char* const list[] = {"Model:", "Deformer:", nullptr};
  EXPECT_TRUE(StartsWithAny("Deformer: \"Cluster\"", list));
  // The whole prefix has to be there, so text shorter than it does not match.
  EXPECT_FALSE(StartsWithAny("Mode", list));
  EXPECT_FALSE(StartsWithAny("anything", nullptr));

  EXPECT_EQ(AfterLastSpace("Model::Arm Limb"), "Limb");
  EXPECT_EQ(AfterLastSpace("NoSpace"), "NoSpace");
  // A space at the very end leaves an empty word, whereas text without a space comes back whole.
  EXPECT_EQ(AfterLastSpace("ends "), "");
  EXPECT_EQ(ReplaceChar("a\\b\\c", '\\', '/'), "a/b/c");
}

TEST(TokenReaderTest, SplitsOneLine) {
  TokenReader names("\"Model::Arm\", \"Limb\"");
  ASSERT_TRUE(names.Next());
  EXPECT_EQ(names.Token(), "Model::Arm");
  EXPECT_EQ(names.Index(), 0);
  ASSERT_TRUE(names.Next());
  EXPECT_EQ(names.Token(), "Limb");
  EXPECT_EQ(names.Index(), 1);
  EXPECT_FALSE(names.Next());

  // An empty field between two commas ends the value, so the 3 behind it is not reached.
  TokenReader gap("1,2,,3");
  EXPECT_EQ(Tokens(gap), (std::vector<std::string>{"1", "2"}));

  TokenReader empty("");
  EXPECT_FALSE(empty.Next());
  // The index is that of the last token read, so it stands at -1 until there is one.
  EXPECT_EQ(empty.Index(), -1);

  TokenReader numbers("1.5, -2,3e1,4,5");
  // Takes four numbers and leaves the fifth; with three, as below, the call fails.
  ASSERT_TRUE(numbers.ReadFloat4());
  EXPECT_FLOAT_EQ(numbers.Quad()[0], 1.5f);
  EXPECT_FLOAT_EQ(numbers.Quad()[1], -2.0f);
  EXPECT_FLOAT_EQ(numbers.Quad()[2], 30.0f);
  EXPECT_FLOAT_EQ(numbers.Quad()[3], 4.0f);
  TokenReader three("1,2,3");
  EXPECT_FALSE(three.ReadFloat4());
}

class TextTokenizerFile : public ModelsFixture {};

TEST_F(TextTokenizerFile, AdvanceKeepsOneLineOfLookahead) {
  Write("two.txt", "first line\nsecond line\n");
  TextFile file;
  ASSERT_TRUE(file.Open("two.txt", "r"));
  TextTokenizer lines(file);
  // The first Advance fills both the current line and the lookahead; until it has run there is no
  // current line to use.
  lines.Advance();
  EXPECT_EQ(lines.Current(), "first line");
  EXPECT_EQ(lines.Next(), "second line");
  EXPECT_EQ(lines.EndCount(), 0);
  lines.Advance();
  EXPECT_EQ(lines.Current(), "second line");
  EXPECT_EQ(lines.Next(), "");
  // One step past the last line takes EndCount from 0 straight to 2, so code should not wait for
  // exactly 1.
  EXPECT_EQ(lines.EndCount(), 2);
}

TEST_F(TextTokenizerFile, SkipsCommentsAndBlankLinesWithEitherLineEnd) {
  Write("mixed.txt", "; header\r\n\r\n\t  \r\n  Key: 1\r\n;skip\nOther: 2");
  TextFile file;
  ASSERT_TRUE(file.Open("mixed.txt", "r"));
  TextTokenizer lines(file);
  EXPECT_EQ(lines.ReadCleanLine(), "Key: 1");
  EXPECT_EQ(lines.ReadCleanLine(), "Other: 2");
  // The last line has no line end, yet it is returned whole and the end is not counted until the
  // next read.
  EXPECT_EQ(lines.EndCount(), 0);
  EXPECT_EQ(lines.ReadCleanLine(), "");
  EXPECT_TRUE(lines.AtEnd());
}

TEST_F(TextTokenizerFile, ValuesRunOnUntilALineStartsSomethingNew) {
  Write("value.txt", "Vertices: 1,2\n,3,4\n\"5\",\n6\nNormals: 7\n");
  TextFile file;
  ASSERT_TRUE(file.Open("value.txt", "r"));
  TextTokenizer lines(file);
  lines.Advance();
  const std::string value = lines.Current().substr(lines.Current().find(':') + 1);

  TokenReader alone(value);
  EXPECT_EQ(Tokens(alone), (std::vector<std::string>{"1", "2"}));

  // The lines are joined whether the comma closes one line, opens the next or is missing. Reading
  // stops at the line with a colon, which stays in the lookahead for the caller.
  TokenReader continued(value, &lines);
  EXPECT_EQ(Tokens(continued), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(continued.Index(), 5);
  EXPECT_EQ(lines.Next(), "Normals: 7");
}

TEST_F(TextTokenizerFile, AValueEndsAtTheEndOfTheFile) {
  Write("tail.txt", "Values: 1\n2,3");
  TextFile file;
  ASSERT_TRUE(file.Open("tail.txt", "r"));
  TextTokenizer lines(file);
  lines.Advance();
  TokenReader reader("1", &lines);
  EXPECT_EQ(Tokens(reader), (std::vector<std::string>{"1", "2", "3"}));
  // Asking again after the end must keep returning false.
  EXPECT_FALSE(reader.Next());
}

TEST_F(TextTokenizerFile, LongLinesStayWhole) {
  // A value longer than any line buffer: no number may be cut in two.
  std::string numbers;
  // 400 numbers of six digits and 399 commas make a line of 2799 characters.
  for (int i = 0; i < 400; ++i) numbers += (i ? "," : "") + std::to_string(100000 + i);
  Write("long.txt", "A: " + numbers + "\nB: 1\n");
  TextFile file;
  ASSERT_TRUE(file.Open("long.txt", "r"));
  TextTokenizer lines(file);
  lines.Advance();
  EXPECT_EQ(lines.Next(), "B: 1");
  // Drops the "A: " in front, leaving the numbers alone.
  TokenReader reader(lines.Current().substr(3), &lines);
  int count = 0;
  while (reader.Next()) {
    EXPECT_EQ(reader.Token(), std::to_string(100000 + count));
    ++count;
  }
  // Needed besides the loop, which would also pass if the tokens stopped early.
  EXPECT_EQ(count, 400);
}
