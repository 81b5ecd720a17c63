#pragma once
// The crew data that belongs to no one crew member: the name groups and
// pools, the country list, the perk list (traits, then perks) and, through
// the identity table, every generated identity. Built once by the Game.

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SArc;
struct Identity;
struct Perk;

struct CrewNamePool {
  std::deque<std::string> mNames;
  int32_t mCursor = 0;
};
using CrewNameGroup = std::map<std::string, CrewNamePool>;

class CrewManager {
 public:
  // The callsigns taken from "Words/Callsigns.csv": each is an identity
  // made at every start (the shipped file has some 400).
  static constexpr size_t kMaxCallsigns = 4096;
  // Loads every crew data file and generates the identities (when the data is sound).
  CrewManager();
  ~CrewManager();
  CrewManager(const CrewManager&) = delete;
  CrewManager& operator=(const CrewManager&) = delete;

  static CrewManager* Get();
  // Nothing is saved: everything here is rebuilt from the data files.
  void Serialise(SArc& /*arc*/) {}

  // False with the reason when the data cannot make a crew (the table stays empty).
  bool Load();
  const std::string& LoadError() const { return mLoadError; }
  void LoadNameFile(const char* path);
  void NameFileLine(const std::string& line);
  void LoadFlatPool(const char* path, const char* poolName);
  void LoadCareers() { LoadFlatPool("Words/Jobs.csv", "Jobs"); }
  void LoadHobbies() { LoadFlatPool("Words/Hobbies.csv", "Hobbies"); }
  void LoadPerkFile(const char* path);
  void GenerateIdentities();
  // 100 identity indices for a new game's crew (random order per game).
  void DrawRecruits(std::vector<int32_t>& out);

  CrewNameGroup& Group(const std::string& name);
  // The pool of a key; the shared empty pool when the group lacks it.
  CrewNamePool& Pool(CrewNameGroup* group, const std::string& key);
  void DrawPlace(Identity& record);
  void DrawNames(Identity& record, bool male);
  std::string PickName(CrewNamePool& keys, CrewNameGroup* group, const std::string& country, const char* fallback);
  std::string PickFront(CrewNamePool& pool);

  int FindPerkByName(const std::string& name) const;
  Perk* PerkAt(int index) const;
  int PerkCount() const { return static_cast<int>(mPerks.size()); }
  int TraitCount() const { return mTraitCount; }
  // The score of a trait's category for a candidate.
  static float TraitScore(const Identity& record, const std::string& category);

  std::map<std::string, CrewNameGroup> mGroups;
  CrewNameGroup* mFlat = nullptr;
  CrewNameGroup* mSurnames = nullptr;
  CrewNameGroup* mMale = nullptr;
  CrewNameGroup* mFemale = nullptr;
  CrewNameGroup* mStates = nullptr;
  CrewNameGroup* mCountries = nullptr;
  CrewNameGroup* mPlaceToSurname = nullptr;
  CrewNameGroup* mPlaceToFirstName = nullptr;
  CrewNamePool* mCareers = nullptr;
  CrewNamePool* mHobbies = nullptr;
  std::set<std::string> mNameSet;
  std::vector<std::pair<std::string, int32_t>> mCountryList;
  int32_t mCountryWeightTotal = 0;
  std::string mCategory;
  std::vector<Perk*> mPerks;
  int32_t mTraitCount = 0;

 private:
  void BuildCountryList();
  void CleanTownPools(CrewNameGroup& group);
  // The callsign file's lines (at most kMaxCallsigns), runs of an initial
  // shuffled and interleaved.
  std::vector<std::string> ReadCallsigns();
  void DealTraits(std::vector<Identity*>& candidates);

  CrewNameGroup* mCurrentGroup = nullptr;
  std::string mLoadError;
};

// The perk list index of a name (traits included), -1 when none or before the manager exists.
int FindPerkByName(const std::string& name);

// Tries of one identity before the best attempt seen is taken.
inline constexpr int kMaxIdentityTries = 200;
// Generates the record from successive seeds until its best job skill
// reaches 51, or, after maxTries, keeps the best attempt seen; the record
// is reused, so code bonuses and hobbies of rejected attempts stay. Gives
// the tries made; the seed is left after the last one used.
int GenerateCandidate(Identity& record, int faceId, int& seed, int maxTries);
inline constexpr int kRecruitCount = 100;
