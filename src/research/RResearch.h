#pragma once
// The research mode: owns the tech list while it lives (loaded by its
// constructor) and the resource flow table. As a UI mode layer it serves the
// research debug menu: its text and its commands 221 to 230.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math/Vec3.h"
#include "gui/tree/UIMode.h"

class SArc;
class TechItem;

enum FlowRow : int {
  FLOW_GAIN_MISC,
  FLOW_GAIN_SCAV,
  FLOW_GAIN_OPS,
  FLOW_SPEND_BUILD,
  FLOW_SPEND_REPAIRS,
  FLOW_BUILD,
  FLOW_EQUIP,
  FLOW_ROW_COUNT
};
extern const char* const kFlowRowNames[FLOW_ROW_COUNT];

// A UI mode layer that is always listed; it is active (takes the mouse and
// hears its commands) while the tree or the sphere map was drawn in the
// previous frame.
class RResearch : public UIMode {
 public:
  // Enters the UI mode list, becomes the global research mode and loads the tech table.
  RResearch();
  ~RResearch() override;  // leaves the mode list, deletes every item
  RResearch(const RResearch&) = delete;
  RResearch& operator=(const RResearch&) = delete;
  static RResearch* Get();

  // The tree's and the map's presses and releases, passed to the research
  // screen above (ScreenLinks::ResearchMouse); never takes the input.
  bool OnMouseButton(int button, bool released) override;
  // The wheel does not zoom the tree.
  bool OnWheel(int) override { return false; }
  // Research debug menu: OnUIEvent takes the developer commands 221 to 230, DebugText gives the menu.
  // The tree view and the single-item preview are drawn by the research
  // screen (DrawResearchTree, DrawResearchPreview in research/ResearchDraw.h),
  // which sits on the screens layer above the research mode.

  // Builds the tech list from the "SortedTech" sheet and "Words/ResText.txt".
  void LoadTechTable();
  // One column per resource that is some item's ingredient; every row zeroed.
  void BuildFlowTable();

  // The research debug menu: six command links.
  std::string DebugText() override;
  void OnUIEvent(const UIEvent& event, int button) override;
  // RES_LOAD, RES_SAVE, RES_POINTS, RES_ALL, RES_TOTAL, GIVE_RESOURCES; other codes do nothing.
  void OnEvent(int32_t code);
  // Re-derives depths, research and production costs, then writes "Out/TechO.csv".
  void ExportTechTable();

  // The flow column of a resource item, -1 when it has none.
  int FlowColumn(int item) const;
  // Adds to the resource's column of a row; a resource without a column
  // (reported when the table is built) keeps no flow.
  void AddFlow(int row, int item, float amount);
  float Flow(int row, int item) const;  // 0 without a column
  int FlowColumnCount() const { return static_cast<int>(mFlowColumns.size()); }
  bool IsResourceDiscovered(int item) const;

  // The research step of a campaign step of t days.
  void Tick(float t);
  // Gives every project of a fresh share list points x its share.
  void ShareOutPoints(float points);
  float ShareOf(int item) const;                // 0 when the item has no share
  float PointsFor(int item, float points) const;  // points x that share
  // An encounter has finished: items whose campaign progress has come are announced.
  void RevealByProgress(int encounter);
  // A new game's research: only the starting items researched, every stock emptied.
  void ResetProgress();
  // The research section of the player's save, the spheres' section with it.
  void Serialise(SArc& arc);
  // A random available, unresearched project with a cost; -1 for none.
  static int PickRandomOpenProject();

  // 0 an Ability, 1 a Robotics, Synthetics or Signs item, 3 a BaseDefense
  // item has been researched; 2 a crew member reached level 3.
  bool mCategoryUnlocked[4] = {};
  int32_t mResearchCompletions = 0;  // research steps that left their item researched
  int32_t mCompletionFollow = 0;     // saved and cleared with the completions
  uint64_t mInsightMask = 0;         // acquired insights, by id
  int32_t mInsightLevels[31] = {};
  std::vector<int32_t> mFlowColumns;  // resource item of each column, ascending
  std::map<int32_t, int> mFlowColumnOf;
  std::vector<float> mFlow[FLOW_ROW_COUNT];
};

// The research section of a saved game staged apart from the tech list: the
// saved fields of every item, the research state's own and the spheres'.
// Loading fills it and refuses a section saved for another tech list or
// sphere list; what an older file lacks keeps the record's own values, so a
// load starts from a Capture of the game. Apply then puts it into the game.
struct ResearchSaved {
  ResearchSaved();
  ~ResearchSaved();
  ResearchSaved(ResearchSaved&&) noexcept;
  ResearchSaved& operator=(ResearchSaved&&) noexcept;

  static ResearchSaved Capture();
  void Serialise(SArc& arc);
  void Apply() const;

  std::vector<std::unique_ptr<TechItem>> mItems;
  bool mCategory[4] = {};
  int32_t mCompletions = 0, mFollow = 0;
  uint64_t mMask = 0;
  int32_t mLevels[31] = {};
  std::vector<std::pair<bool, int32_t>> mSpheres;
};

// The item selected on the research screen, -1 at start.
int GetSelectedTech();
void SetSelectedTech(int index);
// The research page's view switch, set by the research view command: the
// page shows the selected item's preview instead of the sphere map, and the
// selected card gets its label.
void SetResearchViewSwitch(bool on);
bool IsResearchTreeState();
// Player flag 23, which the same command flips with argument 2: the sphere
// map names the project under each bar.
inline constexpr int kResearchViewFlag = 23;

// Marks the item and every child whose first parent is the item being
// marked, recursively, in the items' visible bytes (all cleared first).
void MarkPrimarySubtree(int root);
// Each item's branch 0..4: the primary subtrees of "Science", "Engineering",
// "Bio", "Chems" and "Arcane".
void AssignResearchBranches();
// Every item receives 100000 of every resource (row GAIN_MISC, quality 1).
void GiveResources();
void ResearchAndStockEverything();

// The campaign unlocks an item for research, with every ancestor.
void MakeAvailableWithAncestors(int index);
// Completes every item that is available, unlocked and unresearched when
// the walk reaches it.
void CompleteAvailableResearch();
// Researches exactly the items of encounter e or earlier; every stock is emptied.
void ResearchUpToEncounter(int encounter);
// Every item researched or flagged NORES.
bool AllResearchDone();
// The chapter commands' file, "Save\\Chapter" + n + ".sav", and its title,
// "Chapter " + n + " " + the chapter's name.
std::string ChapterSavePath(int chapter);
std::string ChapterSaveTitle(int chapter);
// The position of the ingredient that a crafting variant uses.
inline int CraftVariantSlot(int /*item*/, int /*variant*/) { return 0; }
