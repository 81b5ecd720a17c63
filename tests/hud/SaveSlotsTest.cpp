// The save slots: the catalogue of the 13 slot files (order, labels, hostile
// files), the lists built from it, the autosave's rotation and timer, and the
// quick save and quick load keys.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "app/AppFixture.h"
#include "app/game/Game.h"
#include "app/saves/SaveContents.h"
#include "core/files/SArc.h"
#include "events/EventCodes.h"
#include "gui/NullScreen.h"
#include "gui/text/MarkupStyles.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/UIButton.h"
#include "hud/HUD.h"
#include "hud/SaveSlots.h"
#include "support/ClearPlayer.h"

namespace {

// Little-endian fields of a slot file.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Text(const std::string& s) { return U32(uint32_t(s.size())) + s; }
// A header: magic, version, the name and the second text; the body may follow.
std::string Header(uint32_t magic, int32_t version, const std::string& name, const std::string& second = "x") {
  return U32(magic) + U32(uint32_t(version)) + Text(name) + Text(second);
}
constexpr uint32_t kMagic = 0xFAB10001u;

std::pair<int, int> Event(const UIFileButton* row) { return {row->mEvent.code, row->mEvent.argument}; }

class SaveSlotsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    setenv("TZ", "UTC0", 1);
    tzset();
    mNotices = std::make_unique<Notifications>();
    AutosaveTimer() = 0.0f;
    // A game these tests make saves the player as it finds it: no crew of a
    // campaign an earlier test played on tables that are gone.
    testsupport::ClearPlayer();
  }
  void TearDown() override {
    mHud = nullptr;
    mRoot.reset();
    mScreen.Close();
    mGame.reset();
    mNotices.reset();
    unsetenv("TZ");
    tzset();
    AppTest::TearDown();
  }
  std::string Slot(int n) const { return UserPath("Save/Game" + std::to_string(n) + ".sav"); }
  // A whole saved game of a new campaign under the name: the body a game of
  // these tests saves, behind a header of that name.
  std::string Whole(const std::string& name, const std::string& date = kDate) {
    if (mBody.empty()) {
      Game game;
      game.NewGame(0, -1);
      EXPECT_TRUE(game.SaveSlot(12, "x"));
      const std::string saved = testsupport::ReadFile(Slot(12));
      std::filesystem::remove(Slot(12));
      const size_t headerBytes = Header(kMagic, kCurrentSaveVersion, "x", kDate).size();
      EXPECT_EQ(saved.substr(0, headerBytes), Header(kMagic, kCurrentSaveVersion, "x", kDate));
      mBody = saved.substr(headerBytes);
    }
    return Header(kMagic, kCurrentSaveVersion, name, date) + mBody;
  }
  static constexpr const char* kDate = "08.JAN.2072";
  std::string mBody;
  void Write(int n, const std::string& bytes) const { testsupport::WriteFile(Slot(n), bytes); }
  // The slot file's write time, in whole seconds since 1970 (UTC).
  void Age(int n, time_t when) const {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Slot(n).c_str(), times, 0), 0);
  }
  int64_t Stamp(int n) const {
    struct stat st {};
    if (stat(Slot(n).c_str(), &st) != 0) return -1;
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  static std::string Pending() {
    std::string all;
    for (const NotificationEntry& e : Notifications::Get()->Pending()) all += e.mText + ";";
    return all;
  }
  void MakeHud() {
    mScreen.Open();
    mRoot = std::make_unique<UIRoot>();
    mHud = new HUD;
    mRoot->Root()->AddChild(mHud);
  }
  // The file rows of a menu panel: (label, code, argument).
  std::vector<UIFileButton*> Rows(int panel) const {
    std::vector<UIFileButton*> rows;
    for (UIRect* child : mHud->MenuPanel(panel)->children)
      if (auto* row = dynamic_cast<UIFileButton*>(child)) rows.push_back(row);
    return rows;
  }

  std::unique_ptr<Notifications> mNotices;
  std::unique_ptr<Game> mGame;
  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  HUD* mHud = nullptr;
};

