/*
 * Runs a table of SDL keys through the translation to Windows virtual-key codes, then checks how
 * sided modifiers fold into shared ones. The expected codes in the table are plain numbers or
 * characters instead of VK_ names, so a wrong constant in VirtualKeys.h cannot hide a wrong
 * translation. The two steps differ on purpose: the first keeps left and right apart (0xA0 and
 * 0xA1 for Shift), and the second drops the side for use in messages.
 */
#include "platform/framework/KeyTranslation.h"

#include <gtest/gtest.h>

#include "platform/framework/VirtualKeys.h"

namespace {

using namespace fw;

// One row of the table: the three inputs of VirtualKeyFromSdl and the code it must return. Rows
// are filled by position, so a new field has to go at the end or be added to every row.
struct KeyCase {
  // Printed when the row fails. One loop runs the whole table, so this is what identifies the
  // broken key.
  const char* name;
  // The symbol under the current layout, looked at first. SDLK_a on the physical Q key gives 'A',
  // not 'Q'.
  SDL_Keycode key;
  // The physical place of the key, which decides when the symbol has no code of its own. Symbol
  // 0xF6 on the semicolon key gives 0xBA, the code of the US semicolon, and a Cyrillic letter on
  // the F key gives 'F', so shortcuts stay reachable on such layouts.
  SDL_Scancode scancode;
  // Changes the result for keypad digits and the point. With it on, digits count up from 0x60, so
  // keypad 9 is 0x69. With it off they become the navigation keys printed on them: keypad 1 gives
  // 0x23, the same as End, and keypad 5, which has no such twin, gives 0x0C.
  bool numLock;
  // Zero means that the key has no virtual-key code, as for the unknown and media keys. Codes are
  // not unique: Return and keypad Enter both give 0x0D, so a code cannot be turned back into one
  // SDL key.
  int vk;
};

// The codes here are the Windows ones the game's hotkey tables and settings
// were written with; a wrong entry would bind a different key.
const KeyCase kCases[] = {
    {"letter a", SDLK_a, SDL_SCANCODE_A, false, 'A'},
    {"letter z", SDLK_z, SDL_SCANCODE_Z, false, 'Z'},
    // A layout that swaps keys: the symbol decides, as virtual keys follow the layout.
    {"azerty a on the q key", SDLK_a, SDL_SCANCODE_Q, false, 'A'},
    {"digit 0", SDLK_0, SDL_SCANCODE_0, false, '0'},
    {"digit 9", SDLK_9, SDL_SCANCODE_9, false, '9'},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, false, 0x70},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, false, 0x7B},
    {"F13", SDLK_F13, SDL_SCANCODE_F13, false, 0x7C},
    {"F24", SDLK_F24, SDL_SCANCODE_F24, false, 0x87},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, false, 0x25},
    {"up", SDLK_UP, SDL_SCANCODE_UP, false, 0x26},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, false, 0x27},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, false, 0x28},
    {"home", SDLK_HOME, SDL_SCANCODE_HOME, false, 0x24},
    {"end", SDLK_END, SDL_SCANCODE_END, false, 0x23},
    {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, false, 0x21},
    {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, false, 0x22},
    {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, false, 0x2D},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, false, 0x2E},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, 0x1B},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB, false, 0x09},
    {"return", SDLK_RETURN, SDL_SCANCODE_RETURN, false, 0x0D},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, false, 0x20},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, 0x08},
    {"pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, false, 0x13},
    {"caps lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, false, 0x14},
    {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, false, 0x2C},
    {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false, 0xA0},
    {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false, 0xA1},
    {"left ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, false, 0xA2},
    {"right ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, false, 0xA3},
    {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, false, 0xA4},
    {"right alt", SDLK_RALT, SDL_SCANCODE_RALT, false, 0xA5},
    {"left windows", SDLK_LGUI, SDL_SCANCODE_LGUI, false, 0x5B},
    {"menu", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, false, 0x5D},
    {"num lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, true, 0x90},
    {"scroll lock", SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, false, 0x91},
    {"keypad 0 with num lock", SDLK_KP_0, SDL_SCANCODE_KP_0, true, 0x60},
    {"keypad 5 with num lock", SDLK_KP_5, SDL_SCANCODE_KP_5, true, 0x65},
    {"keypad 9 with num lock", SDLK_KP_9, SDL_SCANCODE_KP_9, true, 0x69},
    {"keypad point with num lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, true, 0x6E},
    {"keypad 0 without num lock", SDLK_KP_0, SDL_SCANCODE_KP_0, false, 0x2D},
    {"keypad 1 without num lock", SDLK_KP_1, SDL_SCANCODE_KP_1, false, 0x23},
    {"keypad 5 without num lock", SDLK_KP_5, SDL_SCANCODE_KP_5, false, 0x0C},
    {"keypad 8 without num lock", SDLK_KP_8, SDL_SCANCODE_KP_8, false, 0x26},
    {"keypad 9 without num lock", SDLK_KP_9, SDL_SCANCODE_KP_9, false, 0x21},
    {"keypad point without num lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, false, 0x2E},
    {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, true, 0x0D},
    {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, false, 0x6B},
    {"keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, false, 0x6D},
    {"keypad times", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, false, 0x6A},
    {"keypad divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, false, 0x6F},
    {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, false, 0xBA},
    {"equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, false, 0xBB},
    {"comma", SDLK_COMMA, SDL_SCANCODE_COMMA, false, 0xBC},
    {"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, false, 0xBD},
    {"period", SDLK_PERIOD, SDL_SCANCODE_PERIOD, false, 0xBE},
    {"slash", SDLK_SLASH, SDL_SCANCODE_SLASH, false, 0xBF},
    {"back quote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, false, 0xC0},
    {"left bracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, false, 0xDB},
    {"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, false, 0xDC},
    {"right bracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, false, 0xDD},
    {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, false, 0xDE},
    {"ISO extra key", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, false, 0xE2},
    // Symbols the US board lacks fall back to the US key in the same place.
    {"o umlaut on the semicolon key", 0xF6, SDL_SCANCODE_SEMICOLON, false, 0xBA},
    {"cyrillic letter on the f key", 0x0430, SDL_SCANCODE_F, false, 'F'},
    {"hash on the backslash key", SDLK_HASH, SDL_SCANCODE_BACKSLASH, false, 0xDC},
    {"unknown key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, false, 0},
    {"media key", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, false, 0},
};

// EXPECT instead of ASSERT keeps the loop going, so one run reports all the wrong rows.
TEST(KeyTranslation, SdlKeysGiveTheirVirtualKeys) {
  for (const KeyCase& c : kCases)
    EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scancode, c.numLock), c.vk) << c.name;
}

// Covers both sides of Shift, Ctrl and Alt. The last two pairs check that a key without sides
// passes through unchanged, so the function can be applied to a code without first asking whether
// it is a modifier.
TEST(KeyTranslation, MessagesNameModifiersWithoutTheirSide) {
  const std::pair<int, int> cases[] = {
      {VK_LSHIFT, VK_SHIFT},     {VK_RSHIFT, VK_SHIFT}, {VK_LCONTROL, VK_CONTROL}, {VK_RCONTROL, VK_CONTROL},
      {VK_LMENU, VK_MENU},       {VK_RMENU, VK_MENU},   {'A', 'A'},               {VK_RETURN, VK_RETURN},
  };
  for (auto [sided, shared] : cases) EXPECT_EQ(SharedVirtualKey(sided), shared) << sided;
}

}  // namespace
