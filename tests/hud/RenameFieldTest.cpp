// The crew rename field: the entry starts only for a selected crew member,
// keeps 24 characters, refuses a blank name and gives the typed one to the
// crew member.

#include <string>

#include "HudFixture.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/tree/ModalMgr.h"
#include "hud/RenameField.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

// Types into the crew rename field through a modal manager and checks what reaches the crew.
// StartRename makes the field the manager's target, OnChar feeds it, and Enter commits the text to
// the selected member and marks the page dirty. SetUp makes two members with the second selected
// and clears the dirty mark, so a write to the wrong member or a needless redraw shows up.
class RenameFieldTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    CPlayer& player = CPlayer::Get();
    for (const char* name : {"Ada Vell", "Orrin Sulk"}) {
      auto* unit = new CUnit(int(player.mCrew.size()), -1);
      unit->mName = name;
      unit->mDescription = "Came aboard at the storm wall.";
      player.mCrew.push_back(unit);
    }
    player.mSelected = 1;
    ClearPageDirty();
  }
  // The test owns the crew members it made, so they are deleted and the selection reset before the
  // base fixture goes.
  void TearDown() override {
    CPlayer& player = CPlayer::Get();
    for (CUnit* unit : player.mCrew) delete unit;
    player.mCrew.clear();
    player.mSelected = -1;
    ClearPageDirty();
    HudTest::TearDown();
  }
  void Type(const std::string& text) {
    for (char c : text) mModal.OnChar(c);
  }
  CUnit* Crew(int i) const { return CPlayer::Get().mCrew[size_t(i)]; }

  CModalMgr mModal;
};

TEST_F(RenameFieldTest, TheTypedNameGoesToTheSelectedCrewMemberCutTo24) {
  // Old text in the field must not show up in a new entry; StartRename empties it.
  mHud->Rename().SetText("left over");
  StartRename();
  ASSERT_EQ(mModal.Target(), &mHud->Rename());
  EXPECT_EQ(mModal.Text(), "");
  Type("Theodora Quillingham-Rask");  // 25 characters
  EXPECT_EQ(mHud->Rename().GetText(), "Theodora Quillingham-Ras");
  // The field is full, so these characters are dropped and the name keeps its first 24.
  Type("xyzzy");
  EXPECT_EQ(mHud->Rename().GetText().size(), 24u);
  // At the limit the marker takes the caret's place; at 0.1 s a shorter name would show the caret.
  EXPECT_EQ(RenameBoxText(mHud->Rename().GetText(), 0.1), "Theodora Quillingham-Ras" + UIColourTag(3) + " [MAX LENGTH]<#>");
  mModal.OnKey(13);  // Enter commits
  EXPECT_EQ(mModal.Target(), nullptr);
  EXPECT_EQ(Crew(1)->mName, "Theodora Quillingham-Ras");
  // A successful rename also empties the member's description, while the other member keeps both.
  EXPECT_EQ(Crew(1)->mDescription, "");
  EXPECT_EQ(Crew(0)->mName, "Ada Vell");
  EXPECT_EQ(Crew(0)->mDescription, "Came aboard at the storm wall.");
  EXPECT_TRUE(IsPageDirty());
}

TEST_F(RenameFieldTest, ABlankNameOrNoSelectedCrewMemberChangesNothing) {
  StartRename();
  Type("    ");
  mModal.OnKey(13);
  EXPECT_EQ(Crew(1)->mName, "Orrin Sulk");
  EXPECT_EQ(Crew(1)->mDescription, "Came aboard at the storm wall.");
  EXPECT_FALSE(IsPageDirty());

  CPlayer::Get().mSelected = -1;
  StartRename();
  EXPECT_EQ(mModal.Target(), nullptr);
  mHud->Rename().SetText("Nobody");
  // Called directly because no entry was started: the commit itself must cope with a selection of
  // -1.
  mHud->Rename().Commit();
  EXPECT_EQ(Crew(0)->mName, "Ada Vell");
  EXPECT_EQ(Crew(1)->mName, "Orrin Sulk");
  EXPECT_FALSE(IsPageDirty());
}

TEST_F(RenameFieldTest, TheCaretBlinksTwiceASecondBelowTheLimit) {
  struct Case {
    double time;
    // The caret repeats every half second and is lit at the start of each: 0.6 is 0.1 into its
    // period and shows it, 12.8 is 0.3 in and does not.
    const char* shown;
  } cases[] = {{0.0, "Ada|"}, {0.2, "Ada|"}, {0.3, "Ada"}, {0.49, "Ada"}, {0.6, "Ada|"}, {12.8, "Ada"}};
  for (const Case& c : cases) EXPECT_EQ(RenameBoxText("Ada", c.time), c.shown) << c.time;
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" a "));
}

TEST_F(RenameFieldTest, TheButtonPostsTheRenameTapAndEndsTheEntryWithTheHud) {
  UIChangeNameButton button;
  EXPECT_EQ(button.mEvent.code, TAP_CHANGENAME);
  EXPECT_EQ(button.mEvent.argument, 0);
  EXPECT_EQ(button.mTooltip.code, 56);
  EXPECT_TRUE(button.hitTestable);
  StartRename();
  button.SetRect(100, 500, 400, 36);
  button.Draw(Vec2{100, 500});  // the edit box, drawn on the null device
  // Destroys the HUD with the field still being edited. The manager outlives it and must let go of
  // its target, or it would point at a dead field.
  mRoot.reset();
  EXPECT_EQ(mModal.Target(), nullptr);
}

}  // namespace
