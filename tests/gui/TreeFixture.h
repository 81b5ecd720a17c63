#pragma once
// Tree and routing tests on the null device: a UIRoot of their own, elements
// that log what reaches them, and one recording UI mode that sees every
// posted command (PostUIEvent hands commands to the UI modes).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NullScreen.h"
#include "app/commands/UIEvents.h"
#include "core/math/ScreenCoords.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIPanel.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

inline std::vector<std::string>* gTreeLog = nullptr;

inline void LogLine(const std::string& s) {
  if (gTreeLog) gTreeLog->push_back(s);
}

class Probe : public UIRect {
 public:
  explicit Probe(std::string name, bool hit = true) : mName(std::move(name)) { hitTestable = hit; }
  void Draw(const Vec2& p) override {
    LogLine("draw " + mName + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    if (mMoveOnDraw) x += mMoveOnDraw;
  }
  void DrawOver() override { LogLine("over " + mName); }
  void OnClick(int button) override { LogLine("click " + mName + " " + std::to_string(button)); }
  void OnPress(int button) override { LogLine("press " + mName + " " + std::to_string(button)); }
  void OnHover() override {
    LogLine("hover " + mName);
    if (mHoverCode) SetMouseEvent(ME_BUTTON, mHoverCode, 0);
  }
  void OnHeld() override { LogLine("held " + mName); }
  std::string mName;
  float mMoveOnDraw = 0;
  int mHoverCode = 0;
};

// A mode that logs what reaches it and takes what it is told to take.
class RecordingMode : public UIMode {
 public:
  explicit RecordingMode(std::string name) : mName(std::move(name)) {}
  bool OnClickThrough(int b) override {
    LogLine(mName + " through " + std::to_string(b));
    return mTakeThrough;
  }
  bool OnMouseButton(int b, bool released) override {
    LogLine(mName + (released ? " release " : " press ") + std::to_string(b));
    return mTakeButton;
  }
  bool OnKeyDown(int key) override {
    LogLine(mName + " key " + std::to_string(key));
    return mTakeKeys;
  }
  bool OnWheel(int delta) override {
    LogLine(mName + " wheel " + std::to_string(delta));
    return false;
  }
  void OnUIEvent(const UIEvent& e, int button) override {
    LogLine(mName + " event " + std::to_string(e.code) + "," + std::to_string(e.parameter) + " b" +
            std::to_string(button));
  }
  void Frame() override { LogLine(mName + " frame"); }
  std::string mName;
  bool mTakeThrough = false, mTakeButton = false, mTakeKeys = false;
};

class TreeTest : public ::testing::Test {
 protected:
  // Registered once for the whole run; each test starts them inactive.
  static RecordingMode& First() {
    static RecordingMode mode("first");
    return mode;
  }
  static RecordingMode& Second() {
    static RecordingMode mode("second");
    return mode;
  }

  void SetUp() override {
    mScreen.Open();
    UIMode::Register(&First(), -1);
    UIMode::Register(&Second(), -1);
    for (RecordingMode* m : {&First(), &Second()}) {
      m->mActive = false;
      m->mTakeThrough = m->mTakeButton = m->mTakeKeys = false;
    }
    mRoot = std::make_unique<UIRoot>();
    gTreeLog = &mLog;
    ResetHoveredLink();
    SetDragItem(-1, -1);
    SetInterfaceHidden(false);
  }
  void TearDown() override {
    gTreeLog = nullptr;
    First().mActive = Second().mActive = false;
    mRoot.reset();
    ResetHoveredLink();
    mScreen.Close();
  }

  UIRect& Root() { return *mRoot->Root(); }
  template <class T> T* Add(UIRect& parent, T* child, float x, float y, float w, float h) {
    child->SetRect(x, y, w, h);
    parent.AddChild(child);
    return child;
  }
  // The log lines that start with the prefix (all of them for "").
  std::vector<std::string> Lines(const std::string& prefix = "") const {
    std::vector<std::string> out;
    for (const std::string& l : mLog)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  std::vector<std::string> mLog;
};
