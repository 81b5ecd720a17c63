#pragma once
// The fixed table of the game's cutscenes (ids 0 to 25, entry 25 empty), the
// one current cutscene with its play flags, and the operations that start,
// advance, fast-forward and finish it. A finished cutscene fires
// "CUTSCENE FINISHED:" and its name into the campaign wiring.
//
// Play flags: bit 0 playing (holds the campaign, mutes combat voices, can be
// skipped), bit 1 frozen (its clock steps by 0, camera paths leave the
// camera alone). 0 runs in the background, 2 is a frozen scene dressing a
// battle.

#include <string>

class PlayScript;

inline constexpr int kCutsceneCount = 26;

// Ids of the table.
enum CutsceneId : int {
  kCutIntro1 = 0, kCutIntroAttack, kCutO1Intro, kCutO1Fight, kCutO1Raid, kCutO1Outro, kCutO1Arrive,
  kCutLaunchMission, kCutLaunchOutro, kCutOrmholdArrive, kCutMechanistOrmhold, kCutDominionOrmhold,
  kCutOrderOrmhold, kCutFinalVolgar, kCutFinalMechanist, kCutFinalDominion, kCutFinalOrder, kCutOutro,
  kCutE1, kCutE2, kCutE3, kCutZ1, kCutZ2, kCutEnd, kCutEndBest, kCutUninitialised,
};

// The 25 objects in id order (entry 25 stays empty), and the links the
// simulation reaches them through. Called by the Game at its cutscene step.
void CreateCutscenes();
void DestroyCutscenes();
// The table entry, null for an empty entry or an id outside 0..25.
PlayScript* CutsceneAt(int id);
// The name of the id ("INTRO_1" ... "UNINITIALISED"); empty outside 0..25.
const char* CutsceneName(int id);

PlayScript* GetCurrentCutscene();
int GetCutsceneFlags();
void SetCutsceneFlags(int flags);
// Current with flag bit 0 set.
bool IsCutscenePlaying();
// Current with flags neither 0 nor 2.
bool IsCutsceneBlocking();
// No menu panel, no big-panel screen, a blocking cutscene and the combat
// controls hidden.
bool CanSkipCutscene();

// Makes the entry current (none for an id outside the table or an empty
// entry), sets the flags to 1, and for an object clears its time, progress
// and step and runs its Start.
void StartCutscene(int id);
// One frame: a finished cutscene ends (stops being current, its End runs,
// its trigger fires); then the current one advances by its step.
void AdvanceCutscene(float gameDelta, float frameDelta);
// Fast-forward in 0.1-second steps (at most 1000) while it may be skipped.
void SkipCutscene();
// True while SkipCutscene fast-forwards (the player's Escape, or the
// auto-play's skip timer).
bool IsCutsceneSkipping();

// The auto-play skip timer (seconds).
void SetCutsceneSkipTimer(float seconds);
bool IsCutsceneSkipTimerRunning();
void ClearCutsceneSkipTimer();
// Per frame: the timer falls by the frame step; while it runs, the message
// screen is closed and the cutscene skipped.
void CutsceneSkipTick(float frameDelta);

// The current cutscene's planet backdrop, false with none.
bool CutsceneShowsPlanet();
