#pragma once
// What the player's developer commands reach above the base: the music, the
// battle cameras, the arena's locations, the arena's encounter under the
// scavenging page and the game's save routine. The game installs its
// provider at start-up; until then the commands do nothing.

#include <string>

class DeveloperLinks {
 public:
  virtual ~DeveloperLinks() = default;
  static DeveloperLinks* Get();
  static void Install(DeveloperLinks* links);  // null removes it

  // Plays the score cue once; a negative cue stops the music.
  virtual void PlayScore(int cue) = 0;
  // The manual camera snaps to the battle again on its next frame.
  virtual void FitCamera() = 0;
  // The camera rig's next shot; button 1 the previous one, button 4 none.
  virtual void CycleShot(int button) = 0;
  // The battlefield's camera flips between manual and automatic shots.
  virtual void SwitchCameraMode() = 0;
  // The developer's preview choice of an effect type or of a sound cue
  // steps on; button 1 steps back.
  virtual void CyclePreviewEffect(int button) = 0;
  virtual void CyclePreviewSound(int button) = 0;
  // While the scavenging page shows: the arena's encounter steps on (button
  // 1) or back (button 4) and that encounter's bunker is built and shown.
  // False, and nothing done, while another screen shows.
  virtual bool CycleScavengeEncounter(int button) = 0;
  // The arena's location commands with the command's button.
  virtual void CycleLocation(int button) = 0;
  virtual void ToggleLocation(int button) = 0;
  // Writes or reads the chapter save of that number; false when it failed.
  virtual bool SaveChapter(int chapter, bool loading) = 0;
  // A trial's developer command; false when it was refused or runs no
  // trial of this build.
  virtual bool TrialCommand(int code) { (void)code; return false; }
  // Writes the running game to a file of the per-user folder, or loads the
  // whole game from one (a file that is missing or refused leaves the game
  // as it was); false when it failed.
  virtual bool GameFile(const std::string& path, bool loading) { (void)path; (void)loading; return false; }
  // The big panel's page is hidden.
  virtual void HideBigPanelPage() {}
  // DEBUG_BUTTONS: the developer menu's tab (argument 0 or more) or its
  // next visibility mode (a negative argument); refused while the
  // developer switch is off.
  virtual void SetDevMenuTab(int argument) { (void)argument; }
  // The battle camera rig's shot becomes the given one.
  virtual void SelectShot(int shot) { (void)shot; }
};
