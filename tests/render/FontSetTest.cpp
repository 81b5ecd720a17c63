#include "render/engine/FontSet.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "NullDeviceFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "imaging/BmpFile.h"
#include "render/textures/Texturehandler.h"
#include "support/RunFolder.h"
#include "support/ScratchFolder.h"

namespace {

// A fresh working folder with a texture handler on the null device; files
// the tests put under "mods/" are what the package layer finds first.
class FontSetTest : public NullDeviceTest {
 protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    ASSERT_TRUE(mScratch.MakeAndEnter("fonts"));
    mDir = mScratch.Path();
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
    mHandler = std::make_unique<Texturehandler>();
    for (auto& font : mFonts) font = std::make_unique<FontGlyphs>();
  }
  void TearDown() override {
    mHandler.reset();
    mScratch.Remove();
    PakManager::sDiskFallback = false;
    PakManager::sPackageMode = true;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    NullDeviceTest::TearDown();
  }

  std::array<FontGlyphs*, kFontCount> Slots() {
    std::array<FontGlyphs*, kFontCount> slots{};
    for (int i = 0; i < kFontCount; ++i) slots[i] = mFonts[i].get();
    return slots;
  }

  static void WriteFont(const std::string& gamePath, std::initializer_list<int32_t> codes) {
    FontFileData font;
    for (int32_t code : codes) {
      Glyph g;
      g.mCode = code;
      font.mGlyphs.push_back(g);
    }
    font.mPixelSize = 20.0f;
    const std::vector<uint8_t> bytes = WriteFontFile(font);
    const std::filesystem::path path = std::filesystem::path("mods") / gamePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // The glyph texture and its alpha companion, every texel white with the
  // given alpha.
  static void WriteTexture(int width, int height, uint8_t alpha) {
    std::filesystem::create_directories("mods/Fonts");
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = alpha;
    ASSERT_TRUE(WriteBmpFlipped("mods/Fonts/Normal.bmp", pixels.data(), width * 4, width, height, true));
  }

  testsupport::ScratchFolder mScratch;
  std::filesystem::path mDir;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<FontGlyphs> mFonts[kFontCount];
};

bool HasCode(const FontGlyphs& font, int32_t code) { return font.GetGlyph(code) != &font.GetDefaultGlyph(); }

}  // namespace

TEST_F(FontSetTest, LoadsEachSlotFromItsFileAndTheSharedTexture) {
  WriteFont("Fonts/Normal0.Fnt", {'A'});
  WriteFont("Fonts/Normal12.Fnt", {'B', 'C'});
  WriteTexture(8, 4, 128);
  auto slots = Slots();
  slots[5] = nullptr;  // an empty slot is passed over

  const int id = LoadFontSet(slots.data());
  EXPECT_TRUE(HasCode(*mFonts[0], 'A'));
  EXPECT_EQ(mFonts[0]->GetPixelSize(), 20.0f);
  EXPECT_TRUE(HasCode(*mFonts[12], 'C'));
  EXPECT_FALSE(HasCode(*mFonts[12], 'A'));
  // Fonts without a file are empty, not broken.
  for (int i = 1; i < 12; ++i) EXPECT_TRUE(mFonts[i]->Glyphs().empty()) << i;

  ASSERT_GE(id, 0);
  EXPECT_EQ(mHandler->GetName(id), kFontTextureName);
  ASSERT_NE(mHandler->GetTexture(id), nullptr);
  EXPECT_EQ(mHandler->GetTexture(id)->Width(), 8);
  EXPECT_EQ(mHandler->GetTexture(id)->Height(), 4);
  // The alpha comes from the companion picture.
  gfx::Texture* texture = mHandler->GetTexture(id);
  const gfx::LockedRect level = texture->Lock(0, gfx::LOCK_READONLY);
  ASSERT_NE(level.bits, nullptr);
  EXPECT_EQ(level.bits[3], 128);
  texture->Unlock(0);
}

