// Splitting texts into lines and columns.

#include <gtest/gtest.h>

#include "gui/text/TextDevPage.h"
#include "gui/text/TextHelpers.h"

using Pieces = std::vector<std::string>;

TEST(TextHelpersTest, SplittingDropsOrKeepsEmptyPieces) {
  struct Case {
    const char* text;
    const char* delimiters;
    Pieces tokens, kept;
  } cases[] = {
      {"a\nb", "\n", {"a", "b"}, {"a", "b"}},
      {"a\n\nb\n", "\n", {"a", "b"}, {"a", "", "b"}},  // a final empty piece gives nothing
      {"", "\n", {}, {}},
      {"\n", "\n", {}, {""}},
      {"x, y;z", ",; ", {"x", "y", "z"}, {"x", "", "y", "z"}},
  };
  for (const Case& c : cases) {
    // The delimiters are a set of single characters: in "x, y;z" the comma and the space each end
    // a piece, and only SplitKeepEmpty keeps the empty one between them.
    EXPECT_EQ(SplitTokens(c.text, c.delimiters), c.tokens) << c.text;
    EXPECT_EQ(SplitKeepEmpty(c.text, c.delimiters), c.kept) << c.text;
  }
}

TEST(TextHelpersTest, ZipColumnsPadsTheShorterSide) {
  EXPECT_EQ(ZipColumns("a\nb", "1\n2"), "a\t1\nb\t2\n");
  EXPECT_EQ(ZipColumns("a\nb\nc", "1"), "a\t1\nb\t\nc\t\n");
  // A row with no left cell starts with two tabs, while one with no right cell keeps just the
  // single separating tab.
  EXPECT_EQ(ZipColumns("a", "1\n2"), "a\t1\n\t\t2\n");
}

TEST(TextHelpersTest, OccurrencesAndTagFlags) {
  EXPECT_EQ(CountOccurrences("<b1>a<b1>b", "<b1>"), 2);
  // Matches may not overlap: "aa" fits at three positions here, but only 2 count.
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(CountOccurrences("abc", ""), 0);
  EXPECT_TRUE(TagTextHasOne("b1"));
  // The tag text comes without its angle brackets, and a missing digit gives false just as 0 does.
  EXPECT_FALSE(TagTextHasOne("b0"));
  EXPECT_FALSE(TagTextHasOne("b"));
}
