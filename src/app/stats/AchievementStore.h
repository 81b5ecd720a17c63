#pragma once
// The player's achievements kept in "achievements.txt" of the per-user
// folder: the user-statistics service the game reports to. It answers a
// request for the current statistics, sets achievements by identifier and
// stores them (the file is replaced whole or not at all), and tells its
// listeners of each answer when its callbacks run, once per frame.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The game id the store's answers carry (the low 24 bits of the
// application id, with a zero upper half).
constexpr uint64_t kStatsGameId = 0x0004F2A1u;

// Answer results.
enum StatsResult : int { STATS_OK = 1, STATS_FAIL = 2, STATS_FILE_NOT_FOUND = 9, STATS_INVALID_PARAM = 8 };

struct UserStatsReceived {
  uint64_t gameId = 0;
  int result = 0;
};
struct UserStatsStored {
  uint64_t gameId = 0;
  int result = 0;
};
struct UserAchievementStored {
  uint64_t gameId = 0;
  std::string name;
  int currentProgress = 0, maxProgress = 0;
};

class AchievementStore {
 public:
  struct Listener {
    std::function<void(const UserStatsReceived&)> received;
    std::function<void(const UserStatsStored&)> stored;
    std::function<void(const UserAchievementStored&)> achievementStored;
  };

  // The store over a file (a native path); an empty path has no user.
  explicit AchievementStore(std::string path);
  // The store of the per-user folder, made on first use; null when there is
  // no per-user folder.
  static AchievementStore* Get();
  // Replaces the shared store (null restores the per-user one on next Get).
  static void SetShared(AchievementStore* store);

  bool LoggedOn() const { return !mPath.empty(); }
  // Reads the file; the answer (a missing file is an empty record) arrives
  // with the next RunCallbacks. False without a user.
  bool RequestCurrentStats();
  // False for an identifier the store was not told of or before an answer
  // was read.
  bool GetAchievement(const std::string& name, bool* achieved) const;
  // Marks it achieved in memory; false for an empty identifier.
  bool SetAchievement(const std::string& name);
  // Writes every achieved identifier; false when the file could not be
  // replaced (nothing is answered then, so the caller retries).
  bool StoreStats();

  // Listeners are told of the answers in registration order.
  int Register(Listener listener);
  void Unregister(int handle);
  // Delivers the queued answers.
  void RunCallbacks();

  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
  std::map<std::string, bool> mAchieved;
  std::map<std::string, bool> mStoredState;  // as last written
  bool mRead = false;
  std::vector<UserStatsReceived> mPendingReceived;
  std::vector<UserStatsStored> mPendingStored;
  std::vector<UserAchievementStored> mPendingAchievements;
  std::vector<std::pair<int, Listener>> mListeners;
  int mNextHandle = 1;
};

// The store's file text: one "IDENTIFIER 1" line per achieved identifier,
// sorted by identifier.
std::string AchievementFileText(const std::map<std::string, bool>& achieved);
// The achieved identifiers of a file's text; malformed lines are skipped.
std::map<std::string, bool> ParseAchievementFile(const std::string& text);
