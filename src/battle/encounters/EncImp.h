#pragma once
// One enemy force of the campaign: its unit groups, faction, threat, site
// and story hooks. The encounter table owns every record; the world map
// ties them to sites, the battle request fights them, and the saved game
// keeps their progress.

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/GenCtx.h"

// One unit entry of an encounter: Num groups of a critter class and one of
// its sub-classes (-1 none).
struct IMP_UNIT {
  int32_t Unit = -1;
  int32_t SubClass = -1;
  int32_t Num = 0;
};

// The story mission hooked to an encounter, as the battle needs it: its
// name ("M1", "V1", "O12") and whether its battle hands over to scavenging.
struct EncStory {
  std::string mName;
  bool mNoScav = false;
};

// Site kind names of BunkerType and FullType, indices 0..5.
constexpr int kSiteKindCount = 6;
const char* SiteKindName(int i);

class EncImp {
 public:
  EncImp() = default;
  EncImp(const EncImp&) = delete;
  EncImp& operator=(const EncImp&) = delete;

  // The base faction of the encounter's Faction row (-1 for a row outside
  // the table), and the row's display name ("" then).
  int GetFactionId() const;
  const char* GetFactionName() const;
  std::string GetSiteText() const;
  // The Threat truncated to an integer, in decimal.
  std::string GetThreatText() const;
  // Map settings of the encounter's own, with its table index as the
  // location: a battle without the world map (a test, a trial) is fought on
  // them; in a campaign the battle takes its site's record instead.
  GenCtx& SiteGenCtx();
  MapConfig& SiteMapConfig() { return SiteGenCtx().Config; }
  // Every unit entry's class flies or hovers; false for an empty list.
  bool AllFlying() const;
  // A new game's progress: the saved int -1, the three bytes, the discovery
  // progress and the losses.
  void ResetProgress();
  // The sky of encounter 50 is half a season on.
  void SeasonFactor(float& season) const;
  bool HasStory() const { return !mStory.mName.empty(); }
  // The unit list from the group definition, every count moved by the size
  // factor (mBias): the world map's last step of every encounter set-up.
  void RebuildUnits();
  // The three state bytes: queued (waiting for a place under the quota),
  // active (open on the map) and done (finished).
  bool Queued() const { return mBytes[0] != 0; }
  bool Active() const { return mBytes[1] != 0; }
  bool Done() const { return mBytes[2] != 0; }

  // The size factor that the unit list is rebuilt with from the group
  // definition; "SyncEncs.csv" carries it.
  float mBias = 1.0f;
  int32_t mEncID = -1;
  uint32_t mFlags = 0;  // bit 0: a special encounter
  int32_t mChallenge = 0;
  uint8_t mBoss = 0;
  uint8_t mSpare = 0;
  EncStory mStory;
  int32_t mSavedInt = -1;
  uint8_t mBytes[3] = {0, 0, 0};  // saved; the third is the done flag
  float mDamage = 0.0f;
  float mLosses = 0.0f;
  float mRecentLosses = 0.0f;
  int32_t mSite = -1;
  int32_t mCell = -1;
  // The groups the encounter spawns, and the definition they are rebuilt
  // from: the groups as the table made them or the synchronisation file
  // gave them, before any size factor.
  std::vector<IMP_UNIT> mUnits;
  std::vector<IMP_UNIT> mGroups;
  float mScore = 0.0f;
  float mThreat = 0.0f;
  int32_t mFaction = -1;
  int32_t mFactionSeq = 0;
  float mSavedFloat = 0.0f;  // the site's discovery progress
  int32_t mSpareInt = -1;
  int32_t mSpareInts[4] = {0, 0, 0, 0};
  int32_t mBunkerType = -1;
  int32_t mFullType = -1;
  int32_t mReachSeq = 0;
  int32_t mSequencePoint = -1;
  int32_t mSequenceReq = -1;
  // Written by the world map's encounter set-up at every rebuild (never
  // saved): the threat the map shows, the scan progress the site needs
  // before it is shown, and the random links to neighbouring encounters
  // (kind -1 none, 0..3).
  float mDisplayThreat = 0.0f;
  float mDiscoveryThreshold = 0.0f;
  int32_t mLinkKind = -1;
  std::vector<int32_t> mLinks;
  int32_t mIncomingLinks = 0;
  bool mAllFlying = false;

 private:
  GenCtx mLocation;
  bool mLocationSet = false;
};

// The power of a unit of a class and sub-class: the class's threat, scaled
// from 0.8 (first sub-class) to 1.2 (last) when it has two or more; 0 for a
// class outside the table.
float UnitPower(int classIndex, int subClass);
// The class name, with ": " and the sub-class name when the class has
// sub-classes and the index names one.
std::string CritterTypeName(int classIndex, int subClass);
// The faction's code for rows 0..9, null otherwise; its colour (0 outside).
const char* FactionCode(int row);
uint32_t FactionColour(int row);
