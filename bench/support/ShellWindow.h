#pragma once
// The whole program inside a benchmark, started as its main starts it: the
// shell's set-up, a real window with its OpenGL device and the shell's own
// callbacks (frame pacing and rest included), the loading states, then a new
// campaign. It starts from the shell state of a fresh process in the scratch
// folder of the shell's tests (the run folder's packages linked in, its own
// per-user folder), whose "settings.ini" is that of a player who plays in a
// window with the tutorial off.
//
// Frame() draws one frame as a pass of the framework's loop does, without
// the loop's waits, and waits for the picture, so a benchmark can time
// frames; MainLoop() then runs the framework's own loop, waits and all, and
// ends the device when it returns (once per window). Error() is null once
// the campaign is running.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/FrameLoop.h"
#include "app/shell/Shell.h"
#include "app/shell/ShellState.h"
#include "core/files/FileServices.h"
#include "events/EventCodes.h"
#include "events/messages/EventMessage.h"
#include "events/screen/REvents.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "platform/framework/SdlFramework.h"

namespace benchsupport {

class ShellWindow : public fw::SdlFramework, protected AppShell {
 public:
  ShellWindow() {
    EnterShell();
    EnterScratchRunFolder();
    mEntered = true;
    if (!std::filesystem::exists("main.pak")) {
      mError = "the packed data is missing";
      return;
    }
    if (FILE* f = std::fopen(UserDataPath("settings.ini").c_str(), "w")) {
      std::fputs("WINDOWED 1\nTUTORIAL 0\n", f);
      std::fclose(f);
    }
    AppInit("-V 1280,720");
    mStarted = true;
    if (CreateWindowAndDevice(*this) != 0 || !GetDevice()) {
      mError = "no window or device";
      return;
    }
    StartClock();
    // The logo and title waits cut short, as a key pressed in every
    // loading frame would.
    gShell.mUnattended = true;
    for (int frame = 0; frame < 600 && gShell.mStartupState < 7; ++frame) Frame();
    gShell.mUnattended = false;
    if (gShell.mStartupState < 7) {
      mError = "the loading did not finish";
      return;
    }
    if (!StartCampaign()) mError = "the campaign did not start";
  }
  ~ShellWindow() override {
    if (mStarted) {
      EndDevice();
      Shutdown();
    }
    if (mEntered) LeaveShell();
  }

  const char* Error() const { return mError; }
  // The picture's size in counters "width" and "height": the window asks
  // for 1280 x 720 and the framework holds it to the display (SDL's
  // offscreen display is 1024 x 768; an X display of 1280 x 720 or more
  // gives the whole size).
  void CountSize(benchmark::State& state) const {
    state.counters["width"] = GetBackBufferDesc().width;
    state.counters["height"] = GetBackBufferDesc().height;
  }

  // A pass of the framework's loop without its waits: the messages, the
  // frame's move and render, the picture waited for and shown. `render`
  // takes the place of the shell's render.
  void Frame() {
    Frame([](gfx::Device* device) { OnFrameRender(device, 0.0, 0.0f); });
  }
  template <class Render>
  void Frame(Render render) {
    PumpMessages();
    const fw::FrameTime t = NextFrameTime();
    OnFrameMove(GetDevice(), t.time, t.elapsed);
    render(GetDevice());
    WaitForPicture();
    Present();
  }
  // Waits until the device has drawn everything asked of it: what a person
  // sees is the finished picture.
  void WaitForPicture() {
    gfx::ReadbackImage image;
    GetDevice()->ReadBack(image);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

 private:
  // A new game at normal difficulty as the menus start it, the opening
  // cutscene skipped, every message card that came into play read as the
  // player reads it (opened on the message page, the page closed), and the
  // clock paused.
  bool StartCampaign() {
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
    for (int frame = 0; frame < 100 && !(Game::Get() && !Game::Get()->mStopped); ++frame) Frame();
    if (!Game::Get() || Game::Get()->mStopped) return false;
    PostUIEvent(UIEvent{SKIP_CUTSCENE, 0}, 1);
    Frames(30);
    HUD* hud = HUD::Get();
    REvents* events = REvents::Get();
    if (!hud || !events) return false;
    for (EventMessage* card : std::vector<EventMessage*>(events->InPlay())) {
      events->Show(card);
      Frames(2);
      hud->ShowScreen(-1);
      Frames(2);
    }
    PostUIEvent(UIEvent{SET_GAME_SPEED, 1}, 1);
    Frames(10);
    return !hud->IsMenuOpen() && GameClock::SpeedLevel() <= 1;
  }

  const char* mError = nullptr;
  bool mEntered = false;
  bool mStarted = false;
};

}  // namespace benchsupport
