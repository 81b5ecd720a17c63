/*
 * Runs the generator that turns an enum in a header into a list of quoted names, and checks that
 * the game's name tables agree with their enums. The fixture gives each test a scratch folder with
 * one input and one output path, and its Generate helper writes a header there and returns the
 * text CodeNames makes of it. Further tests cover when the output file is rewritten, when a notice
 * is printed, and how a subclass of Preprocess steers the work line by line. The lookup tests at
 * the end need no files.
 */
#include "core/dev/Preprocess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/dev/CodeNames.h"
#include "core/dev/GameCodeNames.h"
#include "events/CustomEventCodes.h"
#include "events/EventCodes.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class PreprocessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without its
    // folder.
    ASSERT_TRUE(mScratch.Make("pre"));
    dir = mScratch.Path();
    input = (dir / "Codes.h").string();
    output = (dir / "Codes.inl").string();
  }
  void TearDown() override { mScratch.Remove(); }

  void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
    // the statement, so the file is complete before anything reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Generate(const std::string& header, const char* marker = nullptr) {
    Write(input, header);
    // The object keeps the two path pointers, so the strings behind them must outlive it; here
    // they are fixture members. No name table is needed to generate.
    CodeNames names(input.c_str(), output.c_str(), nullptr, 0, marker);
    return names.Generate().value_or("<none>");
  }

  testsupport::ScratchFolder mScratch;
  fs::path dir;
  std::string input, output;
};

// The 0 is unquoted so that it becomes the null entry that closes a table; the game table test
// finds it right after "__END__".
const char* const kTrailer = "\"__END__\",\r\n0,\r\n";

}  // namespace

TEST_F(PreprocessTest, EnumeratorsBecomeQuotedNames) {
  EXPECT_EQ(Generate("enum Codes\n{\n\tA,\n\tB, // the second\n};\n"),
            std::string("\"A\",\r\n\"B\",\r\n") + kTrailer);
}

// The rules work on lines, not on C++ grammar. The text before the comma is the name, so "A = 4"
// is kept whole and a last B without a comma is lost. Directives are dropped without being
// evaluated, so a B under #if 0 is still listed.
TEST_F(PreprocessTest, LineRules) {
  struct Case {
    const char* what;
    const char* header;
    const char* names;
  } cases[] = {
      {"CRLF line ends", "enum E {\r\n  ONE,\r\n  TWO,\r\n};\r\n", "\"ONE\",\r\n\"TWO\",\r\n"},
      {"a last enumerator without a comma is dropped", "enum E {\n A,\n B\n};\n", "\"A\",\r\n"},
      {"an initialiser stays part of the name", "enum E {\n A = 4,\n};\n", "\"A = 4\",\r\n"},
      {"nothing after the closing brace", "enum E {\n A,\n};\nenum F {\n B,\n};\n", "\"A\",\r\n"},
      {"nothing on the line of the brace", "enum E { A,\n B,\n};\n", "\"B\",\r\n"},
      {"lines without a comma are skipped", "enum E {\n// first\n A,\n\n B,\n};\n",
       "\"A\",\r\n\"B\",\r\n"},
      {"hash comments and directives are dropped", "#pragma once\nenum E {\n A, # x\n#if 0\n B,\n};\n",
       "\"A\",\r\n\"B\",\r\n"},
      {"commas before the list are ignored", "// one, two\nenum E {\n A,\n};\n", "\"A\",\r\n"},
      {"no enum at all", "int x, y;\n", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Generate(c.header), std::string(c.names) + kTrailer) << c.what;
}

TEST_F(PreprocessTest, StartMarkerSkipsEarlierLists) {
  const std::string header =
      "enum Early {\n  EARLY_A,\n};\n"
      "// $TUTORIAL_TRIGGERS\n"
      "enum Late {\n  LATE_A,\n  LATE_B,\n};\n";
  EXPECT_EQ(Generate(header, "$TUTORIAL_TRIGGERS"),
            std::string("\"LATE_A\",\r\n\"LATE_B\",\r\n") + kTrailer);
  // Without a marker the first list is taken, and its closing brace ends the output before the
  // second is reached.
  EXPECT_EQ(Generate(header), std::string("\"EARLY_A\",\r\n") + kTrailer);
  // A marker that never comes: no names.
  EXPECT_EQ(Generate(header, "$ABSENT"), kTrailer);
}

TEST_F(PreprocessTest, UpdateWritesOnlyOnChangeAndTellsOnce) {
  Write(input, "enum E {\n  A,\n};\n");
  CodeNames names(input.c_str(), output.c_str(), nullptr, 0, nullptr);
  setenv("ORMHOLD_NO_MESSAGEBOX", "1", 1);  // the notice goes to standard error
  testing::internal::CaptureStderr();
  EXPECT_TRUE(names.Update());   // the output is missing: written
  EXPECT_FALSE(names.Update());  // equal now: nothing written, nothing said
  // The capture spans both Update calls, so a second notice would double this text.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ormhold: Rebuild with New " + output + "\n");
  EXPECT_EQ(Read(output), std::string("\"A\",\r\n") + kTrailer);

  Write(output, "stale");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(names.Regenerate());  // Regenerate alone says nothing
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Read(output), std::string("\"A\",\r\n") + kTrailer);
}

