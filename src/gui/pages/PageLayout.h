#pragma once
// The grid, panel factories and title rows every page layout uses.

#include <string>
#include <vector>

#include "gui/tree/UIPanel.h"

// x0..x3 and y0..y5 of a page of the given size; the split flag divides the
// space right of the left column evenly.
struct PageColumns {
  int x[4];
  int y[6];
};
PageColumns GetPageColumns(float width, float height, bool split);
// The vault page's right column width, stored by a split layout.
int VaultRightColumnWidth();

UIPanel* MakeSkinPanel(const char* skin, const UIInsets& insets);   // style 3, second colour 0xff888888
UIPanel* MakeSkinPanel1(const char* skin, const UIInsets& insets);  // style 1
UIPanel* MakeSkinPanel2(const char* skin, const UIInsets& insets);  // style 2
void AddBlurBackdrop(UIRect& rect);
// A group title row of a list: a solid clickable bar, its label and the
// open or closed marker.
UIRect* MakeTitleRow(float width, bool expanded, const std::string& label, const UIRect::Command& event);
UIPanel* AddTitlePanel(UIRect& rect, const std::string& label, bool raised);
UIPanel* AddTitleFrame(UIRect& rect, const std::string& label, bool greyed);
UIPanel* AddDarkTitleFrame(UIRect& rect, const std::string& label);
// Words split at blanks and tabs; double quotes hold a word with blanks.
void SplitQuoted(const std::string& text, std::vector<std::string>& words);
