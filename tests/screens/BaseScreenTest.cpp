// The base screen: its command words and variables by name, the values its
// templated texts show, the hardpoint, job and training words, and the
// cheat switch that stands between any posted word and the game.

#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "core/data/CDatum.h"
#include "hud/MainRoadFixture.h"
#include "screens/BaseScreen.h"
#include "strategy/base/Hardpoints.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/ClearPlayer.h"

namespace {

// Scripts' words are matched as whole strings, and the position in each array here is part of the
// check: a word inserted in the middle of a table shifts all the ids after it.
TEST(BaseScreenNames, EveryWordAndVariableIsFoundByItsWholeExactName) {
  const char* const words[] = {"_",           "PRINT_TEST",     "REVIVE",         "RESEARCH",
                               "BUILD",       "TRAIN",          "UNIT",           "GOTO_TARGET",
                               "INCREASE_CAPACITY", "DISCOVER_BASE", "RETURN_HOME", "ADVANCE_BATTLE",
                               "BATTLE_TURN", "MODULE",         "MODULE_BUILD",   "MODULE_UPGRADE",
                               "MODULE_EQUIP", "MODULE_DISMANTLE", "PICK_JOB",     "PICK_TRAIN"};
  // The codes run without a gap from 253 for "_" to 272 for "PICK_TRAIN"; "MODULE", at position
  // 13, is 266.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(FindCommandWord(words[i]), 253 + i) << words[i];
  const char* const variables[] = {
      "BASE_POWER",       "BASE_UTILITY_POINTS", "HARDPOINT_SELECTED",   "LIST_ID",
      "UNIT_SEQUENCE",    "MODULE_SEQUENCE",     "MODULE_BUILD_SEQUENCE", "MODULE_UPGRADE_SEQUENCE",
      "MODULE_EQUIP_SEQUENCE", "JOB_SEQUENCE",   "TRAIN_SEQUENCE",       "UNIT_NAME",
      "MODULE_NAME",      "MODULE_BUILD_NAME",   "MODULE_UPGRADE_NAME",  "MODULE_EQUIP_NAME",
      "JOB_NAME",         "CUR_JOB_NAME",        "TRAIN_NAME",           "CUR_TRAIN_NAME",
      "WOUNDS",           "ARMY_SIZE",           "WORKFORCE_BAR",        "POWER_BAR",
      "REPAIR_BAR"};
  // Variable ids are plain positions from 0, so "REPAIR_BAR" is 24.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(FindBaseVariable(variables[i]), i) << variables[i];
  // No prefix, no other case, no blanks, and the two tables apart.
  for (const char* miss : {"MODULE_", "MODUL", "module", "Module", " MODULE", "PICK_JOB ", "", "LIST_ID"})
    EXPECT_EQ(FindCommandWord(miss), -1) << '"' << miss << '"';
  for (const char* miss : {"LIST", "list_id", "WOUNDS_", "MODULE", ""})
    EXPECT_EQ(FindBaseVariable(miss), -1) << '"' << miss << '"';
}

// Gives each test the same small base: two modules, four upgrades, three trainings and three
// scavengers, with no hardpoint filled or selected.
class BaseScreenTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    CDatumRegistry& registry = CDatumRegistry::Get();
    registry.Clear();
    // A D line opens a table, an N line adds an entry, and an F line ties the entries after it to
    // one module. Entries are numbered through the whole table whatever the F lines say: Capacitor
    // 0, Emitter 1, Autoloader 2, Deflector 3. Shield Ring thus owns 0, 1 and 3, and Gun Deck only
    // 2.
    const std::pair<char, const char*> lines[] = {
        {'D', "BASE_MODULES"},  {'N', "Gun Deck"},      {'N', "Shield Ring"}, {'D', "MODULE_UPGRADES"},
        {'F', "Shield Ring"},   {'N', "Capacitor"},     {'N', "Emitter"},     {'F', "Gun Deck"},
        {'N', "Autoloader"},    {'F', "Shield Ring"},   {'N', "Deflector"},   {'D', "UNIT_TRAINING"},
        {'N', "Field Medic"},   {'N', "Demolitions"},   {'N', "Sniper School"}};
    for (const auto& [tag, text] : lines) registry.ReadLine(tag, text);
    testsupport::ClearPlayer();
    CPlayer& player = CPlayer::Get();
    // Each id equals the unit's place in mCrew, so Unit(2) is Tamsin Oake. All start as
    // scavengers, so a job changed by a command stands out.
    for (const char* name : {"Ada Vell", "Orrin Sulk", "Tamsin Oake"}) {
      auto* unit = new CUnit(int(player.mCrew.size()), -1);
      unit->mName = name;
      unit->mJob = JOB_SCAVENGER;
      player.mCrew.push_back(unit);
    }
    player.mBasePower = 37;
    player.mBaseUtility = 12;
    // The hardpoints are one shared object that outlives a test, so loadouts, selection and list
    // index are cleared both here and in TearDown.
    Hardpoints& h = Hardpoints::Get();
    for (int i = 0; i < h.Count(); ++i) h.mHardpoints[size_t(i)].mLoadout.reset();
    h.mSelected = -1;
    SetBaseListIndex(0);
  }
  // Undoes the shared state before the application fixture is torn down, so that later tests don't
  // find this base's modules, crew or figures.
  void TearDown() override {
    Hardpoints& h = Hardpoints::Get();
    for (int i = 0; i < h.Count(); ++i) h.mHardpoints[size_t(i)].mLoadout.reset();
    h.mSelected = -1;
    SetBaseListIndex(0);
    CPlayer::Get().mBasePower = CPlayer::Get().mBaseUtility = 25;
    testsupport::ClearPlayer();
    CDatumRegistry::Get().Clear();
    AppTest::TearDown();
  }
  // Calls the screen's handler directly, without the event road; BaseScreenRoadTest covers that
  // part.
  static void Post(int code, int argument) { BaseScreen::Get().HandleCommand(UIEvent{code, argument}, 1); }
  // The switch stays as it was last set, so every test that posts words sets it itself first.
  static void Cheats(bool on) { DebugOpts(on ? "CHEATMODE 1\n" : "CHEATMODE 0\n"); }
};

