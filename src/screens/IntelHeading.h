#pragma once
// The faction heading of the intel and location cards: the faction's
// emblem, its name in capitals and a label below it.

#include <string>

#include "core/math/Vec3.h"

void DrawIntelHeading(const Vec2& position, int faction, const std::string& label);
