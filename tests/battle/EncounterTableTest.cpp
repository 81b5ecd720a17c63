// The encounter table: the slot layout, the template grammar, instantiation
// at evenly spaced difficulties, the encounter files, the reports and the
// saved game's section, over small class sheets written by the test.

#include "battle/encounters/EncTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "battle/CritterClass.h"
#include "battle/encounters/EncFields.h"
#include "battle/encounters/EncReports.h"
#include "battle/encounters/EncSection.h"
#include "battle/encounters/UnitScaling.h"
#include "core/data/DebugOpts.h"
#include "core/files/SArc.h"
#include "core/files/UnreadableFiles.h"
#include "core/math/Random.h"
#include "research/PackedResearchFixture.h"
#include "research/ResearchDataFixture.h"

namespace {

class EncounterTableTest : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    WriteData("SortedTech.csv", "UID,Name,Type,Flags\n0,Edge Rifle,Weapon,KINETIC\n");
    // Grunt (threat 10, three sub-classes), Kite (a flyer, one), Lump (none).
    WriteData("Units.csv",
              "UID,Index,Name,Code,Icon,Faction,Flags,SKILL,HEALTH,ARMOR,EVADE,SPEED,MAGIC,Threat\n"
              "GRUNT,0,Grunt,GRT,CRITTER,GREEN,WALK,1,1,1,1,1,1,10\n"
              "KITE,1,Kite,KIT,CRITTER,GREEN,FLY,1,1,1,1,1,1,4\n"
              "LUMP,2,Lump,LMP,CRITTER,GREY,WALK,1,1,1,1,1,1,7\n");
    WriteData("UnitSubClass.csv",
              "UID,ID,Name,Critter,Rank,Weapon,Shield,Faction,Ability,Item,Threat\n"
              "0,0,Grunt A,GRUNT,1,Edge Rifle,,V,,,1\n"
              "1,1,Grunt B,GRUNT,2,Edge Rifle,,V,,,1\n"
              "2,2,Grunt C,GRUNT,3,Edge Rifle,,V,,,1\n"
              "3,3,Kite One,KITE,2,Edge Rifle,,V,,,1\n");
    Load();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
    EncTable::Get().Clear();
    // The files the table writes are read back from the disk, as a
    // developer's copy under "mods/" would be.
    PakManager::sDiskFallback = true;
  }
  void TearDown() override {
    PakManager::sDiskFallback = false;
    EncTable::Get().Clear();
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    ResearchDataFixture::TearDown();
  }
  static EncTable& Table() { return EncTable::Get(); }
  static EncTemplate Template(std::vector<EncTemplateUnit> units, bool boss = false) {
    EncTemplate t;
    t.mUnits = std::move(units);
    t.mBoss = boss ? 1 : 0;
    return t;
  }
  // A table of templates for the two factions of the sheet (GREEN and GREY)
  // and their splinters, the rest with no templates.
  static void BuildSmall() {
    WriteData("Encounters.txt",
              "!GREEN\n"
              "A: [1-4]GRT\n"
              "B: KIT 2LMP  # a comment\n"
              "Boss: KIT\n"
              "E: 3KIT\n"
              "!GREY\n"
              "A: LMP\n");
    Table().Build("Encounters.txt");
  }
};

TEST_F(EncounterTableTest, SlotsFollowTheirRanksAndSortByThreatFactionAndSequence) {
  std::vector<EncSlot> slots;
  EncTable::Layout(slots);
  ASSERT_EQ(slots.size(), 212u);
  int perFaction[10] = {};
  for (int i = 0; i < 212; ++i) {
    EXPECT_EQ(slots[i].mIndex, i);
    ++perFaction[slots[i].mFaction];
  }
  const int expected[10] = {0, 40, 27, 15, 40, 40, 12, 13, 25, 0};
  for (int f = 0; f < 10; ++f) EXPECT_EQ(perFaction[f], expected[f]) << "faction " << f;
  // Rank 0 of the creatures and of the Volgar: threats 2, 4, 6 each; equal
  // threats go by faction row.
  EXPECT_EQ(slots[0].mFaction, 1);
  EXPECT_FLOAT_EQ(slots[0].mThreat, 2.0f);
  EXPECT_EQ(slots[1].mFaction, 2);
  EXPECT_FLOAT_EQ(slots[1].mThreat, 2.0f);
  EXPECT_EQ(slots[1].mSequence, 0);
  EXPECT_FLOAT_EQ(slots[5].mThreat, 6.0f);
  for (int i = 1; i < 200; ++i) {
    const EncSlot& a = slots[i - 1];
    const EncSlot& b = slots[i];
    EXPECT_TRUE(a.mThreat < b.mThreat || (a.mThreat == b.mThreat && (a.mFaction < b.mFaction ||
                                                                      (a.mFaction == b.mFaction && a.mSequence < b.mSequence))))
        << "slot " << i;
  }
  // The creatures' single rank-6 slot tops the ranked slots; the vault follows.
  EXPECT_FLOAT_EQ(slots[199].mThreat, 200.0f);
  for (int i = 200; i < 212; ++i) {
    EXPECT_EQ(slots[i].mFaction, 6);
    EXPECT_EQ(slots[i].mSequence, i - 200);
    EXPECT_FLOAT_EQ(slots[i].mThreat, static_cast<float>(i));
  }
}

