#pragma once
// A tech list made in code and a battle of stand-in units for the status
// effects: units are plain records whose side the battle links report
// (0 the player's, 1 the enemy's), and the damage-type insights can be
// switched on for one bio damage type.

#include <gtest/gtest.h>

#include <memory>

#include "battle/ActorStats.h"
#include "strategy/insights/Insight.h"
#include "strategy/rules/Rule.h"
#include "support/RuleWorld.h"

class StatusWorld : public testsupport::FakeWorld {
 public:
  // Above 0 every unit is susceptible to bio damage, below 0 resistant.
  float Susceptibility(const RActor&, int k) const override { return k == 0 ? mBioSusceptibility : 0.0f; }
  float mBioSusceptibility = 0.0f;
};

class StatusFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mRegistry = std::make_unique<RuleRegistry>();
    mEnemyUnit.mSide = 1;
    mOtherEnemy.mSide = 1;
  }
  void TearDown() override { ClearInsights(); }

  // An item with its effect data set directly.
  TechItem& Effect(const char* name, float duration, std::initializer_list<std::pair<int, float>> pairs,
                   uint64_t flags = 0, int32_t colour = 0) {
    TechItem& item = mTech.Add(name, TT_ABILITY, flags);
    item.mEffectDuration = duration;
    item.mEffectColour = colour;
    for (const auto& [stat, amount] : pairs) item.AddEffectStat(stat, amount);
    return item;
  }
  // Insight 9 (the first damage type) applies to bio items.
  void EnableBioInsight() {
    GetInsights().resize(15);
    GetInsights()[9].mFlagMask = testsupport::Bit(TF_BIO);
  }

  StatusWorld mWorld;
  testsupport::TechListBuilder mTech;
  std::unique_ptr<RuleRegistry> mRegistry;
  testsupport::FakeActor mPlayerUnit, mEnemyUnit, mOtherEnemy;
  const RActor* Player() const { return mPlayerUnit.Actor(); }
  const RActor* OtherEnemy() const { return mOtherEnemy.Actor(); }
  // The unit whose stats the tests step: an enemy.
  RActor* Target() const { return const_cast<RActor*>(mEnemyUnit.Actor()); }
};
