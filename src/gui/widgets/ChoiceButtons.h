#pragma once
// A one-of-n choice as a column of large buttons, each with a description
// plate, an icon on a disc to its left and, on the first, a header at the
// top of the screen: the difficulty levels and the training choice.

#include <string>

#include "gui/widgets/UIButton.h"

class UIChoiceButton : public UIButton {
 public:
  UIChoiceButton(const std::string& label, int code, int index, const std::string& description);
  void Draw(const Vec2& position) override;
  virtual const char* Header() const = 0;
  virtual int IconFor(int index) const = 0;
  virtual void DrawExtra(const Vec2& position) { (void)position; }

  std::string mDescription;
};

// The names and descriptions of the difficulty levels ("" outside 0..3).
// The difficulty table sits above the framework, so the shell installs them
// at start-up (app/shell/LayerLinks.cpp); without them the texts are empty.
struct DifficultyTexts {
  const char* (*name)(int level) = nullptr;
  const char* (*description)(int level) = nullptr;
};
void SetDifficultyTexts(const DifficultyTexts& texts);

class UIDifficultyButton : public UIChoiceButton {
 public:
  explicit UIDifficultyButton(int index);
  const char* Header() const override { return "Select Difficulty"; }
  int IconFor(int index) const override;
  void DrawExtra(const Vec2& position) override;
};

class UITutorialsButton : public UIChoiceButton {
 public:
  UITutorialsButton(int index, const std::string& label, const std::string& description)
      : UIChoiceButton(label, 16, index, description) {}
  const char* Header() const override { return "Tutorial"; }
  int IconFor(int index) const override { return index == 0 ? 46 : 5; }
};