TEST_F(EncounterTableTest, UnitTokensGiveTheirCountsAndBadTokensAreRefused) {
  struct Case {
    const char* token;
    int cls, min, max;
  } cases[] = {
      {"GRT", 0, 1, 1},      {"3KIT", 1, 3, 3},     {"[2-5]LMP", 2, 2, 5}, {"[4-4]GRT", 0, 4, 4},
      {"4GRT", 0, 4, 4},     {"xGRT", 0, 1, 1},     {"ZZZ", -1, 1, 1},     {"GR", -1, 1, 1},
      {"[5-2]GRT", -1, 1, 1}, {"-3GRT", -1, 1, 1},  {"500GRT", -1, 1, 1},  {"", -1, 1, 1},
      {"99999999999GRT", -1, 1, 1}, {"[1-99999999999]GRT", -1, 1, 1}, {"[2-5GRT", 0, 1, 1},
  };
  for (const Case& c : cases) {
    int32_t min = -7, max = -7;
    EXPECT_EQ(ParseUnitToken(c.token, min, max), c.cls) << c.token;
    EXPECT_EQ(min, c.min) << c.token;
    EXPECT_EQ(max, c.max) << c.token;
  }
}

TEST_F(EncounterTableTest, TheTemplateGrammarSetsFactionsBossesAndFlyers) {
  for (const char* line : {"!GREEN", "A: [1-4]GRT KIT", "Boss: KIT", "C: 2KIT", "D: 2KIT GRT ZZZ", "stray words",
                           "NoColon GRT", "!NOSUCH", "A: GRT", "! GREY", "B: \"LMP\" KIT"})
    Table().ReadTemplates(line);
  const auto& t = Table().Templates();
  ASSERT_EQ(t.size(), 4u);  // the template under the unknown faction is dropped
  EXPECT_EQ(t[0]->mFaction, 2);
  EXPECT_EQ(t[0]->mChallenge, 0);
  EXPECT_EQ(t[0]->mBoss, 0);  // the boss class was not named yet
  EXPECT_EQ(t[0]->mFlying, 0);
  EXPECT_EQ(t[1]->mChallenge, 2);
  EXPECT_EQ(t[1]->mBoss, 1);
  EXPECT_EQ(t[1]->mFlying, 1);
  ASSERT_EQ(t[2]->mUnits.size(), 2u);  // ZZZ names no class
  EXPECT_EQ(t[2]->mBoss, 1);
  EXPECT_EQ(t[3]->mFaction, 3);
  ASSERT_EQ(t[3]->mUnits.size(), 2u);
  EXPECT_EQ(t[3]->mUnits[0].mClass, 2);
  // The refused token is kept for the report Build makes naming the file.
  EXPECT_EQ(Table().RefusedTokens(), 1);
  EXPECT_EQ(Table().FirstRefusedToken(), "ZZZ");
  // The last template of each faction is a boss too.
  Table().MarkFactionBosses();
  EXPECT_EQ(t[3]->mBoss, 1);
  EXPECT_EQ(t[0]->mBoss, 0);
}

TEST_F(EncounterTableTest, CountsRunFromMinAtTheStartToMaxAtTheEndAndBossesSplitFiveAndTwo) {
  MTRand stream;
  const EncTemplate t = Template({{2, 6, 2}, {1, 3, 1}});
  std::unique_ptr<EncImp> low(EncTable::FromTemplate(t, 0.0f, stream));
  ASSERT_EQ(low->mUnits.size(), 2u);
  EXPECT_EQ(low->mUnits[0].Num, 2);
  EXPECT_EQ(low->mUnits[0].SubClass, -1);  // Lump has no sub-classes
  EXPECT_EQ(low->mUnits[1].Num, 1);
  EXPECT_EQ(low->mUnits[1].SubClass, 0);  // Kite has one
  EXPECT_FLOAT_EQ(low->mScore, 2 * 7.0f + 1 * 4.0f);
  std::unique_ptr<EncImp> high(EncTable::FromTemplate(t, 0.999f, stream));
  EXPECT_EQ(high->mUnits[0].Num, 6);
  EXPECT_EQ(high->mUnits[1].Num, 3);
  // x = 0.1: trunc(0.1 x 5 x 5 + 2) = 4 for the first entry, trunc(0.1 x 4.95 x 3 + 1) = 2 for the second.
  std::unique_ptr<EncImp> mid(EncTable::FromTemplate(t, 0.1f, stream));
  EXPECT_EQ(mid->mUnits[0].Num, 4);
  EXPECT_EQ(mid->mUnits[1].Num, 2);

  // A boss takes the max and the last two sub-classes: 7 becomes 5 + 2.
  std::unique_ptr<EncImp> boss(EncTable::FromTemplate(Template({{3, 7, 0}}, true), 0.0f, stream));
  ASSERT_EQ(boss->mUnits.size(), 2u);
  EXPECT_EQ(boss->mUnits[0].SubClass, 1);
  EXPECT_EQ(boss->mUnits[0].Num, 5);
  EXPECT_EQ(boss->mUnits[1].SubClass, 2);
  EXPECT_EQ(boss->mUnits[1].Num, 2);
  EXPECT_FLOAT_EQ(boss->mScore, 5 * 10.0f + 2 * 12.0f);
  // Two groups or fewer are never split; a count of 0 drops the entry.
  std::unique_ptr<EncImp> pair(EncTable::FromTemplate(Template({{2, 2, 0}, {0, 0, 2}}, true), 0.0f, stream));
  ASSERT_EQ(pair->mUnits.size(), 1u);
  EXPECT_EQ(pair->mUnits[0].Num, 2);
  EXPECT_EQ(pair->mUnits[0].SubClass, 1);
}

