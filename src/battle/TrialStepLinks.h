#pragma once
// What the battle asks of the trial framework, which sits above the
// battle: whether a running trial goes on before each step, whether its
// battle is over after one, the next battle, and the balance trackers'
// record of every ended battle, and the balance queue's step at the end of
// every battle step. The trials install the
// links when the game creates them; without them a trial battle steps as
// an ordinary one.

class EncImp;

struct TrialStepLinks {
  bool (*checkEnd)() = nullptr;      // false: the trial stops (its flag is cleared)
  bool (*isBattleOver)() = nullptr;  // the current trial's end test
  void (*nextBattle)() = nullptr;    // scores the battle and starts the next
  // A battle of the encounter has ended (the aspect trackers).
  void (*recordAspects)(const EncImp* encounter) = nullptr;
  // The balance queue: starts its next test's run while no trial runs.
  void (*queueStep)() = nullptr;
  // Whether the running trial seeded its battle itself: the restart then
  // keeps those seeds rather than reseeding from the clock.
  bool (*keepsSeeds)() = nullptr;
  // Every applied hit: the attacker's battle serial and the damage done
  // (at most the target's health).
  void (*addDamage)(int serial, float amount) = nullptr;
};

void SetTrialStepLinks(const TrialStepLinks& links);
const TrialStepLinks& GetTrialStepLinks();

// A fixed seed for the battle restarts of a reproducible run: while set,
// the restarts reseed from it where they would read the clock.
void SetFixedBattleSeed(bool fixed, unsigned seed);
// The clock reading a restart seeds with, or the fixed seed.
unsigned BattleSeedClock();
