#pragma once
// What the world map asks of the layers above it: the player's flags and
// settings, the event scheduler's lander queue, the HUD, the story, the
// achievements, and the encounter table. The game installs the providers at
// start-up; until then the calls fall through to the defaults (no flags, no
// queue, no encounters).

#include <cstdint>
#include <string>
#include <vector>

class WorldLinks {
 public:
  virtual ~WorldLinks() = default;
  static WorldLinks* Get();
  static void Install(WorldLinks* links);  // null removes it

  // Bit n of the player's flag word (12: the base has launched).
  virtual bool PlayerFlag(int bit) const = 0;
  virtual void MarkPlayerChanged() = 0;
  virtual bool AutoFastLander() const = 0;
  virtual void Notify(const std::string& text) = 0;
  // Queue 0 of the event scheduler.
  virtual bool LanderQueueBusy() const = 0;
  virtual void ClearLanderQueue() = 0;
  virtual void QueueArrival(int32_t cell) = 0;
  virtual void QueueIntercept() = 0;
  virtual void QueueEngage() = 0;
  virtual void ClearMissionCrew() = 0;
  // HUD screen (-1 closes the big panel); the strategy Map page is 35, page 20.
  virtual void ShowScreen(int32_t screen, int32_t page) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void OnTravelUpgrade(int32_t stage) = 0;
  // A story reset: the activation counter 0, every story entry locked.
  virtual void ResetStoryEntries() = 0;
  // The label of the cell's action for a button (1 primary, 4 cancel),
  // without performing it; empty for none.
  virtual std::string DescribeTarget(int32_t cell, int32_t button) const { (void)cell, (void)button; return {}; }
  // Performs the cell's action for a button (1 primary, 4 cancels the mission).
  virtual void PerformTarget(int32_t cell, int32_t button) { (void)cell, (void)button; }
  // The encounter of the story entry "O1" while it runs (status 3); -1 otherwise.
  virtual int32_t RunningFirstMission() const { return -1; }
  // The status text of a claimed groundsite of kind 2..5; sets the title.
  virtual std::string SiteStatusText(int32_t kind, int32_t site, int32_t e, std::string& title) const {
    (void)kind, (void)site, (void)e, (void)title;
    return {};
  }
};

// What the world map reads and writes of the encounter table, by index.
class WorldEncounters {
 public:
  virtual ~WorldEncounters() = default;
  static WorldEncounters* Get();
  static void Install(WorldEncounters* table);

  virtual int32_t Count() const = 0;
  virtual int32_t Site(int32_t e) const = 0;
  virtual bool IsActive(int32_t e) const = 0;
  virtual bool IsFinished(int32_t e) const = 0;
  virtual bool IsFailed(int32_t e) const = 0;
  // Bit 0: fought where it stands.
  virtual int32_t Flags(int32_t e) const = 0;
  virtual int32_t BunkerType(int32_t e) const = 0;
  virtual bool HasStoryEntry(int32_t e) const = 0;
  virtual bool IsStoryRaid(int32_t e) const = 0;
  virtual float Threat(int32_t e) const = 0;
  virtual float DiscoveryThreshold(int32_t e) const = 0;
  virtual float DiscoveryProgress(int32_t e) const = 0;
  virtual void SetDiscoveryProgress(int32_t e, float value) = 0;
  virtual int32_t FactionIcon(int32_t e) const = 0;
  virtual void ResetRunState(int32_t e) = 0;

  // The encounter set-up of the editor rebuild (RWorldMap::Simulate). The
  // table's own steps come before the map's: the cell order read, the
  // encounters grouped by faction, the story encounters' factions reset,
  // the synchronisation file, the all-flying flags and the story entries'
  // encounters and cells.
  virtual void BeginSetup() {}
  // The encounter's world-map cell (-1 none), as the cell order gave it.
  virtual int32_t Cell(int32_t e) const { (void)e; return -1; }
  virtual bool IsBoss(int32_t e) const { (void)e; return false; }
  struct Placement {
    int32_t site = -1, fullType = -1, factionSeq = 0;
    float displayThreat = 0.0f;
  };
  struct Linking {
    int32_t bunkerType = -1, linkKind = -1, incoming = 0;
    float discoveryThreshold = 0.0f;
    std::vector<int32_t> links;
  };
  virtual void Place(int32_t e, const Placement& p) { (void)e, (void)p; }
  virtual void Link(int32_t e, const Linking& l) { (void)e, (void)l; }
  // The developer export of the placed encounters, when the debug options ask for it.
  virtual void ExportSetup() {}
  // The table's closing steps: the story flags and the story encounters'
  // fixed factions.
  virtual void EndSetup() {}
  // The encounter's unit list rebuilt from its group definition, scaled by
  // its size factor (the set-up's last step).
  virtual void RebuildUnits(int32_t e) { (void)e; }

  // The campaign's bookkeeping (the event scheduler's): the queued and
  // active state bytes, the activation number, the finished flag.
  virtual bool IsQueued(int32_t e) const { (void)e; return false; }
  virtual void SetQueued(int32_t e, bool queued) { (void)e, (void)queued; }
  virtual void SetActive(int32_t e, bool active) { (void)e, (void)active; }
  virtual void SetActivationNumber(int32_t e, int32_t number) { (void)e, (void)number; }
  virtual void MarkFinished(int32_t e) { (void)e; }
  virtual int32_t FactionSeq(int32_t e) const { (void)e; return 0; }
  // The texts of the site panels; empty until the table gives them.
  virtual int32_t Faction(int32_t e) const { (void)e; return -1; }
  virtual std::string FactionName(int32_t e) const { (void)e; return {}; }
  // The faction the encounter's faction shares its rows with (a splinter
  // faction's parent, else the faction itself; -1 for none), and its name.
  virtual int32_t BaseFaction(int32_t e) const { (void)e; return -1; }
  virtual std::string BaseFactionName(int32_t e) const { (void)e; return {}; }
  virtual std::string ThreatText(int32_t e) const { (void)e; return {}; }
  virtual std::string StoryTitle(int32_t e) const { (void)e; return {}; }
  virtual std::string StoryArcText(int32_t e) const { (void)e; return {}; }
  virtual std::string MissionNotes(int32_t e) const { (void)e; return {}; }
  // The sequence fields the expansion steps fix.
  virtual int32_t SequenceReq(int32_t e) const { (void)e; return -1; }
  virtual void SetSequenceReq(int32_t e, int32_t value) { (void)e, (void)value; }
  virtual int32_t SequencePoint(int32_t e) const { (void)e; return -1; }
  virtual void SetSequencePoint(int32_t e, int32_t value) { (void)e, (void)value; }
  // The total power of the encounter's units.
  virtual float UnitPower(int32_t e) const { (void)e; return 0.0f; }
  // The table's sorted report after a full expansion.
  virtual void WriteSortedReport() {}
};

// Short forms over the installed providers, with their defaults.
bool WorldPlayerFlag(int bit);
int32_t EncounterCount();
