// Identities from small word files: career codes, name pools and places,
// load errors, the bounded identity loop and the dealing of traits.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/data/DebugOpts.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace {

TEST(CareerCodes, LettersAddToTheCodeBonuses) {
  StatBlock s;
  CrewRand().Seed(9);
  EXPECT_EQ(CareerCodes("Boxer,SS,S", &s), "Boxer");
  EXPECT_EQ(s[ST_STR][0], 50.0f);  // 20 + 20, then halved to 10
  EXPECT_EQ(CareerCodes("Clerk", &s), "Clerk");
  EXPECT_EQ(CareerCodes("Thinker,FD", nullptr), "Thinker");

  // Skill letters add (0.6 + 0.8 r) x f from the draw made for the letter.
  MTRand copy = CrewRand();
  const float r1 = copy.NextFloat();
  copy.NextFloat();  // the comma's draw
  const float r3 = copy.NextFloat();
  StatBlock t;
  CareerCodes("Medic,M,M", &t);
  EXPECT_FLOAT_EQ(t[ST_MEDICAL][0], (0.6f + 0.8f * r1) * 0.25f + (0.6f + 0.8f * r3) * 0.125f);
  EXPECT_EQ(t[ST_STR][0], 0.0f);
}

// Word files written under mods\ of a scratch folder, then a manager made there.
class WordFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.MakeAndEnter("words"));
    std::filesystem::create_directories(mFolder.Path() / "mods" / "Words");
    mFiles["FirstNames.txt"] = "**MALE\r\n*English Adam\r\n**FEMALE\r\n*English Alice\r\n";
    mFiles["Surnames.txt"] = "**SURNAMES\r\n*British Smith\r\n";
    mFiles["Places.txt"] =
        "**STATES\r\n*Ohio Akron\r\n**COUNTRIES\r\n*England Leeds \"Much Wenlock on the Wold\"\r\n"
        "*Wales \"Llanfair Pwllgwyngyll Gogerych\"\r\n";
    mFiles["Place2Name.txt"] = "**PLACE2FIRSTNAME\r\n*England English\r\n";
    mFiles["Jobs.csv"] = "Boxer,SSS,LL\r\nScholar,RRR,FF\r\n";
    mFiles["Hobbies.csv"] = "Chess,I\r\n";
    mFiles["Traits.txt"] = "*STR\r\n1 Broad Back\r\n*COMBAT\r\n2 Steady\r\n";
    mFiles["Perks.txt"] = "*MISC\r\n1 Lucky\r\n";
    mFiles["Callsigns.csv"] = "Ash\r\n\"Birch\"\r\n Skipped\r\n\"\"\r\n\" Quoted blank\"\r\n\r\nCedar\r\nDusk\r\nElm\r\n";
  }
  void TearDown() override { mManager.reset(); }
  CrewManager& Make() {
    for (const auto& [name, text] : mFiles) testsupport::WriteFile(mFolder.Path() / "mods" / "Words" / name, text);
    mManager = std::make_unique<CrewManager>();
    return *mManager;
  }
  testsupport::ScratchFolder mFolder;
  std::map<std::string, std::string> mFiles;
  std::unique_ptr<CrewManager> mManager;
};

// A town stays while country, "; ", town and a line break take at most 31
// characters: for "England" towns of 21 letters, not 22.
TEST_F(WordFiles, TownsLongerThanTheirLineAreDropped) {
  mFiles["Places.txt"] = "**COUNTRIES\r\n*England Leeds Abcdefghijklmnopqrstu Abcdefghijklmnopqrstuv Bath\r\n";
  CrewManager& m = Make();
  ASSERT_EQ(m.LoadError(), "");
  const CrewNamePool& england = m.Pool(m.mCountries, "England");
  const std::deque<std::string> kept = {"Leeds", "Abcdefghijklmnopqrstu", "Bath"};
  EXPECT_EQ(england.mNames, kept);
}

TEST_F(WordFiles, PoolsPlacesAndCountryWeights) {
  CrewManager& m = Make();
  ASSERT_EQ(m.LoadError(), "");
  const CrewNamePool& england = m.Pool(m.mCountries, "England");
  ASSERT_EQ(england.mNames.size(), 1u);  // the long town is dropped
  EXPECT_EQ(england.mNames[0], "Leeds");
  EXPECT_EQ(m.Pool(m.mCountries, "Wales").mNames[0], "STUB");
  EXPECT_TRUE(m.Pool(m.mCountries, "Atlantis").mNames.empty());
  ASSERT_EQ(m.mCountryList.size(), 3u);
  EXPECT_EQ(m.mCountryList[0], std::make_pair(std::string("USA"), 100));
  EXPECT_EQ(m.mCountryList[1], std::make_pair(std::string("England"), 40));
  EXPECT_EQ(m.mCountryList[2], std::make_pair(std::string("Wales"), 3));
  EXPECT_EQ(m.mCountryWeightTotal, 143);
  EXPECT_EQ(m.mCareers->mNames.size(), 2u);
  EXPECT_EQ(m.TraitCount(), 2);
  EXPECT_EQ(m.PerkCount(), 3);
  EXPECT_EQ(m.FindPerkByName("Lucky"), 2);
}

