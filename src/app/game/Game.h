#pragma once
// The game object: owns the gameplay managers, made in a fixed order and
// freed in roughly the reverse one (of them the modal manager, the help
// text, the name bank, the player profile, the game-text definitions, the
// research state, the rule registry, the insights, the tech items' bonuses,
// the enemy class and unit tables, the crew manager, the player state, the
// production queue, the encounter table, the story database, the trigger registry and the
// tutorial exist; the others hold their places in Game.cpp), counts the player's active play
// time, runs the game logic that follows the UI each frame, moves campaign
// time by the day step and starts new games.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class CameraRig;
class SArc;
struct SaveContents;
struct UIEvent;

class Game {
 public:
  Game();
  virtual ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The one game, or null before Main made it and after Main is gone.
  static Game* Get();
  // Main::~Main forgets it.
  static void ClearInstance();

  // The play-time clock, by the frame step.
  void Update(float frameStep);
  // The game logic after the UI; the steps read the clock themselves.
  void PostUpdate(float gameStep);
  // Any input counts as activity.
  void ClearIdle() { mIdleTime = 0.0f; }
  void ResetState();
  void NewGame(int keepFaces, int difficulty);
  // A campaign time step for the player state (the end of a day).
  void ForwardPlayerStep(float step);
  // The last receiver of every UI event (GameCommands.cpp).
  void OnUIEvent(const UIEvent& event, int32_t button);

  // Saves: the saved games (app/saves/GameSave.cpp). Saving replaces the file
  // only once the new one is complete; loading reads and checks the whole
  // file before anything changes. Both return whether they did it.
  bool SaveLoad(const std::string& path, bool loading, const std::string* name = nullptr);
  bool SaveSlot(int slot, const std::string& name);
  bool LoadSlot(int slot);
  bool LoadAutosave();
  // Whether the file would load: it is read and checked whole as a load
  // reads it, and nothing of the game, the save version included, changes.
  static bool SaveFileLoads(const std::string& path);
  // The name the save commands write.
  std::string SaveName() const;
  // The header: true when the rest may follow.
  static bool SerialiseHeader(SArc& arc, std::string& name, std::string& description);
  // The header and the body, through the contents of a saved game.
  static bool Serialise(SArc& arc, SaveContents& contents);

  // Saved with every game.
  double mSceneClock = 0.0;  // read by the arena scene; nothing advances it
  int32_t mReserved = 0;
  int32_t mPhase = 0;  // 2 from the end credits until the story screen after them closes
  bool mCampaignComplete = false;
  // No campaign is being played: true until a new game or a load starts one.
  bool mStopped = true;
  // The difficulty chosen before the training choice.
  int32_t mChosenDifficulty = kDefaultDifficulty;
  int64_t mPlaySeconds = 0;
  float mPlayCarry = 0.0f;  // the fraction of a second not yet counted
  float mIdleTime = 0.0f;   // seconds since the last input
  // The end credits have rolled; auto-play's campaign run reads and clears it. Not saved.
  bool mCreditsRolled = false;

  // After this long without input play time stops counting.
  static constexpr float kIdleLimit = 300.0f;
  // The play-time counter stops here (2^53 s, the largest count a double
  // holds exactly); a save claiming more is refused.
  static constexpr int64_t kMaxPlaySeconds = int64_t{1} << 53;
  // The difficulty a new game takes when none is given.
  static constexpr int kDefaultDifficulty = 1;

 private:
  // The battle arena's camera shots, reset as an encounter starts.
  std::unique_ptr<CameraRig> mCameraRig;
};

// Pairs of ints by their first value, then their second.
struct PairLess {
  bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  }
};
