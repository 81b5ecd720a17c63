// The battle HUD over a mid-grey "battle" on the OpenGL device, written
// under $ORMHOLD_TEST_OUTPUT/hud/ for a person to look at: the squad bars of
// three fireteams and an enemy group with the fireteams' choosers, the
// combat buttons, the balance arc and a unit's tooltip; then the intro with
// the two sides, "VS" and the title card; and the attention ping.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "GuiPanelTest.h"
#include "app/clock/GameClock.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/ActorBrain.h"
#include "battle/view/BattleOverlays.h"
#include "gui/tree/UIRouting.h"
#include "hud/BattleIntro.h"
#include "hud/FireteamBars.h"
#include "hud/Fireteams.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/TacticalUI.h"
#include "hud/TitleEffects.h"
#include "hud/TooltipText.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class BattleHudScreenTest : public GuiPanelTest {
 protected:
  void SetUp() override {
    OpenPanels("battle hud", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    HudAtlas::Build();
    RArena* arena = RArena::Get();
    arena->mTerrainFlag = 0;
    arena->mEncounterIndex = -1;
    RBattlefield& field = arena->mField;
    field.ClearActors();
    field.ResetSettings();
    field.mGauge = -1;
    FireteamDrag::Get() = FireteamDrag{};
    // Three fireteams of the away team (the second with a fallen member) and
    // an enemy group; the enemy is hurt more than the crew.
    const int teams[5] = {0, 0, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
      mCrew.push_back(std::make_unique<CUnit>(i, -1));
      mCrew.back()->mFireteam = teams[i];
      mCrew.back()->mFaceId = i;
      mCrew.back()->mName = std::string("Crew ") + char('A' + i);
      auto* unit = Unit(33, mCrew.back().get(), false);
      unit->mHealth = 60.0f + 10.0f * float(i);
      unit->mArmourDurabilityMax = 50, unit->mArmourDurability = 35;
      if (i == 3) unit->mAlive = false, unit->mHealth = 0;
    }
    for (int i = 0; i < 3; ++i) {
      auto* enemy = Unit(5, nullptr, true);
      enemy->mHealth = 20.0f + 10.0f * float(i);
      enemy->mShieldMax = 40, enemy->mShield = 30;
    }
    // The first enemy is a target of the crew's orders: its row wears the
    // order marker.
    RBattlefield::Get()->List(2)[0]->mBrain->mMarker = 2;
    // The campaign has opened the bottom strip, and the view's strips start
    // hidden as at a battle's start.
    CPlayer::Get().SetFlag(11);
    BattleOverlays::Fades() = BattleOverlays::HudFades{};
    mHud = new HUD;
    mRoot->Root()->AddChild(mHud);
    arena->mRequest.mState = 2;
    arena->mBattle = &arena->mRequest;
  }
  void TearDown() override {
    RArena* arena = RArena::Get();
    arena->mBattle = nullptr;
    arena->mRequest.mState = -1;
    RActor::SetFocused(nullptr, true);
    RActor::SetHovered(nullptr);
    arena->mField.ClearActors();
    arena->mField.ResetSettings();
    BattleClock::Zero();
    FireteamDrag::Get() = FireteamDrag{};
    ClosePanels();
    mCrew.clear();
  }
  static RActor* Unit(int classIndex, CUnit* crew, bool enemy) {
    auto* unit = new RActor(classIndex, crew);
    unit->mEnemy = enemy;
    unit->mGroupRole = 0;
    unit->mHealthMax = 100;
    RBattlefield::Get()->AddActor(unit);
    return unit;
  }
  // Frames of 1/60 s: the tree, then the tooltip as the frame render builds it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      GameClock::Step(mNow += 16, false, false);
      mScreen.Device().SetRenderTarget(nullptr);
      Gfx::SetClearColour(0.35f, 0.37f, 0.4f, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      BattleOverlays::UpdateHudFades(360, float(kH), false);
      mHud->Update();
      mRoot->Update();
      TooltipText::Build(mHud->Tooltip());
    }
  }
  gfx::ReadbackImage Shot(const std::string& name) {
    gfx::ReadbackImage img = mScreen.Snapshot(name);
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "hud" / (name + ".png")).string(), img);
    return img;
  }
  // Pixels that differ clearly from the grey.
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += std::abs(p.r - 89) + std::abs(p.g - 94) + std::abs(p.b - 102) > 30;
      }
    return n;
  }
  static int Green(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.g > 150 && p.g > p.r + 40 && p.g > p.b + 60;
      }
    return n;
  }
  static int Red(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r > 150 && p.r > p.g + 60 && p.r > p.b + 60;
      }
    return n;
  }

  std::vector<std::unique_ptr<CUnit>> mCrew;
  HUD* mHud = nullptr;
  uint32_t mNow = 1000;
};