TEST_F(EncounterTableTest, FactionsCycleTheirTemplatesWeakestFirstWithTheBossLast) {
  std::vector<EncSlot> slots(5);
  // Faction 2: four slots (one the boss's); faction 3: one slot and a boss;
  // faction 4: two slots and no templates.
  const int factions[5] = {2, 3, 2, 4, 2};
  for (int i = 0; i < 5; ++i) slots[i] = EncSlot{i, factions[i], 0, static_cast<float>(i)};
  slots.push_back(EncSlot{5, 2, 0, 5.0f});
  slots.push_back(EncSlot{6, 3, 0, 6.0f});
  slots.push_back(EncSlot{7, 4, 0, 7.0f});
  for (const char* line : {"!GREEN", "A: 3LMP", "B: LMP", "E: 2KIT", "!GREY", "A: [1-5]GRT", "E: 4LMP"})
    Table().ReadTemplates(line);
  Table().MarkFactionBosses();
  testing::internal::CaptureStdout();
  Table().Instantiate(slots);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(Table().Size(), 8);
  // Faction 2's three regular encounters cycle A, B, A and sort by score:
  // LMP (7) at slot 0, 3 LMP (21) at 2 and 4, the boss (2 KIT) at slot 5.
  EXPECT_FLOAT_EQ(Table().At(0)->mScore, 7.0f);
  EXPECT_FLOAT_EQ(Table().At(2)->mScore, 21.0f);
  EXPECT_FLOAT_EQ(Table().At(4)->mScore, 21.0f);
  EXPECT_EQ(Table().At(5)->mBoss, 1);
  EXPECT_FLOAT_EQ(Table().At(5)->mScore, 8.0f);
  // Faction 3 has one regular slot: its template at the lowest difficulty.
  EXPECT_EQ(Table().At(1)->mFaction, 3);
  ASSERT_FALSE(Table().At(1)->mUnits.empty());
  EXPECT_EQ(Table().At(1)->mUnits[0].Num, 1);
  EXPECT_EQ(Table().At(6)->mBoss, 1);
  // Faction 4's slots stay empty encounters, and the log says why.
  EXPECT_TRUE(Table().At(3)->mUnits.empty());
  EXPECT_EQ(Table().At(7)->mFaction, 4);
  EXPECT_NE(log.find("NECRO"), std::string::npos);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Table().At(i)->mEncID, i);
}

TEST_F(EncounterTableTest, TheSameCampaignGetsTheSameForcesWhateverTheGameplayStreamDid) {
  auto forces = [] {
    std::vector<int> out;
    for (int i = 0; i < Table().Size(); ++i)
      for (const IMP_UNIT& u : Table().At(i)->mUnits) out.insert(out.end(), {i, u.Unit, u.SubClass, u.Num});
    return out;
  };
  SeedGameRand(99);
  BuildSmall();
  const std::vector<int> first = forces();
  ASSERT_EQ(Table().Size(), 212);
  for (int i = 0; i < 1000; ++i) RandGameU32();
  BuildSmall();
  EXPECT_EQ(forces(), first);
  // Sub-classes were drawn (Grunt has three), so the stream mattered.
  EXPECT_NE(std::find(first.begin(), first.end(), 0), first.end());
}

TEST_F(EncounterTableTest, TheFieldFileRoundTripsWithEveryLineAsWideAsTheWidest) {
  BuildSmall();
  EncImp& a = *Table().At(0);
  EncImp& b = *Table().At(1);
  a.mUnits = {{0, 2, 3}, {1, 0, 1}};
  b.mUnits = {};
  a.mCell = 77;
  a.mFaction = 8;
  a.SiteGenCtx().Density = 0.625f;
  a.SiteMapConfig().Name = "Desert";
  Table().EncsCsv(false, "Out/Encs.csv");
  const std::string text = ReadDisk("Out/Encs.csv");
  std::vector<std::string> lines;
  for (size_t p = 0, q; (q = text.find('\n', p)) != std::string::npos; p = q + 1) lines.push_back(text.substr(p, q - p));
  ASSERT_EQ(lines.size(), 213u);
  EXPECT_EQ(lines[0].rfind("EncID,Cell,Faction,FactionSeq,FullType,BunkerType,ReachSeq,SequencePoint,SequenceReq,Seed,"
                           "Name,RigMode,CliffMode,Unit0,SubClass0,Num0,Unit1,",
                           0),
            0u);
  const auto commas = [](const std::string& s) { return std::count(s.begin(), s.end(), ','); };
  for (const std::string& line : lines) {
    EXPECT_EQ(commas(line), commas(lines[0]));
    EXPECT_EQ(line.back(), ',');
  }
  EXPECT_NE(lines[1].find(",SPLINTERM,"), std::string::npos);
  EXPECT_NE(lines[1].find(",Grunt,Grunt C,3,Kite,Kite One,1,"), std::string::npos);
  EXPECT_NE(lines[1].find(",Desert,"), std::string::npos);
  EXPECT_NE(lines[1].find(",0.625,"), std::string::npos);

  a.mCell = 5;
  a.mFaction = 1;
  a.mUnits[0].Num = 9;
  a.SiteGenCtx().Density = 0.0f;
  b.mCell = 1234;
  Table().EncsCsv(true, "Out/Encs.csv");
  EXPECT_EQ(a.mCell, 77);
  EXPECT_EQ(a.mFaction, 8);
  EXPECT_EQ(a.mUnits[0].Num, 3);
  EXPECT_FLOAT_EQ(a.SiteGenCtx().Density, 0.625f);
  EXPECT_EQ(b.mCell, -1);  // b's cell was -1 when written
}

