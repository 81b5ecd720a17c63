#pragma once
// The written analysis of the scanned enemies on the intel page: the selected
// enemy's equipment and statistics, then the damage types the enemies deal
// and those they are weak or strong against (only those the player knows
// through insights). Also the two bar-chart markup builders.

#include <string>

// The analysis of the scan arena's enemies: the selected one (SEL_INTEL_UNIT)
// alone, or the whole army without a selection. The scan arena is current
// while it runs; arena 0 is current afterwards.
std::string EnemyAnalysisText();
// The bar-chart tag "<|a,b,4,6,9>" of two fractions as whole percentages;
// the B form ends "9,6,4".
void BarChartTagA(std::string& text, float a, float b);
void BarChartTagB(std::string& text, float a, float b);
// Shields soak damage types 0 and 1.
bool IsShieldDamageType(int type);