TEST_F(PreprocessTest, UnreadableInputWritesNothing) {
  const std::string missing = (dir / "missing.h").string();  // the paths are not copied
  CodeNames names(missing.c_str(), output.c_str(), nullptr, 0, nullptr);
  EXPECT_FALSE(names.Generate().has_value());
  // Known contents make any write visible, even one of an empty list.
  Write(output, "kept");
  setenv("ORMHOLD_NO_MESSAGEBOX", "1", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(names.Update());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Read(output), "kept");
}

TEST_F(PreprocessTest, SubclassesDecidePerLine) {
  // A preprocessor that upper-cases lines until one reads "stop".
  struct Upper : Preprocess {
    using Preprocess::Preprocess;
    // Counts the Begin calls; one Generate must make exactly one.
    int begun = 0;
    void Begin() override { ++begun; }
    int ProcessLine(const std::string& line, std::string& out) override {
      if (line == "stop") return STOP;
      if (line == "skip") return SKIP_LINE;
      out = line;
      for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return EMIT_LINE;
    }
  };
  // The override only changes case, so the missing indent and "# note" in the result show that the
  // base class strips both before ProcessLine sees the line. "three" comes after STOP and is never
  // reached.
  Write(input, "  one\nskip\ntwo # note\nstop\nthree\n");
  Upper up(input.c_str(), output.c_str());
  EXPECT_EQ(up.Generate().value(), "ONE\r\nTWO\r\n");
  EXPECT_EQ(up.begun, 1);
}

TEST(CodeNames, LooksNamesUp) {
  static const char* const table[] = {"INVALIDID", "SHOW_MENU", "SHOW_PANEL", "__END__", nullptr};
  // The count of 5 includes the null entry, so index 4 is in range and still has to read as an
  // empty string.
  CodeNames names("in", "out", table, 5, nullptr);
  EXPECT_EQ(names.IndexOf("SHOW_MENU"), 1);
  EXPECT_EQ(names.IndexOf("show_menu"), -1);
  EXPECT_EQ(names.IndexOf("ABSENT"), -1);
  EXPECT_EQ(names.IndexOf("__END__"), 3);
  EXPECT_STREQ(names.Name(2), "SHOW_PANEL");
  EXPECT_STREQ(names.Name(-1), "");
  EXPECT_STREQ(names.Name(5), "");
  EXPECT_STREQ(names.Name(4), "");  // the null end reads as empty
}

TEST(CodeNames, GameTablesFollowTheirHeaders) {
  CodeNames& events = EventCodeNames();
  // A name's index must equal its enum value; one name missing from the table would shift all that
  // follow.
  EXPECT_EQ(events.IndexOf("INVALIDID"), INVALIDID);
  EXPECT_EQ(events.IndexOf("SHOW_MENU"), 1);
  EXPECT_EQ(events.IndexOf("SHOW_PANEL"), SHOW_PANEL);
  EXPECT_EQ(events.IndexOf("MAX_BASIC_EVENT"), MAX_BASIC_EVENT);
  EXPECT_STREQ(events.Name(MAX_BASIC_EVENT + 1), "__END__");
  // Values 0 to MAX_BASIC_EVENT take MAX_BASIC_EVENT + 1 entries, and "__END__" and the null add
  // two.
  EXPECT_EQ(events.Count(), MAX_BASIC_EVENT + 3);
  EXPECT_EQ(EventCodes[MAX_BASIC_EVENT + 2], nullptr);

  CodeNames& triggers = CustomEventCodeNames();
  EXPECT_EQ(triggers.IndexOf("S_TIME"), S_TIME);
  EXPECT_EQ(triggers.IndexOf("S_FATE"), S_FATE);
  EXPECT_STREQ(triggers.Name(S_COMBAT), "S_COMBAT");
  // The tutorial's twenty triggers, S_TIME = 0 to S_FIRETEAM_CREATE = 19.
  EXPECT_EQ(triggers.IndexOf("S_SELECT_VAULT_ITEM_TRUEMISSION"), 7);
  EXPECT_EQ(triggers.IndexOf("S_FIRETEAM_CREATE"), 19);
  EXPECT_EQ(S_FIRETEAM_CREATE, 19);
  EXPECT_STREQ(triggers.Name(20), "__END__");
  EXPECT_EQ(triggers.Count(), 22);
  EXPECT_EQ(CustomEventCodes[21], nullptr);
}