TEST_F(EncounterTableTest, ReadingFindsColumnsByNameAndElementAndPassesOverTheRest) {
  BuildSmall();
  EncImp& a = *Table().At(0);
  a.mUnits = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  WriteDisk("f.csv",
            "Num3,Faction,Bogus,SubClass1,Unit0\n"
            "6,GREY,zz,Grunt B,Kite\n"
            ",NOSUCH,,,\n");
  TransferFieldCsv(true, EncFieldDescs(), {&a, Table().At(1)}, "f.csv");
  EXPECT_EQ(a.mUnits[3].Num, 6);
  EXPECT_EQ(a.mFaction, 3);
  EXPECT_EQ(a.mUnits[1].SubClass, 1);
  EXPECT_EQ(a.mUnits[0].Unit, 1);
  EXPECT_EQ(Table().At(1)->mFaction, -1);  // an unknown code reads as -1
}

// A float cell that is not a number or lies beyond a float leaves the
// field as it was; a number in range replaces it.
TEST_F(EncounterTableTest, ReadingKeepsAFloatFieldOverANonNumber) {
  BuildSmall();
  std::vector<EncImp*> records;
  for (int i = 0; i < 4; ++i) {
    records.push_back(Table().At(i));
    records.back()->SiteGenCtx().Density = 0.125f * float(i + 1);
  }
  WriteDisk("f.csv", "Density\nnan\n1e300\n-inf\n0.875\n");
  TransferFieldCsv(true, EncFieldDescs(), records, "f.csv");
  EXPECT_FLOAT_EQ(records[0]->SiteGenCtx().Density, 0.125f);
  EXPECT_FLOAT_EQ(records[1]->SiteGenCtx().Density, 0.25f);
  EXPECT_FLOAT_EQ(records[2]->SiteGenCtx().Density, 0.375f);
  EXPECT_FLOAT_EQ(records[3]->SiteGenCtx().Density, 0.875f);
}

TEST_F(EncounterTableTest, CellsConvertToTheSixtyFourWideOrderAndBack) {
  struct Case {
    int cell, order;
  } cases[] = {{5 * 100 + 10, 3 * 64 + 7}, {2 * 100 + 3, 0}, {9 * 100 + 40, 7 * 64 + 37}};
  for (const Case& c : cases) {
    EXPECT_EQ(CellToOrder(c.cell, 100, 3, 2), c.order) << c.cell;
    EXPECT_EQ(OrderToCell(c.order, 100, 3, 2), c.cell) << c.cell;
  }
  BuildSmall();
  Table().mMapWidth = 100;
  Table().mBorderX = 3;
  Table().mBorderY = 2;
  Table().At(0)->mCell = 510;
  Table().CellOrderCsv(false, "Out/Cells.csv");
  EXPECT_EQ(Table().At(0)->mCell, 510);  // written converted, kept as it was
  EXPECT_EQ(ReadDisk("Out/Cells.csv").substr(0, 10), "Cell,\n199,");
  std::vector<int32_t> cells;
  ReadCellOrder(cells, "Out/Cells.csv");
  ASSERT_EQ(cells.size(), 212u);
  EXPECT_EQ(cells[0], 510);
}

TEST_F(EncounterTableTest, TheFactionOrderMovesEncountersToTheIndicesItNames) {
  BuildSmall();
  // Index 0 asks for a Mechanist (the first GREY encounter), index 1 for an
  // unknown faction; the rest as they stand.
  const int firstGrey = [] {
    for (int i = 0; i < Table().Size(); ++i)
      if (Table().At(i)->mFaction == 3) return i;
    return -1;
  }();
  ASSERT_GT(firstGrey, 1);
  EncImp* grey = Table().At(firstGrey);
  EncImp* zero = Table().At(0);
  for (int i = 0; i < Table().Size(); ++i) Table().At(i)->mCell = 1000 + i;
  Table().FactionOrderCsv(false, "Out/Order.csv");
  std::string text = ReadDisk("Out/Order.csv");
  const size_t second = text.find('\n') + 1;
  const size_t third = text.find('\n', second) + 1;
  const size_t fourth = text.find('\n', third) + 1;
  text = text.substr(0, second) + "GREY,\nNOSUCH,\n" + text.substr(fourth);
  WriteDisk("Out/Order.csv", text);
  testing::internal::CaptureStderr();
  Table().FactionOrderCsv(true, "Out/Order.csv");
  // NOSUCH, and the Grey row past the Grey encounters, are named with the file.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Out/Order.csv: 2 rows ask for no faction, or for one with no encounter left; those "
            "places take the encounters nobody asked for\n");
  EXPECT_EQ(Table().At(0), grey);
  EXPECT_EQ(grey->mFaction, 3);
  EXPECT_EQ(grey->mCell, 1000);  // the cell stays with the index
  // Index 1 asked for no faction: it takes an encounter nobody asked for,
  // and keeps its own cell.
  EXPECT_EQ(Table().At(1)->mCell, 1001);
  EXPECT_NE(zero, Table().At(0));
  std::vector<EncImp*> seen;
  for (int i = 0; i < Table().Size(); ++i) seen.push_back(Table().At(i));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), nullptr), 0);
}

