/*
 * Feeds hand-built SDL events to the input translator and checks the Windows-style messages and
 * key state that come out. The fixture's callback appends messages to one list, and Take empties
 * it, so a comparison covers just what was sent since the last Take. Held keys, buttons and the
 * cursor position live in the translator and carry over from one helper call to the next, so the
 * order of calls within a test matters. Google Test builds a new fixture for each test, so nothing
 * carries over between tests.
 */
#include "platform/framework/InputTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/framework/VirtualKeys.h"

namespace {

using namespace fw;

// One message as the callback receives it. The defaulted comparison lets whole vectors of expected
// and received messages be compared at once, order included.
struct Msg {
  uint32_t msg;
  WParam w;
  LParam l;
  bool operator==(const Msg&) const = default;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of Msg.
// Without it a failed comparison would print raw bytes. The stream is set back to decimal for
// whatever is printed next.
std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{0x" << std::hex << m.msg << ", 0x" << m.w << ", 0x" << m.l << std::dec << "}";
}

class InputTranslatorTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the callback must not run while mIn is being
  // constructed: mMsgs does not exist yet.
  InputTranslator mIn{[this](uint32_t msg, WParam w, LParam l) { mMsgs.push_back({msg, w, l}); }};
  std::vector<Msg> mMsgs;

  // Swapping with an empty vector returns the messages and clears the list in one step. Called for
  // its effect alone, it drops messages from the setup.
  std::vector<Msg> Take() {
    std::vector<Msg> out;
    out.swap(mMsgs);
    return out;
  }

  // The repeat flag is passed in, as SDL sets it on the event itself; a second press without it is
  // not marked here. Translate must return true even for a key that sends no message.
  void Key(bool down, SDL_Keycode key, SDL_Scancode sc, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    EXPECT_TRUE(mIn.Translate(e));
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event is zeroed and the last byte is never written, so the text stays terminated. Longer
    // text would be cut, possibly inside a UTF-8 sequence.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    EXPECT_TRUE(mIn.Translate(e));
  }
  void Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    EXPECT_TRUE(mIn.Translate(e));
  }
  // The event carries its own position. If that differs from the last one the translator saw, a
  // WM_MOUSEMOVE comes before the button message, so tests that count messages call Move first.
  void Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    EXPECT_TRUE(mIn.Translate(e));
  }
  void Wheel(float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole-number field loses fractions: 0.5 becomes 0 here and survives only in preciseY.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    EXPECT_TRUE(mIn.Translate(e));
  }
};

// The low bits hold the repeat count, which is 1 in all three values. A release also carries
// KF_REPEAT, because the key was down before it.
constexpr LParam kDown = 1;
constexpr LParam kRepeat = 1 | KF_REPEAT;
constexpr LParam kUp = 1 | KF_REPEAT | KF_UP;

// Coordinates left of or above the window are negative and must survive packing into 16-bit
// halves. For example (100, -20) packs to 0xFFEC0064, and reading the high word back must
// sign-extend 0xFFEC to -20. The packed value itself must not be sign-extended, or (-1, -1) would
// come out as -1 instead of 0xFFFFFFFF.
TEST(WindowMessages, PackingKeepsSignedWords) {
  const struct {
    int low, high;
  } cases[] = {{0, 0}, {1279, 719}, {-1, -1}, {-32768, 32767}, {100, -20}};
  for (auto c : cases) {
    const LParam l = MakeLParam(c.low, c.high);
    EXPECT_EQ(GetXLParam(l), c.low);
    EXPECT_EQ(GetYLParam(l), c.high);
    EXPECT_GE(l, 0) << "a packed pair is a zero-extended 32-bit value";
    EXPECT_EQ(GetWheelDeltaWParam(MakeWParam(0, c.high)), c.high);
  }
  EXPECT_EQ(MakeLParam(0x1234, 0x5678), 0x56781234);
}

TEST_F(InputTranslatorTest, KeyPressRepeatAndRelease) {
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Key(true, SDLK_a, SDL_SCANCODE_A, true);
  EXPECT_TRUE(mIn.IsKeyDown('A'));
  Key(false, SDLK_a, SDL_SCANCODE_A);
  EXPECT_FALSE(mIn.IsKeyDown('A'));
  // Bit 30 marks the repeat: readers act on the first press only.
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_KEYDOWN, 'A', kDown}, {WM_KEYDOWN, 'A', kRepeat}, {WM_KEYUP, 'A', kUp}}));

  // A key the game has no code for sends nothing.
  Key(true, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY);
  // Key has already checked that Translate returned true, so the event counts as handled although
  // nothing was sent.
  EXPECT_TRUE(Take().empty());
}

