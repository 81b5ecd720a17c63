// A command's road: the observers of its code, the UI mode layers, then the
// game's own handler; nested posts run whole before the outer one goes on; a
// registry owns its observers; a layer's toggle code opens and closes it.

#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/Observers.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/input/InputTranslate.h"
#include "events/EventCodes.h"
#include "gui/tree/UIMode.h"
#include "platform/framework/VirtualKeys.h"

namespace {

std::vector<std::string> gLog;

class Dispatch : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    gLog.clear();
  }
  void TearDown() override {
    UIEventObservers::Clear();
    InputObservers::Clear();
    AppTest::TearDown();
  }
};

struct Counted : UIEventObserver {
  static int live;
  Counted() { ++live; }
  ~Counted() override { --live; }
  void Notify(const UIEvent&, int32_t) override { gLog.push_back("counted"); }
};
int Counted::live = 0;

// A layer that notes the commands it sees and takes every key.
struct KeyLayer : UIMode {
  void OnUIEvent(const UIEvent& event, int button) override {
    gLog.push_back("layer " + std::to_string(event.code) + "," + std::to_string(event.parameter) + " b" +
                   std::to_string(button));
  }
  bool OnKeyDown(int key) override {
    gLog.push_back("layer key " + std::to_string(key));
    return true;
  }
};

struct Driver {
  int calls = 0;
  void Step() { ++calls; }
};

}  // namespace

TEST_F(Dispatch, ObserversSeeTheEventBeforeTheGameInRegistrationOrder) {
  Game game;
  UIEventObservers::AddFn(SET_GAME_SPEED, [] { gLog.push_back("fn level " + std::to_string(GameClock::StoredLevel())); });
  UIEventObservers::AddFnEvent(SET_GAME_SPEED, [](const UIEvent& e) { gLog.push_back("event " + std::to_string(e.parameter)); });
  UIEventObservers::AddFnEventButton(SET_GAME_SPEED, [](const UIEvent&, int32_t b) {
    gLog.push_back("button " + std::to_string(b));
  });
  PostUIEvent({SET_GAME_SPEED, 4}, 1);
  // The observers ran while the level was still the paused 1; the game then set 4.
  EXPECT_EQ(gLog, (std::vector<std::string>{"fn level 1", "event 4", "button 1"}));
  EXPECT_EQ(GameClock::StoredLevel(), 4);
  // Another code reaches none of them, and still reaches the game.
  gLog.clear();
  PostUIEvent({SUPER_PAUSE, 0}, -1);
  EXPECT_TRUE(gLog.empty());
  EXPECT_TRUE(GameClock::EffectsFrozen());
  PostUIEvent({SUPER_PAUSE, 0}, -1);
  EXPECT_FALSE(GameClock::EffectsFrozen());
}

TEST_F(Dispatch, NestedPostRunsWholeFirst) {
  Game game;
  UIEventObservers::AddFn(SHOW_MENU, [] {
    gLog.push_back("menu");
    PostUIEvent({SET_GAME_SPEED, 3}, -1);
    gLog.push_back("menu after level " + std::to_string(GameClock::StoredLevel()));
  });
  UIEventObservers::AddFn(SET_GAME_SPEED, [] { gLog.push_back("speed"); });
  PostUIEvent({SHOW_MENU, 0}, -1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"menu", "speed", "menu after level 3"}));
}

TEST_F(Dispatch, RegistriesOwnTheirObservers) {
  UIEventObservers::Add(HELP_ITEM, new Counted);
  UIEventObservers::Add(HELP_ITEM, new Counted);
  EXPECT_EQ(Counted::live, 2);
  PostUIEvent({HELP_ITEM, 3}, -1);  // no game: the observers still hear it
  EXPECT_EQ(gLog.size(), 2u);
  UIEventObservers::Clear();
  EXPECT_EQ(Counted::live, 0);
  PostUIEvent({HELP_ITEM, 3}, -1);
  EXPECT_EQ(gLog.size(), 2u);

  Driver driver;
  UIEventObservers::Add(STEP_AUTOPLAY, new MemberFnObserver<Driver>(&driver, &Driver::Step));
  PostUIEvent({STEP_AUTOPLAY, 0}, -1);
  PostUIEvent({STEP_AUTOPLAY, 0}, -1);
  EXPECT_EQ(driver.calls, 2);
}

TEST_F(Dispatch, NewGameSlowStartsANewGame) {
  Game game;
  game.mPlaySeconds = 77;
  PostUIEvent({NEW_GAME_SLOW, 2}, -1);
  EXPECT_EQ(game.mPlaySeconds, 0);
}

TEST_F(Dispatch, InputObserversAreKeyedByEventType) {
  InputObservers::AddFn(INPUT_KEY_DOWN, [](const GameInputEvent& e) { gLog.push_back("down " + std::to_string(e.b)); });
  InputObservers::AddFn(INPUT_CHAR, [](const GameInputEvent& e) { gLog.push_back("char " + std::to_string(e.b)); });
  InputEvent({INPUT_KEY_DOWN, 0, 19});
  InputEvent({INPUT_KEY_UP, 0, 19});
  InputEvent({INPUT_CHAR, 0, 'a'});
  EXPECT_EQ(gLog, (std::vector<std::string>{"down 19", "char 97"}));
}

TEST_F(Dispatch, ALayersToggleCodeOpensItAndTheSecondPostingClosesIt) {
  Game game;
  static KeyLayer layer;
  UIMode::Register(&layer, FACE_EDITOR);
  layer.mActive = false;
  UIEventObservers::AddFn(FACE_EDITOR, [] { gLog.push_back("observer"); });
  SetInputReceiver(InputEvent);
  GameClock::SetSpeedLevel(3);
  auto space = [] {
    InputTranslate(fw::WM_KEYDOWN, fw::VK_SPACE, 0);
    InputTranslate(fw::WM_KEYUP, fw::VK_SPACE, 0);
  };

  PostUIEvent({FACE_EDITOR, 7}, 4);
  EXPECT_TRUE(layer.mActive);
  space();  // the open layer takes the key before the game's pause
  EXPECT_EQ(GameClock::StoredLevel(), 3);
  PostUIEvent({FACE_EDITOR, 8}, 1);
  EXPECT_FALSE(layer.mActive);
  space();  // back with the game
  EXPECT_EQ(GameClock::StoredLevel(), 1);
  // The layer saw the command that opened it, not the one that closed it.
  EXPECT_EQ(gLog, (std::vector<std::string>{"observer", "layer 144,7 b4", "layer key 57", "observer"}));
  SetInputReceiver(nullptr);
}