TEST_F(EncounterTableTest, SyncEncsReplacesUnitListsInTheirBaseFactionsOrder) {
  BuildSmall();
  ASSERT_TRUE(Table().SyncEncsWrite("Out/Sync.csv"));
  const std::string written = ReadDisk("Out/Sync.csv");
  EXPECT_EQ(written.rfind("Enc, Faction, BaseFac, Bias, Score, Boss, Flying,Unit0, Num0, ", 0), 0u);
  std::vector<int> green;
  for (int i = 0; i < Table().Size(); ++i)
    if (Table().At(i)->GetFactionId() == 2) green.push_back(i);
  ASSERT_GE(green.size(), 3u);
  // Two lists for the Volgar: rows with a bad encounter number, an unknown
  // base faction, a class that is not there and a count out of range.
  WriteDisk("Out/Sync.csv",
            "header\n"
            "9999, GREEN, GREEN, 2.5, 0, 0, 0, Grunt:Grunt B, 4, Nosuch:X, 2, Kite:Kite One, 900,\n"
            "0, GREEN, NOSUCH, 1.0, 0, 0, 0, Lump:, 3,\n"
            "-4, GREEN, GREEN, 1.0, 0, 0, 0, Kite:Kite One, 2,\n");
  const std::vector<IMP_UNIT> untouched = Table().At(green[2])->mUnits;
  ASSERT_FALSE(untouched.empty());
  ASSERT_TRUE(Table().SyncEncsRead("Out/Sync.csv"));
  const auto& first = Table().At(green[0])->mUnits;
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Unit, 0);
  EXPECT_EQ(first[0].SubClass, 1);
  EXPECT_EQ(first[0].Num, 4);
  ASSERT_EQ(Table().At(green[1])->mUnits.size(), 1u);
  EXPECT_EQ(Table().At(green[1])->mUnits[0].Unit, 1);
  // The lists ran out: the third Volgar encounter keeps its own.
  ASSERT_EQ(Table().At(green[2])->mUnits.size(), untouched.size());
  EXPECT_EQ(Table().At(green[2])->mUnits[0].Num, untouched[0].Num);
  EXPECT_FALSE(Table().SyncEncsRead("Out/none.csv"));
}

// Damaged template files name the file: one without a template of a known
// faction leaves every force empty and is a fault the game stops for; tokens
// of no unit are named and passed over; a byte-order mark and lone CR line
// ends read as text.
TEST_F(EncounterTableTest, DamagedTemplateFilesAreNamedAndAnEmptyOneStopsTheGame) {
  struct Case {
    const char* what;
    std::string text;
    const char* fault;   // the game data fault, empty for none
    const char* said;    // a line the standard error holds, empty for none
    size_t templates;    // the first GREEN encounter's unit entries (the last template is the boss's)
  };
  const Case cases[] = {
      {"empty", "", "Data file Encounters.txt is damaged: no encounter template of a known faction in it\n", "", 0},
      {"comments only", "# A: GRT\n\n", "Data file Encounters.txt is damaged: no encounter template of a known faction in it\n",
       "", 0},
      {"no known faction", "!NOSUCH\nA: GRT\n! ALSO\n",
       "Data file Encounters.txt is damaged: no encounter template of a known faction in it\n",
       "ormhold: cannot read Encounters.txt: 2 faction lines name no faction (the first is \"NOSUCH\"); their templates "
       "are left out\n",
       0},
      {"unknown unit tokens", "!GREEN\nA: GRT ZZZ 2QQQ\nB: LMP\n", "",
       "ormhold: cannot read Encounters.txt: 2 unit tokens name no unit the game has (the first is \"ZZZ\"); their "
       "templates go without them\n",
       1},
      {"byte-order mark and CR line ends", "\xEF\xBB\xBF!GREEN\rA: GRT KIT\rB: LMP\r", "", "", 2},
  };
  for (const Case& c : cases) {
    WriteData("Encounters.txt", c.text);
    ClearGameDataFaults();
    testing::internal::CaptureStderr();
    Table().Build("Encounters.txt");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameDataFaultReport(), c.fault) << c.what;
    if (*c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
    int green = -1;
    for (int i = 0; i < Table().Size() && green < 0; ++i)
      if (Table().At(i)->GetFactionId() == 2) green = i;
    ASSERT_GE(green, 0) << c.what;
    EXPECT_EQ(Table().At(green)->mGroups.size(), c.templates) << c.what;
  }
  ClearGameDataFaults();
}

