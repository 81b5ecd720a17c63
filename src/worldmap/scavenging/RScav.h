#pragma once
// The scavenging expedition: the bunker of a won site, the squad's tools and
// the loot found, the storm timer and the message log. One instance, a UI
// layer for the mouse over the bunker view; the scavenging page, the bunker
// drawing, the game's event handler and auto-play call its operations.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/tree/UIMode.h"
#include "worldmap/scavenging/Loot.h"
#include "worldmap/scavenging/ScavLinks.h"
#include "worldmap/scavenging/ScavNode.h"

class CImageRGBA;

// The five obstacle tiers a bunker of this site type draws from.
const int32_t* ObstacleTierRow(int32_t siteType);

enum ScavMethod : int32_t {
  SM_EXPLORE = 0, SM_SEARCH, SM_EXPLOSIVES, SM_DRILLS, SM_LOCKPICK, SM_HACK, SM_SONAR, SM_COUNT
};

// What the page and the option menu show for one option of a node.
struct ScavOption {
  int32_t method = -1;
  bool valid = false;
  bool enabled = false;
  int32_t icon = 0;
  std::string name;
  int32_t minutes = 0;
  int32_t chance = 0;
  int32_t risk = 0;
};

struct ScavMessage {
  std::string text;
  float timer = 0.0f;
  int32_t count = 0;
};

struct ScavFlyOut {
  Vec2 position{};
  ScavNode* target = nullptr;
  float elapsed = 0.0f;
  float travelled = 0.0f;
  float delay = 0.0f;
  Vec2 start{};
  Vec2 direction{};
  int32_t icon = 0;
};

// The rectangle the bunker is shown in, as the page builds it every frame.
struct ScavViewRecord {
  bool fullScreen = false;
  bool fit = false;
  bool clampZoom = true;
  Vec2 boundsMin{1e30f, 1e30f};
  Vec2 boundsMax{-1e30f, -1e30f};
  Vec2 position{};
  Vec2 origin{};
  Vec2 size{};
};

// The interaction state the page, the drawing and the input share.
struct ScavInteraction {
  int32_t hovered = -1;
  int32_t pressed = -1;
  int32_t hoveredOption = 0;
  int32_t clicked = -1;
  int32_t dragMode = 0;  // 0 none, 2 node pressed, 5 view dragged
  Vec2 dragAnchor{};
  Vec2 cursor{};  // screen pixels, set by the drawing (or a test)
  // Receives map point, released flag and button instead of the clicks.
  void (*clickHook)(Vec2 mapPoint, bool released, int button) = nullptr;
};

class RScav : public UIMode {
 public:
  static constexpr int32_t kWidth = 64, kHeight = 64;
  static constexpr float kCell = 64.0f;
  static constexpr float kMinScale = 0.058249228f, kMaxScale = 0.3101754f;

  static RScav& Get();
  ~RScav() override;

  // ---- lifecycle
  // Builds the bunker of the running arena's encounter and shows the page.
  void NewBunker();
  void BuildBunker();
  // The bunker of this level (what BuildBunker does after reading the arena).
  void BuildBunkerAt(int32_t level);

  // ---- generation (each one step of the build)
  void LayOutRooms(CImageRGBA& image);
  void LinkNodes();
  void Populate();
  void BuildOutline(ScavNode& node);
  void ShapeOutlines(float offset);
  // Developer operation: the rank function's value over the grid as an
  // image (red 6r, green r, blue -r) and the file name it would go to.
  static void DumpRankFunction(int32_t function, CImageRGBA& image, std::string& fileName);

  // ---- squad and tools
  void ComputeSquadSkills();
  void CountTools();
  float SkillBonus(int32_t method) const;
  float RuleBonus(int32_t method) const;
  float SalvageYield(int32_t item) const;
  void BuildHeader(int32_t level);

