#pragma once
// The two tooltip texts of a base module: its levels with the next upgrade
// and its cost, and its condition with the repairs.

#include <string>

std::string ModuleInfoText(int moduleId);
std::string ModuleConditionText(int moduleId);