// Unit cells that name no class or no sub-class of it are named with the
// file; a row left with no unit leaves its encounter its own forces instead
// of none.
TEST_F(EncounterTableTest, SyncEncsNamesUnknownUnitsAndKeepsTheForcesOfARowLeftWithNone) {
  BuildSmall();
  std::vector<int> green;
  for (int i = 0; i < Table().Size(); ++i)
    if (Table().At(i)->GetFactionId() == 2) green.push_back(i);
  ASSERT_GE(green.size(), 3u);
  struct Case {
    const char* what;
    std::string row;
    const char* said;
    size_t units;  // the first Volgar encounter's entries after the read (-1: its own)
  };
  const size_t own = Table().At(green[0])->mGroups.size();
  ASSERT_GT(own, 0u);
  const Case cases[] = {
      {"an unknown class beside a sound unit", "0, GREEN, GREEN, 1.0, 0, 0, 0, Nosuch:X, 2, Kite:Kite One, 3,",
       "1 unit cells name no unit the game has (the first is \"Nosuch:X\" in row 2)", 1},
      {"an unknown sub-class only", "0, GREEN, GREEN, 1.0, 0, 0, 0, Grunt:Nobody, 2,",
       "1 unit cells name no unit the game has (the first is \"Grunt:Nobody\" in row 2)", own},
      {"no known unit at all", "0, GREEN, GREEN, 1.0, 0, 0, 0, Zed:A, 2, Zed:B, 2,",
       "2 unit cells name no unit the game has (the first is \"Zed:A\" in row 2)", own},
      // The writer's cells for a class without sub-classes, and for none.
      {"a class without sub-classes", "0, GREEN, GREEN, 1.0, 0, 0, 0, Lump:, 2, :, 1, Kite:Kite One, 3,", "", 1},
  };
  for (const Case& c : cases) {
    BuildSmall();
    WriteDisk("Out/Sync.csv", "header\n" + c.row + "\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Table().SyncEncsRead("Out/Sync.csv"));
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.said) {
      EXPECT_NE(said.find(std::string("ormhold: cannot read Out/Sync.csv: ") + c.said), std::string::npos)
          << c.what << ": " << said;
    } else {
      EXPECT_EQ(said, "") << c.what;
    }
    EXPECT_EQ(Table().At(green[0])->mGroups.size(), c.units) << c.what;
    EXPECT_EQ(Table().At(green[0])->mUnits.size(), c.units) << c.what;
  }
}

// A bias cell that is not a number, or beyond a float, leaves the
// encounter's own; a number in range replaces it.
TEST_F(EncounterTableTest, SyncEncsTakesOnlyBiasesThatAreNumbersInRange) {
  BuildSmall();
  for (int i = 0; i < 4; ++i) Table().At(i)->mBias = 0.25f * float(i + 1);
  WriteDisk("Out/Sync.csv",
            "header\n"
            "0, GREEN, GREEN, nan, 0, 0, 0,\n"
            "1, GREEN, GREEN, 1e300, 0, 0, 0,\n"
            "2, GREEN, GREEN, -inf, 0, 0, 0,\n"
            "3, GREEN, GREEN, -1.75, 0, 0, 0,\n");
  ASSERT_TRUE(Table().SyncEncsRead("Out/Sync.csv"));
  EXPECT_FLOAT_EQ(Table().At(0)->mBias, 0.25f);
  EXPECT_FLOAT_EQ(Table().At(1)->mBias, 0.5f);
  EXPECT_FLOAT_EQ(Table().At(2)->mBias, 0.75f);
  EXPECT_FLOAT_EQ(Table().At(3)->mBias, -1.75f);
}

// The size factor moves every count of a group definition: trunc(count +
// 0.5 + x w), w = 2 for one entry, else 3 for the first entry down to 1.5
// for the last; the first keeps one group, no other goes below none.
TEST(UnitScalingTest, CountsMoveBySizeFactorEarlierEntriesFaster) {
  struct Case {
    const char* name;
    std::vector<int> counts;
    float x;
    std::vector<int> scaled;
  };
  const Case kCases[] = {
      {"no factor", {3, 2}, 0.0f, {3, 2}},
      {"factor 1, two entries", {3, 2}, 1.0f, {6, 4}},          // 3 + 0.5 + 3, 2 + 0.5 + 1.5
      {"factor 1, three entries", {1, 1, 1}, 1.0f, {4, 3, 3}},  // w = 3, 2.25, 1.5
      {"one entry", {1}, 0.4f, {2}},                            // 1 + 0.5 + 0.8
      {"shrunk below one", {2, 4, 2}, -1.0f, {1, 2, 1}},        // -0.5, 2.25, 1
      {"shrunk below none", {1, 1}, -2.0f, {1, 0}},             // -4.5, -1.5
      {"empty", {}, 1.0f, {}},
      {"beyond the table's most groups", {2, 1}, 1e9f, {EncTable::kMaxGroups, EncTable::kMaxGroups}},
      {"not a number", {3, 2}, std::numeric_limits<float>::quiet_NaN(), {3, 2}},
  };
  for (const Case& c : kCases) {
    std::vector<IMP_UNIT> units;
    for (size_t i = 0; i < c.counts.size(); ++i) units.push_back(IMP_UNIT{static_cast<int32_t>(i), 7, c.counts[i]});
    const std::vector<IMP_UNIT> scaled = ScaleUnitCounts(units, c.x);
    ASSERT_EQ(scaled.size(), c.scaled.size()) << c.name;
    for (size_t i = 0; i < scaled.size(); ++i) {
      EXPECT_EQ(scaled[i].Num, c.scaled[i]) << c.name << " entry " << i;
      EXPECT_EQ(scaled[i].Unit, static_cast<int32_t>(i)) << c.name;
      EXPECT_EQ(scaled[i].SubClass, 7) << c.name;
    }
  }
}