TEST_F(WordFiles, SexFollowsTheFaceIdAndNamesComeFromThePools) {
  CrewManager& m = Make();
  Identity male, female;
  GenerateIdentity(male, 0, 500, true);
  GenerateIdentity(female, 1, 500, true);
  EXPECT_EQ(male.mSex, 0);
  EXPECT_EQ(male.mFirstName, "Adam");
  EXPECT_EQ(female.mSex, 1);
  EXPECT_EQ(female.mFirstName, "Alice");
  EXPECT_EQ(male.mSurname, "Smith");
  EXPECT_TRUE(male.mCareer == "Boxer" || male.mCareer == "Scholar");
  // The same seed gives the same stats whatever the names drew.
  EXPECT_EQ(male.mStats.Value(ST_STR), female.mStats.Value(ST_STR));
  EXPECT_EQ(male.mStats[ST_RESEARCH][7], female.mStats[ST_RESEARCH][7]);
  EXPECT_GE(male.mAge, 16.0f);
  EXPECT_LE(male.mAge, 64.0f);
  EXPECT_EQ(male.mLookMasks.size(), 8u);
  EXPECT_EQ(male.mLookMasks[7], 255);
  (void)m;
}

// A one-entry pool whose cursor reached its size is still used when the
// five-way draw gives at most its size.
TEST_F(WordFiles, AUsedUpOneEntryPoolDependsOnTheDraw) {
  CrewManager& m = Make();
  CrewNameGroup group;
  group["Wales"].mNames = {"Dai"};
  group["Wales"].mCursor = 1;
  group["English"].mNames = {"Tom"};
  CrewNamePool keys;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    CrewRand().Seed(seed);
    MTRand copy = CrewRand();
    const int draw = std::min(static_cast<int>(copy.NextFloat() * 5.0f), 4);
    EXPECT_EQ(m.PickName(keys, &group, "Wales", "English"), draw <= 1 ? "Dai" : "Tom") << seed;
    group["Wales"].mCursor = 1;
  }
}

TEST_F(WordFiles, LoadErrorsInsteadOfDivisions) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;
  } cases[] = {{"Jobs.csv", "", "no careers in Words/Jobs.csv"},
               {"Traits.txt", "", "no traits in Words/Traits.txt"},
               {"FirstNames.txt", "**MALE\r\n*English Adam\r\n", "a name group is empty"}};
  for (const Case& c : cases) {
    SetUp();
    mFiles[c.file] = c.text;
    CrewManager& m = Make();
    EXPECT_EQ(m.LoadError(), c.error);
    EXPECT_EQ(IdentityTableSize(), 0);
    std::vector<int32_t> recruits;
    m.DrawRecruits(recruits);
    EXPECT_TRUE(recruits.empty());
    mManager.reset();
  }
}

TEST_F(WordFiles, CallsignsAndTooFewCandidatesForTraits) {
  Make();
  ASSERT_EQ(IdentityTableSize(), 5);  // the blank-led and the empty line are skipped
  for (int i = 0; i < 5; ++i) {
    const IdentityRow& row = IdentityTable()[i];
    EXPECT_EQ(row.mFaceId, i);
    EXPECT_EQ(row.mTrait, -1);  // 5 candidates and 2 traits: no pass
    if (i) {
      EXPECT_GT(row.mStatId, IdentityTable()[i - 1].mStatId);
    }
  }
  EXPECT_EQ(IdentityTable()[0].mStatId, 278 + 0);
  std::set<std::string> names;
  for (const IdentityRow& row : IdentityTable()) names.insert(row.mCallsign);
  EXPECT_TRUE(names.count("Birch"));
  EXPECT_FALSE(names.count(" Skipped"));
}

// Callsign files as editors save them: LF, CR LF or lone CR line ends, with
// or without a UTF-8 byte-order mark, give the same callsigns.
TEST_F(WordFiles, CallsignsReadTheSameForEveryLineEndAndAByteOrderMark) {
  const char* const texts[] = {
      "Ash\nBirch\n\nCedar", "Ash\r\nBirch\r\n\r\nCedar\r\n", "Ash\rBirch\r\rCedar\r",
      "\xEF\xBB\xBF" "Ash\r\nBirch\r\nCedar", "\xEF\xBB\xBF" "Ash\rBirch\rCedar",
  };
  for (const char* text : texts) {
    mFiles["Callsigns.csv"] = text;
    Make();
    std::set<std::string> names;
    for (const IdentityRow& row : IdentityTable()) names.insert(row.mCallsign);
    EXPECT_EQ(names, (std::set<std::string>{"Ash", "Birch", "Cedar"})) << text;
    mManager.reset();
  }
}

