#pragma once
// The splash cards of "Words/Tutorial/TSplash.txt": named tip cards with a
// title, a text and an optional picture. A card starts at "Task: name";
// "Title: " and "Icon: " lines set its title and its HUD atlas sprite, and
// every other line adds a line of text, where "quoted words" are
// highlighted and "??" becomes the small query icon.

#include <cstdint>
#include <string>
#include <vector>

struct TutorialSplash {
  std::string name;
  std::string title;
  std::string text;  // text markup
  int32_t icon = -1;
};

// One text line of a card in text markup.
std::string ConvertSplashText(const std::string& line);
// The cards of a file's text, in file order.
std::vector<TutorialSplash> ParseSplashes(const char* text);
// The cards of the file; none when it is missing.
std::vector<TutorialSplash> LoadSplashes(const char* path);