// Messages name just VK_SHIFT, so the release of the left key looks like Shift going up while the
// right one is still held. The key state is what tells the truth then. The right Shift's press has
// no repeat flag, since it is a different key from the one already down.
TEST_F(InputTranslatorTest, ModifiersAreSharedInMessagesAndSidedInTheKeyState) {
  Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
  Key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  EXPECT_FALSE(mIn.IsKeyDown(VK_LSHIFT));
  EXPECT_TRUE(mIn.IsKeyDown(VK_RSHIFT));
  EXPECT_TRUE(mIn.IsKeyDown(VK_SHIFT)) << "Shift is down while either side is";
  Key(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
  EXPECT_FALSE(mIn.IsKeyDown(VK_SHIFT));
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_KEYDOWN, VK_SHIFT, kDown},
                                      {WM_KEYDOWN, VK_SHIFT, kDown},
                                      {WM_KEYUP, VK_SHIFT, kUp},
                                      {WM_KEYUP, VK_SHIFT, kUp}}));

  Key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL);
  EXPECT_TRUE(mIn.IsKeyDown(VK_CONTROL));
  EXPECT_TRUE(mIn.IsKeyDown(VK_RCONTROL));
  EXPECT_FALSE(mIn.IsKeyDown(VK_LCONTROL));
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_KEYDOWN, VK_CONTROL, kDown}}));
}

// Alt's own press and release are system messages with KF_ALTDOWN set. Return under Alt types no
// character; once Alt is up, the same key sends WM_KEYDOWN and then WM_CHAR.
TEST_F(InputTranslatorTest, KeysWithAltAreSystemKeysUnlessCtrlIsHeld) {
  Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
  Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
  Key(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
  Key(false, SDLK_LALT, SDL_SCANCODE_LALT);
  Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_SYSKEYDOWN, VK_MENU, kDown | KF_ALTDOWN},
                                      {WM_SYSKEYDOWN, VK_RETURN, kDown | KF_ALTDOWN},
                                      {WM_SYSKEYUP, VK_RETURN, kUp | KF_ALTDOWN},
                                      {WM_SYSKEYUP, VK_MENU, kUp | KF_ALTDOWN},
                                      {WM_KEYDOWN, VK_RETURN, kDown},
                                      {WM_CHAR, '\r', kDown}}));
  // Lets go of Return and drops its message, so that the Ctrl and Alt part starts with no key held
  // and an empty list.
  Key(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
  Take();

  Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
  Key(true, SDLK_RALT, SDL_SCANCODE_RALT);
  Key(true, SDLK_q, SDL_SCANCODE_Q);
  const std::vector<Msg> got = Take();
  ASSERT_EQ(got.size(), 3u);
  // Ctrl with the right Alt is how AltGr arrives on Windows. The message kind goes back to
  // WM_KEYDOWN, but the flag still reports that Alt is down.
  EXPECT_EQ(got[2], (Msg{WM_KEYDOWN, 'Q', kDown | KF_ALTDOWN}));
}

TEST_F(InputTranslatorTest, TextBecomesUtf16CharactersAndControlKeysTypeTheirCodes) {
  // The emoji is U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits give 0xD83D and
  // lower ten 0xDE00, so it arrives as two WM_CHAR messages.
  Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e acute, euro, an emoji beyond U+FFFF
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_CHAR, 'a', 1},
                                      {WM_CHAR, 0xE9, 1},
                                      {WM_CHAR, 0x20AC, 1},
                                      {WM_CHAR, 0xD83D, 1},
                                      {WM_CHAR, 0xDE00, 1}}));

  // Text events carry no control characters; these keys type them as on Windows.
  const std::pair<SDL_Keycode, SDL_Scancode> keys[] = {{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
                                                       {SDLK_TAB, SDL_SCANCODE_TAB},
                                                       {SDLK_RETURN, SDL_SCANCODE_RETURN},
                                                       {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}};
  for (auto [key, sc] : keys) {
    Key(true, key, sc);
    Key(true, key, sc, true);
    Key(false, key, sc);
  }
  std::vector<WParam> chars;
  for (const Msg& m : Take())
    if (m.msg == WM_CHAR) chars.push_back(m.w);
  EXPECT_EQ(chars, (std::vector<WParam>{8, 8, 9, 9, 13, 13, 27, 27})) << "one per press and repeat";

  Key(true, SDLK_a, SDL_SCANCODE_A);
  for (const Msg& m : Take()) EXPECT_NE(m.msg, WM_CHAR) << "letters type through text events only";
}

