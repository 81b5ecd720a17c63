// The identity table the starter data makes: fixed seeds, the game's own
// rand and exact float steps, so the same rows come out on every build.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"
#include "support/RunFolder.h"

namespace {

// Runs each test inside the packed run folder with a CrewManager of its own. The identity rows are
// read through free functions, while traits, perks and recruits come from the manager, so a test
// needs both in place.
class StarterCrew : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is entered before the manager is built, and the earlier one is kept for TearDown.
    // An empty path means that there was no packed data to enter.
    mOld = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOld.empty()) << "no packed starter data";
    mManager = std::make_unique<CrewManager>();
    ASSERT_EQ(mManager->LoadError(), "");
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, so the manager may be null here and
    // the old folder empty; both cases pass through without harm.
    mManager.reset();
    if (!mOld.empty()) std::filesystem::current_path(mOld);
  }
  std::string Row(int i) const {
    const IdentityRow& r = IdentityTable()[i];
    // A row without a trait has no perk to look up and prints "-" in its place.
    const Perk* trait = mManager->PerkAt(r.mTrait);
    char text[256];
    // Nine significant digits are enough to tell any two floats apart, so comparing the text
    // compares the score exactly.
    std::snprintf(text, sizeof text, "%d %d %s | %s %s | %s, %s, %s | %s | %d %.9g", r.mFaceId, r.mStatId,
                  r.mCallsign.c_str(), r.mFirstName.c_str(), r.mSurname.c_str(), r.mTown.c_str(), r.mPlace.c_str(),
                  r.mCountry.c_str(), trait ? trait->mName.c_str() : "-", r.mJob, r.mJobScore);
    return text;
  }
  static std::string Stats(const CUnit& u) {
    std::string text = u.mName + " " + std::to_string(u.mJob) + ":";
    // Values are printed in index order after the name and job, so adding or reordering stats
    // changes the golden text as well.
    for (int n = 0; n < ST_COUNT; ++n) {
      char value[32];
      std::snprintf(value, sizeof value, " %.9g", u.mStats.Value(n));
      text += value;
    }
    return text;
  }
  std::filesystem::path mOld;
  std::unique_ptr<CrewManager> mManager;
};

TEST_F(StarterCrew, FirstIdentitiesAreTheGoldenOnes) {
  ASSERT_EQ(IdentityTableSize(), 419);
  ASSERT_EQ(mManager->TraitCount(), 23);
  ASSERT_EQ(mManager->PerkCount(), 47);
  const char* const rows[] = {
      "0 280 Latch | Ronan Byrne | Oban, Scotland, Scotland | Cold Nerve | 0 73.9426651",
      "1 281 Ochre | Susan Abbott | Bristol, England, England | - | 2 47.6598434",
      "2 283 Splinter | Ruairi Callaghan | Edinburgh, Scotland, Scotland | Tunnel Rat | 1 86.4217987",
      "3 284 Cipher | Hannah Beckett | Portland, Maine, USA | - | 2 50.5432281",
      "4 287 Husk | Leonard Callahan | Asheville, North Carolina, USA | Iron Constitution | 0 56.7532463",
      "5 289 Rain | Daria Antonov | Kazan, Russia, Russia | Tinkerer | 1 61.1730766",
      "6 291 Birch | Nils Berg | Stockholm, Sweden, Sweden | Scrounger | 1 70.7277145",
      "7 293 Goblin | Yoko Aoki | Kobe, Japan, Japan | - | 1 65.1267624",
  };
  // Read against Row's format, the first line is face id 0, stat id 280, callsign, names, town,
  // place and country, trait, then job 0 and its score.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Row(i), rows[i]);

  const char* const stats[] = {
      "Latch 0: 26.2350006 26.2350006 50 100 50 70 43 13 26.1245422 41.4211617 15.3639135 7.02219725 8.82167625 "
      "35.3629951 11.2531471 33.7534103",
      "Ochre 2: 22.9949989 22.9949989 50 100 50 17.1830978 61 12.0281696 25.4790173 17.0381737 10.3870087 5.01634741 "
      "9.23400879 45.8108101 14.080451 26.465353",
      "Splinter 1: 27.3599987 27.3599987 50 100 50 53 31.8000011 11.9250002 19.8467388 25.3457241 8.2390976 "
      "5.87981939 6.87808847 19.4182472 9.89181519 40.8048973",
  };
  for (int i = 0; i < 3; ++i) {
    // The second argument picks the identity row, so unit 0 must come out as Latch, the first row
    // above.
    CUnit unit(-1, i);
    EXPECT_EQ(Stats(unit), stats[i]);
  }
}

