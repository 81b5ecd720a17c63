#pragma once
// The crew's wounds after a won battle: each member who fought gets a wound
// grade from the health his unit kept, limited by quotas that follow how
// the squad fared and how far the campaign has come; the medics' skill
// becomes the medical points of first aid, and the final grades are
// applied when the post-battle screens close (RBattlefield::AwardCrew and
// RBattlefield::ApplyCrewRecovery).

#include <cstdint>

// Wound grades: 0 dead, 1 critical, 2 wounded, 3 unhurt.
int WoundGradeOf(bool alive, float health, float maximum);
// min(maximum, health + (final - wound) x 0.25 x maximum).
float HealthAfterFirstAid(float health, float maximum, int wound, int final);
// At most q[0] dead, q[1] dead or critical, q[2] dead, critical or wounded.
void CrewWoundQuotas(int32_t (&q)[3], int members, float healthFraction, float progress);
// q[0] and q[1] limited by the counters of earlier battles.
void CapWoundQuotas(float progress, int32_t (&q)[3], const int32_t (&counters)[4]);
// (highest encounter index finished - 12) / 188, clamped to 0..1.
float WoundProgress();
// The estimate of medical actions of the whole crew.
float CrewMedicalActions();