  // ---- queries
  int32_t DefaultMethod(const ScavNode* node) const;
  bool GetOption(int32_t slot, ScavOption& out, const ScavNode* node) const;
  bool MethodInfo(int32_t method, ScavOption& out, const ScavNode* node) const;
  bool IsUsable(const ScavOption& option) const;
  int32_t ObstacleMethods(const ScavNode* node) const;
  int32_t RoomAction(const ScavNode* node) const;
  std::pair<int32_t, int32_t> BestAction() const;
  ScavNode* HoveredNode() const;
  // The distinct options of a node, slots 0..2 without repeats.
  void DistinctOptions(const ScavNode* node, std::vector<ScavOption>& out) const;
  int32_t OptionAt(int32_t n) const;
  static const char* MethodName(int32_t method);
  int32_t Charges(int32_t method) const;
  static bool UsesTool(int32_t method);
  int32_t NodeIndex(const ScavNode* node) const;

  // ---- actions
  void UseMethod(int32_t method, ScavNode* node);
  void UseAction(std::pair<int32_t, int32_t> action);
  void AutoStep() { UseAction(BestAction()); }
  void RequestExit();
  void StartAuto() { mAuto = true; }
  void SearchAllRooms();
  void GrantLoot();
  bool AttemptObstacle(ScavNode& node, const ScavOption& option);
  void RevealAround(ScavNode& node);
  void RevealFrom(ScavNode& node, float value);
  void BuildRouteTree();
  void SearchRoom(ScavNode& room);
  void RebuildCollectedText();
  void AddMessage(const std::string& text, float timer);
  void AgeMessages();

  // ---- frame, input, prompt
  // The frame step: auto-play, timers, fly-outs, arrival and departure.
  void Update(float dt);
  bool OnMouseButton(int button, bool released) override;
  bool OnWheel(int delta) override;
  void RoomPrompt(std::string& text, std::string& title) const;
  // The hovered node and option for a cursor at this map point.
  void UpdateHover(Vec2 mapPoint);

  // ---- view transform
  Vec2 MapToScreen(Vec2 p) const;
  Vec2 ScreenToMap(Vec2 p) const;
  void SetView(ScavViewRecord& view, Vec2 boundsMin, Vec2 boundsMax);
  void FitView(ScavViewRecord& view);
  bool CursorInView() const;

  // The tutorial's highlight: records the node test; true with the screen
  // rectangle of the icon of a node the last drawing found passing it.
  using NodeTest = bool (*)(const ScavNode& node);
  bool HighlightQuery(NodeTest test, ScavBox& out);

  // Whether an expedition runs (a bunker was built and its departure has not
  // ended it).
  bool Running() const { return mRunning; }
  // Ends a running expedition without its loot: a loaded campaign replaces
  // the one whose battle it belonged to.
  void Abandon();

  int32_t mWidth = kWidth, mHeight = kHeight;
  std::vector<ScavNode*> mGrid;  // the node of each cell
  std::vector<std::unique_ptr<ScavNode>> mNodes;
  int32_t mLevel = 0;
  std::string mHeaderText;
  std::string mCollectedText;
  std::string mRankFunctionName;
  LootList mLootKinds;
  LootList mCollected;
  float mExitTimer = -1.0f;
  bool mAuto = false;
  bool mExitRequested = false;
  float mAutoTimer = 0.0f;
  int32_t mActionableNodes = 0;
  std::list<ScavFlyOut> mFlyOuts;
  std::list<ScavMessage> mLog;
  float mTimerBarFill = 1.0f;
  float mTimeLeft = 0.0f;
  float mTimeTotal = 0.0f;
  float mTimeShown = 0.0f;
  int32_t mCharges[SM_COUNT] = {};
  int32_t mRoomCount = 0;
  ScavSquadFigures mSquad;
  bool mRunning = false;
  // Set by the page each frame it draws the bunker view; the shell turns it
  // into the layer's active flag.
  bool mViewDrawn = false;
  // The bunker view asks for a fit at its next drawing after a build.
  bool mRefit = false;
  ScavViewRecord mView;
  float mScale = 2.0f;
  Vec2 mPan{};
  ScavInteraction mInput;
  NodeTest mHighlightTest = nullptr;
  NodeTest mHighlightFoundFor = nullptr;
  ScavBox mHighlightRect;
  ScavNode mSentinel;      // the surface above the shaft
  ScavNode mVehiclePoint;  // where fly-out icons vanish

  // Process-wide selector of the rank function (the developer command
  // CT_SCAVENGE_MODE steps it).
  static int32_t sRankSelector;

 private:
  RScav();
  void ClearBunker();
  void Depart();
};
