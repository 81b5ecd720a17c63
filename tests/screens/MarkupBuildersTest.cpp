// The markup text builders every info text and tooltip uses: the colour tag
// of each palette entry, the title, heading and highlight forms, and the
// plain ASCII upper-casing that no locale changes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/text/MarkupStyles.h"
#include "gui/tree/UIColours.h"

namespace {

TEST(MarkupBuilders, EachPaletteEntryHasItsFixedFourNibbleTag) {
  const struct {
    int index;
    uint32_t colour;
    const char* tag;
  } rows[] = {{0, 0xFFFF00FFu, "<#FF0F>"},  {1, 0xFFFFFFFFu, "<#FFFF>"},  {2, 0xFF18130Fu, "<#F110>"},
              {3, 0xFF51AB92u, "<#F5A9>"},  {4, 0xFFFC9A37u, "<#FF93>"},  {5, 0xFFEAF5BBu, "<#FEFB>"},
              {6, 0xFF27382Eu, "<#F232>"},  {7, 0xFF2E5143u, "<#F254>"},  {8, 0xFF382E27u, "<#F322>"},
              {9, 0xFFE32728u, "<#FE22>"},  {10, 0xFF80FE07u, "<#F8F0>"}, {11, 0xFF52AC93u, "<#F5A9>"},
              {12, 0xFF861112u, "<#F811>"}, {13, 0xFF1285C4u, "<#F18C>"}};
  for (const auto& r : rows) {
    EXPECT_EQ(GetUIColour(r.index), r.colour) << r.index;
    EXPECT_EQ(UIColourTag(r.index), r.tag) << r.index;
  }
  // Teal and its near twin share one tag.
  EXPECT_EQ(UIColourTag(3), UIColourTag(11));
}

TEST(MarkupBuilders, TitleHeadingAndHighlightWrapTheirTextAndCloseWhatTheyOpen) {
  const struct {
    std::string (*build)(const std::string&);
    const char* text;
    const char* expected;
  } rows[] = {
      {MarkupTitle, "RECON DRONE", "<#FF93><b1>RECON DRONE<b0><#>"},
      {MarkupTitle, "", "<#FF93><b1><b0><#>"},
      {MarkupHeading, "Dmg:", "<#F5A9><b1>Dmg:<b0><#>"},
      {MarkupHeading, "", "<#F5A9><b1><b0><#>"},
      {MarkupHighlight, "12 days", "<#F5A9>12 days<#>"},
      {MarkupHighlight, "", "<#F5A9><#>"},
      // Markup inside the text passes as it is: its "<#>" pops the colour early.
      {MarkupHeading, "Cost<#> 5", "<#F5A9><b1>Cost<#> 5<b0><#>"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.build(r.text), r.expected) << '"' << r.text << '"';
}

// A Latin-1 locale compiled into a temporary folder, in which the C library's
// toupper turns 0xE9 into 0xC9; made the process's LC_CTYPE for its lifetime.
class LatinLocale {
 public:
  LatinLocale() {
    mOld = std::setlocale(LC_CTYPE, nullptr);
    mDir = std::filesystem::temp_directory_path() / ("ormhold_latin_locale_" + std::to_string(getpid()));
    std::filesystem::create_directories(mDir);
    const std::string cmd =
        "localedef -c -f ISO-8859-1 -i fr_FR '" + (mDir / "xx_LATIN.ISO-8859-1").string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == -1) return;
    mHadPath = std::getenv("LOCPATH") != nullptr;
    if (mHadPath) mOldPath = std::getenv("LOCPATH");
    setenv("LOCPATH", mDir.c_str(), 1);
    mActive = std::setlocale(LC_CTYPE, "xx_LATIN.ISO-8859-1") != nullptr;
  }
  ~LatinLocale() {
    std::setlocale(LC_CTYPE, mOld.c_str());
    if (mHadPath) setenv("LOCPATH", mOldPath.c_str(), 1);
    else unsetenv("LOCPATH");
    std::error_code error;
    std::filesystem::remove_all(mDir, error);
  }
  bool Active() const { return mActive; }

 private:
  std::string mOld, mOldPath;
  std::filesystem::path mDir;
  bool mActive = false, mHadPath = false;
};

TEST(MarkupBuilders, ToUpperChangesOnlyTheTwentySixSmallLettersInAnyLocale) {
  EXPECT_EQ(ToUpper("Ore x12, hull-plates & 3 gun-sights!"), "ORE X12, HULL-PLATES & 3 GUN-SIGHTS!");
  EXPECT_EQ(ToUpper("az AZ `{@["), "AZ AZ `{@[");
  EXPECT_EQ(ToUpper(""), "");
  LatinLocale latin;
  ASSERT_TRUE(latin.Active()) << "the Latin-1 locale did not build";
  // Through a volatile, so that the compiler cannot fold the call as if in the "C" locale.
  volatile int acute = 0xE9;
  const int upper = std::toupper(acute);
  ASSERT_EQ(upper, 0xC9) << "the locale upper-cases e acute";
  // Bytes above 127 stay as they are, whatever the locale says of them.
  const std::string text = "caf\xE9 \xFF\xE0z";
  EXPECT_EQ(ToUpper(text), "CAF\xE9 \xFF\xE0Z");
}

}  // namespace
