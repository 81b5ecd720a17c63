#pragma once
// The tutorial: tip cards that pop up the first time the player opens each
// strategy page or meets certain situations, the guided task script drawn
// over the interface, and the bookkeeping both share (pages and triggers
// already seen, camera nudges, completion, the help key's topic). One
// manager, made last by the Game; its state travels in the player section
// of the saved game.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cutscenes/TutorialSplash.h"
#include "cutscenes/TutorialState.h"

class SArc;
class TutorialSequence;

class TutorialMgr {
 public:
  static constexpr int kPageCount = kTutorialPageCount;
  static constexpr int kTriggerCount = kTutorialTriggerCount;
  // Trigger ids of the three camera nudges.
  static constexpr int kOrbit = 9, kZoom = 10, kMove = 11;

  // The card on screen, or fading in or out.
  struct Tip {
    int32_t topic = -1;  // the manual topic shown, -1 for a splash card
    int32_t icon = -1;   // HUD atlas sprite, -1 for none
    std::string title;
    std::string text;  // text markup
    bool shown = false;
    float fade = 0.0f;
  };

  // Reads "Words/Tutorial/Sequence.txt" and "Words/Tutorial/TSplash.txt",
  // registers the facts and the UI event observers; becomes Get().
  TutorialMgr();
  ~TutorialMgr();
  TutorialMgr(const TutorialMgr&) = delete;
  TutorialMgr& operator=(const TutorialMgr&) = delete;

  static TutorialMgr* Get();
  // The switch lives apart from the manager so the settings can set it
  // before the game exists. On at start.
  static bool IsEnabled();
  static void SetEnabled(bool on);

  bool IsUnseen(int page) const;
  // A page of the tab group that is available and not yet opened.
  bool PageHasUnseen(int group) const;
  bool IsTipShowing() const { return mTip.fade > 1e-9f; }
  bool TriggerSeen(int id) const;
  bool IsPausingCombat() const;
  bool IsNudged(int id) const;

  // The splash card of that exact name (the last of the name wins).
  void ShowTip(const std::string& name);
  // Manual topic n as a card.
  void ShowTopicTip(int n);
  // A new campaign: nothing seen, the task script from the start.
  void Reset();
  // Through the staged record: saving captures and writes it, loading reads
  // and applies it (a failed load changes nothing).
  void Serialise(SArc& arc);
  TutorialState Capture() const;
  void Apply(const TutorialState& state);

  // Every frame from the UI root, before the UI is drawn.
  void UpdateOverlay();
  // Every frame, the last layer on screen: the tip card and the progress label.
  void DrawTipAndProgress();
  // The help key: the manual on the topic of what is on screen.
  void OnHelpKey();
  std::string HelpTooltipText() const;
  // (done, total): pages opened plus tasks completed, of all of them.
  std::pair<int, int> Progress() const;
  // The percentage shown: 100 only when everything is done.
  int ProgressPercent() const;

  int CurrentHelpTopic() const;
  int PageHelpTopic(int page, bool forTip) const;
  int TriggerHelpTopic(int id) const;

  // The task script's waiting time and its current step's shown time.
  float WaitTime() const;
  void ClearWaitTime();
  float CurrentStepTime() const;

  // The observers' work, public for the event functions.
  void OnTrigger(int id);
  void OnPageOpened(int page);
  void OnTaskClosed(int stepId);
  void OnTipClosed();

  const Tip& GetTip() const { return mTip; }
  const std::vector<TutorialSplash>& Splashes() const { return mSplashes; }
  TutorialSequence& Sequence() { return *mSequence; }
  float Nudge(int id) const;

  // Set while a task box was drawn this frame.
  bool mTaskShown = false;

 private:
  int TopicIndex(const std::string& key, bool atEnd) const;
  // The tip's fade step and the card itself (TutorialTip.cpp).
  void DrawTip();
  void DrawProgressLabel(float opacity);

  bool mReservedFlag = false;
  uint8_t mReservedBytes[3] = {};
  std::unique_ptr<TutorialSequence> mSequence;
  std::vector<TutorialSplash> mSplashes;
  std::vector<uint8_t> mPageSeen;
  std::vector<uint8_t> mTriggerSeen;
  Tip mTip;
  float mNudge[3] = {};
};

// The running script's shape, which a loaded record is read in; null
// without a manager.
const std::vector<uint8_t>* LiveTutorialShape();

// Posts (CUSTOM_ACTIVATED, id) with no mouse button; the tutorial's observer
// takes it from there.
void RaiseTutorialTrigger(int id);
