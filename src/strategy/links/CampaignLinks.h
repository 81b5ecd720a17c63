#pragma once
// What the calendar, the research and the insights ask of the player's base
// (CPlayer) and of the campaign (the trigger registry, the event scheduler,
// the story hook, the notification queue). Those owners install their
// provider once they exist; until then the calls fall through to the
// defaults below: no flags, no researchers, no banked points, no triggers.

#include <cstdint>
#include <string>

class ProgressRecords;

class PlayerLinks {
 public:
  virtual ~PlayerLinks() = default;
  static PlayerLinks* Get();
  static void Install(PlayerLinks* links);  // null removes it

  virtual bool IsFlag(int bit) const = 0;
  virtual void SetFlag(int bit) = 0;
  // Work per day of the researchers staff group.
  virtual float ResearcherRate() const = 0;
  virtual float StoredResearch() const = 0;
  virtual void TakeStored(float amount) = 0;
  virtual float InsightPoints() const = 0;
  virtual void SetInsightPoints(float points) = 0;
  virtual void MarkDirty() = 0;
  // The base's monthly operations over the period in days.
  virtual void MonthlyOps(float period) = 0;
  // The player's developer progress records; null while none are made.
  virtual ProgressRecords* Progress() { return nullptr; }
};

class CampaignLinks {
 public:
  virtual ~CampaignLinks() = default;
  static CampaignLinks* Get();
  static void Install(CampaignLinks* links);

  virtual void FireTrigger(const std::string& name) = 0;
  virtual void Notify(const std::string& text) = 0;
  // The story of a new month: year offset from 2072, month 0..11.
  virtual void MonthlyStoryHook(int year, int month) = 0;
  // The player's "SEND_DECOY": the story's "O16" completes, the decoy squad
  // leaves and the panel closes.
  virtual void CompleteO16() {}
  // The player's "LAUNCHER_EXPLORE" (the mission button's "Deploy",
  // "Engage!" or "Intercept!"): the battle of what the lander faces starts.
  virtual void PrepareBattle() {}
  // The vault's fragments unlocked and not yet read (the vault page's badge).
  virtual int UnreadFragments() const { return 0; }
};

// The defaults when nothing is installed.
bool PlayerIsFlag(int bit);
void PlayerSetFlag(int bit);
void PlayerMarkDirty();
void FireTrigger(const std::string& name);
void Notify(const std::string& text);

// Encounters finished so far in this campaign; the event scheduler raises it.
extern int32_t gEncountersFinished;
// The highest regular encounter (below 203) finished in this campaign, the
// event scheduler's; 0 in a new campaign, saved with the player state.
extern int32_t HighestFinishedEncounter;
