#pragma once
// The mission brief beside the squad before the lander takes off: the
// requirement words of a story mission, the launch test built on them, the
// brief and decoy lines, the arrival-time texts and the per-tier lookups of
// the player's ship. What the world map does not keep itself (the launch
// squad, the decoy slots, the HUD's page, the ship's tier, the story's
// requirement text) it reads through BriefLinks, which the game installs.

#include <cstdint>
#include <string>

// The launch squad: its size and the members of each job (0 soldiers,
// 1 scavengers, 2 engineers, 3 researchers, 4 medics).
struct SquadSummary {
  int32_t mSize = 0;
  int32_t mJobs[5] = {};
  // The count of job j; the whole squad's size for j < 0; 0 past the jobs.
  int32_t SquadJobCount(int32_t job) const;
};

class BriefLinks {
 public:
  virtual ~BriefLinks() = default;
  static BriefLinks* Get();
  static void Install(BriefLinks* links);  // null removes it

  virtual SquadSummary LaunchSquad() const = 0;
  // The content code of a squad slot id (94..99 the decoy squad), -1 empty.
  virtual int32_t SlotContent(int32_t slot) const = 0;
  // The HUD's current screen (-1 none).
  virtual int32_t CurrentScreen() const = 0;
  // The "ReqSquad" text of the encounter's story entry; false when the
  // encounter has no story entry.
  virtual bool RequirementText(int32_t encounter, std::string& text) const = 0;
  // The Primary value of the hull in the ship slot, 0 without a hull.
  virtual int32_t ShipTier() const = 0;
};

// The HUD's screen of the decoy page (page 28).
constexpr int32_t kDecoyScreen = 43;
constexpr int32_t kFirstDecoySlot = 94;
constexpr int32_t kDecoySlots = 6;

// Whether the squad meets the requirement; blocks tells whether an unmet
// requirement refuses the launch. No requirement is met by an empty squad.
bool CheckRequirement(const std::string& requirement, const SquadSummary& squad, bool& blocks);
// True for no encounter (negative), no story entry or an empty requirement;
// otherwise false only when the requirement blocks and is not met.
bool CanLaunch(int32_t encounter, const SquadSummary& squad);
bool CanLaunch(int32_t encounter);
int32_t DecoyCount();

// What the brief line is made of, gathered by MissionBriefPanel.
struct BriefInputs {
  int32_t mScreen = -1;
  int32_t mLanderState = 0;
  int32_t mDecoys = 0;
  // The target's encounter (state 1 only), -1 for none.
  int32_t mEncounter = -1;
  bool mHasStory = false;
  std::string mRequirement;
  SquadSummary mSquad;
};
std::string MissionBriefText(const BriefInputs& in);
// The brief of the player's lander.
std::string MissionBriefPanel();
std::string DecoySquadLine(int32_t decoys);
std::string DecoySquadLine();

// The ETA line while the lander travels, else empty.
std::string LanderEtaLine();
std::string BriefValueLine(const std::string& label, const std::string& value, float fraction, int32_t icon);

int32_t GetShipTier();
int32_t GetShipSceneId();
int32_t GetShipIconId();
int32_t GetShipIconIdB();
int32_t GetShipIconIdC();
