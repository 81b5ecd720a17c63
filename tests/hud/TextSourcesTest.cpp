// The text sources of the scroll lists: the rebuild protocol, one row per
// wrapped line with the source's width, the enemy analysis's heading in
// place of its first row, the role advice text and the scavenging text.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "app/game/ScavLinksProvider.h"
#include "gui/TextFixture.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/text/MarkupStyles.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "screens/TextSources.h"
#include "support/ClearPlayer.h"
#include "worldmap/scavenging/RScav.h"
#include "worldmap/scavenging/ScavLinks.h"

namespace {

// 120 pixels hold eight characters of the test font on the 800 x 600 screen;
// a wrapped line keeps the blank it broke at.
class WordsSrc : public TextSrc {
 public:
  WordsSrc() { mWidth = 120; }
  std::string Text() override {
    ++mCalls;
    return mText;
  }
  std::string mText = "aaaa bbbb cccc";
  int mCalls = 0;
};

class WordsIntel : public IntelSrc {
 public:
  WordsIntel() { mWidth = 120; }
  std::string Text() override { return "aaaa bbbb cccc"; }
};

// An analysis that came out empty.
class EmptyIntel : public IntelSrc {
 public:
  std::string Text() override { return ""; }
};

class TextSourcesTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    testsupport::ClearPlayer();
    ClearPageDirty();
  }
  void TearDown() override {
    ClearPageDirty();
    TextTest::TearDown();
  }
  static std::vector<std::string> RowTexts(const InterfaceScrollList& list) {
    std::vector<std::string> texts;
    for (UIRect* row : list.children)
      if (auto* text = dynamic_cast<InterfaceLeftAlignedText*>(row)) texts.push_back(text->mText);
    return texts;
  }
};

}  // namespace

TEST_F(TextSourcesTest, ARebuildRunsOnTheDirtyFlagOrThePageRefreshOnly) {
  WordsSrc source;
  UISimpleScroll scroll;
  scroll.mSource = &source;
  scroll.Update();  // a new source starts dirty
  EXPECT_EQ(source.mCalls, 1);
  EXPECT_EQ(source.mRebuild, 0);
  scroll.Update();
  EXPECT_EQ(source.mCalls, 1);
  source.mRebuild = 1;  // attached again, or its data changed
  scroll.Update();
  EXPECT_EQ(source.mCalls, 2);
  SetPageDirty();
  scroll.Update();
  EXPECT_EQ(source.mCalls, 3);
}

TEST_F(TextSourcesTest, OneRowPerWrappedLineEachTwoPixelsWiderThanTheText) {
  WordsSrc source;
  InterfaceScrollList list;
  source.MakeRows(list);
  EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"aaaa ", "bbbb ", "cccc"}));
  EXPECT_EQ(list.mRowHeight, 0.0f);
  for (const UIRect* row : list.children) EXPECT_EQ(row->width, 122.0f);
  // A rebuild starts from an empty list.
  source.mText = "dddd";
  source.MakeRows(list);
  EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"dddd"}));
  EXPECT_EQ(source.EmptyText(), "None Available");
}

TEST_F(TextSourcesTest, TheEnemyAnalysisHeadingTakesTheFirstRowsPlace) {
  WordsIntel source;
  InterfaceScrollList list;
  source.MakeRows(list);
  ASSERT_EQ(list.children.size(), 3u);
  auto* heading = dynamic_cast<IntelSrcHeading*>(list.children[0]);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->width, 0.0f);
  EXPECT_EQ(heading->height, 0.0f);
  EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"bbbb ", "cccc"}));
  // Without rows there is no heading either.
  EmptyIntel empty;
  InterfaceScrollList none;
  empty.MakeRows(none);
  EXPECT_TRUE(none.children.empty());
  EXPECT_EQ(IntelSrcHeading::Label(-1), "");
}

