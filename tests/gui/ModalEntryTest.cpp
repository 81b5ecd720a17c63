// Modal text entry: the editing keys, typed characters and what the field
// keeps from the rest of the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/tree/ModalMgr.h"

namespace {

class Field : public TextControl {
 public:
  std::string GetText() override { return mText; }
  void SetText(const std::string& text) override {
    mText = text;
    ++mSets;
  }
  void Commit() override { ++mCommits; }
  std::string mText = "Vesna";
  int mSets = 0, mCommits = 0;
};

void Type(CModalMgr& m, const char* text) {
  for (const char* c = text; *c; ++c) m.OnChar(*c);
}

}  // namespace

TEST(ModalEntryTest, TheFirstBackspaceClearsTheWholeTextTheNextOneCharacter) {
  CModalMgr modal;
  Field field;
  modal.BeginEdit(&field);
  EXPECT_TRUE(modal.OnKey(8));
  EXPECT_EQ(field.mText, "");
  Type(modal, "Ilya");
  EXPECT_TRUE(modal.OnKey(8));
  EXPECT_EQ(field.mText, "Ily");
  // A character right after the edit begins is appended, and the next
  // Backspace removes only it.
  modal.BeginEdit(&field);
  Type(modal, "n");
  modal.OnKey(8);
  EXPECT_EQ(field.mText, "Ily");
}

TEST(ModalEntryTest, EnterCommitsAndEscapeOnlyEnds) {
  CModalMgr modal;
  Field field;
  modal.BeginEdit(&field);
  modal.OnKey(8);
  Type(modal, "Orla 2");
  EXPECT_TRUE(modal.OnKey(13));
  EXPECT_EQ(field.mText, "Orla 2");
  EXPECT_EQ(field.mCommits, 1);
  EXPECT_EQ(modal.Target(), nullptr);
  EXPECT_FALSE(modal.OnKey(13));  // no target: the key goes on

  modal.BeginEdit(&field);
  Type(modal, "x");
  EXPECT_TRUE(modal.OnKey(27));
  EXPECT_EQ(field.mText, "Orla 2x");  // handed over as typed, not committed
  EXPECT_EQ(field.mCommits, 1);
  EXPECT_EQ(modal.Target(), nullptr);
}

TEST(ModalEntryTest, CharactersComeFromTextInputAndKeyCodesNeverBecomeLetters) {
  CModalMgr modal;
  Field field;
  modal.BeginEdit(&field);
  modal.OnKey(8);
  // Print Screen, Insert, Delete (44 to 46), the numeric pad (96 to 111) and
  // the function keys (112 to 123) are taken and add nothing.
  for (int key : {44, 45, 46, 96, 97, 105, 110, 112, 122, 123, 65, 188})
    EXPECT_TRUE(modal.OnKey(key)) << key;
  EXPECT_EQ(field.mText, "");
  Type(modal, "Aa0,-. z!?#");
  EXPECT_EQ(field.mText, "Aa0,-. z");  // only the field's own characters
  // Shift is never taken, and its release reaches the game.
  EXPECT_FALSE(modal.OnKey(16));
  EXPECT_FALSE(modal.ConsumesKeyUp(16));
  EXPECT_TRUE(modal.ConsumesKeyUp(65));
  EXPECT_FALSE(IsKeyDownUnlessTyping(65));
  modal.BeginEdit(nullptr);
  EXPECT_FALSE(modal.ConsumesKeyUp(65));
  EXPECT_FALSE(modal.OnChar('a'));
}

TEST(ModalEntryTest, CommitExceptHandsTheTextToAnotherTargetOnly) {
  CModalMgr modal;
  EXPECT_EQ(CModalMgr::Get(), &modal);
  Field field;
  modal.BeginEdit(&field);
  modal.CommitExcept(&field);
  EXPECT_EQ(modal.Target(), &field);
  modal.CommitExcept(nullptr);
  EXPECT_EQ(modal.Target(), nullptr);
  EXPECT_EQ(field.mText, "Vesna");
}
