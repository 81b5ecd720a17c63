#pragma once
// Developer helpers around the text engine that the game itself does not call.

#include <string>

// The small-icon tag's metrics in pixels: size, pen shift left, gap, drop.
void GetSmallTagMetrics(int& size, int& shift, int& gap, int& drop);
// How often `of` occurs in `text` (overlapping occurrences not counted twice).
int CountOccurrences(const std::string& text, const std::string& of);
// Whether a tag's text has "1" right after its key character.
bool TagTextHasOne(const std::string& tagText);
// Sample texts for checking the fonts by eye: a wrapped 100-word paragraph
// and three lines, one of them coloured.
void DrawTextTestPage();
