#pragma once
// The small unit tables the encounter targets build their table over: three
// classes (a walker with three sub-classes, a flyer with one, a walker with
// none), loaded once per process; the table generator's refusals go to
// /dev/null.

#include <cstdio>
#include <cstring>

#include "battle/CritterClass.h"
#include "core/data/CSLibrary.h"
#include "core/data/CsvTable.h"
#include "core/data/NamePool.h"

namespace fuzzenc {

inline constexpr char kUnits[] =
    "UID,Index,Name,Code,Icon,Faction,Flags,SKILL,HEALTH,ARMOR,EVADE,SPEED,MAGIC,Threat\n"
    "SKITTER,0,Skitter,SKT,CRITTER,CREATURE,WALK,1,1,1,1,1,1,4\n"
    "HAWK,1,Hawk,EMB,CRITTER,CREATURE,FLY,1,1,1,1,1,1,10\n"
    "RAIDER,2,Raider,GRD,CRITTER,GREEN,WALK,1,1,1,1,1,1,5\n";
inline constexpr char kSubClasses[] =
    "UID,ID,Name,Critter,Rank,Weapon,Shield,Faction,Ability,Item,Threat\n"
    "0,0,Pup,SKITTER,1,,,C,,,1\n1,1,Adult,SKITTER,2,,,C,,,1\n2,2,Elder,SKITTER,3,,,C,,,1\n"
    "3,3,Hawk,HAWK,2,,,C,,,1\n";

inline void LoadInto(CSLibrary& library, const char* table, const char* text) {
  FILE* f = fmemopen(const_cast<char*>(text), std::strlen(text), "rb");
  if (!f) return;
  CSVLoader::Load(*library.MakeTable(NamePool::Get().Intern(table)), f);
  std::fclose(f);
}

struct Tables {
  NamePool names;
  CSLibrary library;
  Tables() {
    LoadInto(library, "Units", kUnits);
    LoadInto(library, "UnitSubClass", kSubClasses);
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
    // The generator names what it refuses; thousands of inputs need not.
    if (!std::freopen("/dev/null", "w", stdout)) std::perror("stdout");
  }
};

}  // namespace fuzzenc
