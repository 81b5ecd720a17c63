#pragma once
// Named texts of game things (traits, treatments, equipment, base modules and
// their upgrades, locations, bunker rooms, research, events), read from tagged
// text files into one registry of records: all records in file order, one
// list per category and one template record per type.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

constexpr int kCDatumCategoryCount = 19;
constexpr int kCDatumTypeCount = 26;
extern const char* const kCDatumCategoryNames[kCDatumCategoryCount];
extern const char* const kCDatumTypeNames[kCDatumTypeCount];

enum CDatumCategory {
  CDC_UNIT_TRAITS,
  CDC_UNIT_MEDICAL_UPGRADES,
  CDC_UNIT_MEDICAL_TREATMENTS,
  CDC_UNIT_TRAINING,
  CDC_UNIT_EQUIPMENT,
  CDC_UNIT_STATS,
  CDC_BASE_MODULES,
  CDC_MODULE_UPGRADES,
  CDC_LOCATION_TYPES,
  CDC_LOCATION_WEATHER,
  CDC_LOCATION_DETAILS,
  CDC_LOCATION_ENEMY_CITY_DESCRIPTIONS,
  CDC_BUNKER_ROOMS,
  CDC_BUNKER_LOCKS,
  CDC_RESEARCH_PRODUCTION,
  CDC_RESEARCH_UPGRADES,
  CDC_RESEARCH_INTEL,
  CDC_COUNTER_ATTACK_SEQUENCING,
  CDC_EVENTS,
};

class CDatum {
 public:
  CDatum() = default;
  CDatum(const CDatum&) = default;
  CDatum& operator=(const CDatum&) = default;
  virtual ~CDatum() = default;

  int mCategory = -1;  // index into the category table
  std::string mName;
  // Each text is the lines of its tag joined by line feeds.
  std::string mTextD;
  std::string mTextF;
  std::string mTextI;
  std::string mTextJ;
  int mType = -1;    // index into the type table
  int mParent = -1;  // index of a record in the "BASE_MODULES" list
};

class CDatumRegistry {
 public:
  // Made on first use, destroyed at exit.
  static CDatumRegistry& Get();

  // Deletes every record, resets the type templates to empty records and the
  // reading state, then reads "CData/" + category + ".txt" for each category
  // that has one, in category order, and then "CData/Data.txt".
  void Load();
  // Deletes every record and the type templates.
  void Clear();

  // Reads one file's lines into the registry; the reading state carries
  // over from the file before.
  void ReadFile(const char* path);
  // One tagged line (tag character, text).
  void ReadLine(char tag, const std::string& text);

  int Count() const { return static_cast<int>(mRecords.size()); }
  const CDatum& Record(int index) const { return *mRecords[index]; }
  int CategoryCount(int category) const;
  // Null outside the list.
  const CDatum* CategoryRecord(int category, int index) const;
  // Null outside the type table or after Clear.
  const CDatum* TypeTemplate(int type) const;
  // The index of the first "BASE_MODULES" record of that name; -1 when none.
  int FindModule(const std::string& name) const;

 private:
  CDatumRegistry() = default;
  void ResetReadingState();

  std::vector<std::unique_ptr<CDatum>> mRecords;
  std::array<std::vector<CDatum*>, kCDatumCategoryCount> mCategories;
  std::array<std::unique_ptr<CDatum>, kCDatumTypeCount> mTemplates;
  // Each base module's name to its first record in the list, so that an "F"
  // line does not search the whole list.
  std::unordered_map<std::string, int> mModuleIndex;
  int mCategory = -1;
  int mType = -1;
  int mParent = -1;
  CDatum* mCurrent = nullptr;
};

// The registry's load, as the game's constructor calls it.
void LoadCData();

// Indices in the tables, -1 when absent (exact, case-sensitive).
int CDatumCategoryIndex(const std::string& name);
int CDatumTypeIndex(const std::string& name);
// The index in the "BASE_MODULES" list of the first record with that name, -1 when none.
int CDatumFindByName(const std::string& name);
