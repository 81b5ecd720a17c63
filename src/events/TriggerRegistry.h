#pragma once
// Named triggers: code anywhere in the game announces what happened by a
// name such as "MISSION COMPLETE:O28", and every action registered under
// exactly that name runs, in registration order.

#include <map>
#include <string>
#include <vector>

#include "strategy/links/CampaignLinks.h"

class ScriptFunctor {
 public:
  virtual ~ScriptFunctor() = default;
  virtual void Invoke(const std::string& trigger) = 0;
};

// An action that is one plain function of the trigger name.
class ScriptAction : public ScriptFunctor {
 public:
  using Fn = void (*)(const std::string& trigger);
  explicit ScriptAction(Fn fn) : mFn(fn) {}
  void Invoke(const std::string& trigger) override {
    if (mFn) mFn(trigger);
  }

 private:
  Fn mFn;
};

class TriggerRegistry {
 public:
  // Becomes the registry GetTriggerRegistry gives, and installs the campaign
  // links through which FireTrigger reaches it.
  TriggerRegistry();
  // Deletes every action; GetTriggerRegistry gives none afterwards and the
  // campaign links are removed.
  ~TriggerRegistry();
  TriggerRegistry(const TriggerRegistry&) = delete;
  TriggerRegistry& operator=(const TriggerRegistry&) = delete;

  // The registry owns the functor, which is registered under one name only.
  void Register(const std::string& name, ScriptFunctor* functor);
  void Fire(const std::string& name);

  // While set, firing does nothing and nothing is kept for later.
  bool mMuted = false;

 private:
  std::map<std::string, std::vector<ScriptFunctor*>> mActions;
};

// Mutes the registry for its lifetime and restores the mute it found, on
// every way out of the scope.
class TriggerMute {
 public:
  TriggerMute();
  ~TriggerMute();
  TriggerMute(const TriggerMute&) = delete;
  TriggerMute& operator=(const TriggerMute&) = delete;

 private:
  TriggerRegistry* mRegistry;
  bool mWasMuted = false;
};

TriggerRegistry* GetTriggerRegistry();
void RegisterTrigger(const std::string& name, ScriptFunctor* functor);
void RegisterTriggerFn(const std::string& name, ScriptAction::Fn fn);
// FireTrigger (strategy/links/CampaignLinks.h) runs the actions of that
// exact name (case-sensitive) while the registry exists and is not muted;
// actions registered under it while it fires wait for the next firing.
// Firing may nest.
