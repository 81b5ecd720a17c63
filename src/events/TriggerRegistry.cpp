#include "events/TriggerRegistry.h"

#include "events/StoryDB.h"
#include "events/scheduler/EventLinks.h"
#include "events/story/CalendarStory.h"
#include "events/story/CampaignCallbacks.h"
#include "gui/tree/Notifications.h"

namespace {

TriggerRegistry* gRegistry = nullptr;

// What the calendar, the research and the base ask of the campaign.
class EventCampaignLinks : public CampaignLinks {
 public:
  void FireTrigger(const std::string& name) override {
    if (gRegistry) gRegistry->Fire(name);
  }
  void Notify(const std::string& text) override { ::Notify(text.c_str()); }
  void MonthlyStoryHook(int year, int month) override { ::MonthlyStoryHook(year, month); }
  void CompleteO16() override { ::CompleteO16(); }
  void PrepareBattle() override {
    if (const auto prepare = GetEventLinks().prepareBattle) prepare();
  }
  int UnreadFragments() const override {
    const StoryDB* story = StoryDB::Get();
    return story ? story->CountUnreadFragments() : 0;
  }
};
EventCampaignLinks gCampaignLinks;

}  // namespace

TriggerRegistry::TriggerRegistry() {
  gRegistry = this;
  CampaignLinks::Install(&gCampaignLinks);
}

TriggerRegistry::~TriggerRegistry() {
  for (auto& [name, functors] : mActions)
    for (ScriptFunctor* functor : functors) delete functor;
  mActions.clear();
  if (gRegistry == this) {
    gRegistry = nullptr;
    CampaignLinks::Install(nullptr);
  }
}

void TriggerRegistry::Register(const std::string& name, ScriptFunctor* functor) {
  if (functor) mActions[name].push_back(functor);
}

void TriggerRegistry::Fire(const std::string& name) {
  if (mMuted) return;
  auto found = mActions.find(name);
  if (found == mActions.end()) return;
  // The list may grow while its actions run: take the count now and read
  // each functor by index, as a reallocation moves the vector.
  const std::vector<ScriptFunctor*>& functors = found->second;
  const size_t count = functors.size();
  for (size_t i = 0; i < count; ++i) functors[i]->Invoke(name);
}

TriggerRegistry* GetTriggerRegistry() { return gRegistry; }

TriggerMute::TriggerMute() : mRegistry(gRegistry) {
  if (!mRegistry) return;
  mWasMuted = mRegistry->mMuted;
  mRegistry->mMuted = true;
}

TriggerMute::~TriggerMute() {
  // The registry may have gone while muted (a Game torn down inside the scope).
  if (mRegistry && mRegistry == gRegistry) mRegistry->mMuted = mWasMuted;
}

void RegisterTrigger(const std::string& name, ScriptFunctor* functor) {
  if (gRegistry) gRegistry->Register(name, functor);
  else delete functor;
}

void RegisterTriggerFn(const std::string& name, ScriptAction::Fn fn) { RegisterTrigger(name, new ScriptAction(fn)); }