// Reads the variables twice, first with nothing selected and then with a crew member and a fitted
// hardpoint, because many of them change meaning or fall back to a default in between.
TEST_F(BaseScreenTest, VariablesReadTheBaseTheHardpointsAndTheCurrentCrewMember) {
  CPlayer& player = CPlayer::Get();
  Hardpoints& h = Hardpoints::Get();
  // Nothing current: no hardpoint, no crew member.
  EXPECT_EQ(BaseVariableText(FindBaseVariable("CUR_JOB_NAME")), "...");
  // "..." means that there is no current crew member; a current member without training reads
  // "None" further down.
  EXPECT_EQ(BaseVariableText(BV_CUR_TRAIN_NAME), "...");
  EXPECT_EQ(BaseVariableInt(BV_JOB_SEQUENCE), 0);
  // This reads 1 while no hardpoint is selected and 0 once one is.
  EXPECT_EQ(BaseVariableInt(BV_HARDPOINT_SELECTED), 1);
  EXPECT_EQ(BaseVariableText(BV_MODULE_EQUIP_NAME), "No Module");
  EXPECT_EQ(BaseListItem(BV_MODULE_UPGRADE_SEQUENCE, 0), -1);

  // A sequence read as an int gives its length, such as 3 crew or 2 buildable modules, but as a
  // float it gives 0. Plain figures such as ARMY_SIZE give the same number both ways.
  const struct {
    int id, value;
    const char* text;
    float real;
  } figures[] = {{BV_BASE_POWER, 37, "37", 37.0f},        {BV_BASE_UTILITY_POINTS, 12, "12", 12.0f},
                 {BV_UNIT_SEQUENCE, 3, "3", 0.0f},        {BV_MODULE_SEQUENCE, 16, "16", 0.0f},
                 {BV_MODULE_BUILD_SEQUENCE, 2, "2", 0.0f}, {BV_ARMY_SIZE, 3, "3", 3.0f},
                 {BV_WORKFORCE_BAR, 0, "0", 0.0f},        {BV_REPAIR_BAR, 0, "0", 0.0f}};
  for (const auto& f : figures) {
    EXPECT_EQ(BaseVariableInt(f.id), f.value) << f.id;
    EXPECT_EQ(BaseVariableText(f.id), f.text) << f.id;
    EXPECT_EQ(BaseVariableFloat(f.id), f.real) << f.id;
  }

  player.mSelected = 1;
  player.Unit(1)->mJob = JOB_ENGINEER;
  player.Unit(2)->mWounds = 0x5;  // two wounded body parts
  // The module goes in before the upgrade, since the upgrade is stored in the loadout that belongs
  // to the module.
  h.SetModule(6, 1);              // Shield Ring
  h.mSelected = 6;
  h.AddUpgrade(6, 3);  // Deflector
  EXPECT_EQ(BaseVariableInt(BV_HARDPOINT_SELECTED), 0);
  // The three choices are the upgrades tied to Shield Ring; the equip sequence counts only the one
  // already fitted.
  EXPECT_EQ(BaseVariableInt(BV_MODULE_UPGRADE_SEQUENCE), 3);
  EXPECT_EQ(BaseVariableInt(BV_MODULE_EQUIP_SEQUENCE), 1);
  EXPECT_EQ(BaseVariableInt(BV_JOB_SEQUENCE), 5);
  EXPECT_EQ(BaseVariableInt(BV_TRAIN_SEQUENCE), 3);
  EXPECT_EQ(BaseVariableText(BV_CUR_JOB_NAME), "Engineer");
  EXPECT_EQ(BaseVariableText(BV_CUR_TRAIN_NAME), "None");
  // The third upgrade choice of a Shield Ring is Deflector, past Gun Deck's Autoloader.
  EXPECT_EQ(BaseListItem(BV_MODULE_UPGRADE_SEQUENCE, 2), 3);
  EXPECT_EQ(BaseListItem(BV_MODULE_BUILD_SEQUENCE, 1), 1);
  EXPECT_EQ(BaseListItem(BV_TRAIN_SEQUENCE, 2), 2);
  // An index past the end of a sequence gives -1, while a variable that is no sequence gives 0 for
  // its items.
  EXPECT_EQ(BaseListItem(BV_TRAIN_SEQUENCE, 3), -1);
  EXPECT_EQ(BaseListItem(BV_BASE_POWER, 2), 0);

  // Texts that walk a sequence read the list index.
  SetBaseListIndex(2);
  EXPECT_EQ(BaseVariableInt(BV_LIST_ID), 2);
  EXPECT_EQ(BaseVariableFloat(BV_LIST_ID), 2.0f);
  EXPECT_EQ(BaseVariableText(BV_UNIT_NAME), "Tamsin Oake");
  // 0x5 has bits 0 and 2 set, so the value is the number of set bits, 2, and not 5.
  EXPECT_EQ(BaseVariableInt(BV_WOUNDS), 2);
  // Only modules 0 and 1 exist, and index 2 gives an empty text instead of an error.
  EXPECT_EQ(BaseVariableText(BV_MODULE_BUILD_NAME), "");
  // The list index is taken as a number in the whole upgrade table, so 2 is Autoloader. The third
  // choice of the Shield Ring has number 3, which is what BaseListItem returned above.
  EXPECT_EQ(BaseVariableText(BV_MODULE_UPGRADE_NAME), "Autoloader");
  EXPECT_EQ(BaseVariableText(BV_JOB_NAME), "Engineer");
  EXPECT_EQ(BaseVariableText(BV_TRAIN_NAME), "Sniper School");
  SetBaseListIndex(6);
  // Hardpoint 6 is filled and selected and shows its module's name in colour markup; the empty
  // hardpoint 5 falls back to its number.
  EXPECT_EQ(BaseVariableText(BV_MODULE_NAME), "<#ED7>Shield Ring<#>");
  SetBaseListIndex(5);
  EXPECT_EQ(BaseVariableText(BV_MODULE_NAME), "Hardpoint: 5");
  SetBaseListIndex(0);
  // Index 0 means the first upgrade fitted to the selected hardpoint 6, not anything on hardpoint
  // 0.
  EXPECT_EQ(BaseVariableText(BV_MODULE_EQUIP_NAME), "Deflector");
  EXPECT_EQ(BaseVariableText(BV_MODULE_BUILD_NAME), "Gun Deck");
  SetBaseListIndex(-1);
  EXPECT_EQ(BaseVariableText(BV_JOB_NAME), "None");
  EXPECT_EQ(BaseVariableText(BV_TRAIN_NAME), "None");
}

