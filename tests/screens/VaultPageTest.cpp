// The vault page of a new campaign started through the menus: the fragment
// list under its two orders, the map's buttons with player flag bit 20, the
// selection shared by list, map and texts, the header region and the
// summary's line spacing.

#include <memory>
#include <string>
#include <vector>

#include "../hud/MainRoadFixture.h"
#include "events/StoryDB.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextState.h"
#include "events/story/Fragments.h"
#include "gui/widgets/ScrollList.h"
#include "hud/BigPanel.h"
#include "screens/VaultPage.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

class VaultPageTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    ASSERT_TRUE(DeferredEvent::Get().Poll());
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    mDb = StoryDB::Get();
    ASSERT_NE(mDb, nullptr);
    ASSERT_GE(mDb->Groups().size(), 3u);
    mVault = UIVault::Get();
    ASSERT_NE(mVault, nullptr);
  }
  // The first fragment of the faction's n-th book (n from 0) at its place.
  Fragment* Find(int faction, int book, int order) {
    for (const auto& f : mDb->Fragments())
      if (f->mGroup && f->mGroup->mFaction == faction && f->mGroup->mOrderInFaction == book && f->mOrder == order)
        return f.get();
    return nullptr;
  }
  void CollectOn(Fragment* f, float day) {
    ASSERT_NE(f, nullptr);
    GameCalendar::Get().mDay = day;
    f->Unlock();
  }
  // The list's rows as "#label" for title rows and the fragment index for rows.
  std::vector<std::string> Rows(int order) {
    VaultMiniSrc& src = GetVaultMiniSrc();
    src.mSortIndex = order;
    InterfaceScrollList list;
    list.width = 280;
    src.MakeRows(list);
    std::vector<std::string> out;
    for (UIRect* row : list.children) {
      if (auto* fragment = dynamic_cast<UIListVault*>(row)) out.push_back(std::to_string(fragment->mKey));
      else out.push_back("#");
    }
    return out;
  }

  StoryDB* mDb = nullptr;
  UIVault* mVault = nullptr;
};

}  // namespace

TEST_F(VaultPageTest, TheListGroupsByBookOrPutsTheLatestFirst) {
  EXPECT_EQ(mVault->mPageId, 14);
  EXPECT_EQ(mVault->mName, "Vault");
  EXPECT_EQ(GetVaultMiniSrc().mSortIndex, 1) << "\"Book\" is the order at start";
  EXPECT_EQ(GetVaultMiniSrc().mSortOrders.orders[0]->mName, "Recent");
  EXPECT_EQ(GetVaultMiniSrc().mSortOrders.orders[1]->mName, "Book");
  EXPECT_TRUE(Rows(1).empty());

  // Volgar book 0 places 1 and 0, Mechanist book 0 place 1, collected on
  // days 30, 10 and 20.
  Fragment* volgarLate = Find(2, 0, 1);
  Fragment* volgarEarly = Find(2, 0, 0);
  Fragment* mech = Find(3, 0, 1);
  CollectOn(volgarLate, 30);
  CollectOn(volgarEarly, 10);
  CollectOn(mech, 20);
  ASSERT_FALSE(HasFatalFailure());
  const std::string vl = std::to_string(volgarLate->mIndex), ve = std::to_string(volgarEarly->mIndex),
                    m = std::to_string(mech->mIndex);
  EXPECT_EQ(Rows(0), (std::vector<std::string>{"#", vl, m, ve})) << "one group, latest first";
  // By book: the books in book order, each by its place in the book; the
  // empty books have no title row.
  const bool volgarFirst = volgarEarly->mGroup->mIndex < mech->mGroup->mIndex;
  EXPECT_EQ(Rows(1), volgarFirst ? (std::vector<std::string>{"#", ve, vl, "#", m})
                                 : (std::vector<std::string>{"#", m, "#", ve, vl}));
  GetVaultMiniSrc().mSortIndex = 1;
}

TEST_F(VaultPageTest, SelectingMarksReadAndTheTextsFollow) {
  SelectVaultFragment(-1);
  EXPECT_EQ(GetVaultSrc().Text(), "Select a Fragment to view in detail.");
  Fragment* f = Find(4, 0, 0);
  ASSERT_NE(f, nullptr);
  // Not collected yet: the tap selects none.
  SelectVaultFragment(f->mIndex);
  EXPECT_EQ(SelectedVaultFragment(), -1);
  CollectOn(f, 12);
  SelectVaultFragment(-1);
  ASSERT_TRUE(f->mUnread);
  SelectVaultFragment(f->mIndex);
  EXPECT_EQ(SelectedVaultFragment(), f->mIndex);
  EXPECT_FALSE(f->mUnread);
  const std::string text = GetVaultSrc().Text();
  EXPECT_EQ(text.find("<|1><b1>"), 0u);
  EXPECT_NE(text.find(ToUpper(f->mHeading)), std::string::npos);
  EXPECT_NE(text.find(f->mGrouping + "<#>\r\n" + f->mText), std::string::npos);
}

