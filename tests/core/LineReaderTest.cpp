/*
 * Checks the reader that splits data text into lines, dropping indentation, comments and, by
 * default, blank lines. Plain and Tagged run it over a string and collect what its two kinds of
 * callback receive: whole lines, or a tag character with its text. The last test reads the same
 * forms from a package and from an open stream. SkipBlankLines is shared by all reads, so the test
 * that changes it sets it back.
 */
#include "core/files/LineReader.h"

#include <gmock/gmock.h>

#include "FilesFixture.h"

namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

Lines Plain(const std::string& text) {
  Lines out;
  // One callback is given and the other is null, which selects the form of the lines.
  ReadBufferLines(text.c_str(), [&](const std::string& line) { out.push_back(line); }, nullptr);
  return out;
}

Lines Tagged(const std::string& text) {
  Lines out;
  ReadBufferLines(text.c_str(), nullptr, [&](char tag, const std::string& t) {
    // A zero tag stands for a reported blank line; it is spelled out because a zero byte would be
    // hard to see in a failure message.
    out.push_back(tag ? std::string(1, tag) + "|" + t : "<0>|" + t);
  });
  return out;
}

std::string WithLineEnds(const std::string& lf, const char* end) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += end;
    else out += c;
  }
  return out;
}

struct PlainCase {
  const char* what;
  const char* text;  // written with LF; also run as CRLF and as CR
  Lines lines;
};

class PlainLines : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainLines, GiveTheSameLinesForEveryLineEnd) {
  const PlainCase& c = GetParam();
  // The label is worked out from the characters of the line end: CRLF alone has a second one.
  for (const char* end : {"\n", "\r\n", "\r"})
    EXPECT_EQ(Plain(WithLineEnds(c.text, end)), c.lines) << c.what << " with " << (end[1] ? "CRLF" : end[0] == '\n' ? "LF" : "CR");
}

// Quotes carry over line ends, so a '#' on the second line of an open quote stays until the quote
// closes. Before a comment just the run of spaces touching the '#' goes; a tab ends that run and
// protects the space in front of it. The byte-order mark is split from "first" because the f would
// be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Reader, PlainLines,
    ::testing::Values(
        PlainCase{"indentation is dropped", "  \t first\n\tsecond", {"first", "second"}},
        PlainCase{"comment lines, empty lines and tab lines vanish", "# note\n\n\t\t\nkept\n   # indented note", {"kept"}},
        PlainCase{"a comment cuts the spaces before it", "value   # why\nnext#tight", {"value", "next"}},
        PlainCase{"trailing blanks stay without a comment", "a  \nb\t", {"a  ", "b\t"}},
        PlainCase{"a tab before a comment is not a space run", "a \t# c", {"a \t"}},
        PlainCase{"a '#' inside quotes is text", "say \"one # two\" # gone", {"say \"one # two\""}},
        PlainCase{"an open quote runs over line ends", "a \"open # kept\nb # still kept\nc\" # cut\nd # cut", {"a \"open # kept", "b # still kept", "c\"", "d"}},
        PlainCase{"the final line needs no line end", "one\ntwo", {"one", "two"}},
        PlainCase{"inner spaces are kept", "a  b   c", {"a  b   c"}},
        PlainCase{"an empty file gives nothing", "", {}},
        PlainCase{"a byte-order mark at the start is no text", "\xEF\xBB\xBF" "first\n\xEF\xBB\xBF" "second",
                  {"first", "\xEF\xBB\xBF" "second"}}));

TEST(LineReader, TaggedLinesGiveTheTagAndTheTextFromTheFourthCharacter) {
  EXPECT_THAT(Tagged("  N: word # comment"), ElementsAre("N|word"));
  EXPECT_THAT(Tagged("T: \"a # b\""), ElementsAre("T|\"a # b\""));
  // Texts shorter than four characters give an empty text after the tag.
  EXPECT_THAT(Tagged("D:"), ElementsAre("D|"));
  EXPECT_THAT(Tagged("X"), ElementsAre("X|"));
  EXPECT_THAT(Tagged("Q: "), ElementsAre("Q|"));
  // The second and third characters are dropped whatever they are.
  EXPECT_THAT(Tagged("Abcdef"), ElementsAre("A|def"));
  EXPECT_THAT(Tagged("# c\n\nA: 1\r\nB: 2\rC: 3"), ElementsAre("A|1", "B|2", "C|3"));
}

TEST(LineReader, BlankLinesAreReportedOnceWhenAsked) {
  struct Case {
    const char* text;
    Lines plain;
  } cases[] = {
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n  \t\n\nb", {"a", "", "", "b"}},
      {"\nb", {"", "b"}},
      {"a\n# comment\nb", {"a", "b"}},
  };
  // CRLF counts as one line end, so "a\r\n\r\nb" has a single blank line. A line with just spaces
  // and tabs is blank too, but a comment line is not and reports nothing.
  SkipBlankLines = false;
  for (const Case& c : cases) EXPECT_EQ(Plain(c.text), c.plain) << c.text;
  EXPECT_THAT(Tagged("A: x\n\nB: y"), ElementsAre("A|x", "<0>|", "B|y"));
  SkipBlankLines = true;
  EXPECT_THAT(Plain("a\r\n\r\nb"), ElementsAre("a", "b"));
}

TEST(LineReader, AZeroByteEndsTheText) {
  // The length of 14 keeps the bytes after the zero in the string, so it is the reader that stops
  // at "tw".
  EXPECT_THAT(Plain(std::string("one\ntw\0o\nthree", 14)), ElementsAre("one", "tw"));
}

TEST_F(FilesFixture, LinesAreReadFromPackagesFilesAndOpenStreams) {
  WritePackage("main.pak", {{"words/list.txt", "  alpha\r\n# no\r\nbeta"}, {"cdata/tags.txt", "N: name\nD: text"}});
  // The fixture loaded the directories before this package existed, so they are loaded again. The
  // names are then asked for with other capitals than they were stored with.
  PakManager::Get().LoadDirectories();
  Lines lines;
  ReadDataLines("Words/List.txt", [&](const std::string& l) { lines.push_back(l); });
  EXPECT_THAT(lines, ElementsAre("alpha", "beta"));

  Lines tags;
  ReadDataTags("CData/Tags.txt", [&](char tag, const std::string& t) { tags.push_back(std::string(1, tag) + t); });
  EXPECT_THAT(tags, ElementsAre("Nname", "Dtext"));

  lines.clear();
  ReadDataLines("missing.txt", [&](const std::string& l) { lines.push_back(l); });
  EXPECT_TRUE(lines.empty());

  // A stream is read from its beginning whatever its position, and stays open.
  FILE* f = PakFOpen("words/list.txt", "rb");
  ASSERT_NE(f, nullptr);
  // Position 5 lies inside "alpha", so reading on from there would lose its start.
  PakFSeek(f, 5, SEEK_SET);
  ReadStreamDataLines(f, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_THAT(lines, ElementsAre("alpha", "beta"));
  // Closing the stream remains the caller's task, and success here shows that the reader left it
  // open.
  EXPECT_EQ(PakFClose(f), 0);
}

}  // namespace