TEST_F(SaveSlotsTest, TheCatalogueListsSlotsNewestFirstWithTheirKindAndTime) {
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(rows[size_t(i)].slot, i);
    EXPECT_FALSE(rows[size_t(i)].used);
  }
  EXPECT_TRUE(SaveSlots::AllEmpty());
  EXPECT_EQ(NewestSlot(), -1);

  Write(7, Whole("Seventh\t\t\t12%", "14.MAR.2073"));
  Write(0, Whole("Quick one", "02.FEB.2072<!20,4>"));
  Write(3, Whole("Auto three", std::string("09.\x1bJUN.2072", 12)));
  Age(7, 1700000000);  // 14/11/2023 22:13:20
  Age(0, 1600000000);  // 13/09/2020 12:26:40
  Age(3, 1650000000);  // 15/04/2022 05:20:00
  ReadSlotCatalogue(rows);
  EXPECT_EQ(rows[0].slot, 7);
  EXPECT_EQ(rows[1].slot, 3);
  EXPECT_EQ(rows[2].slot, 0);
  EXPECT_EQ(rows[0].name, "Seventh\t\t\t12%");
  // The kind, the campaign date (control characters and markup blanked), the
  // file time.
  EXPECT_EQ(rows[0].date, "14.MAR.2073");
  EXPECT_EQ(rows[0].description, "<#fff>14.MAR.2073<#>   <#fff>14/11/2023  22:13<#>");
  EXPECT_EQ(rows[1].description, "<#8AF458>AUTO<#> <#fff>09. JUN.2072<#>   <#458>15/04/2022  05:20<#>");
  EXPECT_EQ(rows[2].description, "<#8FA485>QUICK<#> <#fff>02.FEB.2072 !20,4 <#>   <#485>13/09/2020  12:26<#>");
  EXPECT_EQ(rows[0].time, 1700000000000000000LL);
  // The free rows follow in slot order.
  const int freeSlots[10] = {1, 2, 4, 5, 6, 8, 9, 10, 11, 12};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(rows[size_t(3 + i)].slot, freeSlots[i]);
    EXPECT_FALSE(rows[size_t(3 + i)].used);
    EXPECT_EQ(rows[size_t(3 + i)].time, 0);
  }
  EXPECT_FALSE(SaveSlots::AllEmpty());
  EXPECT_EQ(NewestSlot(), 7);
}

TEST_F(SaveSlotsTest, ForeignAndDamagedFilesAreDamagedRowsAndNamesAreCapped) {
  const std::string longName(5000, 'n');
  struct Case {
    const char* what;
    std::string bytes;
    bool used;
    std::string name;
  } cases[] = {
      {"another magic", Header(0xFAB10002u, kCurrentSaveVersion, "Other"), false, ""},
      {"a newer version", Header(kMagic, kCurrentSaveVersion + 1, "Future"), false, ""},
      {"version 0", Header(kMagic, 0, "Zero"), false, ""},
      {"ends after the magic", U32(kMagic), false, ""},
      {"an empty file", "", false, ""},
      // The name claims more bytes than the file holds, within the text limit.
      {"a name longer than the file", U32(kMagic) + U32(kCurrentSaveVersion) + U32(4000) + "short", false, ""},
      {"a name over the text limit", U32(kMagic) + U32(kCurrentSaveVersion) + U32(0xFFFFFFF0u) + std::string(64, 'a'), false, ""},
      {"a second text past the end", U32(kMagic) + U32(kCurrentSaveVersion) + Text("Name") + U32(50), false, ""},
      {"a long name", Whole(longName), true, std::string(kSlotNameLimit, 'n')},
      {"control characters", Whole(std::string("A\nB\x1b[2J\tC\x7f", 10)), true, "A B [2J\tC "},
      // Past a header that reads, the file is checked whole as the load
      // checks it: cut short, with a byte more, or with a body of another
      // game, it is damaged and keeps its name.
      {"a header alone", Header(kMagic, kCurrentSaveVersion, "Head"), false, "Head"},
      {"cut by one byte", Whole("Cut").substr(0, Whole("Cut").size() - 1), false, "Cut"},
      {"cut in half", Whole("Half").substr(0, Whole("Half").size() / 2), false, "Half"},
      {"one byte more", Whole("Longer") + "z", false, "Longer"},
      {"a long body of junk", Header(kMagic, kCurrentSaveVersion, "Big") + std::string(1 << 20, 'z'), false, "Big"},
  };
  for (const Case& c : cases) {
    SaveVersion = 127;  // the version of the game in memory stays as it was
    Write(5, c.bytes);
    SlotCatalogue rows;
    ReadSlotCatalogue(rows);
    EXPECT_EQ(SaveVersion, 127) << c.what;
    const SaveSlotInfo& row = rows[c.used ? 0 : 5];
    ASSERT_EQ(row.slot, 5) << c.what;
    EXPECT_EQ(row.used, c.used) << c.what;
    EXPECT_EQ(row.damaged, !c.used) << c.what;
    EXPECT_EQ(row.name, c.name) << c.what;
    if (!c.used) {
      EXPECT_EQ(row.time, 0) << c.what;
    }
    EXPECT_EQ(SaveSlots::AllEmpty(), !c.used) << c.what;
  }
  SaveVersion = kCurrentSaveVersion;
  // A folder in a slot's place is no game either.
  std::filesystem::remove(Slot(5));
  std::filesystem::create_directories(Slot(5));
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  EXPECT_FALSE(rows[5].used);
}