// Every callsign is an identity made at each start: a file of far more than
// the game uses is cut at the cap and named, one at the cap is taken whole.
TEST_F(WordFiles, CallsignsPastTheCapAreLeftOutAndTheFileNamed) {
  struct Case {
    size_t lines;
    int identities;
    const char* said;
  };
  const Case cases[] = {
      {CrewManager::kMaxCallsigns, 4096, ""},
      {CrewManager::kMaxCallsigns + 1, 4096,
       "ormhold: cannot read Words/Callsigns.csv: more than 4096 callsigns; the lines after them are left out\n"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (size_t i = 0; i < c.lines; ++i) text += "N" + std::to_string(i) + "\n";
    mFiles["Callsigns.csv"] = text;
    testing::internal::CaptureStderr();
    Make();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.lines;
    EXPECT_EQ(IdentityTableSize(), c.identities) << c.lines;
    mManager.reset();
  }
}

TEST_F(WordFiles, TraitsGoToTheBestScoringCandidates) {
  mFiles["Callsigns.csv"] = "Ash\r\nBirch\r\nCedar\r\nDusk\r\nElm\r\nFig\r\nGorse\r\nHeath\r\nIvy\r\nJuniper\r\n"
                            "Kale\r\nLarch\r\n";
  Make();
  ASSERT_EQ(IdentityTableSize(), 12);  // 12 / (3 x 2): two passes
  int dealt[2] = {};
  for (int i = 0; i < 12; ++i)
    if (IdentityTable()[i].mTrait >= 0) ++dealt[IdentityTable()[i].mTrait];
  EXPECT_EQ(dealt[0], 2);
  EXPECT_EQ(dealt[1], 2);

  // Lists far shorter than the quotas: each fills what it can, once each.
  std::vector<int32_t> recruits;
  mManager->DrawRecruits(recruits);
  EXPECT_LE(recruits.size(), 12u);
  EXPECT_GE(recruits.size(), 4u);  // at least every traited identity
  EXPECT_EQ(std::set<int32_t>(recruits.begin(), recruits.end()).size(), recruits.size());
  for (const int32_t i : recruits) {
    EXPECT_GE(i, 0);
    EXPECT_LT(i, 12);
  }
}

// The unit stats report is written while the identities are generated, only
// when the developer's "_VERBOSE" switch is on.
TEST_F(WordFiles, GeneratingWritesTheUnitStatsReportWhenVerbose) {
  mFiles["Callsigns.csv"] = "Ash\r\nBirch\r\nCedar\r\nDusk\r\nElm\r\nFig\r\nGorse\r\nHeath\r\nIvy\r\nJuniper\r\n"
                            "Kale\r\nLarch\r\n";
  Make();
  EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "Out"));  // the default leaves it out
  mManager.reset();

  testsupport::WriteFile(mFolder.Path() / "mods" / "debugopts.txt", "_VERBOSE 0\n");
  LoadDebugOpts();
  Make();
  std::filesystem::remove(mFolder.Path() / "mods" / "debugopts.txt");
  LoadDebugOpts();
  const std::string text = testsupport::ReadFile(mFolder.Path() / "Out" / "Words" / "UnitStats.csv");
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "FaceID,StatID,Callsign,Firstname,Surname,Town,Place,Country,Job,Aff,Trait");
  int traited = 0;
  for (int i = 0; i < 12; ++i) {
    const IdentityRow& row = IdentityTable()[i];
    const std::string& line = lines[i + 1];
    EXPECT_EQ(line.rfind(std::to_string(i) + "," + std::to_string(row.mStatId) + "," + row.mCallsign + ",", 0), 0u);
    EXPECT_EQ(line.back(), ',');
    const auto commas = std::count(line.begin(), line.end(), ',');
    EXPECT_EQ(commas, row.mTrait >= 0 ? 11 : 10) << line;
    traited += row.mTrait >= 0;
  }
  EXPECT_EQ(traited, 4);
}

TEST_F(WordFiles, TheIdentityLoopIsBounded) {
  Make();
  Identity record;
  int seed = 1000;
  EXPECT_EQ(GenerateCandidate(record, 0, seed, 1), 1);
  EXPECT_EQ(seed, 1001);

  // With three tries the best attempt seen is kept when none reaches 51.
  int first = 2000;
  Identity probe;
  float skills[3];
  for (int i = 0; i < 3; ++i) {
    GenerateIdentity(probe, 0, first + i, true);
    skills[i] = BestJobSkill(probe.mStats);
  }
  Identity bounded;
  int next = first;
  const int tries = GenerateCandidate(bounded, 0, next, 3);
  const float got = BestJobSkill(bounded.mStats);
  if (tries == 3 && skills[2] < 51.0f) {
    EXPECT_FLOAT_EQ(got, std::max({skills[0], skills[1], skills[2]}));
  } else {
    EXPECT_GE(got, 51.0f);
  }
  EXPECT_EQ(next, first + tries);
}

}  // namespace
