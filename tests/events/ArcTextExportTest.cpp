// The developer exports of the story's words: every titled entry's intro and
// outcome as the message page pages them, and the two tool writers.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/pages/ArcTextExport.h"
#include "events/pages/TextPages.h"
#include "gui/text/TextState.h"
#include "gui/text/TextStyle.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace {

// One line a paragraph, so the pages show plainly.
std::vector<std::string> OneLine(const std::string& paragraph) { return {paragraph}; }

const char kHead[] = "<HEAD><TITLE>Basic HTML Sample Page</TITLE></HEAD><BODY BGCOLOR=\"WHITE\">";

class ArcTextExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.MakeAndEnter("arctext"));
    SetParagraphWrapper(&OneLine);
  }
  void TearDown() override { SetParagraphWrapper(nullptr); }
  testsupport::ScratchFolder mFolder;
};

TEST_F(ArcTextExportTest, TitledEntriesWithTheirPagesInTurningColours) {
  StoryDB db;
  StoryEntry* first = db.AddEntry(0, 0, "arc", "", "");
  first->mName = "O1";
  first->mTitle = "First %d Landing";  // written as text, never a format
  // Six one-line paragraphs: four on the first page, two on the second.
  first->mIntroA = "a\nb\nc\nd\ne\nf";
  first->mOutcomeA = "done";
  StoryEntry* untitled = db.AddEntry(0, 1, "arc", "", "");
  untitled->mName = "O2";
  untitled->mIntroA = "never shown";
  StoryEntry* second = db.AddEntry(0, 2, "arc", "", "");
  second->mName = "V1";
  second->mTitle = "Volgar";
  second->mIntroA = "#writer's note\nhello";
  second->mOutcomeA = "bye";
  second->mOutcomeB = "other";
  second->mOutcomeVariant = 1;

  ExportArcText();
  EXPECT_EQ(testsupport::ReadFile("Out/ArcText.html"),
            std::string(kHead) +
                "<H1>O1: First %d Landing</H1><br>"
                "<H2>INTRO x2</H2><font color = \"000000\">a<br>b<br>c<br>d<br></font>"
                "<font color = \"666666\">e<br>f<br></font>"
                "<H2>OUTRO x1</H2><font color = \"000000\">done<br></font>"
                "<H1>V1: Volgar</H1><br>"
                "<H2>INTRO x1</H2><font color = \"000000\">hello<br></font>"
                "<H2>OUTRO x1</H2><font color = \"000000\">other<br></font>"
                "</body>");
}

TEST_F(ArcTextExportTest, LineGroupsAndCutTextInTheirColours) {
  ExportLineGroups("Out\\Groups.html", {{"one", ""}, {"two"}, {"three"}, {"four"}});
  EXPECT_EQ(testsupport::ReadFile("Out/Groups.html"),
            std::string(kHead) +
                "<font color = \"FF4444\">one<br>_<br></font></br>"
                "<font color = \"44FF44\">two<br></font></br>"
                "<font color = \"4444FF\">three<br></font></br>"
                "<font color = \"FF4444\">four<br></font></br></body>");

  // Cuts out of order or past the end are ignored; the sixth piece stays red.
  ExportCutText("Out\\Cut.html", "ab\ncdefgh", {1, 3, 2, 4, 5, 6, 7, 40});
  EXPECT_EQ(testsupport::ReadFile("Out/Cut.html"),
            std::string(kHead) +
                "<font color = \"000000\">a</font><font color = \"666666\">b<br></font>"
                "<font color = \"44AA44\">c</font><font color = \"00DD00\">d</font>"
                "<font color = \"FF0000\">e</font><font color = \"FF0000\">f</font>"
                "<font color = \"FF0000\">gh</font></body>");
}

// The glyph look-up runs under the large style and leaves the style in force
// as it was, over a text with every skipped character and a cut sequence.
TEST(TextGlyphsTest, PreloadingRestoresTheStyleInForce) {
  PushTextStyle(MakeNarrowTextStyle());
  const int depth = GetTextStyleDepth();
  PreloadTextGlyphs("#Caf\xC3\xA9\r\nline two\xE2\x80");
  EXPECT_EQ(GetTextStyleDepth(), depth);
  EXPECT_EQ(CurrentTextStyle().mFont, MakeNarrowTextStyle().mFont);
  PopTextStyle();
}

}  // namespace