// Slots that hold no regular file: a FIFO with no writer (opening it to read
// would wait for one for ever), a folder, a link to a saved game, a link to
// the FIFO and a link to nothing. The catalogue, the load list and the quick
// load all return; only the link to the saved game is a game.
TEST_F(SaveSlotsTest, SlotsThatAreNoRegularFileAreSkippedWithoutWaiting) {
  const std::string elsewhere = UserPath("Elsewhere.sav");
  testsupport::WriteFile(elsewhere, Whole("Linked"));
  std::filesystem::create_directories(UserPath("Save"));
  ASSERT_EQ(mkfifo(Slot(0).c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Slot(5).c_str(), 0600), 0);
  std::filesystem::create_directories(Slot(6));
  std::filesystem::create_symlink(elsewhere, Slot(7));
  std::filesystem::create_symlink(Slot(5), Slot(8));
  std::filesystem::create_symlink(UserPath("Save/Missing.sav"), Slot(9));
  Age(7, 1700000000);

  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  EXPECT_EQ(rows[0].slot, 7);
  EXPECT_TRUE(rows[0].used);
  EXPECT_EQ(rows[0].name, "Linked");
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].used) << rows[i].slot;

  mGame = std::make_unique<Game>();
  MakeHud();
  mHud->ShowMenu(Menu::LOAD);
  const std::vector<UIFileButton*> load = Rows(Menu::LOAD);
  ASSERT_EQ(load.size(), 13u);
  EXPECT_EQ(load[0]->mLabel, "Linked");
  EXPECT_EQ(Event(load[0]), (std::pair<int, int>(LOAD_GAME, 7)));
  for (size_t i = 1; i < 13; ++i) EXPECT_EQ(load[i]->mEvent.code, -1) << i;
  mHud->ShowMenu(-1);
  mGame->mPlaySeconds = 31;
  QuickLoad();  // slot 0 is the FIFO
  EXPECT_EQ(mGame->mPlaySeconds, 31);
  EXPECT_TRUE(mGame->LoadSlot(7));
}

TEST_F(SaveSlotsTest, TheListsShowTheCatalogue) {
  Write(4, Whole("Fourth", "08.JAN.2072"));
  Write(2, Whole("Auto two"));
  Write(9, Header(0x12345678u, 1, "junk"));
  Age(4, 1700000000);
  Age(2, 1500000000);
  MakeHud();

  mHud->ShowMenu(Menu::LOAD);
  const std::vector<UIFileButton*> load = Rows(Menu::LOAD);
  ASSERT_EQ(load.size(), 13u);
  EXPECT_EQ(load[0]->mLabel, "Fourth");
  EXPECT_EQ(Event(load[0]), (std::pair<int, int>(LOAD_GAME, 4)));
  EXPECT_EQ(load[0]->mInfo, "<#fff>08.JAN.2072<#>   <#fff>14/11/2023  22:13<#>");
  EXPECT_EQ(load[1]->mLabel, "Auto two");
  EXPECT_EQ(Event(load[1]), (std::pair<int, int>(LOAD_GAME, 2)));
  // Free and damaged rows are inert; a free row has the save list's label,
  // the damaged one says what it is in the palette's red.
  int damaged = 0;
  for (size_t i = 2; i < 13; ++i) {
    EXPECT_EQ(load[i]->mEvent.code, -1) << i;
    EXPECT_EQ(load[i]->mRow, int(i));
    if (load[i]->mLabel == UIColourTag(9) + "\t--- DAMAGED SLOT ---<#>")
      ++damaged;
    else
      EXPECT_EQ(load[i]->mLabel, UIColourTag(3) + "\t--- EMPTY SLOT ---<#>") << i;
  }
  EXPECT_EQ(damaged, 1);

  mHud->ShowMenu(Menu::SAVE);
  const std::vector<UIFileButton*> save = Rows(Menu::SAVE);
  ASSERT_EQ(save.size(), 10u);
  EXPECT_EQ(save[0]->mLabel, "Fourth");
  EXPECT_EQ(Event(save[0]), (std::pair<int, int>(SAVE_GAME, 4)));
  EXPECT_EQ(Event(save[1]), (std::pair<int, int>(SAVE_GAME, 1)));
  EXPECT_EQ(save[1]->mLabel, "--- EMPTY SLOT ---");
  // The damaged slot 9 may be written over.
  bool nine = false;
  for (const UIFileButton* row : save) {
    EXPECT_NE(row->mEvent.argument, 0);
    EXPECT_NE(row->mEvent.argument, 2);
    EXPECT_NE(row->mEvent.argument, 3);
    if (row->mEvent.argument == 9) nine = row->mEvent.code == SAVE_GAME && row->mLabel == "--- DAMAGED SLOT ---";
  }
  EXPECT_TRUE(nine);
}

