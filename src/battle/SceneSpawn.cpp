/*
 * Lets a coded scene supply the enemy groups through one function pointer held here.
 * ScopedSceneSpawn saves and restores that pointer, so nested scopes unwind to the outer scene's
 * spawn, while JoinSceneGroups takes its spawn as an argument and leaves the pointer alone.
 */
#include "battle/SceneSpawn.h"

#include "battle/EncounterStart.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"

namespace {
SceneSpawn gSpawn = nullptr;
}  // namespace

SceneSpawn CurrentSceneSpawn() { return gSpawn; }

ScopedSceneSpawn::ScopedSceneSpawn(SceneSpawn spawn) : mBefore(gSpawn) { gSpawn = spawn; }
ScopedSceneSpawn::~ScopedSceneSpawn() { gSpawn = mBefore; }

void SpawnEnemySide(const EncImp* encounter) {
  if (gSpawn) gSpawn();
  else SpawnEncounter(2, encounter);
}

std::vector<RActor*> JoinSceneGroups(SceneSpawn spawn) {
  std::vector<RActor*> added;
  RArena* arena = RArena::Get();
  RBattlefield* field = RBattlefield::Get();
  if (!spawn || !arena || !field) return added;
  // The size before the spawn marks where the new units start; this relies on the spawn only
  // appending to the list.
  const size_t before = field->List(0).size();
  spawn();
  const std::vector<RActor*>& all = field->List(0);
  Vec3 at = arena->MainPoint(2);
  at.z = arena->GroundHeightAt(at);
  const Vec3 goal = arena->MainPoint(1);
  for (size_t i = before; i < all.size(); ++i) {
    RActor* unit = all[i];
    if (!unit || !unit->mBrain) continue;
    PlaceForBattle(*unit, at, goal, static_cast<int>(unit->mSerial & 0xff));
    added.push_back(unit);
  }
  return added;
}
