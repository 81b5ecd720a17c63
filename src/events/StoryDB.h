#pragma once
// The story database: the campaign's story missions, built once at start-up
// from the story sheets under "Words/", with only each entry's progress kept
// in saved games.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/Sheet.h"
#include "events/StoryEntry.h"
#include "events/story/Fragments.h"

class StoryDB {
 public:
  // Stores the global pointer, then loads.
  StoryDB();
  ~StoryDB();
  StoryDB(const StoryDB&) = delete;
  StoryDB& operator=(const StoryDB&) = delete;

  // The database, or null before it is built and after it is gone.
  static StoryDB* Get();

  void Load();
  // The entries anew from the StoryArcs, EncTree and story-text sheets held:
  // arcs, fixed entries, EncTree rows, story texts, the sort by ESeq and the
  // encounter binding.
  void BuildEntries();
  // The entries of the StoryArcs sheet, column by column from the third.
  void LoadArcs();
  void AddFixedEntries();
  StoryEntry* AddEntry(int slot, int column, const std::string& arcText, const std::string& note,
                       const std::string& detail);
  // The EncTree header's column of each field (-1 for one it lacks, which
  // is named with the file).
  void FindEncTreeColumns();
  // Row r of the EncTree sheet (row 0 names the columns).
  void ReadEncTreeRow(int row);
  // The first mission must be in the arcs read, and have an EncTree row
  // naming its encounter: without them the campaign cannot start its first
  // battle, which is a game data fault of that file.
  void CheckFirstMission(bool arcsRead, bool treeRead);
  // One sheet of the story texts, read by columns.
  void LoadStoryTexts(const Sheet& sheet);
  void LoadStoryReminders(const char* path = "Words/StoryReminders.txt");
  void LoadMissionNotes(const char* path = "Words/MissionNotes.txt");
  // Numbers each faction's story codes 1, 2, ... in entry order (the
  // entry's own code, then its queued ones). The shell binds the n-th code
  // to the faction's n-th encounter once the encounter table is built
  // (app/game/BattleRequestProvider).
  void AssignEncounters();
  // Counts, per faction, the active and unfinished encounters whose site's
  // cell is shown on the map; count 10 sums factions 7, 8 and 1.
  void CountActiveEncounters();

  // Exact, case-sensitive; null when none.
  StoryEntry* FindEntry(const std::string& name) const;
  StoryEntry* FindEntryByTravelPrefix(const std::string& prefix) const;
  // A new game: every entry's progress cleared and the counter at 0, every
  // fragment locked and unread.
  void Reset();
  // The cleared entries become locked, ready to unlock (the world map's
  // new-game step, once its sites stand).
  void OpenEntries();
  // The largest number of the done entries whose name begins with the
  // letter ("O15" counts 15); 0 when none.
  int HighestDoneNumber(char letter) const;
  // The title of the done entry unlocked last, cut to 25 characters and "...".
  std::string LatestMissionTitle() const;

  const std::vector<std::unique_ptr<StoryEntry>>& Entries() const { return mEntries; }

  // The vault and the tech events (story/Fragments.cpp).
  void LoadFragments(const SheetDocument& document);
  void LoadTechEvents(const SheetDocument& document);
  // The fragments of a finished mission; "O29" opens the whole vault.
  void UnlockFragments(const std::string& name);
  void UnlockAllFragments();
  int CountUnreadFragments() const;
  // The record of that key as a "Tech Update: " message in the main queue.
  void ShowTechEvent(const std::string& key);
  const std::vector<std::unique_ptr<Fragment>>& Fragments() const { return mFragments; }
  const std::vector<std::unique_ptr<FragmentGroup>>& Groups() const { return mGroups; }
  const std::vector<TechEventRecord>& TechEvents() const { return mTechEventRecords; }

  Sheet mStoryArcs;
  Sheet mEncTree;
  SheetDocument mStoryText;
  SheetDocument mMinistories;
  SheetDocument mTechEvents;

 private:
  void IndexNames();

  std::vector<std::unique_ptr<StoryEntry>> mEntries;
  std::vector<std::unique_ptr<Fragment>> mFragments;
  std::vector<std::unique_ptr<FragmentGroup>> mGroups;
  std::vector<TechEventRecord> mTechEventRecords;
  // The first entry of each name in the order of mEntries, so that a sheet
  // of many rows costs one look-up per row.
  std::unordered_map<std::string, StoryEntry*> mByName;
  // The EncTree columns by name, found once per run.
  std::vector<int> mEncTreeColumns;
};

// True when the named entry is done (its status past 4).
bool IsStoryEntryDone(const std::string& name);

// Shared with the activation of encounters: each unlocked entry takes the
// next number. Saved with the story database.
extern int32_t EncounterActivationCounter;
// Ten factions and, last, the sum of factions 1, 7 and 8.
extern std::array<int32_t, 11> ActiveEncounterCounts;
// Stage messages fall due at once (set by the developer trials).
extern bool ImmediateStory;
constexpr float kStoryChartScale = 3.0f;

// The speakers of the story texts by number; 12 is unused and 13 is "n/a".
constexpr int kSpeakerCount = 12;
constexpr int kNoSpeaker = 13;
extern const char* const kSpeakerNames[kSpeakerCount];
// An officer cell read as a speaker and a mood ("+" 0, none 1, "-" 2, "!" 3).
struct OfficerMark {
  int speaker = -1;
  int mood = 1;
};
// False for a name outside the list when others are not allowed.
bool ReadOfficer(const std::string& officer, bool allowOthers, OfficerMark& mark);
// The portrait number of the officer's (speaker, mood) pair in force now,
// -1 for a name outside the list when others are not allowed.
int ParseOfficer(const std::string& officer, bool allowOthers);
// How often the story texts name each of speakers 0 and 2 to 6, by mood.
extern std::array<std::array<int32_t, 4>, 7> OfficerUseCounts;

// A text with "#" marker lines split into its variants A and B.
void SplitGoodBad(const std::string& text, std::string& a, std::string& b);
int MarkerMode(const std::string& line);
// A line whose first colon stands at position 5 or earlier is a key line.
bool SplitKeyLine(const std::string& line, std::string& key, std::string& value);