// Every identity carries its machine-part chain: one to five (pattern,
// partner) pairs, each pattern a subset of the next, each partner a pattern
// with robotic eyes (0x40).
TEST_F(StarterCrew, EveryIdentityHasItsPatternChain) {
  // Counts the members with three pairs or more, so that chains of only one or two pairs
  // throughout would not pass.
  int longChains = 0;
  for (int i = 0; i < 40; ++i) {
    CUnit unit(-1, i);
    ASSERT_NE(unit.mIdentity, nullptr);
    // The pairs lie flat in one list: patterns at even places, each partner right after its
    // pattern.
    const std::vector<int32_t>& pairs = unit.mIdentity->mLookPatterns;
    ASSERT_GE(pairs.size(), 2u) << i;
    ASSERT_LE(pairs.size(), 10u) << i;
    // An even length is asserted before the loop, which reads k + 1 without checking it.
    ASSERT_EQ(pairs.size() % 2, 0u) << i;
    for (size_t k = 0; k < pairs.size(); k += 2) {
      EXPECT_NE(pairs[k], 0) << i;
      EXPECT_NE(pairs[k + 1] & 0x40, 0) << i;
      // OR leaves the later pattern unchanged only if it already holds all bits of the earlier
      // one: 0x10 then 0x30 passes, 0x10 then 0x20 gives 0x30 and fails. The first pair has
      // nothing before it.
      if (k) EXPECT_EQ(pairs[k - 2] | pairs[k], pairs[k]) << i << " pair " << k / 2;
    }
    longChains += pairs.size() >= 6;
  }
  EXPECT_GT(longChains, 10);
}

TEST_F(StarterCrew, EveryCallsignOnceAndInitialsSpreadOut) {
  std::set<std::string> seen;
  int sameInitial = 0;
  for (int i = 0; i < IdentityTableSize(); ++i) {
    const std::string& callsign = IdentityTable()[i].mCallsign;
    // insert reports false in second when the callsign is already in the set.
    EXPECT_TRUE(seen.insert(callsign).second) << callsign;
    EXPECT_EQ(callsign.find('"'), std::string::npos);
    // The test on i keeps the first row from looking at row -1.
    if (i && IdentityTable()[i - 1].mCallsign[0] == callsign[0]) ++sameInitial;
  }
  EXPECT_TRUE(seen.count("Black Ice"));
  // The 419 rows make 418 neighbouring pairs, of which fewer than 20 may share an initial.
  EXPECT_LT(sameInitial, 20);  // sorted, every neighbour but 25 would share one
}

TEST_F(StarterCrew, RecruitsFillEveryQuotaWithoutRepeats) {
  // The same manager draws three times, so the quotas must hold on later draws as well as on the
  // first. Repeats are looked for within one draw, not between draws.
  for (int round = 0; round < 3; ++round) {
    std::vector<int32_t> recruits;
    mManager->DrawRecruits(recruits);
    ASSERT_EQ(recruits.size(), 100u);
    std::set<int32_t> distinct(recruits.begin(), recruits.end());
    EXPECT_EQ(distinct.size(), 100u);
    int perJob[5] = {}, traited[5] = {};
    // Recruits are row numbers in the identity table, and a trait of -1 means none.
    for (const int32_t i : recruits) {
      const IdentityRow& row = IdentityTable()[i];
      ++perJob[row.mJob];
      if (row.mTrait >= 0) ++traited[row.mJob];
    }
    // Indexed by job; the quotas add up to the 100 recruits, and 35 of those carry a trait.
    const int expectedJobs[5] = {25, 15, 20, 30, 10};
    const int expectedTraited[5] = {10, 5, 5, 10, 5};
    for (int job = 0; job < 5; ++job) {
      EXPECT_EQ(perJob[job], expectedJobs[job]) << job;
      EXPECT_EQ(traited[job], expectedTraited[job]) << job;
    }
  }
}

}  // namespace
