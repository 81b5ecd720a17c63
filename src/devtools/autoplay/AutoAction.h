#pragma once
// One thing the auto-player does to the campaign. Act performs it by the
// rules of play, Force by force; the forced source below pushes the
// campaign to its next encounter or story stage directly.

#include <cstdint>
#include <string>

class StoryEntry;

class AutoAction {
 public:
  // Actions are deleted through this base by the strategy that took them.
  virtual ~AutoAction() = default;
  virtual void Act() {}
  virtual void Force() {}
  virtual std::string Describe() const { return "Nothing"; }
  virtual std::string Details() const { return ""; }
};

// An encounter finished without fighting it: its bunker scavenged (when its
// site has one) and the scheduler's finish run.
class ActionEnc : public AutoAction {
 public:
  explicit ActionEnc(int32_t encounter) : mEncounter(encounter) {}
  void Force() override;
  std::string Describe() const override;
  int32_t mEncounter;
};

// A story entry moved one stage on (an intro read takes mission choice 0).
class ActionStory : public AutoAction {
 public:
  explicit ActionStory(StoryEntry* entry) : mEntry(entry) {}
  void Force() override;
  std::string Describe() const override;
  StoryEntry* mEntry;
};

// The ready encounter of the smallest index, else the story entry of status
// 1, 2 or 4 queued first, else null. The caller deletes the action.
AutoAction* NextForcedAction();
// The story entry of status 1, 2 or 4 with the smallest queue number, null none.
StoryEntry* NextForcedStory();
