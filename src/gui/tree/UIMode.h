#pragma once
// A layer of screen logic outside the UI tree (a strategic view or a
// developer tool) that sees the mouse, keys and commands before the world
// behind the interface. Modes enter one list once and stay; only active modes
// take part, and a mode with a toggle code flips on every posting of it.

#include <cstdint>
#include <string>

struct UIEvent;

class UIMode {
 public:
  virtual ~UIMode() = default;
  // Each returns whether the mode took the input.
  virtual bool OnClickThrough(int button) { (void)button; return false; }
  virtual bool OnMouseButton(int button, bool released) { (void)button, (void)released; return false; }
  virtual bool OnKeyDown(int key) { (void)key; return false; }
  virtual bool OnKeyUp(int key) { (void)key; return false; }
  virtual bool OnChar(int character) { (void)character; return false; }
  virtual bool OnWheel(int delta) { (void)delta; return false; }
  virtual void OnUIEvent(const UIEvent& event, int button) { (void)event, (void)button; }
  virtual std::string DebugText() { return {}; }
  virtual void Frame() {}

  // Appends the mode with its toggle code (-1 none); a mode already listed
  // keeps its place and its code.
  static void Register(UIMode* mode, int32_t toggleCode);
  // Takes a mode that is going away out of the list.
  static void Unregister(UIMode* mode);

  bool mActive = false;
  int32_t mToggleCode = -1;
};

// Dispatch over the list in registration order, to active modes only.
namespace UIModes {
bool OnClickThrough(int button);
bool OnMouseButton(int button, bool released);
bool OnKeyDown(int key);
bool OnKeyUp(int key);
bool OnChar(int character);
bool OnWheel(int delta);
// Flips each mode whose toggle code the command carries, then hands the
// command to every mode that is active after that.
void OnUIEvent(const UIEvent& event, int button);
void Frame();
// Appends every active mode's text; whether any mode was active.
bool DebugText(std::string& text);
int Count();
}  // namespace UIModes
