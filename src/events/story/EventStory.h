#pragma once
// The message of a story mission's stage: the intro (stage 0) that offers
// the mission and its choice, or the outcome (stage 1). It holds no texts:
// each is read from its entry when asked, so the card always shows the
// entry as it stands (the choice made, the outcome variant, the arcs).

#include <cstdint>
#include <string>

#include "events/messages/EventMessage.h"

class StoryEntry;

class EventStory : public EventMessage {
 public:
  // As a load makes it: no entry, stage 0.
  EventStory() = default;
  // Named entry name + ":" + stage ("O1:1" is the outcome of "O1").
  EventStory(StoryEntry* entry, int32_t stage);

  // The base, then the entry by name (none when the name names none) and
  // the stage; a stage other than 0 or 1 is refused.
  void Serialise(SArc& arc) override;
  int32_t Kind() const override { return kMessageStory; }
  int32_t Speaker() const override;
  std::string Title() const override;
  std::string Body() const override;
  std::string Extra() const override;
  int32_t ChoiceCount() const override;
  std::string ChoiceLabel(int32_t i) const override;
  bool ShowAtOnce() const override;
  void OnShown() override;
  void OnChoice(int32_t choice) override;
  bool IsResolved() const override;
  int32_t Icon(int32_t flag) const override;

  StoryEntry* mEntry = nullptr;
  int32_t mStage = 0;
};

// The outcome of the entry follows its intro at once on the same screen:
// no outcome delay, not tied, and one speaker behind both portraits.
bool SameSpeakerAtOnce(const StoryEntry& entry);
