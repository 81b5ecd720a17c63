#pragma once
// The developer menu: marked-up text whose lines are command links (a click
// posts the link's UI event), drawn in white with font 8 from pixel
// (176, 16) while the developer switch is on; a text taller than the screen
// goes on in further columns. Its visibility mode (0 "H", 1 "T",
// 2 "S") and open tab (0 "Default", 1 "Cutscene", 2 "Misc") are the module
// state of gui/pages/DevMenuMode, which the DEBUG_BUTTONS (106) command
// changes.

#include <string>

#include "core/math/Vec3.h"

namespace DevMenu {

// Everything the text is built from, gathered from the game each frame.
struct View {
  int mode = 0;  // 0..2
  int tab = 0;   // 0..2
  float mouseX = 0.0f, mouseY = 0.0f;  // the pointer in pixels
  // Default tab: the test encounter index that CT_CYCLE_LOCATION steps.
  int testEncounter = 0;
  // Misc tab.
  bool batch = false;            // the map generator's batch flag
  std::string environmentLabel;  // preset name + "/Cliff" or "/Crag"
  bool storyPageShown = false;   // the HUD shows screen 41
  std::string previewEntries;    // the effect and sound preview links
  std::string scorePaths[13];
  std::string battleText;
  bool sceneFlag = false;
  // The active UI modes' debug menus, and whether any text was appended.
  std::string modeMenus;
  bool anyModeMenu = false;
  int cameraShot = -1;
  std::string cameraShotName;
  Vec3 cameraEye{0.0f, 0.0f, 0.0f};
  Vec3 cameraLook{0.0f, 0.0f, 0.0f};
  bool puffEditorOn = false;
};

// Whether the header with the tab line, and the body of the open tab, show
// for the mode and the pointer: mode "H" only the header, at the top edge;
// "T" everything over the column from 160 to 340 pixels or at the top edge
// (a further column's links are reached in "S"); "S" everything.
bool ShowsHeader(int mode, float x, float y);
bool ShowsBody(int mode, float x, float y);

// The menu's text for a view; empty when nothing shows.
std::string Text(const View& view);
// The view of the running game with the pointer at (x, y).
View Gather(float x, float y);
// Builds the text from the game with the UI pointer and draws it; returns
// the text drawn.
std::string Build();

}  // namespace DevMenu
