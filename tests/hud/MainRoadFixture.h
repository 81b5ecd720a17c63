#pragma once
// The shell's fresh state with a UI root on the null device, where a test
// starts the program's Main itself.

#include <memory>

#include "app/AppFixture.h"
#include "app/shell/Main.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRoot.h"
#include "hud/DeferredEvent.h"

class MainRoadTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mScreen.Open();
    mRoot = std::make_unique<UIRoot>();
    DeferredEvent::Get().Reset();
  }
  void TearDown() override {
    mMain.reset();
    mRoot.reset();
    DeferredEvent::Get().Reset();
    mScreen.Close();
    AppTest::TearDown();
  }
  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  std::unique_ptr<Main> mMain;
};
