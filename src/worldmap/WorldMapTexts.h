#pragma once
// The short texts the world map lends to the HUD, the strategy pages and
// the arrival message: a site's kind and its grid label.

#include <cstdint>
#include <string>

// "Ormhold" for the base site once the base has launched, else by the
// site cell's flags, else by the encounter's bunker type.
std::string GetSiteTypeName(int32_t encounter);
// "A".."Z" by the site's label column, then the label row + 1.
std::string GetSiteGridLabel(int32_t encounter);
