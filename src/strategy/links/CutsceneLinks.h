#pragma once
// What the simulation (the player's commands, the event scheduler, the story
// and the battle) asks of the cutscene player above it. The cutscene table
// installs the links when it is made (CreateCutscenes, at the Game's
// cutscene step) and removes them when it goes; without them no cutscene
// plays, none is current and starting one does nothing.

struct CutsceneLinks {
  // StartCutscene: an id outside the table (such as -1) makes none current.
  void (*start)(int id) = nullptr;
  void (*setFlags)(int flags) = nullptr;
  // One frame of the current cutscene (game step, real step).
  void (*advance)(float gameDelta, float frameDelta) = nullptr;
  void (*skip)() = nullptr;
  // The auto-play skip timer's frame step, and clearing it.
  void (*skipTick)(float frameDelta) = nullptr;
  void (*clearSkipTimer)() = nullptr;
  // A cutscene is current; it is current and playing (flag bit 0); it is
  // current with flags other than 0 (background) and 2 (battle dressing).
  bool (*current)() = nullptr;
  bool (*playing)() = nullptr;
  bool (*blocking)() = nullptr;
};
void SetCutsceneLinks(const CutsceneLinks& links);
const CutsceneLinks& GetCutsceneLinks();

// The calls through the links; each does nothing (or answers false) without them.
void LinkStartCutscene(int id);
void LinkSetCutsceneFlags(int flags);
void LinkAdvanceCutscene(float gameDelta, float frameDelta);
void LinkSkipCutscene();
void LinkCutsceneSkipTick(float frameDelta);
void LinkClearCutsceneSkipTimer();
bool LinkCutsceneCurrent();
bool LinkCutscenePlaying();
bool LinkCutsceneBlocking();
