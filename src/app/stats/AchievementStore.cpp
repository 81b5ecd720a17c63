/*
 * Keeps achievements in a small text file and reports results the way an online stats service
 * would, through queued answers. Names set in memory reach the disk only with StoreStats. Requests
 * and stores queue records, and listeners hear of them when RunCallbacks is next called.
 * GetAchievement gives no answer until a RequestCurrentStats has read successfully.
 */
#include "app/stats/AchievementStore.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "app/saves/AtomicFile.h"
#include "core/files/FileServices.h"
#include "platform/os/OsPath.h"

namespace {
constexpr size_t kFileLimit = 64 * 1024;  // far more than 25 lines; a larger file is refused
constexpr size_t kNameLimit = 64;

AchievementStore* gShared = nullptr;
}  // namespace

std::string AchievementFileText(const std::map<std::string, bool>& achieved) {
  std::string text;
  for (const auto& [name, done] : achieved)
    if (done) text += name + " 1\n";
  return text;
}

std::map<std::string, bool> ParseAchievementFile(const std::string& text) {
  std::map<std::string, bool> achieved;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t space = line.find(' ');
    // A name of exactly 64 characters passes, matching the limit in SetAchievement, so whatever
    // that accepts can be read back.
    if (space == 0 || space == std::string::npos || space > kNameLimit) continue;
    const std::string value = line.substr(space + 1);
    // The "1\r" form lets a file with Windows line ends parse too.
    if (value != "1" && value != "1\r") continue;
    achieved[line.substr(0, space)] = true;
  }
  return achieved;
}

AchievementStore::AchievementStore(std::string path) : mPath(std::move(path)) {}

AchievementStore* AchievementStore::Get() {
  // A shared store is returned without the LoggedOn test that the built-in one must pass on each
  // call.
  if (gShared) return gShared;
  static std::unique_ptr<AchievementStore> own;
  if (!own) {
    const std::string folder = os::UserFolder();
    own = std::make_unique<AchievementStore>(folder.empty() ? std::string() : UserDataPath("achievements.txt"));
  }
  return own->LoggedOn() ? own.get() : nullptr;
}

void AchievementStore::SetShared(AchievementStore* store) { gShared = store; }

bool AchievementStore::RequestCurrentStats() {
  if (!LoggedOn()) return false;
  std::map<std::string, bool> read;
  int result = STATS_OK;
  if (FILE* f = OpenRegularFileOrSay(mPath, "rb")) {
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= kFileLimit) text.append(buffer, got);
    std::fclose(f);
    // An oversized file leaves the achievements in memory untouched, and the failure travels in
    // the queued answer.
    if (text.size() > kFileLimit) result = STATS_FAIL;
    else read = ParseAchievementFile(text);
  }
  if (result == STATS_OK) {
    // Achievements set before the answer stay set.
    for (const auto& [name, done] : mAchieved)
      if (done) read[name] = true;
    mAchieved = read;
    mStoredState = read;
    mRead = true;
  }
  // Queued on failure as well: the return value says only that the request was taken, the record
  // says how it went.
  mPendingReceived.push_back({kStatsGameId, result});
  return true;
}

bool AchievementStore::GetAchievement(const std::string& name, bool* achieved) const {
  if (!mRead || !achieved) return false;
  // An unknown name still counts as answered, with *achieved set to false.
  const auto it = mAchieved.find(name);
  *achieved = it != mAchieved.end() && it->second;
  return true;
}

bool AchievementStore::SetAchievement(const std::string& name) {
  // A space or line break in a name would break the "name 1" line format.
  if (name.empty() || name.size() > kNameLimit || name.find_first_of(" \r\n") != std::string::npos) return false;
  mAchieved[name] = true;
  return true;
}

bool AchievementStore::StoreStats() {
  if (!LoggedOn()) return false;
  // A failed write returns before mStoredState changes, so the next successful store still
  // announces the new names.
  if (!WriteFileAtomically(mPath, AchievementFileText(mAchieved))) return false;
  for (const auto& [name, done] : mAchieved)
    if (done && !mStoredState[name]) mPendingAchievements.push_back({kStatsGameId, name, 0, 0});
  mStoredState = mAchieved;
  mPendingStored.push_back({kStatsGameId, STATS_OK});
  return true;
}

int AchievementStore::Register(Listener listener) {
  mListeners.emplace_back(mNextHandle, std::move(listener));
  return mNextHandle++;
}

void AchievementStore::Unregister(int handle) {
  for (auto it = mListeners.begin(); it != mListeners.end(); ++it)
    if (it->first == handle) {
      mListeners.erase(it);
      return;
    }
}

void AchievementStore::RunCallbacks() {
  // Taken first: a handler may queue another answer, which waits for the next frame.
  const auto received = std::move(mPendingReceived);
  // The three queues are emptied before any handler runs, so nothing is delivered twice.
  const auto stored = std::move(mPendingStored);
  const auto achievements = std::move(mPendingAchievements);
  mPendingReceived.clear(), mPendingStored.clear(), mPendingAchievements.clear();
  // Works on a copy, so a handler may register or unregister without upsetting the loops; one
  // removed midway is still called until this pass ends.
  const auto listeners = mListeners;
  for (const auto& record : received)
    for (const auto& [handle, l] : listeners)
      if (l.received) l.received(record);
  for (const auto& record : stored)
    for (const auto& [handle, l] : listeners)
      if (l.stored) l.stored(record);
  for (const auto& record : achievements)
    for (const auto& [handle, l] : listeners)
      if (l.achievementStored) l.achievementStored(record);
}