TEST_F(SaveSlotsTest, TheListsStartBelowTheHotkeyBar) {
  Write(4, Header(kMagic, kCurrentSaveVersion, "Fourth", "08.JAN.2072"));
  MakeHud();
  // (screen height, panel, top of the first row): rows are 48 apart and
  // centred on the screen unless the first would sit under the 48-unit bar.
  struct Case {
    int height, panel;
    float top;
  } cases[] = {
      {720, Menu::LOAD, 48},    // centred it would start at 24
      {1024, Menu::LOAD, 176},  // 512 - 7 x 48
      {720, Menu::SAVE, 96},    // 360 - 5.5 x 48
  };
  for (const Case& c : cases) {
    UIScreenSize = {1280, c.height};
    mHud->ShowMenu(c.panel);
    const std::vector<UIRect*>& rows = mHud->MenuPanel(c.panel)->children;
    ASSERT_EQ(rows.size(), c.panel == Menu::LOAD ? 14u : 11u);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_FLOAT_EQ(rows[i]->y, c.top + 48.0f * float(i)) << c.height << " row " << i;
      EXPECT_FLOAT_EQ(rows[i]->height, 48.0f);
    }
    EXPECT_LE(rows.back()->y + rows.back()->height, float(c.height));
  }
}

TEST_F(SaveSlotsTest, TheAutosaveWritesTheOlderAutosaveSlotAndAlternates) {
  mGame = std::make_unique<Game>();
  Autosave();
  // Both autosave slots were free: one of them is written.
  const bool two = Stamp(2) >= 0, three = Stamp(3) >= 0;
  EXPECT_NE(two, three);

  ASSERT_TRUE(mGame->SaveSlot(2, "A"));
  ASSERT_TRUE(mGame->SaveSlot(3, "B"));
  Age(2, 1500000000);
  Age(3, 1600000000);
  Autosave();
  EXPECT_GT(Stamp(2), Stamp(3));
  Autosave();
  EXPECT_GT(Stamp(3), Stamp(2));
  // A damaged autosave is the one written next, even when it is the newer file.
  Write(2, "junk");
  Age(2, 1700000000);
  Age(3, 1600000000);
  Autosave();
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  EXPECT_EQ(rows[0].slot, 2);
  EXPECT_TRUE(rows[0].used);
  EXPECT_EQ(rows[0].name, mGame->SaveName());
}

TEST_F(SaveSlotsTest, TheAutosaveTimerCountsActivePlayOnly) {
  mGame = std::make_unique<Game>();
  mGame->mIdleTime = 300.0f;  // idle for five minutes: nothing counts
  AutosaveTick(250.0f);
  EXPECT_EQ(AutosaveTimer(), 0.0f);
  mGame->mIdleTime = 299.0f;
  AutosaveTick(250.0f);
  AutosaveTick(50.0f);  // exactly 300 is not above it
  EXPECT_EQ(AutosaveTimer(), 300.0f);
  EXPECT_TRUE(SaveSlots::AllEmpty());
  AutosaveTick(0.5f);
  EXPECT_EQ(AutosaveTimer(), 0.0f);
  EXPECT_FALSE(SaveSlots::AllEmpty());
}

TEST_F(SaveSlotsTest, QuickSaveAndQuickLoadWaitForTheMenusToClose) {
  mGame = std::make_unique<Game>();
  MakeHud();
  mHud->ShowMenu(Menu::INGAME);
  QuickSave();
  EXPECT_EQ(Stamp(0), -1);
  EXPECT_EQ(Pending(), "");

  mHud->ShowMenu(-1);
  mGame->mPlaySeconds = 777;
  QuickSave();
  EXPECT_GE(Stamp(0), 0);
  EXPECT_EQ(Pending(), "Game Saved;");

  mGame->mPlaySeconds = 5;
  mGame->mStopped = true;
  mHud->ShowMenu(Menu::INGAME);
  QuickLoad();
  EXPECT_EQ(mGame->mPlaySeconds, 5);
  mHud->ShowMenu(-1);
  QuickLoad();
  EXPECT_EQ(mGame->mPlaySeconds, 777);
  EXPECT_FALSE(mGame->mStopped);
  EXPECT_EQ(Pending(), "Game Saved;Game Loaded;");
}

}  // namespace
