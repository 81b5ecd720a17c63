// The battle controls' squad choosers: their choices, the current entry
// from the squad table, what a choice does to the squads and the focus, and
// the icons of a closed chooser.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TreeFixture.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/view/BattleOverlays.h"
#include "gui/pages/ComboButton.h"
#include "gui/text/TextServices.h"
#include "strategy/crew/CUnit.h"

namespace {

struct Sprite {
  int n;
  float x, y, w, h;
};
std::vector<Sprite>* gSprites = nullptr;

class SquadChoosersTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    GetTextServices().mDrawAtlasSprite = [](int n, float x, float y, float w, float h) {
      if (gSprites) gSprites->push_back({n, x, y, w, h});
    };
    gSprites = &mSprites;
    RArena::Get()->mTerrainFlag = 0;
    // Squad 4 of two crew members, squad 1 of one.
    for (int squad : {4, 1, 4}) {
      mCrew.push_back(std::make_unique<CUnit>(int(mCrew.size()), -1));
      mCrew.back()->mFireteam = squad;
      RActor* unit = new RActor(33, mCrew.back().get());
      unit->mGroupRole = 0;
      RBattlefield::Get()->AddActor(unit);
      mUnits.push_back(unit);
    }
    int32_t(&row)[4] = RBattlefield::SquadRow(4);
    row[0] = 4, row[1] = 7, row[2] = 10, row[3] = 9;
    BattleOverlays::Fades().a2 = 0.0f;  // the battle view shows its HUD
  }
  void TearDown() override {
    gSprites = nullptr;
    GetTextServices().mDrawAtlasSprite = nullptr;
    RActor::SetFocused(nullptr, true);
    RBattlefield::Get()->ClearActors();
    BattleOverlays::Fades() = BattleOverlays::HudFades{};
    int32_t(&row)[4] = RBattlefield::SquadRow(4);
    row[0] = 3, row[1] = 6, row[2] = 8, row[3] = 6;
    TreeTest::TearDown();
  }
  template <class T> T* Chooser(int category, int first = 0, int count = 0) {
    auto* c = new T;
    c->mSquad = 4;
    c->mCategory = category;
    if constexpr (std::is_same_v<T, ComboButtonTactic>) c->mFirst = first, c->mCount = count;
    Add(Root(), c, 200, 300, 40, 40);
    return c;
  }
  const Sprite* Find(int n) const {
    for (const Sprite& s : mSprites)
      if (s.n == n) return &s;
    return nullptr;
  }

  std::vector<Sprite> mSprites;
  std::vector<std::unique_ptr<CUnit>> mCrew;
  std::vector<RActor*> mUnits;
};

TEST_F(SquadChoosersTest, TheChoicesAndTheCurrentEntryOfEachCategory) {
  auto* formation = Chooser<ComboButtonFormation>(3);
  ASSERT_EQ(formation->OptionCount(), 12);
  EXPECT_EQ(formation->OptionLabel(10), "Ragged");
  EXPECT_EQ(formation->OptionIcon(10), 859);
  EXPECT_EQ(formation->Current(), 9);
  struct Case {
    int category, first, count;
    std::vector<std::string> labels;
    std::vector<int> icons;
    int current;
  } const cases[] = {
      {0, 2, 3, {"Caution", "Balanced", "Aggression"}, {544, 545, 546}, 2},
      {1, 5, 3, {"Assault", "Balanced", "Focused"}, {547, 545, 548}, 2},
      {2, 8, 5, {"Proximity", "Weak", "Strong", "Wounded", "Healthy"}, {553, 551, 552, 549, 550}, 2},
  };
  for (const Case& c : cases) {
    auto* tactic = Chooser<ComboButtonTactic>(c.category, c.first, c.count);
    ASSERT_EQ(tactic->OptionCount(), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(tactic->OptionLabel(i), c.labels[i]) << c.category;
      EXPECT_EQ(tactic->OptionIcon(i), c.icons[i]) << c.category;
    }
    EXPECT_EQ(tactic->Current(), c.current) << c.category;
  }
  // An entry outside a chooser's run is no choice of it.
  auto* style = Chooser<ComboButtonTactic>(0, 2, 3);
  RBattlefield::SquadRow(4)[0] = 7;
  EXPECT_EQ(style->Current(), -1);
  EXPECT_EQ(std::string(TacticAt(16)->mName), "Show HUD");
  EXPECT_EQ(TacticAt(18), nullptr);
}