// An encounter's units are rebuilt from its group definition, never from
// what an earlier rebuild left: two rebuilds give the same forces, and the
// synchronisation file carries the definition and the factor, not the
// scaled counts.
TEST_F(EncounterTableTest, UnitListsAreRebuiltFromTheGroupDefinitionByTheSizeFactor) {
  BuildSmall();
  EncImp& e = *Table().At(0);
  e.mGroups = {{0, 1, 3}, {1, 0, 2}};
  e.mUnits = e.mGroups;
  EXPECT_FLOAT_EQ(e.mBias, 1.0f);  // a new record's factor
  e.RebuildUnits();
  e.RebuildUnits();
  ASSERT_EQ(e.mUnits.size(), 2u);
  EXPECT_EQ(e.mUnits[0].Num, 6);
  EXPECT_EQ(e.mUnits[1].Num, 4);
  EXPECT_EQ(e.mGroups[0].Num, 3);
  // A generated encounter's definition is the list the table made.
  const EncImp& made = *Table().At(1);
  ASSERT_FALSE(made.mGroups.empty());
  EXPECT_EQ(made.mGroups.size(), made.mUnits.size());
  EXPECT_EQ(made.mGroups[0].Num, made.mUnits[0].Num);

  e.mBias = -0.25f;
  ASSERT_TRUE(Table().SyncEncsWrite("Out/Sync.csv"));
  const std::string written = ReadDisk("Out/Sync.csv");
  const size_t row = written.find("\n0, ");
  ASSERT_NE(row, std::string::npos);
  EXPECT_EQ(written.substr(row + 1, written.find('\n', row + 1) - row - 1),
            "0, CREATURE, CREATURE, -0.250, 0, 0, 0,Grunt:Grunt B, 3, Kite:Kite One, 2, ");
  e.mBias = 1.0f;
  e.mGroups.clear();
  ASSERT_TRUE(Table().SyncEncsRead("Out/Sync.csv"));
  EXPECT_FLOAT_EQ(e.mBias, -0.25f);
  ASSERT_EQ(e.mGroups.size(), 2u);
  EXPECT_EQ(e.mGroups[0].Num, 3);
  EXPECT_EQ(e.mUnits[1].Num, 2);  // read as it stands, until the next rebuild
  e.RebuildUnits();
  EXPECT_EQ(e.mUnits[0].Num, 2);  // 3 + 0.5 - 0.75
  EXPECT_EQ(e.mUnits[1].Num, 2);  // 2 + 0.5 - 0.375
}

TEST_F(EncounterTableTest, TheSaveSectionKeepsProgressAcrossVersionsAndRefusesWhatCannotBe) {
  BuildSmall();
  EncImp& e = *Table().At(3);
  e.mSavedInt = 7;
  e.mBytes[2] = 1;
  e.mLosses = 1.5f;
  e.mRecentLosses = 0.5f;
  e.mDamage = 0.25f;
  e.mSite = 12;
  e.mFlags = 1;
  e.mSavedFloat = 3.5f;  // the site's discovery progress
  const auto save = [](int version) {
    std::vector<unsigned char> bytes(1 << 16);
    SaveVersion = version;
    SArc arc(false, bytes.data(), bytes.size());
    Table().Serialise(arc);
    bytes.resize(arc.Cursor());
    return bytes;
  };
  const auto load = [](std::vector<unsigned char> bytes, int version) {
    SaveVersion = version;
    SArc arc(true, bytes.data(), bytes.size());
    Table().Serialise(arc);
    const bool ok = !arc.Failed() && arc.Remaining() == 0;
    SaveVersion = kCurrentSaveVersion;
    return ok;
  };
  const std::vector<unsigned char> now = save(kCurrentSaveVersion);
  const std::vector<unsigned char> old = save(119);
  EXPECT_EQ(now.size(), old.size() + 212 * 4);
  for (int i = 0; i < Table().Size(); ++i) Table().At(i)->ResetProgress(), Table().At(i)->mSite = -1;
  EXPECT_FLOAT_EQ(e.mSavedFloat, 0.0f);  // a new campaign scans afresh
  ASSERT_TRUE(load(now, kCurrentSaveVersion));
  EXPECT_EQ(e.mSavedInt, 7);
  EXPECT_FLOAT_EQ(e.mSavedFloat, 3.5f);
  EXPECT_TRUE(e.Done());
  EXPECT_FLOAT_EQ(e.mLosses, 1.5f);
  EXPECT_FLOAT_EQ(e.mRecentLosses, 0.5f);
  EXPECT_EQ(e.mSite, 12);
  e.mRecentLosses = 0.0f;
  ASSERT_TRUE(load(old, 119));
  EXPECT_FLOAT_EQ(e.mLosses, 1.5f);
  EXPECT_FLOAT_EQ(e.mRecentLosses, 0.0f);  // not in files before 120

  // A count above the table loads the table's entries and drops the rest.
  EncounterSection big = EncounterSection::Capture(Table());
  big.records.resize(300);
  big.records[250].losses = 9.0f;
  std::vector<unsigned char> bytes(1 << 16);
  SArc out(false, bytes.data(), bytes.size());
  big.Serialise(out);
  bytes.resize(out.Cursor());
  EXPECT_TRUE(load(bytes, kCurrentSaveVersion));
  EXPECT_FLOAT_EQ(e.mLosses, 1.5f);
  // Not a number, or a count beyond what the bytes hold, is refused.
  std::vector<unsigned char> bad = now;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(bad.data() + 4 + 3 * 35 + 11, &nan, 4);
  EXPECT_FALSE(load(bad, kCurrentSaveVersion));
  std::vector<unsigned char> shortened(now.begin(), now.begin() + 40);
  EXPECT_FALSE(load(shortened, kCurrentSaveVersion));
}