// The button flags show the state after the change: a press includes its own button, a release no
// longer does. Moves come before the presses at each new place, so no extra WM_MOUSEMOVE appears.
TEST_F(InputTranslatorTest, MouseMessagesPackPositionAndButtons) {
  Move(300, 200);
  Button(true, SDL_BUTTON_LEFT, 300, 200);
  Move(-5, 40);  // dragged out of the window
  Button(true, SDL_BUTTON_RIGHT, -5, 40);
  Button(false, SDL_BUTTON_LEFT, -5, 40);
  Button(false, SDL_BUTTON_RIGHT, -5, 40);
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_MOUSEMOVE, 0, MakeLParam(300, 200)},
                                      {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(300, 200)},
                                      {WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(-5, 40)},
                                      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MakeLParam(-5, 40)},
                                      {WM_LBUTTONUP, MK_RBUTTON, MakeLParam(-5, 40)},
                                      {WM_RBUTTONUP, 0, MakeLParam(-5, 40)}}));

  // Modifiers show in the flags, and the button state in the key state.
  Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
  Button(true, SDL_BUTTON_MIDDLE, -5, 40);
  EXPECT_TRUE(mIn.IsKeyDown(VK_MBUTTON));
  // The list also holds the Ctrl press, so only the last message is compared.
  EXPECT_EQ(Take().back(), (Msg{WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL, MakeLParam(-5, 40)}));
}

TEST_F(InputTranslatorTest, APressAtANewPlaceMovesThereFirst) {
  Move(10, 10);
  Take();
  Button(true, SDL_BUTTON_LEFT, 50, 60);
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_MOUSEMOVE, 0, MakeLParam(50, 60)},
                                      {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(50, 60)}}));
}

// SDL keeps counting clicks in a series, while Windows starts again after a double click. Even
// counts therefore give the double-click message, which replaces the button-down message: click 3
// is a plain press, click 4 a double click.
TEST_F(InputTranslatorTest, EverySecondClickOfASeriesIsADoubleClick) {
  const struct {
    Uint8 button, clicks;
    uint32_t msg;
  } cases[] = {
      {SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN},     {SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK},
      {SDL_BUTTON_LEFT, 3, WM_LBUTTONDOWN},     {SDL_BUTTON_LEFT, 4, WM_LBUTTONDBLCLK},
      {SDL_BUTTON_RIGHT, 2, WM_RBUTTONDBLCLK},  {SDL_BUTTON_MIDDLE, 2, WM_MBUTTONDBLCLK},
      {SDL_BUTTON_MIDDLE, 1, WM_MBUTTONDOWN},
  };
  // Puts the cursor where the clicks happen; otherwise the first press would add a move and break
  // the count of two messages.
  Move(7, 8);
  for (auto c : cases) {
    Take();
    Button(true, c.button, 7, 8, c.clicks);
    Button(false, c.button, 7, 8, c.clicks);
    const std::vector<Msg> got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, c.msg) << int(c.button) << " x" << int(c.clicks);
  }
}

// The delta is the precise step count times 120, with the sign turned round when the event is
// flipped: -3 flipped gives 360. Shift is held so that the low word is not zero and a negative
// delta cannot spoil it unnoticed.
TEST_F(InputTranslatorTest, WheelStepsAre120InTheHighWord) {
  mIn.SetWindowOrigin(100, 50);
  Move(20, 30);
  Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Take();
  const struct {
    float steps;
    bool flipped;
    int delta;
  } cases[] = {{1, false, 120}, {-1, false, -120}, {2, false, 240}, {0.5f, false, 60}, {1, true, -120}, {-3, true, 360}};
  for (auto c : cases) {
    Wheel(c.steps, c.flipped);
    const std::vector<Msg> got = Take();
    ASSERT_EQ(got.size(), 1u) << c.steps;
    EXPECT_EQ(got[0].msg, WM_MOUSEWHEEL);
    EXPECT_EQ(GetWheelDeltaWParam(got[0].w), c.delta) << c.steps << (c.flipped ? " flipped" : "");
    EXPECT_EQ(LoWord(got[0].w), MK_SHIFT);
    // The cursor in screen coordinates, as Windows gives it with the wheel.
    EXPECT_EQ(got[0].l, MakeLParam(120, 80));
  }
  // 0.001 of a step is 0.12 units, which leaves a delta of zero.
  Wheel(0.001f);
  EXPECT_TRUE(Take().empty()) << "a turn too small for one unit sends nothing";
}

TEST_F(InputTranslatorTest, ReleaseAllForgetsHeldKeysAndButtons) {
  Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
  Key(true, SDLK_w, SDL_SCANCODE_W);
  Button(true, SDL_BUTTON_LEFT, 1, 1);
  mIn.ReleaseAll();
  for (int vk : {VK_CONTROL, VK_LCONTROL, int('W'), VK_LBUTTON}) EXPECT_FALSE(mIn.IsKeyDown(vk)) << vk;
  // Drops the earlier messages unchecked, so this test does not settle whether ReleaseAll sends
  // any itself.
  Take();
  // W pressed again is a new press, not a repeat.
  Key(true, SDLK_w, SDL_SCANCODE_W);
  EXPECT_EQ(Take(), (std::vector<Msg>{{WM_KEYDOWN, 'W', kDown}}));
}

// A false result tells the caller that the event was not input and is still its own to handle.
TEST_F(InputTranslatorTest, OtherEventsAreNotInput) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(mIn.Translate(e));
  EXPECT_TRUE(Take().empty());
}

}  // namespace
