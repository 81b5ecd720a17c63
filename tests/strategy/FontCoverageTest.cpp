// Every character the texts of data/ put on screen has a glyph in every
// baked font that has glyphs at all: a character a font lacks draws as
// nothing (the help lost its semicolons that way).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"
#include "strategy/crew/PerkList.h"
#include "support/RunFolder.h"

namespace {

namespace fs = std::filesystem;

// The name files reach the screen through the crew data's clean-up, which
// folds accented letters; every other file is shown as it is written.
bool IsNameFile(const fs::path& path) {
  const std::string name = path.filename().string();
  return name == "FirstNames.txt" || name == "Surnames.txt" || name == "Places.txt" || name == "Place2Name.txt";
}

// Each shown character with the first file that uses it.
std::map<unsigned char, std::string> CharactersOfData(const fs::path& data) {
  std::map<unsigned char, std::string> used;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::string text = bytes.str();
    if (IsNameFile(entry.path())) {
      std::istringstream words(text);
      std::string word, cleaned;
      while (words >> word) cleaned += CleanText(word, nullptr) + " ";
      text = cleaned;
    }
    const std::string where = fs::relative(entry.path(), data).string();
    for (const char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      if (c >= 0x20 && c != 0x7F) used.emplace(c, where);
    }
  }
  return used;
}

}  // namespace

TEST(FontCoverage, EveryCharacterOfTheDataTextsHasAGlyphInEveryBakedFont) {
  const fs::path old = testsupport::EnterPackedRunFolder();
  ASSERT_FALSE(old.empty()) << "no packed starter data";
  const std::map<unsigned char, std::string> used = CharactersOfData(fs::path(ORMHOLD_SOURCE_DIR) / "data");
  // The help's own punctuation is among them.
  ASSERT_TRUE(used.count(';') && used.count('-') && used.count('"'));
  int fontsWithGlyphs = 0;
  for (int i = 0; i < kFontCount; ++i) {
    FontGlyphs font;
    ASSERT_TRUE(font.Load(GetFontFileName(i).c_str())) << i;
    // Fonts without a character set of their own hold no glyphs.
    if (*GetFontCharset(i) == 0) {
      EXPECT_TRUE(font.Glyphs().empty()) << i;
      continue;
    }
    ++fontsWithGlyphs;
    for (const auto& [c, where] : used)
      EXPECT_NE(font.GetGlyph(c), &font.GetDefaultGlyph())
          << "font " << i << " (" << GetFontName(i) << ") lacks '" << char(c) << "' (" << int(c) << ") of " << where;
  }
  EXPECT_EQ(fontsWithGlyphs, 10);
  fs::current_path(old);
}
