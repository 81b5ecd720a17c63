#include "render/textures/Texturehandler.h"

#include <cstring>

#include "GfxFixture.h"
#include "render/textures/TextureDecode.h"
#include "render/textures/TextureSave.h"
#include "support/TestFiles.h"
#include "support/ScratchFolder.h"

namespace {

// In a scratch folder: the handler writes its cache of decoded textures
// below the working folder.
class TexturehandlerTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    ASSERT_TRUE(mScratch.MakeAndEnter("texhandler"));
    mHandler = std::make_unique<Texturehandler>();
    Texturehandler::SetSizeLimit(kDefaultTextureSizeLimit);
  }
  void TearDown() override {
    mHandler.reset();
    Texturehandler::SetSizeLimit(kDefaultTextureSizeLimit);
    mScratch.Remove();
    GfxTest::TearDown();
  }
  Texturehandler& H() { return *mHandler; }
  testsupport::ScratchFolder mScratch;
  std::unique_ptr<Texturehandler> mHandler;
};

}  // namespace

TEST_F(TexturehandlerTest, SameNameSameIdAndCaseCounts) {
  EXPECT_EQ(Texturehandler::Get(), mHandler.get());
  int a = H().LoadTexture("Tex/A.BMP", false);
  int b = H().LoadTexture("Tex/B.BMP", false);
  EXPECT_EQ(H().LoadTexture("Tex/A.BMP", false), a);
  EXPECT_EQ(LoadTexture("Tex/B.BMP"), b);
  int lower = H().LoadTexture("tex/a.bmp", false);
  EXPECT_NE(lower, a);
  EXPECT_EQ(H().GetCount(), 3);
  EXPECT_EQ(H().GetName(lower), "tex/a.bmp");
  // A reload of the same name keeps the id.
  EXPECT_EQ(H().LoadTexture("Tex/A.BMP", true), a);
  EXPECT_EQ(H().GetCount(), 3);
}

TEST_F(TexturehandlerTest, MissingFileGivesAnIdWithoutTextureThatUnbinds) {
  int id = H().LoadTexture("Tex/Missing.BMP", false);
  EXPECT_GE(id, 0);
  EXPECT_EQ(H().GetTexture(id), nullptr);
  int32_t w = -1, h = -1;
  H().GetSize(id, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  int cursor = H().LoadTexture(kCursorTextureName, false);
  H().Bind(cursor, 0);
  EXPECT_NE(Dev().GetTexture(0), nullptr);
  H().Bind(id, 0);
  EXPECT_EQ(Dev().GetTexture(0), nullptr);
  H().Bind(cursor, 1);
  H().Bind(-1, 1);
  EXPECT_EQ(Dev().GetTexture(1), nullptr);
  H().Bind(9999, 1);  // an id the handler never gave binds nothing
  EXPECT_EQ(Dev().GetTexture(1), nullptr);

  // The drawing layer binds through the handler on stage 0, inside a frame.
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, cursor);
  EXPECT_EQ(Dev().GetTexture(0), H().GetTexture(cursor));
}

TEST_F(TexturehandlerTest, TexturesGetEveryMipLevelAndHalveToTheLimit) {
  int cursor = H().LoadTexture(kCursorTextureName, false);
  gfx::Texture* tex = H().GetTexture(cursor);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 32);
  EXPECT_EQ(tex->Levels(), 6);
  // The last level is the average of the whole picture, so neither empty
  // nor the top-left texel alone.
  gfx::LockedRect last = tex->Lock(5, gfx::LOCK_READONLY);
  ASSERT_NE(last.bits, nullptr);
  EXPECT_GT(last.bits[3], 0);
  EXPECT_LT(last.bits[3], 255);
  tex->Unlock(5);

  Texturehandler::SetSizeLimit(8);
  H().Reload(cursor, kCursorTextureName);
  int32_t w, h;
  H().GetSize(cursor, w, h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(H().GetTexture(cursor)->Levels(), 4);
}

TEST_F(TexturehandlerTest, ReleaseKeepsEntriesAndReloadBringsTexturesBack) {
  int cursor = H().LoadTexture(kCursorTextureName, false);
  int other = H().LoadTexture("GUI/Missing.png", false);
  H().ReleaseAll();
  EXPECT_EQ(H().GetTexture(cursor), nullptr);
  EXPECT_EQ(H().GetName(cursor), kCursorTextureName);
  H().ReloadAll();
  EXPECT_NE(H().GetTexture(cursor), nullptr);
  EXPECT_EQ(H().GetTexture(other), nullptr);
  EXPECT_EQ(H().LoadTexture(kCursorTextureName, false), cursor);
  H().Clear();
  EXPECT_EQ(H().GetCount(), 0);
}

