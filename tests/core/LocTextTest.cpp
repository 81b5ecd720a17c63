/*
 * Checks three parts of text handling: a lookup that gives the built-in default for an identifier,
 * a conversion from UTF-8 to UTF-16 with a limited capacity, and a parser for a table of quoted
 * fields. The table tests share the one object behind LocFile::Get(), so each loads its own
 * content before it asks for an entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataFixture.h"
#include "core/data/LocText.h"

TEST(LocText, GivesTheBuiltInDefault) {
  EXPECT_STREQ(LocText(10000, "Ormhold"), "Ormhold");
  EXPECT_STREQ(LocText(10018, "Play Combat Voices"), "Play Combat Voices");
}

TEST(ToWide, ConvertsUtf8ToUtf16) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string wide;
  };
  // An ill-formed piece gives one U+FFFD: the two bytes of the overlong form count apiece, while a
  // whole encoded surrogate counts once. A sequence cut off by the end of the string gives
  // nothing.
  const Case cases[] = {
      {"ascii", "OK", u"OK"},
      {"two bytes", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes become a pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
      {"broken sequence resumes at the breaking byte", "\xE2\x82" "A", u"\uFFFD" "A"},
      {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"beyond the last plane", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"cut short by the end", "ok\xE2\x82", u"ok"},
      {"cut short after a lead", "ok\xF0", u"ok"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::u16string(ToWide(c.utf8.c_str())), c.wide) << c.name;
  // A null pointer gives an empty string, not a null result.
  EXPECT_EQ(ToWide(nullptr)[0], 0);
}

TEST(ToWide, LongTextsStopAtTheBufferWithoutSplittingAPair) {
  const std::string ascii(2000, 'x');
  const char16_t* wide = ToWide(ascii.c_str());
  // One unit of the capacity is kept for the closing zero.
  EXPECT_EQ(std::u16string(wide).size(), size_t(kToWideCapacity - 1));

  // 510 units, then a character that needs two: it no longer fits.
  std::string text(510, 'y');
  text += "\xF0\x9F\x98\x80";
  // Had the first half of the pair been written alone, the size would be 511.
  const std::u16string cut(ToWide(text.c_str()));
  EXPECT_EQ(cut.size(), 510u);
  EXPECT_EQ(cut.back(), u'y');
}

TEST(LocFile, ParsesQuotedFieldsWithEscapes) {
  LocFile& file = LocFile::Get();
  file.LoadText(
      "ID,Where,Text\r\n"
      "10017,\"options\",\"Sound Options\"\r\n"
      "10040,\"x\",\"Line one\\nLine two\\t\\\"quoted\\\"\\\\\"\n"
      "10041,\"only one field\"\n"
      "09999,\"low\",\"ignored\"\n"
      "12000,\"high\",\"ignored\"\n"
      "1234\n"
      "10042,\"a\",\"no end quote\n");
  EXPECT_EQ(file.Entry(10017), "Sound Options");
  EXPECT_EQ(file.Entry(10040), "Line one\nLine two\t\"quoted\"\\");
  EXPECT_EQ(file.Entry(10041), "");
  EXPECT_EQ(file.Entry(9999), "");
  EXPECT_EQ(file.Entry(12000), "");
  // A missing end quote closes the field at the line feed, which is not part of the text.
  EXPECT_EQ(file.Entry(10042), "no end quote");
  // The lookup still gives the default.
  EXPECT_STREQ(LocText(10017, "Sound"), "Sound");
}

using LocFileTest = DataFixture;

TEST_F(LocFileTest, LoadsTheTableThroughThePackageLayer) {
  WriteData("Text/LocFile.csv", "header\n10742,\"help\",\"PLAY GUIDE\"\n");
  LocFile& file = LocFile::Get();
  file.Load();
  EXPECT_EQ(file.Entry(10742), "PLAY GUIDE");
}

using LocFileReadTest = DataFixture;

// A table that is there but gives no entry is named once, however often it
// is loaded; a missing one says nothing.
TEST_F(LocFileReadTest, ATableWithoutEntriesIsNamedOnce) {
  LocFile& file = LocFile::Get();
  testing::internal::CaptureStderr();
  file.Load();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The length of 16 is needed because the bytes contain zeros; without it the string would end
  // after eight.
  WriteData("Text/LocFile.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  testing::internal::CaptureStderr();
  file.Load();
  file.Load();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Text/LocFile.csv: no line of an identifier and its text\n");
}
