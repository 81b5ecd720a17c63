#pragma once
// The short texts the world map lends to the HUD, the strategy pages and
// the site panels: a site's kind and grid label, a location's openness, the
// range line, the tooltip of a hovered cell and a developer reach line.

#include <cstdint>
#include <string>

struct GenCtx;

// "Ormhold" for the base site once the base has launched, else by the
// site cell's flags, else by the encounter's bunker type.
std::string GetSiteTypeName(int32_t encounter);
// "A".."Z" by the site's label column, then the label row + 1.
std::string GetSiteGridLabel(int32_t encounter);
// "Open" or "Cramped", then ", Rough" with a height feature.
std::string DescribeOpenness(const GenCtx& location);
// The "Range:" line from the home cell in force, and "Unreachable" for a
// cell without a reach reason.
std::string DistanceText(int32_t cell);
std::string CellTooltip(int32_t cell);
std::string HoverDebugText();
