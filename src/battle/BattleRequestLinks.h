#pragma once
// What the battle request asks of the layers above it: the event
// scheduler's countdown and its queue of lander combat messages, the HUD's
// big panel and screens, the camera rig's shot and the score's stinger. The
// shell installs them when the Game is made (app/game/BattleRequestProvider);
// until then there is no scheduler to hold and nothing to show.

struct GenCtx;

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
  // Plays the score of a scripted scene (cue 4) from its start.
  void (*playSceneScore)() = nullptr;
  // The setting STARTBATTLEPAUSED.
  bool (*startPaused)() = nullptr;
  // The player's lander: its fixed encounter (-1 none), whether an intercept
  // is pending, and its target cell while it is away (-1 at home).
  void (*landerTarget)(int& forcedEncounter, bool& intercept, int& cell) = nullptr;
  // The current encounter of the site on the cell, -1 none; the cell
  // selected on the world map.
  int (*encounterAtCell)(int cell) = nullptr;
  void (*selectCell)(int cell) = nullptr;
  // The map settings of the site on the cell, null for none.
  const GenCtx* (*siteSettings)(int cell) = nullptr;
  // The battle's end for the lander: a pending intercept resolved, else the trip ended.
  void (*endTrip)() = nullptr;
  // After a first-aid step: the post-battle report made again for the
  // current encounter and its body put into the message page.
  void (*refreshBattleReport)() = nullptr;
  // The campaign's completion of a won encounter (the scheduler's).
  void (*finishEncounter)(int encounter) = nullptr;
  // The post-battle message of the running battle shown.
  void (*showPostBattle)() = nullptr;
  // A won site battle hands over to scavenging: the claim prompt for a
  // groundsite of kind 2 or more, else the bunker of a new expedition (the
  // shell installs RScav::NewBunker). False when neither starts: the battle
  // then ends.
  bool (*claimSite)(int encounter, int cell) = nullptr;
  bool (*startScavenging)(int cell) = nullptr;
  // The achievements: a battle's result with the encounters finished so
  // far; an overwhelming victory's independent units of ours and the enemy's units.
  void (*battleEnd)(int result, int encountersFinished) = nullptr;
  void (*battleGraded)(int playerUnits, int enemyUnits) = nullptr;
};

void SetBattleRequestLinks(const BattleRequestLinks& links);
const BattleRequestLinks& GetBattleRequestLinks();
