#pragma once
// Elements that show one marked-up text: the left-aligned row (also the
// clickable row of lists), the centred and the wrapped corner text, and the
// scrolling text, a scroll list whose rows are the wrapped lines of a text.

#include <cstdint>
#include <string>

#include "gui/text/TextStyle.h"
#include "gui/tree/UIRect.h"
#include "gui/widgets/ScrollList.h"

class UIText : public UIRect {
 public:
  std::string mText;
};

class InterfaceLeftAlignedText : public UIText {
 public:
  InterfaceLeftAlignedText();
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  void OnHover() override;
  // The row's command as the scroll list looks rows up.
  Command RowEvent() const { return mEvent; }

  bool mSelected = false;
  uint32_t mColour = 0xFFFFFFFFu;
  TextStyle mStyle;
  Command mEvent{0, 0};  // (0, 0): plain text
  bool mWrap = true;
};

class InterfaceCentreAlignedText : public UIText {
 public:
  void Draw(const Vec2& position) override;
};

class InterfaceCornerAlignedText : public UIText {
 public:
  void Draw(const Vec2& position) override;
};

class InterfaceScrollingText : public InterfaceScrollList {
 public:
  InterfaceScrollingText();
  // Rebuilds the rows from mText at the current width, scrolled to the top.
  void Relayout();

  std::string mText;
};

// Replaces the list's rows by one text row per wrapped line of the text.
void LayoutTextRows(const std::string& text, InterfaceScrollList& list, TextStyle style, int width, uint32_t colour);
// Every occurrence of key, scanning on after each replacement; an empty key
// leaves the text as it is.
void ReplaceAll(std::string& text, const std::string& key, const std::string& replacement);
