#pragma once
// A fight in arena 0 on a tech sheet and an "FX" table written by the test:
// weapons of every damage kind, armours and kits, the effect manager and the
// world labels, and units of both sides placed in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/WeaponState.h"
#include "core/data/DebugOpts.h"
#include "core/math/Random.h"
#include "effects/labels/WorldLabels.h"
#include "effects/weapons/FXMgr.h"
#include "platform/os/CRand.h"
#include "research/ResearchDataFixture.h"
#include "support/ClearPlayer.h"

namespace fighttest {

class FightTest : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    // A battle that is seen: an earlier headless simulation in the process
    // leaves the labels switched off.
    WorldLabels::SetSimulating(false);
    WriteData("SortedTech.csv",
              "UID,Name,Type,Flags,Primary,Secondary,RFX\n"
              "0,Science,,,,,\n"
              "1,Rifle,Weapon,KINETIC,10,,RIFLE\n"
              "2,Blaster,Weapon,ENERGY,10,,LASER\n"
              "3,Mind Bolt,Weapon,PSI,10,,SONIC\n"
              "4,Bio Spit,Weapon,BIO,10,,BITE\n"
              "5,Time Gun,Weapon,TEMPORAL,10,,VORTEX\n"
              "6,Pulse,Weapon,EMP,10,,PLASMA\n"
              "7,Rocket,Weapon,EXPLOSIVE|AOE|ANTIARMOR,20,,ROCKETLAUNCHER\n"
              "8,Crit Rifle,Weapon,KINETIC,10,,SNIPER\n"
              "9,Plate,Armor,,10,,\n"
              "10,Spinner,Weapon,KINETIC,10,,MINIGUN\n"
              "11,Pistol,Weapon,KINETIC|FALLBACK,5,,PISTOL\n"
              "12,Clip Gun,Weapon,KINETIC,10,3,RIFLE\n"
              "13,Medkit,UnitEquip,RECOVERY,0,2,\n"
              "14,Timeshift,Ability,TEMPORAL|BUFF,0,,\n"
              "15,Terror,Ability,PSI,0,,\n"
              "16,Flat Gun,Weapon,KINETIC,10,,MACHINEGUN\n"
              "17,Spectrum Shield,UnitEquip,SHIELD,0,,\n");
    //                   Pause Crit Multi Burst Sep Pre Insta RL RM RS HitMod Scatter AoE
    WriteData("FX.csv",
              "UID,Index,Pause,Criticals,Multi,Burst,BurstSep,PreShoot,Insta,RL,RM,RS,HitMod,Scatter,AoE\n"
              "PISTOL,3,1,0,1,1,0,0,0,30,10,0,0.5,1,0\n"
              "RIFLE,4,1,0,1,1,0,0,0,30,10,0,0.5,1,0\n"
              "BITE,5,1,0,1,1,0,0,0,30,10,0,0,1,0\n"
              "MINIGUN,8,1,0,1,4,0.1,0.5,0,30,10,0,0.5,1,0\n"
              "SNIPER,9,1,3,1,1,0,0,1,30,10,0,0.5,1,0\n"
              "ROCKETLAUNCHER,13,1,0,1,1,0,0,0,30,10,0,0.5,1,4\n"
              "VORTEX,19,1,0,1,1,0,0,0,30,10,0,0.5,1,0\n"
              "PLASMA,20,1,0,1,1,0,0,0,30,10,0,0.5,1,0\n"
              "LASER,21,1,0,1,1,0,0,1,30,10,0,0.5,1,0\n"
              "SONIC,24,1,0,1,1,0,0,0,30,10,0,0.5,1,0\n"
              "MACHINEGUN,7,1,0,1,8,0.1,0,0,24,14,0,0.4,0,0\n");  // Scatter 0: refused
    Load();
    testing::internal::CaptureStderr();
    mEffects = std::make_unique<FXMgr>();
    mLoadLog = testing::internal::GetCapturedStderr();
    mLabels = std::make_unique<WorldLabels>();
    RArena::SetCurrent(0);
    RArena* arena = RArena::Get();
    arena->mTerrainFlag = 0;
    arena->mMap.Resize(GridSize{0, 0});
    arena->mFightFlag = 1;
    arena->mEncounterIndex = -1;  // no encounter: the battle is fought in full light
    SeedGameRand(static_cast<int32_t>(MTRand::kDefaultSeed));
    os::CSRand(1);
    Field().ClearActors();
    Field().ResetSettings();
    Field().mSideDamage[0] = Field().mSideDamage[1] = 1.0f;
    Field().mClouds.clear();
    Field().mTracers.clear();
    BattleClock::Zero();
    testsupport::ClearPlayer();
  }
  void TearDown() override {
    Field().ClearActors();
    RArena::Get()->mFightFlag = 0;
    RArena::Get()->mBattle = nullptr;
    RArena::Get()->mEncounterIndex = -1;
    RArena::Get()->mTerrainFlag = 0;
    RArena::Get()->mMap.Resize(GridSize{0, 0});
    BattleClock::Zero();
    mLabels.reset();
    mEffects.reset();
    ResearchDataFixture::TearDown();
    LoadDebugOpts();
  }

  static RBattlefield& Field() { return *RBattlefield::Get(); }
  static int Index(const char* name) { return FindTechIndex(name); }

  // A turret-moved unit of side 1 or 2 at p (it keeps the point exactly).
  RActor* Add(int side, Vec3 p, float health = 1000.0f) {
    RActor* unit = new RActor(33, nullptr);
    unit->mEnemy = side != 1;
    unit->CreateMotor(AMK_TURRET);
    unit->SetPosition(p);
    unit->mHealth = unit->mHealthMax = health;
    unit->mGroupRole = 0;
    Field().AddActor(unit);
    return unit;
  }
  // The unit's new weapon deed for the item.
  static DeedWeapon* Arm(RActor* unit, const char* item) {
    unit->mBrain->mDeeds->AddWeapon(Index(item), -1);
    return dynamic_cast<DeedWeapon*>(unit->mBrain->mDeeds->mDeeds.back());
  }
  static void SetStat(RActor* unit, int i, float value) { unit->mStats->AddToStat(i, value - unit->mStats->Get(i)); }
  static void SetDebugOptions(const char* text) {
    WriteData("DebugOpts.txt", text);
    LoadDebugOpts();
  }

  std::unique_ptr<FXMgr> mEffects;
  std::unique_ptr<WorldLabels> mLabels;
  std::string mLoadLog;  // what the effect manager said of the table
};

}  // namespace fighttest
