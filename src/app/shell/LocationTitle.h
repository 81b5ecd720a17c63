#pragma once
// The title card of a cutscene: a title and a subtitle at the lower left.

#include <cstdint>
#include <string>

// colour is 0xRRGGBB.
void DrawLocationTitle(uint32_t colour, float alpha, const std::string& title, const std::string& subtitle);