TEST_F(SquadChoosersTest, ATacticGoesToTheSquadAndTheFocusComesBack) {
  First().mActive = true;  // sees the tutorial's triggers
  RActor::SetFocused(mUnits[1], true);  // squad 1
  auto* attack = Chooser<ComboButtonTactic>(1, 5, 3);
  attack->Select(0);  // "Assault"
  EXPECT_EQ(RBattlefield::SquadRow(4)[1], 5);
  EXPECT_EQ(RActor::GetFocused(), mUnits[1]);
  // Both members of squad 4 took the order again where they stand.
  for (RActor* unit : {mUnits[0], mUnits[2]}) EXPECT_EQ(unit->mBrain->mAlertDelay, 6.0f);
  EXPECT_EQ(mUnits[1]->mBrain->mAlertDelay, 0.0f);

  // A formation focuses the squad's first member and stays there.
  auto* formation = Chooser<ComboButtonFormation>(3);
  formation->Select(1);  // "Vee"
  EXPECT_EQ(RBattlefield::SquadRow(4)[3], 1);
  EXPECT_EQ(RActor::GetFocused(), mUnits[0]);
  // The tutorial hears of the attack (16) and of the formation (18).
  EXPECT_EQ(Lines("first event"), (std::vector<std::string>{"first event 252,16 b-1", "first event 252,18 b-1"}));
}

TEST_F(SquadChoosersTest, AClosedChooserShowsItsIconAtTheSizeOfItsCategory) {
  // 40-pixel buttons side by side; each icon centred on its own.
  struct Case {
    ComboButtonFormation* chooser;
    int icon;
    float side;
  } const cases[] = {{Chooser<ComboButtonTactic>(0, 2, 3), 546, 40},
                     {Chooser<ComboButtonTactic>(1, 5, 3), 548, 40},
                     {Chooser<ComboButtonTactic>(2, 8, 5), 552, 28},
                     {Chooser<ComboButtonFormation>(3), 858, 28}};
  for (int i = 0; i < 4; ++i) cases[i].chooser->x = 100.0f + 100.0f * float(i);
  DrawTree(&Root(), 0, 0);
  for (int i = 0; i < 4; ++i) {
    const Sprite* icon = Find(cases[i].icon);
    ASSERT_NE(icon, nullptr) << i;
    EXPECT_FLOAT_EQ(icon->w, cases[i].side) << i;
    EXPECT_FLOAT_EQ(icon->x + icon->w / 2, 120.0f + 100.0f * float(i)) << i;
    EXPECT_FLOAT_EQ(icon->y + icon->h / 2, 320.0f) << i;
  }
  // The style and the attack stand on a backing 1.25 times their size.
  std::vector<float> backings;
  for (const Sprite& s : mSprites)
    if (s.n == 1) {
      backings.push_back(s.x + s.w / 2);
      EXPECT_FLOAT_EQ(s.w, 50.0f);
    }
  EXPECT_EQ(backings, (std::vector<float>{120.0f, 220.0f}));

  // The formation button of the focused squad shows its move face beside it.
  EXPECT_EQ(Find(861), nullptr);
  RActor::SetFocused(mUnits[2], true);
  mSprites.clear();
  DrawTree(&Root(), 0, 0);
  const Sprite* face = Find(861);
  ASSERT_NE(face, nullptr);
  EXPECT_FLOAT_EQ(face->w, 48.0f);
  EXPECT_FLOAT_EQ(face->x + face->w / 2, 400.0f + 2.5f * 40.0f);
  EXPECT_FLOAT_EQ(face->y + face->h / 2, 320.0f);
  // With the HUD hidden the bars are 240 pixels out and the face, reaching
  // further, goes off the screen with them.
  BattleOverlays::Fades().a2 = 1.0f;
  mSprites.clear();
  DrawTree(&Root(), 0, 0);
  face = Find(861);
  ASSERT_NE(face, nullptr);
  EXPECT_LE(face->x + face->w, 0.0f);
}

}  // namespace
