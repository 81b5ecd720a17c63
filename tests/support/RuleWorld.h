/*
 * A live FakeWorld answers the rules' questions through the three link interfaces, reading public
 * fields that a test sets directly. Crew and actor records reach the rules as CUnit and RActor
 * addresses made by casting, and the overrides cast them back to read the plain fields.
 * TechListBuilder is independent of the world and works on the global list behind GetTechList.
 * Both clean up the global state they touch when destroyed, so they must outlive the rule calls
 * that rely on them.
 */
#pragma once
// A small stand-in for the crew, the player's base and the live battle as the
// rules read them, and a tech list built in code. Crew members and battle
// units are plain records here; the rules only pass their addresses back.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "research/TechItem.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleLinks.h"

namespace testsupport {

struct FakeCrew {
  int mDuty = 5;
  bool mInSquad = false;
  std::map<int, int> mPerks;
  std::array<int, 21> mSlots;
  // An untouched slot reads -1, the same answer EquippedItem gives for a slot number outside 0 to
  // 20.
  FakeCrew() { mSlots.fill(-1); }
  // No CUnit exists at this address, so it may only be passed along and turned back by
  // FakeWorld::C, never read as a CUnit.
  const CUnit* Unit() const { return reinterpret_cast<const CUnit*>(this); }
};

struct FakeActor {
  // Not owned. When it points into FakeWorld::mCrew, fill that vector first, since growing it can
  // move the records and leave this pointer dangling.
  const FakeCrew* mCrew = nullptr;
  int mSide = 0;
  uint32_t mKind = 0;
  int mCritter = 0;
  float mX = 0, mY = 0;
  std::map<int, float> mStats;
  uint64_t mArmourFlags = 0;
  const RActor* Actor() const { return reinterpret_cast<const RActor*>(this); }
};

struct FakeModule {
  int mType = -1;
  int mLevel = 1;
  bool mActive = true;
};

class FakeWorld : public CrewLinks, public BaseLinks, public BattleLinks {
 public:
  FakeWorld() {
    CrewLinks::Install(this);
    BaseLinks::Install(this);
    BattleLinks::Install(this);
  }
  // The links go to null, not back to whatever was installed before, so worlds should not overlap.
  ~FakeWorld() override {
    CrewLinks::Install(nullptr);
    BaseLinks::Install(nullptr);
    BattleLinks::Install(nullptr);
  }

  static const FakeCrew& C(const CUnit& u) { return *reinterpret_cast<const FakeCrew*>(&u); }
  static const FakeActor& A(const RActor& a) { return *reinterpret_cast<const FakeActor*>(&a); }

  int PerkCount(const CUnit& crew, int perk) const override {
    auto it = C(crew).mPerks.find(perk);
    return it == C(crew).mPerks.end() ? 0 : it->second;
  }
  int DutyCode(const CUnit& crew) const override { return C(crew).mDuty; }
  bool InSquad(const CUnit& crew) const override { return C(crew).mInSquad; }
  int EquippedItem(const CUnit& crew, int slot) const override {
    return slot >= 0 && slot < 21 ? C(crew).mSlots[slot] : -1;
  }
  void ForEachCrew(const std::function<void(const CUnit&)>& visit) const override {
    for (const FakeCrew& crew : mCrew) visit(*crew.Unit());
  }

  // An inactive module answers like a missing one: false, with type and level left untouched.
  bool ActiveModule(int id, int& type, int& level) const override {
    auto it = mModules.find(id);
    if (it == mModules.end() || !it->second.mActive) return false;
    type = it->second.mType;
    level = it->second.mLevel;
    return true;
  }
  int Difficulty() const override { return mDifficulty; }
  int ClaimedGroundsites(int kind) const override {
    auto it = mGroundsites.find(kind);
    return it == mGroundsites.end() ? 0 : it->second;
  }
  void UnitProduced() override { ++mProduced; }

  const CUnit* CrewOf(const RActor& actor) const override {
    return A(actor).mCrew ? A(actor).mCrew->Unit() : nullptr;
  }
  int SideByte(const RActor& actor) const override { return A(actor).mSide; }
  uint32_t KindFlags(const RActor& actor) const override { return A(actor).mKind; }
  int CritterClass(const RActor& actor) const override { return A(actor).mCritter; }
  void Position(const RActor& actor, float& x, float& y) const override {
    x = A(actor).mX;
    y = A(actor).mY;
  }
  float ResolvedStat(const RActor& actor, int stat) const override {
    auto it = A(actor).mStats.find(stat);
    return it == A(actor).mStats.end() ? 0.0f : it->second;
  }
  uint64_t ArmourFlags(const RActor& actor) const override { return A(actor).mArmourFlags; }
  // Side 1 is the player; every other value reads the enemy count.
  int SideCountActive(int side) const override { return side == 1 ? mPlayerActive : mEnemyActive; }
  float SideDamageRatio(int side) const override { return side == 1 ? mPlayerDamage : 0.0f; }
  std::string LiveSiteTerrain() const override { return mTerrain; }
  float ThreatProgress() const override { return mProgress; }

  std::vector<FakeCrew> mCrew;
  std::map<int, FakeModule> mModules;
  std::map<int, int> mGroundsites;
  int mDifficulty = 1;
  int mProduced = 0;
  int mPlayerActive = 0, mEnemyActive = 0;
  float mPlayerDamage = 0.0f;
  std::string mTerrain = "Plains";
  float mProgress = 0.0f;
};

// A tech list made in code, deleted with the fixture.
class TechListBuilder {
 public:
  ~TechListBuilder() { Clear(); }
  // The index is the list size before the push, so the third item of an empty list gets 2. The
  // reference stays valid while the list grows, until Clear deletes the item.
  TechItem& Add(const std::string& name, int type, uint64_t flags = 0) {
    auto* item = new TechItem;
    item->mName = name;
    item->mType = type;
    item->mFlags = flags;
    item->mIndex = static_cast<int32_t>(GetTechList().size());
    GetTechList().push_back(item);
    return *item;
  }
  // Deletes everything in the global list, whoever added it, so each entry must come from new.
  static void Clear() {
    for (TechItem* item : GetTechList()) delete item;
    GetTechList().clear();
  }
};

// The 64-bit one lets n run from 0 to 63: Bit(3) is 8, and Bit(40) still fits where an int shift
// would not.
inline uint64_t Bit(int n) { return uint64_t{1} << n; }

}  // namespace testsupport