TEST_F(TextSourcesTest, TheRoleAdviceWithoutASelectedCrewMemberIsTheAutoEquipPartAlone) {
  const std::string expected =
      "\n\n\n\n<|5>" + MarkupTitle("AUTO-EQUIP") +
      "\r\nThe <b1>Auto-Equip<b0> system takes a <b1>Role<b0> as a <b1>Hint<b0> to what items and abilities should be "
      "equipped.\n\nDue to lack of items, or a low <b1>Carry Capacity<b0> units may use less equipment than you would "
      "want.\n\nIn that case it is best to switch to <b1>Manual Equip<b0> and choose the right equipment.";
  EXPECT_EQ(GetUnitRoleSrc().Text(), expected);
  EXPECT_EQ(GetUnitRoleSrc().mTextStyle.mFont, 10);
  EXPECT_EQ(GetUnitRoleSrc().mTextStyle.mSize, 20.0f);
  EXPECT_EQ(GetUnitBioSrc().Text(), "");
  EXPECT_EQ(GetResSrc().Text(), "");
}

TEST_F(TextSourcesTest, TheRoleTableAndTheSourcesWidths) {
  EXPECT_STREQ(UnitRoleName(0), "Assault");
  EXPECT_STREQ(UnitRoleName(3), "Skirmisher");
  EXPECT_STREQ(UnitRoleName(9), "Priest");
  EXPECT_STREQ(UnitRoleName(10), "");
  EXPECT_STREQ(UnitRoleName(-1), "");
  EXPECT_STREQ(UnitRoleDescription(7),
               "Support units use specialized weapons and skills that erode the strength of enemies and boost that of "
               "their own side.");
  EXPECT_EQ(GetResSrc().Width(), 254);
  UIScreenSize = {800, 600};
  EXPECT_EQ(GetUnitBioSrc().Width(), 2 * 800 + 1024);
  GetScavSrc().mRebuild = 0;
  MarkScavTextDirty();
  EXPECT_EQ(GetScavSrc().mRebuild, 1);
}

TEST_F(TextSourcesTest, TheScavengingSourceGivesTheLocationThenTheLootAndTheExpeditionMarksIt) {
  RScav& scav = RScav::Get();
  const std::string header = scav.mHeaderText, collected = scav.mCollectedText;
  scav.mHeaderText = "Type:\tFACTORY B7\n";
  scav.mCollectedText = "Scrap x 4\n\r";
  EXPECT_EQ(GetScavSrc().Text(), "Type:\tFACTORY B7\n\n\nScrap x 4\n\r");
  // The loot text rebuilt, the game's links mark the source for its list.
  ScavLinks* before = &ScavLinks::Get();
  InstallScavLinks();
  GetScavSrc().mRebuild = 0;
  scav.RebuildCollectedText();
  EXPECT_EQ(GetScavSrc().mRebuild, 1);
  ScavLinks::Install(before);
  scav.mHeaderText = header, scav.mCollectedText = collected;
  ClearPageDirty();
}

// The lists sit on the skin's "CentreBright" panels (gradient 6); their plain
// text must read on that body: a contrast of at least 4.5 to 1.
TEST_F(TextSourcesTest, PlainTextReadsOnTheDarkPanelsItSitsOn) {
  std::ifstream in(std::string(ORMHOLD_SOURCE_DIR) + "/data/GUIRenderer/Skin/Gradients.txt");
  ASSERT_TRUE(in);
  std::string line, body;
  bool inSix = false;
  while (std::getline(in, line)) {
    if (line.rfind("gradient ", 0) == 0) inSix = line == "gradient 6";
    if (inSix && line.rfind("colour", 0) == 0) body = line.substr(line.rfind(':') + 1);
  }
  ASSERT_EQ(body.size(), 6u) << "the panel body's colour";
  const auto luminance = [](uint32_t rgb) {
    double sum = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
      const double v = double((rgb >> (16 - 8 * c)) & 0xFF) / 255.0;
      sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const double panel = luminance(uint32_t(std::stoul(body, nullptr, 16)));
  const double text = luminance(WordsSrc().mColour & 0xFFFFFFu);
  EXPECT_GE((std::max(text, panel) + 0.05) / (std::min(text, panel) + 0.05), 4.5);
}