TEST_F(VaultPageTest, PlayerFlagTwentySwapsTheAncientsForTheArcaneOnTheMap) {
  Fragment* ancient = Find(5, 0, 0);
  Fragment* arcane = Find(0, 0, 0);
  Fragment* terraFirst = Find(1, 0, 0);
  // The shipped story has one Terra book: a later one, made here.
  FragmentGroup laterBook;
  laterBook.mFaction = 1;
  laterBook.mOrderInFaction = 1;
  Fragment later;
  later.mGroup = &laterBook;
  later.mOrder = 1;
  Fragment* terraLater = &later;
  ASSERT_TRUE(ancient && arcane && terraFirst);
  EXPECT_TRUE(PlaceVaultButton(*ancient, 600, 600, false).shown);
  EXPECT_FALSE(PlaceVaultButton(*arcane, 600, 600, false).shown);
  EXPECT_FALSE(PlaceVaultButton(*ancient, 600, 600, true).shown);
  EXPECT_TRUE(PlaceVaultButton(*arcane, 600, 600, true).shown);
  EXPECT_TRUE(PlaceVaultButton(*terraFirst, 600, 600, true).shown);

  // The page draws its buttons by the flag; "O29" opens the Arcane vault.
  auto shown = [&](const Fragment* f) {
    mVault->SetRect(0, 0, 1280, 720);
    mVault->Draw(Vec2{0, 0});
    for (UIRect* b : mVault->mCollection->children)
      if (static_cast<UIVaultButton*>(b)->FragmentIndex() == f->mIndex) return b->visible;
    return false;
  };
  EXPECT_TRUE(shown(ancient));
  EXPECT_FALSE(shown(arcane));
  mDb->UnlockFragments("O29");
  EXPECT_TRUE(CPlayer::Get().IsFlag(20));
  EXPECT_FALSE(shown(ancient));
  EXPECT_TRUE(shown(arcane));
  EXPECT_EQ(mVault->mCollection->children.size(), mDb->Fragments().size());

  // Square: side 0.1 c; later Terra books 1.5 times as large about the same centre.
  const VaultButtonPlace a = PlaceVaultButton(*terraFirst, 400, 400, false);
  const VaultButtonPlace b = PlaceVaultButton(*terraLater, 400, 400, false);
  EXPECT_FLOAT_EQ(a.size, 40.0f);
  EXPECT_FLOAT_EQ(b.size, 60.0f);
  EXPECT_FLOAT_EQ(a.hitInset, 6.0f);
  // Wider than high (800 x 400: c 400, inset 760 x 360, aspect 760 / 360 - 1):
  // the first Terra book shifts by -0.25 x aspect x c from the centre, the
  // Mechanist books by +0.25, the later Terra books not at all.
  const float aspect = 760.0f / 360.0f - 1.0f;
  auto fromCentre = [](const VaultButtonPlace& p, float iw) { return p.x + p.size / 2 - iw / 2; };
  const VaultButtonPlace wideA = PlaceVaultButton(*terraFirst, 800, 400, false);
  EXPECT_NEAR(fromCentre(wideA, 760) - fromCentre(a, 360), -0.25f * aspect * 400, 0.01f);
  Fragment* mech = Find(3, 0, 0);
  ASSERT_NE(mech, nullptr);
  EXPECT_NEAR(fromCentre(PlaceVaultButton(*mech, 800, 400, false), 760) -
                  fromCentre(PlaceVaultButton(*mech, 400, 400, false), 360),
              0.25f * aspect * 400, 0.01f);
  EXPECT_NEAR(fromCentre(PlaceVaultButton(*terraLater, 800, 400, false), 760) - fromCentre(b, 360), 0.0f, 0.01f);
}

TEST_F(VaultPageTest, TheHeaderShowsTheResearchRegionAndTheSummaryLeavesTheDenseSpacing) {
  bool valid = false;
  int id = -1, kind = -1;
  mVault->GetSelection(valid, id, kind);
  EXPECT_TRUE(valid);
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(id, 5);
  // The summary draws at full spacing and sets the dense text's 0.75 back,
  // whatever stood before, with and without a fragment selected.
  Fragment* f = Find(4, 0, 0);
  ASSERT_NE(f, nullptr);
  CollectOn(f, 3);
  for (int selected : {-1, f->mIndex}) {
    SelectVaultFragment(selected);
    GetTextSwitches().mLineSpacing = 1.3f;
    mVault->SetRect(0, 0, 1280, 720);
    mVault->mReport->Draw(Vec2{0, 0});
    EXPECT_FLOAT_EQ(GetTextSwitches().mLineSpacing, 0.75f) << selected;
  }
}