TEST_F(TexturehandlerTest, StartupSlotsFollowTheTable) {
  H().loadtextures();
  EXPECT_EQ(H().GetName(H().gettextureid(TEX_FONT)), "Fonts/Normal.bmp");
  EXPECT_EQ(H().GetName(H().gettextureid(TEX_ICONS)), "GUI/Icons.PNG");
  EXPECT_EQ(H().GetName(H().gettextureid(TEX_CURSOR)), "GUI/Cursor.BMP");
  EXPECT_EQ(H().GetName(H().gettextureid(TEX_FACE_ATLAS)), "Randoms/Master.PNG");
  EXPECT_EQ(H().GetName(H().gettextureid(TEX_FACE_BASE)), "Randoms/cg_female512_png/cg_female512.psd.png");
  EXPECT_EQ(H().gettextureid(19), -1);
  EXPECT_EQ(H().gettextureid(TEX_RECENT_FIRST), -1);  // filled only by LoadExtraTextures
  // Loaded in table order: slot 0 is the first entry, slot 20 the fourteenth.
  EXPECT_EQ(H().gettextureid(TEX_FONT), 0);
  EXPECT_EQ(H().gettextureid(TEX_FACE_BASE), 13);
  EXPECT_NE(H().GetTexture(H().gettextureid(TEX_CURSOR)), nullptr);
}

TEST_F(TexturehandlerTest, RecentSetReusesTheLeastRecentlyAskedEntry) {
  H().LoadExtraTextures();
  const std::vector<int> start = H().GetRecentSet();
  ASSERT_EQ(start.size(), 6u);
  EXPECT_EQ(H().GetName(start[0]), "GUI/quilmere.BMP");
  EXPECT_EQ(H().GetName(H().gettextureid(18)), "GUI/Stripe.png");

  // Asking for a file in the set hands back its id and makes it the newest.
  EXPECT_EQ(H().GetRecentTexture("GUI/black.BMP"), start[1]);
  EXPECT_EQ(H().GetRecentSet().back(), start[1]);

  // A seventh file reuses the oldest entry (quilmere), which takes the name.
  int seventh = H().GetRecentTexture("GUI/Loading.BMP");
  EXPECT_EQ(seventh, start[0]);
  EXPECT_EQ(H().GetName(seventh), "GUI/Loading.BMP");
  // quilmere again now reuses the next oldest (red; black was asked for).
  int again = H().GetRecentTexture("GUI/quilmere.BMP");
  EXPECT_EQ(again, start[2]);
  EXPECT_EQ(H().GetName(start[2]), "GUI/quilmere.BMP");
  EXPECT_EQ(H().GetCount(), 6);  // no entry was added
}

// Level 0 of a texture as a bitmap, top row last in the file, with its
// alpha as a grey picture beside it.
TEST_F(TexturehandlerTest, TextureLevelSavesAsABitmapWithItsAlpha) {
  std::unique_ptr<gfx::Texture> texture = Dev().CreateTexture(2, 2, 1);
  ASSERT_NE(texture, nullptr);
  gfx::LockedRect rect = texture->Lock(0);
  ASSERT_NE(rect.bits, nullptr);
  const uint8_t texels[16] = {1, 2, 3, 4, 5, 6, 7, 8,  // buffer row 0 (the top)
                              9, 10, 11, 12, 13, 14, 15, 16};
  for (int y = 0; y < 2; ++y) std::memcpy(rect.bits + y * rect.pitch, texels + y * 8, 8);
  texture->Unlock(0);

  EXPECT_TRUE(SaveTextureAsBmp("Shot.BMP", texture.get(), true));
  const std::string colour = testsupport::ReadFile("Shot.BMP");
  ASSERT_EQ(colour.size(), 54u + 2 * 8);
  EXPECT_EQ(colour.substr(54), std::string("\x09\x0a\x0b\x0d\x0e\x0f\0\0\x01\x02\x03\x05\x06\x07\0\0", 16));
  const std::string alpha = testsupport::ReadFile("Shot_A.BMP");
  ASSERT_EQ(alpha.size(), 54u + 2 * 8);
  EXPECT_EQ(alpha.substr(54), std::string("\x0c\x0c\x0c\x10\x10\x10\0\0\x04\x04\x04\x08\x08\x08\0\0", 16));

  // Without alpha only the colour file; a render target cannot be locked
  // and writes nothing.
  EXPECT_TRUE(SaveTextureAsBmp("Plain.BMP", texture.get(), false));
  EXPECT_TRUE(std::filesystem::exists("Plain.BMP"));
  EXPECT_FALSE(std::filesystem::exists("Plain_A.BMP"));
  std::unique_ptr<gfx::Texture> target = Dev().CreateRenderTarget(2, 2);
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(SaveTextureAsBmp("Target.BMP", target.get(), true));
  EXPECT_FALSE(std::filesystem::exists("Target.BMP"));
  EXPECT_FALSE(SaveTextureAsBmp("None.BMP", nullptr, false));
}
