#pragma once
// A coded scene's own enemy groups. While a scene's spawn is set, a
// battle's fill (RBattle::Populate) spawns the enemy side with it in place
// of the encounter's groups; the player's side is filled as ever. A scene
// sets it around the battle it builds (ScopedSceneSpawn), or joins its
// groups to a battle that must run on (JoinSceneGroups).

#include <vector>

class EncImp;
class RActor;

using SceneSpawn = void (*)();
// The spawn set now, null for none.
SceneSpawn CurrentSceneSpawn();

// Sets the spawn for its lifetime; the one set before comes back after.
class ScopedSceneSpawn {
 public:
  explicit ScopedSceneSpawn(SceneSpawn spawn);
  ~ScopedSceneSpawn();
  ScopedSceneSpawn(const ScopedSceneSpawn&) = delete;
  ScopedSceneSpawn& operator=(const ScopedSceneSpawn&) = delete;

 private:
  SceneSpawn mBefore;
};

// The enemy side of a battle's fill: the scene's spawn when one is set,
// else the encounter's groups.
void SpawnEnemySide(const EncImp* encounter);

// The groups of the spawn added to the current battlefield without
// restarting it (a won battle whose result is still being handed on keeps
// its units and its tallies): each new unit placed for battle at the enemy
// side's main point, heading for the player's. The new units, in order.
std::vector<RActor*> JoinSceneGroups(SceneSpawn spawn);
