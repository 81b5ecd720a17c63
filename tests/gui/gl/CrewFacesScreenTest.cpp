// Crew faces of a new campaign on the OpenGL device, through the real game:
// the atlas tiles the new crew gets, face tags in text drawing each member's
// tile, and portrait panels showing the selected member plainly, dead
// (desaturated), frozen (frosted) and as the composed portrait, and the
// animated fixed portrait; written as
// gui/CrewFaces.png under $ORMHOLD_TEST_OUTPUT for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "GuiPanelTest.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/ShellState.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/PortraitCrossFade.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIPanel.h"
#include "imaging/faces/DistortMode.h"
#include "imaging/faces/CrewFace.h"
#include "render/textures/TextureDecode.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceImage.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewFaces.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1024, kH = 640;

class CrewPage : public ProtoPage {
 public:
  bool IsAvailable() override { return true; }
};

// A page that names a fixed portrait of the icon sheet directly.
class PortraitPage : public CrewPage {
 public:
  int SelectionKind() override { return 6; }
};

struct Mean3 {
  double r = 0, g = 0, b = 0;
};

// The mean colour of a box.
Mean3 MeanOf(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
  Mean3 m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      m.r += p.r, m.g += p.g, m.b += p.b;
    }
  m.r /= n, m.g /= n, m.b /= n;
  return m;
}

// The mean of an atlas tile over the part a face tag shows at fractions
// f0..f1 of its square: the tag shows the middle 70 % of the tile's 96
// texels across and the band from 7.5 % to 77.5 % down. Atlas pixels are
// blue, green, red, alpha.
Mean3 TileMean(const FaceImage& atlas, int tile, double f0, double f1) {
  const TilePos at = AtlasTilePos(tile);
  Mean3 m;
  int n = 0;
  const int x0 = int((0.15 + 0.7 * f0) * 96), x1 = int((0.15 + 0.7 * f1) * 96);
  const int y0 = int((0.075 + 0.7 * f0) * 96), y1 = int((0.075 + 0.7 * f1) * 96);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const uint32_t p = atlas.At(at.x + x, at.y + y);
      m.b += p & 0xFF, m.g += (p >> 8) & 0xFF, m.r += (p >> 16) & 0xFF;
    }
  m.r /= n, m.g /= n, m.b /= n;
  return m;
}

}  // namespace

