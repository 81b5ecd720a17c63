#pragma once
// The campaign's action objects: each holds its parameters and does one
// step when the trigger it is registered under fires. The trigger registry
// owns them.

#include <cstdint>
#include <string>

#include "events/TriggerRegistry.h"
#include "events/messages/IMessage.h"

class EventStub;

// The text between the first and the second ":" of a trigger name (to the
// end without a second one, empty without any); the text after the second
// ":" goes to rest when asked.
std::string TriggerField(const std::string& trigger, std::string* rest = nullptr);

class SetPlayerFlag : public ScriptFunctor {
 public:
  explicit SetPlayerFlag(int32_t flag) : mFlag(flag) {}
  void Invoke(const std::string& trigger) override;
  int32_t mFlag;
};

class ExpandCapacity : public ScriptFunctor {
 public:
  explicit ExpandCapacity(int32_t upgrade) : mUpgrade(upgrade) {}
  void Invoke(const std::string& trigger) override;
  int32_t mUpgrade;
};

// Up to count crew records out of deep cryo into light cryo, announced once
// while the announcement still waits.
class CryoBatch : public ScriptFunctor {
 public:
  explicit CryoBatch(int32_t count) : mCount(count) {}
  void Invoke(const std::string& trigger) override;
  int32_t mCount;
};

// The entry named by the trigger's middle field moves its encounter onto
// the farthest claimed groundsite of the kind.
class HookEnc : public ScriptFunctor {
 public:
  explicit HookEnc(int32_t kind) : mKind(kind) {}
  void Invoke(const std::string& trigger) override;
  int32_t mKind;
};

class PlayScene : public ScriptFunctor {
 public:
  PlayScene(int32_t cutscene, int32_t flags, bool interrupt)
      : mCutscene(cutscene), mFlags(flags), mInterrupt(interrupt) {}
  void Invoke(const std::string& trigger) override;
  int32_t mCutscene, mFlags;
  bool mInterrupt;
};

class OrmholdLaunchMsg : public ScriptFunctor {
 public:
  void Invoke(const std::string& trigger) override;
};

// Resolves a tech name to its index once, when made.
class TechEvent : public ScriptFunctor {
 public:
  explicit TechEvent(const std::string& tech);
  int32_t mTech;
};

class UnlockResearch : public TechEvent {
 public:
  UnlockResearch(const std::string& tech, bool raise) : TechEvent(tech), mRaise(raise) {}
  void Invoke(const std::string& trigger) override;
  bool mRaise;
};

class TechEventMsg : public ScriptFunctor {
 public:
  TechEventMsg(const std::string& key, const std::string& tech);
  void Invoke(const std::string& trigger) override;
  std::string mKey;
  int32_t mTech;
};

class UnlockMission : public ScriptFunctor {
 public:
  explicit UnlockMission(const std::string& entry) : mEntry(entry) {}
  void Invoke(const std::string& trigger) override;
  std::string mEntry;
};

class CompleteMission : public ScriptFunctor {
 public:
  explicit CompleteMission(const std::string& entry) : mEntry(entry) {}
  void Invoke(const std::string& trigger) override;
  std::string mEntry;
};

class ForceMessage : public ScriptFunctor {
 public:
  explicit ForceMessage(const std::string& message) : mMessage(message) {}
  void Invoke(const std::string& trigger) override;
  std::string mMessage;
};

// A research reminder (kind 0: the item's research is available) or a
// build reminder (kind 1: researched, the item can be built). Each firing
// posts a message whose first choice leads to the item's page.
class ReminderEvent : public ScriptFunctor, public IMessage {
 public:
  ReminderEvent(int32_t kind, const std::string& item, const std::string& text);
  void Invoke(const std::string& trigger) override;
  void OnChoice(int32_t choice) override;
  bool Resolved(bool ownFlag) override;

  int32_t mKind;
  int32_t mTech;
  int32_t mIcon = -1;
  std::string mCategory;
  std::string mItem;
  std::string mText;
};

// Reads "Words/Reminders.txt" and registers every reminder; the count made.
int LoadReminders(const char* path = "Words/Reminders.txt");

// The reminder message: "category: item", the research officer (kind 0) or
// the engineer (kind 1), the text, the first choice and "Continue", and the
// listener. Handed over at count 0, so that its first holder owns it.
EventStub* MessageFactory(IMessage* listener, int32_t kind, const std::string& category, const std::string& item,
                          const std::string& text, const std::string& firstChoice);