// The words build on each other: MODULE selects the hardpoint that the later module words act on,
// and MODULE_BUILD must fill it before upgrades can be added.
TEST_F(BaseScreenTest, TheHardpointJobAndTrainingWordsChangeTheBaseWhileCheatsAreOn) {
  Cheats(true);
  CPlayer& player = CPlayer::Get();
  Hardpoints& h = Hardpoints::Get();
  Post(BCW_MODULE_BUILD, 1);  // no hardpoint selected: nothing
  for (int i = 0; i < h.Count(); ++i) EXPECT_FALSE(h.mHardpoints[size_t(i)].mLoadout) << i;
  Post(FindCommandWord("MODULE"), 4);
  EXPECT_EQ(h.mSelected, 4);
  Post(FindCommandWord("MODULE_BUILD"), 1);
  ASSERT_TRUE(h.mHardpoints[4].mLoadout);
  EXPECT_EQ(h.mHardpoints[4].mLoadout->mModule, 1);
  // The upgrades are kept in the order posted: Capacitor, Deflector, Emitter. MODULE_DISMANTLE
  // takes a position in that list and not an upgrade number, so 1 removes Deflector and moves
  // Emitter from 2 to 1.
  for (int upgrade : {0, 3, 1}) Post(BCW_MODULE_UPGRADE, upgrade);
  Post(BCW_MODULE_DISMANTLE, 1);  // Deflector goes, the gap closes
  Post(BCW_MODULE_DISMANTLE, 2);  // no third entry now
  EXPECT_EQ(h.SelectedUpgradeName(0), "Capacitor");
  EXPECT_EQ(h.SelectedUpgradeName(1), "Emitter");
  EXPECT_EQ(h.UpgradeCount(), 2);
  // Building again gives the hardpoint a new module with no equipment.
  Post(BCW_MODULE_BUILD, 0);
  EXPECT_EQ(h.mHardpoints[4].mLoadout->mModule, 0);
  EXPECT_EQ(h.UpgradeCount(), 0);

  // The job word lets go of what the new job may not carry.
  Post(BCW_PICK_JOB, JOB_MEDICAL);  // no current crew member: nothing
  for (CUnit* unit : player.mCrew) EXPECT_EQ(unit->mJob, JOB_SCAVENGER);
  // The job and training words act on the current member alone, so unit 1 must still be a
  // scavenger at the end.
  player.mSelected = 2;
  Post(BCW_PICK_JOB, JOB_RESEARCH);
  Post(BCW_PICK_TRAIN, 1);
  EXPECT_EQ(player.Unit(2)->mJob, JOB_RESEARCH);
  EXPECT_EQ(player.Unit(2)->mTraining, 1);
  EXPECT_EQ(BaseVariableText(BV_CUR_TRAIN_NAME), "Demolitions");
  EXPECT_EQ(player.Unit(1)->mJob, JOB_SCAVENGER);
}

