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

class StarterCrew : public ::testing::Test {
 protected:
  void SetUp() override {
    mOld = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOld.empty()) << "no packed starter data";
    mManager = std::make_unique<CrewManager>();
    ASSERT_EQ(mManager->LoadError(), "");
  }
  void TearDown() override {
    mManager.reset();
    if (!mOld.empty()) std::filesystem::current_path(mOld);
  }
  std::string Row(int i) const {
    const IdentityRow& r = IdentityTable()[i];
    const Perk* trait = mManager->PerkAt(r.mTrait);
    char text[256];
    std::snprintf(text, sizeof text, "%d %d %s | %s %s | %s, %s, %s | %s | %d %.9g", r.mFaceId, r.mStatId,
                  r.mCallsign.c_str(), r.mFirstName.c_str(), r.mSurname.c_str(), r.mTown.c_str(), r.mPlace.c_str(),
                  r.mCountry.c_str(), trait ? trait->mName.c_str() : "-", r.mJob, r.mJobScore);
    return text;
  }
  static std::string Stats(const CUnit& u) {
    std::string text = u.mName + " " + std::to_string(u.mJob) + ":";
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
      "0 280 Latch | Philip Alvarez | Elko, Nevada, USA | Cold Nerve | 0 73.9426651",
      "1 281 Ochre | Susan Abbott | Brighton, England, England | - | 2 47.6598434",
      "2 283 Splinter | Ronan Byrne | Cork, Ireland, Ireland | Tunnel Rat | 1 86.4217987",
      "3 284 Cipher | Tove Andersen | Kiruna, Sweden, Sweden | - | 2 50.5432281",
      "4 287 Husk | Ruairi Callaghan | Fort-William, Scotland, Scotland | Iron Constitution | 0 56.7532463",
      "5 289 Rain | Agnes Arnaud | Nantes, France, France | Tinkerer | 1 61.1730766",
      "6 291 Birch | Victor Bailey | Durham, England, England | Scrounger | 1 70.7277145",
      "7 293 Goblin | Eimear Doherty | Wick, Scotland, Scotland | - | 1 65.1267624",
  };
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Row(i), rows[i]);

  const char* const stats[] = {
      "Latch 0: 26.2350006 26.2350006 50 100 50 70 43 13 26.1245422 41.4211617 15.3639135 7.02219725 8.82167625 "
      "35.3629951 11.2531471 33.7534103",
      "Ochre 2: 22.9949989 22.9949989 50 100 50 20 71 14 28.5998077 19.2329693 11.7411127 5.64910126 10.4089432 "
      "52.3423958 15.9030199 29.8733196",
      "Splinter 1: 27.3599987 27.3599987 50 100 50 70 42 15.75 24.6994019 31.3642883 10.2966871 7.35780668 8.60715675 "
      "24.2040424 12.3356924 50.4435768",
  };
  for (int i = 0; i < 3; ++i) {
    CUnit unit(-1, i);
    EXPECT_EQ(Stats(unit), stats[i]);
  }
}

TEST_F(StarterCrew, EveryCallsignOnceAndInitialsSpreadOut) {
  std::set<std::string> seen;
  int sameInitial = 0;
  for (int i = 0; i < IdentityTableSize(); ++i) {
    const std::string& callsign = IdentityTable()[i].mCallsign;
    EXPECT_TRUE(seen.insert(callsign).second) << callsign;
    EXPECT_EQ(callsign.find('"'), std::string::npos);
    if (i && IdentityTable()[i - 1].mCallsign[0] == callsign[0]) ++sameInitial;
  }
  EXPECT_TRUE(seen.count("Black Ice"));
  EXPECT_LT(sameInitial, 20);  // sorted, every neighbour but 25 would share one
}

TEST_F(StarterCrew, RecruitsFillEveryQuotaWithoutRepeats) {
  for (int round = 0; round < 3; ++round) {
    std::vector<int32_t> recruits;
    mManager->DrawRecruits(recruits);
    ASSERT_EQ(recruits.size(), 100u);
    std::set<int32_t> distinct(recruits.begin(), recruits.end());
    EXPECT_EQ(distinct.size(), 100u);
    int perJob[5] = {}, traited[5] = {};
    for (const int32_t i : recruits) {
      const IdentityRow& row = IdentityTable()[i];
      ++perJob[row.mJob];
      if (row.mTrait >= 0) ++traited[row.mJob];
    }
    const int expectedJobs[5] = {25, 15, 20, 30, 10};
    const int expectedTraited[5] = {10, 5, 5, 10, 5};
    for (int job = 0; job < 5; ++job) {
      EXPECT_EQ(perJob[job], expectedJobs[job]) << job;
      EXPECT_EQ(traited[job], expectedTraited[job]) << job;
    }
  }
}

}  // namespace
