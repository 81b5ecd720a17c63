/*
 * Holds one raw provider pointer per subsystem; Install replaces it without taking ownership, so a
 * provider must be removed before it is destroyed.
 */
#include "strategy/rules/RuleLinks.h"

namespace {
CrewLinks* gCrew = nullptr;
BaseLinks* gBase = nullptr;
BattleLinks* gBattle = nullptr;
}  // namespace

CrewLinks* CrewLinks::Get() { return gCrew; }
void CrewLinks::Install(CrewLinks* links) { gCrew = links; }
BaseLinks* BaseLinks::Get() { return gBase; }
void BaseLinks::Install(BaseLinks* links) { gBase = links; }
BattleLinks* BattleLinks::Get() { return gBattle; }
void BattleLinks::Install(BattleLinks* links) { gBattle = links; }