// The first half runs with cheats on, so it proves that the words themselves do nothing; the
// second half repeats working words with the switch off.
TEST_F(BaseScreenTest, WordsThatDoNothingAndEveryWordWithCheatsOffLeaveTheBase) {
  CPlayer& player = CPlayer::Get();
  Hardpoints& h = Hardpoints::Get();
  player.mSelected = 0;
  Cheats(true);
  Post(BCW_MODULE, 2);
  Post(BCW_MODULE_BUILD, 1);
  // MODULE_EQUIP and the words before MODULE are taken by nothing.
  for (int code = 253; code <= 265; ++code) Post(code, 0);
  Post(BCW_MODULE_EQUIP, 0);
  EXPECT_EQ(h.mSelected, 2);
  EXPECT_EQ(h.UpgradeCount(), 0);
  EXPECT_EQ(player.Unit(0)->mJob, JOB_SCAVENGER);

  Cheats(false);
  // Each argument differs from the present state (hardpoint 2, module 1, scavenger, no training),
  // so a word that got through would show.
  Post(BCW_MODULE, 7);
  Post(BCW_MODULE_BUILD, 0);
  Post(BCW_MODULE_UPGRADE, 1);
  Post(BCW_PICK_JOB, JOB_SOLDIER);
  Post(BCW_PICK_TRAIN, 2);
  EXPECT_EQ(h.mSelected, 2);
  EXPECT_EQ(h.mHardpoints[2].mLoadout->mModule, 1);
  EXPECT_EQ(h.UpgradeCount(), 0);
  EXPECT_EQ(player.Unit(0)->mJob, JOB_SCAVENGER);
  EXPECT_EQ(player.Unit(0)->mTraining, -1);
}

// In a running game a link posts the word like any UI event; the game's own
// handler hands it to the base screen.
class BaseScreenRoadTest : public MainRoadTest {};

// Unit 12 is used, so the new game must come with at least thirteen crew. Cheats are tried off
// first: once the job has changed, a second post of the same job could not show whether it was
// blocked.
TEST_F(BaseScreenRoadTest, APostedJobWordReachesTheCurrentCrewMemberOnlyWithCheatsOn) {
  StartGameFromMenus();
  CPlayer& player = CPlayer::Get();
  ASSERT_GT(player.CrewCount(), 12);
  PostUIEvent(UIEvent{TAP_UNIT, 12}, 1);  // the crew row makes it current
  ASSERT_EQ(player.SelectedUnit(), player.Unit(12));
  // Picks a job that the unit doesn't have yet, since otherwise the last check would pass without
  // any change.
  const int job = player.Unit(12)->mJob == JOB_MEDICAL ? JOB_SOLDIER : JOB_MEDICAL;
  const int before = player.Unit(12)->mJob;
  DebugOpts("CHEATMODE 0\n");
  PostUIEvent(UIEvent{FindCommandWord("PICK_JOB"), job}, 1);
  EXPECT_EQ(player.Unit(12)->mJob, before);
  DebugOpts("CHEATMODE 1\n");
  PostUIEvent(UIEvent{FindCommandWord("PICK_JOB"), job}, 1);
  EXPECT_EQ(player.Unit(12)->mJob, job);
}

}  // namespace
