#pragma once
// The developer report of every generated crew identity,
// "Out\\Words\\UnitStats.csv": which names, places, best jobs and traits the
// generator produced.

#include <string>
#include <vector>

class CrewManager;
struct IdentityRow;

inline constexpr char kUnitStatsFile[] = "Out\\Words\\UnitStats.csv";

// One identity's line: face id, stat id, callsign, names, town, place,
// country, best job, the integer part of its suitability and, when it has
// one, the trait; every field followed by a comma, then a line feed.
std::string UnitStatsLine(const CrewManager& crew, const IdentityRow& row);
// The header line, then one line per identity in generation order.
void WriteUnitStats(const CrewManager& crew, const std::vector<IdentityRow>& rows);