class CrewFacesScreenTest : public GuiPanelTest {
 protected:
  void SetUp() override {
    OpenPanels("crew faces", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mNamePool = std::make_unique<NamePool>();
    gShell.mLibrary = std::make_unique<CSLibrary>();
    // The renderer makes the face factory before the game exists.
    mFactory = std::make_unique<FaceFactory>();
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  }
  void TearDown() override {
    SetCurrentPage(nullptr);
    GetPageSelection() = PageSelection{};
    mGame.reset();
    mFactory.reset();
    gShell = ShellState{};
    ClosePanels();
  }

  // The portrait panel at a place, drawn for the member now selected.
  void DrawPortrait(float x, float y, uint32_t style) {
    UIPanel panel("MainPortrait", UIInsets{});
    panel.SetRect(x, y, 150, 150);
    panel.mStyleBits = style;
    DrawTree(&panel, 0, 0);
  }

  std::unique_ptr<FaceFactory> mFactory;
  std::unique_ptr<Game> mGame;
};

TEST_F(CrewFacesScreenTest, NewCrewFacesInTextAndPortraitPanels) {
  CPlayer& player = CPlayer::Get();
  ASSERT_EQ(player.CrewCount(), 100);
  // Every member's atlas tile is its face sheet tile, placed by its id.
  FaceImage sheet;
  sheet.LoadPng("Randoms/All.png");
  ASSERT_EQ(sheet.mWidth, kSheetWidth);
  const FaceImage& atlas = mFactory->Atlas();
  for (int i : {0, 7, 42, 99}) {
    const CUnit* unit = player.Unit(i);
    ASSERT_EQ(unit->mId, i);
    const CrewFace face = CrewFaceOf(*unit);
    const TilePos from = SheetTilePos(face.mFaceSheetIndex), to = AtlasTilePos(unit->mId);
    for (int d : {20, 48, 80}) EXPECT_EQ(atlas.At(to.x + d, to.y + d), sheet.At(from.x + d, from.y + d)) << i;
  }

  // Face tags in text: each draws its member's tile.
  Gfx::SetClearColour(0.10f, 0.12f, 0.14f, 1.0f);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  Gfx::SetColour(0xFFFFFFFFu);
  const int tags[3] = {7, 42, 99};
  for (int k = 0; k < 3; ++k) {
    const std::string line = "<^" + std::to_string(tags[k]) + "> " + player.UnitName(tags[k]);
    DrawTextAt(line, Vec2{40, 90.0f + 90 * k}, TextStyle(3, 72, true));
  }

  // Portrait panels of member 7: plain, dead, frozen, the composed portrait;
  // then nobody selected.
  CrewPage page;
  SetCurrentPage(&page);
  CUnit* member = player.Unit(7);
  GetPageSelection().mIndex[SEL_UNIT] = 7;
  member->mDeadBlend = member->mCryoBlend = 0;
  DrawPortrait(440, 40, 0x43);
  member->mDeadBlend = 1;
  DrawPortrait(610, 40, 0x43);
  member->mDeadBlend = 0, member->mCryoBlend = 1;
  DrawPortrait(780, 40, 0x43);
  member->mCryoBlend = 0;
  DrawPortrait(440, 220, 0xC3);
  GetPageSelection().mIndex[SEL_UNIT] = -1;
  DrawPortrait(610, 220, 0x43);
  // The animated portrait: cells 5, 6 and 7 cross-faded.
  PortraitPage fixed;
  SetCurrentPage(&fixed);
  // The icon sheet again with the heads pasted in, as the interface's start
  // names them.
  IconSheetSources sources;
  sources.portraitImageName = &PortraitImageName;
  SetIconSheetSources(std::move(sources));
  Texturehandler::Get()->LoadTexture("GUI/Icons.PNG", true);
  gAnimatedPortraitCell = 5;
  DrawPortrait(780, 220, 0x43);
  gAnimatedPortraitCell = -1;
  const gfx::ReadbackImage img = mScreen.Snapshot("CrewFaces");

  // The face tags: find each drawn face square and compare its colour with
  // its tile's.
  for (int k = 0; k < 3; ++k) {
    const int y0 = 90 * k + 10, y1 = 90 * k + 100;
    int left = kW, right = -1, top = kH, bottom = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = 20; x < 80; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        if (std::abs(p.r - 26) + std::abs(p.g - 31) + std::abs(p.b - 36) < 12) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_GT(right - left, 20) << "face " << k;
    // Inside the backdrop's one-pixel rim, the middle half of the face.
    const double side = right - left - 1;
    const Mean3 drawn = MeanOf(img, int(left + 1 + 0.25 * side), int(top + 1 + 0.25 * side), int(left + 1 + 0.75 * side),
                               int(top + 1 + 0.75 * side));
    const Mean3 tile = TileMean(atlas, tags[k], 0.25, 0.75);
    EXPECT_NEAR(drawn.r, tile.r, 14) << "face tag " << tags[k];
    EXPECT_NEAR(drawn.g, tile.g, 14) << "face tag " << tags[k];
    EXPECT_NEAR(drawn.b, tile.b, 14) << "face tag " << tags[k];
  }

  // The portraits: the dead face is grey under a warm tint, the frozen one
  // turns blue; the composed portrait shows a face; nobody selected draws
  // no face.
  const Mean3 plain = MeanOf(img, 490, 90, 540, 140);
  const Mean3 frozen = MeanOf(img, 830, 90, 880, 140);
  const Mean3 own = MeanOf(img, 490, 270, 540, 320);
  const Mean3 none = MeanOf(img, 660, 270, 710, 320);
  const Mean3 animated = MeanOf(img, 830, 270, 880, 320);
  // Fully dead: grey times the tint (2, 1.5, 1) wherever red is not clipped.
  double sr = 0, sg = 0, sb = 0;
  for (int y = 60; y < 170; ++y)
    for (int x = 630; x < 740; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      if (p.r >= 250 || p.b < 12) continue;
      sr += p.r, sg += p.g, sb += p.b;
    }
  ASSERT_GT(sb, 0);
  EXPECT_NEAR(sr / sb, 2.0, 0.2);
  EXPECT_NEAR(sg / sb, 1.5, 0.15);
  EXPECT_GT(frozen.b - frozen.r, plain.b - plain.r + 15);
  const auto differs = [](const Mean3& a, const Mean3& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  EXPECT_GT(differs(plain, none), 40);
  EXPECT_GT(differs(own, none), 40);
  EXPECT_GT(differs(animated, none), 40);
  EXPECT_GT(animated.r + animated.g + animated.b, 150) << "a head from the icon sheet";
}

TEST_F(CrewFacesScreenTest, EditorAndFrameStepTakeTheirMembersFromTheCrew) {
  CPlayer& player = CPlayer::Get();
  ASSERT_EQ(player.CrewCount(), 100);
  // A member whose face changed is recomposed by the interface's frame step,
  // and the flag goes back to the member cleared.
  CUnit* changed = player.Unit(3);
  changed->mFaceTile = true;
  mRoot->Update();
  EXPECT_FALSE(changed->mFaceTile);

  // The face editor shows the member selected on the pages.
  Gfx::SetClearColour(0.10f, 0.12f, 0.14f, 1.0f);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  DistortMode& editor = DistortMode::Get();
  editor.SetActive(true);
  GetPageSelection().mIndex[SEL_UNIT] = 42;
  CUnit* selected = player.Unit(42);
  selected->mFaceTile = true;
  editor.Frame();
  ASSERT_NE(editor.Input().selected, nullptr);
  EXPECT_EQ(editor.Input().selected->mId, 42);
  EXPECT_EQ(editor.Input().selected->mFaceSeed, selected->mFaceId);
  EXPECT_FALSE(selected->mFaceTile);  // the portrait refreshed its tile
  const gfx::ReadbackImage img = mScreen.Snapshot("CrewFaceEditor");
  editor.SetActive(false);
  // The portrait fills the middle of the screen.
  int painted = 0;
  for (int y = kH / 2 - 200; y < kH / 2 + 200; y += 4)
    for (int x = kW / 2 - 200; x < kW / 2 + 200; x += 4) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      painted += std::abs(p.r - 26) + std::abs(p.g - 31) + std::abs(p.b - 36) > 30;
    }
  EXPECT_GT(painted, 5000);

  // Without a selection the editor has no member.
  GetPageSelection().mIndex[SEL_UNIT] = -1;
  editor.SetActive(true);
  editor.Frame();
  EXPECT_EQ(editor.Input().selected, nullptr);
  editor.SetActive(false);
}