TEST_F(BattleHudScreenTest, TheSquadBarsCombatButtonsBalanceArcAndAUnitTooltip) {
  // Three seconds into the fight: the layer is fully in and the intro gone;
  // the view's strips come in over half a second.
  BattleClock::sPhase[0] = 3, BattleClock::sPhase[1] = 3;
  Frames(40);
  ASSERT_NE(TacticalUI::Get(), nullptr);
  EXPECT_TRUE(TacticalUI::Get()->visible);
  // The bars published the three fireteams' headers at the left edge, one
  // under the other, and the choosers sit on them.
  const FireteamSlot& first = FireteamLayout::Get(0);
  EXPECT_GT(first.scale, 0);
  EXPECT_FLOAT_EQ(first.x, 0);
  EXPECT_GT(FireteamLayout::Get(1).y, first.y);
  EXPECT_GT(FireteamLayout::Get(2).y, FireteamLayout::Get(1).y);
  EXPECT_EQ(FireteamLayout::Get(3).scale, 0);
  EXPECT_TRUE(TacticalUI::Get()->Chooser(2, 0)->visible);
  EXPECT_FALSE(TacticalUI::Get()->Chooser(3, 0)->visible);
  EXPECT_FLOAT_EQ(TacticalUI::Get()->Chooser(0, 1)->x, first.x + 28 * first.scale);
  EXPECT_EQ(FireteamDrag::Get().target, 3);

  // The pointer rests on fireteam 0's first row: the unit is hovered and its
  // tooltip comes up.
  const float s = first.scale, rowY = first.y + 1.1f * 27 * s + 10;
  UpdateHoverAt(20, rowY);
  Frames(40);
  ASSERT_NE(RActor::GetHovered(), nullptr);
  EXPECT_EQ(RActor::GetHovered()->GetCrew(), mCrew[0].get());
  const gfx::ReadbackImage img = Shot("BattleHud");
  // The bars down both edges, nothing between them mid-screen.
  EXPECT_GT(Lit(img, 0, 80, 200, 300), 2000);
  EXPECT_GT(Lit(img, kW - 200, 80, kW, 300), 2000);
  EXPECT_LT(Lit(img, 500, 300, 780, 500), 50);
  // The arc along the top: the player holds more strength, so green covers
  // more than the middle of it.
  EXPECT_GT(Green(img, kW / 2 - 260, 0, kW / 2 + 40, 40), 200);
  // The combat buttons along the bottom.
  EXPECT_GT(Lit(img, 0, kH - 60, kW, kH), 1000);
  // The targeted enemy's row (the first of its group, against the right
  // edge) wears the red-orange order marker; its neighbour shows only the
  // red of its health bar.
  const int rowTop = int(first.y + 1.1f * 27 * s) - 10;
  EXPECT_GT(Red(img, kW - 40, rowTop, kW, rowTop + 50), Red(img, kW - 80, rowTop, kW - 40, rowTop + 50) + 40);
}

TEST_F(BattleHudScreenTest, TheAttentionPingRingsThePoint) {
  GameClock::Step(mNow += 16, false, false);
  Gfx::SetClearColour(0.35f, 0.37f, 0.4f, 1.0f);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  DrawAttentionPing(Vec2{640, 360});
  const gfx::ReadbackImage img = Shot("AttentionPing");
  // Rings round the point, within the wide ring's reach, nothing far off.
  EXPECT_GT(Lit(img, 590, 310, 690, 410), 100);
  EXPECT_EQ(Lit(img, 0, 0, 400, 200), 0);
}

TEST_F(BattleHudScreenTest, TheIntroShowsBothSidesVersusAndTheTitleCard) {
  RArena::Get()->mRequest.mState = 1;
  BattleClock::sPhase[0] = 1.0f;
  Frames(2);
  EXPECT_TRUE(gBattleIntroShowing);
  EXPECT_FALSE(TacticalUI::Get()->visible);  // the bars come with the fight
  const gfx::ReadbackImage img = Shot("BattleIntro");
  // The sides' banners left and right of the middle, the title card's bands
  // across the bottom.
  EXPECT_GT(Lit(img, kW / 4 - 100, kH / 2 - 150, kW / 4 + 100, kH / 2 + 50), 2000);
  EXPECT_GT(Lit(img, 3 * kW / 4 - 100, kH / 2 - 150, 3 * kW / 4 + 100, kH / 2 + 50), 2000);
  EXPECT_GT(Lit(img, 0, kH - 170, kW, kH - 90), 20000);
  // A second into the fight it has gone.
  RArena::Get()->mRequest.mState = 2;
  BattleClock::sPhase[1] = 1.0f;
  Frames(1);
  EXPECT_FALSE(gBattleIntroShowing);
}

}  // namespace
