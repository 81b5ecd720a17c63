#pragma once
// What the intel list reads of the scan arena's enemies.

class RActor;

// The arena the intel page scans encounters in.
inline constexpr int kScanArena = 1;
// Unit i of the scan arena's list of all units, null outside it.
RActor* ScannedEnemyAt(int index);
// The badge number of an enemy (its badge is sprite 996 + the value).
int EnemyBadgeValue(const RActor& enemy);
// The record's rank, one higher for elite classes.
int EnemyClassLevel(const RActor& enemy);
// The same critter class and unit record.
bool SameEnemyKind(const RActor& a, const RActor& b);