TEST_F(EncounterTableTest, TheGenerationReportsFollowTheVerboseOption) {
  WriteData("DebugOpts.txt", "_VERBOSE 1\n");
  LoadDebugOpts();
  BuildSmall();
  EXPECT_TRUE(ReadDisk("Out/Encounters.csv").empty());
  WriteData("DebugOpts.txt", "_VERBOSE 0\n");
  LoadDebugOpts();
  BuildSmall();
  Table().At(0)->mUnits = {{0, 1, 2}, {2, -1, 3}};
  Table().At(0)->mThreat = 123.9f;
  EXPECT_EQ(Table().At(0)->GetThreatText(), "123");
  WriteEncDetailsCsv();
  WriteEncPowerCsv();
  const std::string summary = ReadDisk("Out/Encounters.csv");
  EXPECT_EQ(summary.rfind("Rank,DisplayThreat,Threat,Faction,EncFaction,Challenge\n0,0,", 0), 0u);
  const std::string details = ReadDisk("Out/EncDetails.csv");
  EXPECT_NE(details.find("0,1,CREATURE,Grunt,Grunt B,10,2\n"), std::string::npos);
  EXPECT_NE(details.find("0,2,CREATURE,Lump,,7,3\n"), std::string::npos);
  EXPECT_EQ(ReadDisk("Out/EncPower.csv").rfind("Enc,Losses,Damage,Threat\n0,0.000,0.000,123\n", 0), 0u);
  // The export of the map's set-up: the shown threat beside the table's,
  // the faction's and its base faction's names, boss and faction order.
  EncImp& a = *Table().At(0);
  EncImp& b = *Table().At(1);
  a.mDisplayThreat = 1200.7f, a.mFaction = 4, a.mChallenge = 2, a.mBoss = 1, a.mFactionSeq = 3;
  b.mDisplayThreat = 88.0f, b.mThreat = 41.5f, b.mFaction = 7, b.mChallenge = 0, b.mBoss = 0, b.mFactionSeq = 12;
  ExportEncounters2();
  const std::string placed = ReadDisk("Out/Encounters2.csv");
  EXPECT_EQ(placed.rfind("Rank,DisplayThreat,Threat,Faction,EncFaction,Challenge,Boss,FactionSeq\n"
                         "0,1200,123,Dominion,Dominion,2,1,3\n"
                         "1,88,41,Cursed,Volgar,0,0,12\n",
                         0),
            0u);
  EXPECT_EQ(std::count(placed.begin(), placed.end(), '\n'), 213);
  WriteData("DebugOpts.txt", "");
  LoadDebugOpts();
}

// The shipped "Encounters.txt" over the shipped unit tables.
class ShippedEncountersTest : public PackedResearchFixture {
 protected:
  void LoadMore() override {
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
  }
  void UnloadMore() override {
    EncTable::Get().Clear();
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
  }
};

TEST_F(ShippedEncountersTest, EveryTokenReadsAndEverySlotHoldsAForceWithEachFactionsBossOnTop) {
  testing::internal::CaptureStdout();
  EncTable::Get().Build();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log, "");
  const EncTable& table = EncTable::Get();
  ASSERT_EQ(table.Size(), 212);
  std::vector<EncSlot> slots;
  EncTable::Layout(slots);
  int lastOfFaction[10];
  std::fill(std::begin(lastOfFaction), std::end(lastOfFaction), -1);
  for (int i = 0; i < 212; ++i) {
    const EncImp& e = *table.At(i);
    EXPECT_EQ(e.mFaction, slots[i].mFaction) << i;
    EXPECT_FALSE(e.mUnits.empty()) << i;
    EXPECT_GT(e.mScore, 0.0f) << i;
    for (const IMP_UNIT& u : e.mUnits) {
      EXPECT_NE(CritterClass::Get(u.Unit), nullptr) << i;
      EXPECT_GT(u.Num, 0) << i;
    }
    lastOfFaction[e.mFaction] = i;
  }
  for (int f : {1, 2, 3, 4, 5, 6, 7, 8}) {
    ASSERT_GE(lastOfFaction[f], 0) << f;
    EXPECT_EQ(table.At(lastOfFaction[f])->mBoss, 1) << f;
  }
  // A checksum of every unit entry pins the generated forces: a draw added
  // or dropped, or a changed template, shows here.
  uint32_t sum = 2166136261u;
  for (int i = 0; i < 212; ++i)
    for (const IMP_UNIT& u : table.At(i)->mUnits)
      for (int32_t v : {i, u.Unit, u.SubClass, u.Num}) sum = (sum ^ static_cast<uint32_t>(v)) * 16777619u;
  EXPECT_EQ(sum, 2624156457u) << "checksum";
  // Within a faction the regular forces grow with the slots' threat.
  for (int f : {1, 2, 4, 5}) {
    float previous = 0.0f;
    for (int i = 0; i < 212; ++i) {
      const EncImp& e = *table.At(i);
      if (e.mFaction != f || e.mBoss) continue;
      EXPECT_GE(e.mScore, previous) << "faction " << f << " at " << i;
      previous = e.mScore;
    }
  }
}

}  // namespace