TEST_F(FontSetTest, ReloadReplacesGlyphsAndTextureUnderTheSameId) {
  WriteFont("Fonts/Normal3.Fnt", {'A'});
  WriteTexture(8, 4, 255);
  auto slots = Slots();
  const int id = LoadFontSet(slots.data());

  WriteFont("Fonts/Normal3.Fnt", {'Z'});
  WriteTexture(16, 8, 255);
  EXPECT_EQ(LoadFontSet(slots.data()), id);
  EXPECT_FALSE(HasCode(*mFonts[3], 'A'));
  EXPECT_TRUE(HasCode(*mFonts[3], 'Z'));
  ASSERT_NE(mHandler->GetTexture(id), nullptr);
  EXPECT_EQ(mHandler->GetTexture(id)->Width(), 16);
}

TEST_F(FontSetTest, MissingOrBrokenFileLeavesAnEmptyFont) {
  WriteFont("Fonts/Normal1.Fnt", {'A', 'B'});
  FontGlyphs& font = *mFonts[1];
  ASSERT_TRUE(font.Load("Fonts/Normal1.Fnt"));
  EXPECT_FALSE(font.Load("Fonts/Missing.Fnt"));
  EXPECT_TRUE(font.Glyphs().empty());
  EXPECT_EQ(font.GetPixelSize(), 0.0f);

  std::ofstream("mods/Fonts/Normal2.Fnt", std::ios::binary) << "short";
  EXPECT_FALSE(font.Load("Fonts/Normal2.Fnt"));
  EXPECT_TRUE(font.Glyphs().empty());
}

// A font file that is there but refused is named once, with the reason,
// however often the set is loaded; the missing slots and the good ones say
// nothing.
TEST_F(FontSetTest, ARefusedFontFileIsNamedOnce) {
  WriteFont("Fonts/Normal0.Fnt", {'A'});
  std::ofstream("mods/Fonts/Normal2.Fnt", std::ios::binary) << "short";
  testing::internal::CaptureStderr();
  LoadFontSet(Slots().data());
  LoadFontSet(Slots().data());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ormhold: cannot read Fonts/Normal2.Fnt: file too short\n");
  EXPECT_FALSE(mFonts[0]->Glyphs().empty());
  EXPECT_TRUE(mFonts[2]->Glyphs().empty());
}

TEST_F(FontSetTest, WithoutATextureHandlerOnlyTheGlyphsLoad) {
  WriteFont("Fonts/Normal8.Fnt", {'x'});
  mHandler.reset();
  auto slots = Slots();
  EXPECT_EQ(LoadFontSet(slots.data()), -1);
  EXPECT_TRUE(HasCode(*mFonts[8], 'x'));
}

// The fonts the build bakes, read as the game reads them: from the packages
// with the game's debug options (so no texture cache is written beside the
// data), the texture through the texture handler with its alpha companion.
TEST_F(FontSetTest, BakedFontsLoadAndTheirGlyphsFindInkInTheTexture) {
  ASSERT_FALSE(testsupport::EnterPackedRunFolder().empty());
  LoadDebugOpts();
  auto slots = Slots();
  const int id = LoadFontSet(slots.data());
  for (int i = 0; i < kFontCount; ++i) EXPECT_EQ(mFonts[i]->GetPixelSize(), float(GetFontStyleSize(i))) << i;

  gfx::Texture* texture = mHandler->GetTexture(id);
  ASSERT_NE(texture, nullptr);
  const gfx::LockedRect level = texture->Lock(0, gfx::LOCK_READONLY);
  ASSERT_NE(level.bits, nullptr);
  const int w = texture->Width(), h = texture->Height();
  // v counts rows of the texture's memory, whose first row is the bottom of
  // the picture; the glyph's cell spans v1 to v0.
  for (int font : {1, 8, 10})
    for (int32_t code : {'A', 'g', '0'}) {
      const Glyph* g = mFonts[font]->GetGlyph(code);
      int most = 0;
      for (int y = int(g->mV1 * h); y < int(g->mV0 * h); ++y)
        for (int x = int(g->mU0 * w); x < int(g->mU1 * w); ++x) {
          const uint8_t* texel = level.bits + size_t(y) * level.pitch + size_t(x) * 4;
          most = std::max<int>(most, texel[3]);
          EXPECT_EQ(texel[0], 255);  // glyphs are white; the draw colour tints them
        }
      EXPECT_GT(most, 128) << font << " " << code;
    }
  texture->Unlock(0);
}
