#pragma once
// What auto-play asks of the screens and the shell above it: the HUD's
// current screen, the message page's choices and page steps, the quick
// advance, the end credits and the machine's sleep. The program installs
// the host at start-up (the Game's construction); without it auto-play
// sees no screen open, never pages a message and never opens one.

struct AutoPlayHost {
  // The HUD's current screen index (29 the vault, 40 scavenging, 42 the
  // message page), -1 when none.
  int (*currentScreen)() = nullptr;
  // The shown message has choices; its form's first choice row shows.
  bool (*messageHasChoices)() = nullptr;
  bool (*firstChoiceReady)() = nullptr;
  // The shown message's option chosen, and its forms stepped one page on
  // (false when the last page was shown already and nothing moved).
  void (*chooseOption)(int option) = nullptr;
  bool (*nextPage)() = nullptr;
  // The HUD lets the player advance to the next event, and the quick advance.
  bool (*canAdvanceToEvent)() = nullptr;
  void (*quickAdvance)() = nullptr;
  // The end credits rolled since the last call (the flag is cleared).
  bool (*takeCreditsRolled)() = nullptr;
  // The auto-play skip timer of the cutscenes, in seconds.
  void (*setCutsceneSkipTimer)(float seconds) = nullptr;
  // The combat controls stand on screen outside a battle: the first
  // mission's lift-off offers its Evac button and waits for it.
  bool (*evacOffered)() = nullptr;
  // Keeps the machine awake while a strategy runs, lets it sleep after (the
  // program asks the window framework).
  void (*keepAwake)(bool on) = nullptr;
};

void SetAutoPlayHost(const AutoPlayHost& host);
const AutoPlayHost& GetAutoPlayHost();

// Screens of the HUD auto-play reads.
constexpr int kVaultScreen = 29;
constexpr int kScavScreen = 40;
constexpr int kMessageScreen = 42;
