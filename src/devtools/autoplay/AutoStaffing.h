#pragma once
// The monthly rebalancing of the base (jobs by the staff groups' demand, a
// squad picked by job) and the first aid after a won battle.

#include <array>
#include <vector>

// The job targets 0..4 for n workers over the staff groups' weights
// (medical, engineers, researchers).
std::array<int, 5> JobTargets(const std::array<int, 3>& weights, int n);
void AssignJobs();
void PickSquad();
void AutoFirstAid();
int NextInjuredCombatant();
