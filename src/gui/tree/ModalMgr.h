#pragma once
// The one owner of typing: at most one text field (the target) takes key
// presses at a time, ahead of everything else, and while there is one, key
// releases and typed characters are kept from the rest of the game.

#include <string>

// A text field that can be typed into.
class TextControl {
 public:
  virtual ~TextControl() = default;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void Commit() {}
};

class CModalMgr {
 public:
  CModalMgr();
  virtual ~CModalMgr();
  CModalMgr(const CModalMgr&) = delete;
  CModalMgr& operator=(const CModalMgr&) = delete;

  static CModalMgr* Get();

  // With a target its text is taken up and the first Backspace clears it;
  // with null the edit just ends.
  void BeginEdit(TextControl* target);
  // A key press (virtual-key code); true when the edit took it. Only the
  // editing keys act here: the characters themselves arrive through OnChar.
  bool OnKey(int key);
  // A typed character from the framework's text input; true when taken.
  bool OnChar(int character);
  bool ConsumesKeyUp(int key) const;
  void CommitExcept(const void* object);

  TextControl* Target() const { return mTarget; }
  const std::string& Text() const { return mText; }

 private:
  TextControl* mTarget = nullptr;
  std::string mText;
  bool mReplaceOnErase = false;
};

// Held down and nobody is typing.
bool IsKeyDownUnlessTyping(int key);
