#pragma once
// What the battle request asks of the layers above it: the event
// scheduler's countdown and its queue of lander combat messages, the HUD's
// big panel and screens, the camera rig's shot and the score's stinger. The
// shell installs them when the Game is made (app/game/BattleRequestProvider);
// until then there is no scheduler to hold and nothing to show.

struct BattleRequestLinks {
  // The scheduler's countdown: -1 holds it until a click or a key.
  void (*setCountdown)(float seconds) = nullptr;
  // Takes the message at the front of the lander's queue, if any, and lets
  // it go; true when there was one.
  bool (*takeLanderMessage)() = nullptr;
  // Closes the HUD's big panel.
  void (*closeBigPanel)() = nullptr;
  // Shows the HUD's screen n (-1 none).
  void (*showScreen)(int screen) = nullptr;
  // The HUD's current screen, -1 without a HUD.
  int (*currentScreen)() = nullptr;
  // The camera rig's current shot becomes n; mode 8 resets the strategic shot.
  void (*setCameraShot)(int shot) = nullptr;
  void (*resetStrategicShot)() = nullptr;
  void (*resetCameraRig)() = nullptr;
  // Arms the score player's stinger.
  void (*queueStinger)() = nullptr;
  // The setting STARTBATTLEPAUSED.
  bool (*startPaused)() = nullptr;
};

void SetBattleRequestLinks(const BattleRequestLinks& links);
const BattleRequestLinks& GetBattleRequestLinks();
