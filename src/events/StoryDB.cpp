/*
 * Builds the story missions from the arc, mission tree and text sheets and answers questions about
 * their progress. Load reads the sheets; BuildEntries then creates entries from the arcs, fills
 * them in from the tree rows and sorts them, and that order decides how each faction's codes are
 * numbered. Rows and links find their entries through the name index, which is therefore rebuilt
 * after the entries are added and again after the sort. Reset and OpenEntries prepare a new game
 * on the same entries, changing progress and leaving the sheet data alone.
 */
#include "events/StoryDB.h"

#include <algorithm>

#include "core/data/TextNumbers.h"
#include "core/files/UnreadableFiles.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

int32_t EncounterActivationCounter = 0;
std::array<int32_t, 11> ActiveEncounterCounts{};
bool ImmediateStory = false;

namespace {

StoryDB* gStoryDB = nullptr;

// The ordinal counters and search cursors of AssignEncounters, per faction.
std::array<int32_t, 10> gFactionOrdinals{};
std::array<int32_t, 10> gFactionCursors{};

// The StoryArcs rows of each arc slot's text, note and detail (-1: none).
struct ArcSlotRows {
  int text, note, detail;
};
// Slot 0 takes its text from row 1, its note from row 3 and its detail from row 4; slot 4 has only
// a detail, in row 16.
constexpr ArcSlotRows kArcSlotRows[5] = {{1, 3, 4}, {6, 8, -1}, {9, 11, -1}, {12, 14, -1}, {-1, -1, 16}};
// Slot 2 is drawn above slot 0; slots 1 and 3 share a row.
constexpr int kChartRowOfSlot[5] = {1, 2, 0, 2, 3};

// The EncTree columns, in the order of mEncTreeColumns.
enum EncTreeColumn {
  COL_EVENT, COL_ENCOUNTER, COL_ESEQ, COL_ENCCODE, COL_QUEUEENCS, COL_NOTES, COL_SEQUENCE, COL_TRAVEL,
  COL_TRIGGER, COL_LOCTAG, COL_REQSQUAD, COL_IDELAY, COL_ODELAY, COL_NOSCAV, COL_NOREPORT, COL_LOCCOORD,
  COL_COUNT
};
// The enum values index this table, so a new column must be added at the same place in both.
constexpr const char* kEncTreeNames[COL_COUNT] = {"EVENT",   "Encounter", "ESeq",   "EncCode", "QueueEncs", "Notes",
                                                  "Sequence", "Travel",   "Trigger", "LocTag", "ReqSquad", "IDelay",
                                                  "ODelay",  "NoScav",    "NoReport", "LocCoord"};

constexpr const char* kStoryArcsPath = "Words/StoryArcs.csv";
constexpr const char* kEncTreePath = "Words/EncTree.csv";
// The campaign's first mission: the game starts with its battle.
constexpr const char* kFirstMission = "O1";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
std::string From(const std::string& text, size_t at) { return at < text.size() ? text.substr(at) : std::string(); }

}  // namespace

StoryDB* StoryDB::Get() { return gStoryDB; }

StoryDB::StoryDB() {
  gStoryDB = this;
  Load();
}

StoryDB::~StoryDB() {
  mEntries.clear();
  // If a newer database has already taken over the pointer, destroying the older one must not
  // clear it.
  if (gStoryDB == this) gStoryDB = nullptr;
}

void StoryDB::Load() {
  // The story cannot go on without its arcs, its mission tree and its texts.
  const bool arcs = mStoryArcs.LoadCSV(kStoryArcsPath, true);
  const bool tree = mEncTree.LoadCSV(kEncTreePath, true);
  mStoryText.Load("Words/StoryText/content.xml", true);
  // Needs the three sheets above, and must come before the check, which looks the first mission up
  // among the built entries.
  BuildEntries();
  CheckFirstMission(arcs, tree);
  LoadStoryReminders();
  LoadMissionNotes();
  mMinistories.Load("Words/Ministories/content.xml");
  LoadFragments(mMinistories);
  mTechEvents.Load("Words/TechEvents/content.xml");
  LoadTechEvents(mTechEvents);
}

void StoryDB::BuildEntries() {
  mEntries.clear();
  mByName.clear();
  mEncTreeColumns.clear();
  LoadArcs();
  AddFixedEntries();
  // ReadEncTreeRow finds its entry by name, so the index has to stand before the first row is
  // read.
  IndexNames();
  FindEncTreeColumns();
  for (int row = 1; row < mEncTree.RowCount(); ++row) ReadEncTreeRow(row);
  for (int sheet = 0; sheet < mStoryText.Count(); ++sheet) LoadStoryTexts(mStoryText.At(sheet));
  // Entries without an EncTree row (ESeq -1) come first; equal keys keep
  // their load order, so every run sorts alike.
  std::stable_sort(mEntries.begin(), mEntries.end(),
                   [](const std::unique_ptr<StoryEntry>& a, const std::unique_ptr<StoryEntry>& b) {
                     return a->mESeq < b->mESeq;
                   });
  // The sort can change which of two entries with the same name comes first, and the index keeps
  // the first.
  IndexNames();
  AssignEncounters();
}

void StoryDB::LoadArcs() {
  for (int column = 2; column < mStoryArcs.ColumnCount(); ++column) {
    for (int slot = 0; slot < 5; ++slot) {
      const ArcSlotRows& rows = kArcSlotRows[slot];
      auto cell = [&](int row) -> const std::string& { return mStoryArcs.CellText(column, row); };
      const std::string& text = cell(rows.text);
      const std::string& note = cell(rows.note);
      const std::string& detail = cell(rows.detail);
      // A slot whose three cells are all empty in this column gets no entry.
      if (!text.empty() || !note.empty() || !detail.empty()) AddEntry(slot, column, text, note, detail);
    }
  }
}

StoryEntry* StoryDB::AddEntry(int slot, int column, const std::string& arcText, const std::string& note,
                              const std::string& detail) {
  auto entry = std::make_unique<StoryEntry>();
  entry->mArcSlot = slot;
  entry->mArcColumn = column;
  entry->mArcText = arcText;
  entry->mName = MissionCodeOf(arcText);
  entry->mArcNote = note;
  entry->mArcDetail = detail;
  // Each column is 21 / 17 * 64 * 3, about 237.2 units wide, and x is its middle: column 2 gives
  // 1.5 * 237.2, about 355.8, and column 3 about 592.9.
  entry->mChartX = (static_cast<float>(column) - 0.5f) * 21.0f / 17.0f * 64.0f * kStoryChartScale;
  entry->mChartY = 128.0f * static_cast<float>(kChartRowOfSlot[slot]);
  mEntries.push_back(std::move(entry));
  // The vector holds pointers to the entries, so this address stays good when the vector grows or
  // is sorted; the name index and the links between entries rely on that.
  return mEntries.back().get();
}

void StoryDB::AddFixedEntries() {
  // The name is set again afterwards because AddEntry derives it through MissionCodeOf.
  for (const char* name : {"INTRO", "TRUEMISSION", "OUTRO"}) AddEntry(0, -1, name, "", "")->mName = name;
}

void StoryDB::FindEncTreeColumns() {
  mEncTreeColumns.clear();
  std::string missing;
  for (int column = 0; column < COL_COUNT; ++column) {
    const char* name = kEncTreeNames[column];
    // FindColumn gives 0 for a name the header lacks: that column reads as
    // empty, not as the event names of column 0.
    const int found = mEncTree.FindColumn(0, name);
    // A result of 0 counts only when the first header cell really bears the name.
    const bool there = found > 0 || mEncTree.CellText(0, 0) == name;
    mEncTreeColumns.push_back(there ? found : -1);
    if (!there) missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  // A sheet without rows would list all its columns as missing, so it is not reported here.
  if (!missing.empty() && mEncTree.RowCount() > 0)
    ReportUnreadableFile(kEncTreePath, "no column " + missing + " in its header; those cells read as empty");
}

void StoryDB::CheckFirstMission(bool arcs, bool tree) {
  const StoryEntry* first = FindEntry(kFirstMission);
  if (arcs && !first) {
    ReportGameDataFault(kStoryArcsPath, std::string("no first mission (") + kFirstMission + ") in its arcs");
    return;
  }
  // Faults are reported only against a sheet that was read; if the arcs failed to load, a missing
  // first mission ends the check silently.
  if (!tree || !first) return;
  if (first->mESeq < 0)
    ReportGameDataFault(kEncTreePath, std::string("no row for the first mission (") + kFirstMission + ")");
  else if (first->mEncounterName.empty() && first->mEncCode.mFaction < 0)
    ReportGameDataFault(kEncTreePath, std::string("the first mission (") + kFirstMission + ") names no encounter");
}

void StoryDB::ReadEncTreeRow(int row) {
  auto cell = [&](int column) -> const std::string& { return mEncTree.CellText(mEncTreeColumns[column], row); };
  const std::string& name = cell(COL_EVENT);
  // Unnamed entries share the empty key in the index, so an empty cell must not reach the look-up.
  if (name.empty()) return;
  StoryEntry* entry = FindEntry(name);
  if (!entry) return;

  entry->mEncounterName = cell(COL_ENCOUNTER);
  entry->mRaid = entry->mEncounterName == "OrmholdRaid";
  entry->mESeq = AtoiC(cell(COL_ESEQ).c_str());
  entry->mEncCode = ParseEncCode(cell(COL_ENCCODE));
  ParseQueueEncs(cell(COL_QUEUEENCS), entry->mQueueEncs);
  entry->mNotes = cell(COL_NOTES);
  entry->mSequence = cell(COL_SEQUENCE);
  entry->mTravel = cell(COL_TRAVEL);
  entry->mTrigger = cell(COL_TRIGGER);
  entry->mLocTag = cell(COL_LOCTAG);
  entry->mReqSquad = cell(COL_REQSQUAD);
  StoryEntry::SetDelay(cell(COL_IDELAY), entry->mIntroDelay, nullptr);
  StoryEntry::SetDelay(cell(COL_ODELAY), entry->mOutcomeDelay, &entry->mOutcomeTied);
  entry->mNoScav = cell(COL_NOSCAV) == "1";
  entry->mNoReport = cell(COL_NOREPORT) == "1";
  // An empty cell leaves the entry's existing value, where AtoiC would overwrite it.
  if (!cell(COL_LOCCOORD).empty()) entry->mLocCoord = AtoiC(cell(COL_LOCCOORD).c_str());

  const std::string& travel = entry->mTravel;
  // The digit is read at position 8, after "Upgrade" and one space: "Upgrade 3" grants 3, and
  // "Upgrade" alone gives 0. Only one digit is read.
  if (travel.rfind("Upgrade", 0) == 0) entry->mUpgradeGranted = travel.size() > 8 ? AtoiC(travel.substr(8, 1).c_str()) : 0;
  const std::string& sequence = entry->mSequence;
  const size_t ellipsis = sequence.find("... ");
  if (ellipsis != std::string::npos) {
    // Everything after the "... " must be the exact name of an entry: "Truce... O12" links to O12
    // with kind 1. An unknown name leaves the link null.
    entry->mLinked = FindEntry(sequence.substr(ellipsis + 4));
    entry->mLinkKind = Contains(sequence, "Truce") ? 1 : Contains(sequence, "Captured") ? 2 : 0;
  }
  // Tested before the plain "Req ", which this text also contains. "Req Upgrade 2" yields upgrade
  // 2 from position 12 and the prefix "Upgrade 2" from position 4. The search sees only the travel
  // cells read so far, so the row granting the upgrade must stand higher in the sheet.
  if (Contains(travel, "Req Upgrade")) {
    entry->mRequirementKind = 0;
    entry->mRequiredUpgrade = AtoiC(From(travel, 12).c_str());
    entry->mRequired = FindEntryByTravelPrefix(From(travel, 4));
  } else if (Contains(travel, "Req ")) {
    entry->mRequirementKind = 1;
    entry->mRequired = FindEntry(From(travel, 4));
  }
}

void StoryDB::AssignEncounters() {
  gFactionOrdinals.fill(0);
  gFactionCursors.fill(0);
  auto bind = [](EncCode& code) {
    if (code.mFaction < 0 || code.mFaction >= 10) return;
    // Counting starts at 1. If one entry has a code of faction 3 and queues codes of factions 3
    // and 5, they get 1, 2 and 1; the next code of faction 3 gets 3.
    code.mOrdinal = ++gFactionOrdinals[code.mFaction];
    // The game binds the code to the encounter when the map's encounters are
    // set up (BindStoryEncounters): the ordinal-th of its faction in the table.
  };
  for (const auto& entry : mEntries) {
    bind(entry->mEncCode);
    for (EncCode& queued : entry->mQueueEncs) bind(queued);
  }
}

void StoryDB::CountActiveEncounters() {
  ActiveEncounterCounts.fill(0);
  // The encounter table must exist before this is called.
  const WorldEncounters& table = *WorldEncounters::Get();
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    const int32_t faction = table.Faction(e), site = table.Site(e);
    if (!table.IsActive(e) || table.IsFinished(e) || faction < 0 || faction >= 10) continue;
    // A site number outside the list yields no cell, and the encounter is then not counted.
    const MapCell* cell = site >= 0 && site < static_cast<int32_t>(SiteList().size()) ? RWorldMap::Get().CellAt(GetSite(site).mCell) : nullptr;
    if (cell && cell->Has(CELL_SHOWN)) ++ActiveEncounterCounts[static_cast<size_t>(faction)];
  }
  // Added after the loop, when the single counts are final: 2, 1 and 4 for factions 1, 7 and 8
  // make 7.
  ActiveEncounterCounts[10] = ActiveEncounterCounts[7] + ActiveEncounterCounts[8] + ActiveEncounterCounts[1];
}

void StoryDB::IndexNames() {
  mByName.clear();
  // emplace ignores a name already present, so the earliest entry keeps it.
  for (const auto& entry : mEntries) mByName.emplace(entry->mName, entry.get());
}

StoryEntry* StoryDB::FindEntry(const std::string& name) const {
  const auto found = mByName.find(name);
  return found == mByName.end() ? nullptr : found->second;
}

// Goes through the entries in their current order and returns the first match; an empty prefix
// would match the very first entry.
StoryEntry* StoryDB::FindEntryByTravelPrefix(const std::string& prefix) const {
  for (const auto& entry : mEntries)
    if (entry->mTravel.rfind(prefix, 0) == 0) return entry.get();
  return nullptr;
}

void StoryDB::Reset() {
  for (const auto& entry : mEntries) {
    entry->mNumber = entry->mChosenOption = entry->mOutcomeVariant = -1;
    // OpenEntries picks up exactly this status, so it has to run after the reset.
    entry->mStatus = STORY_CLEARED;
    entry->mEncSuppressed = false;
  }
  EncounterActivationCounter = 0;
  for (auto& fragment : mFragments) {
    fragment->mUnlocked = false;
    fragment->mUnread = true;
  }
  MostRecentFragment = -1;
}

void StoryDB::OpenEntries() {
  // Entries without a name are chart cells only: saves find entries by name,
  // so those stay as the reset left them and a loaded game matches its save.
  for (const auto& entry : mEntries)
    if (entry->mStatus == STORY_CLEARED && !entry->mName.empty()) entry->mStatus = STORY_LOCKED;
}

std::string StoryDB::LatestMissionTitle() const {
  const StoryEntry* latest = nullptr;
  for (const auto& entry : mEntries)
    if (entry->IsDone() && (!latest || entry->mNumber >= latest->mNumber)) latest = entry.get();
  if (!latest) return {};
  std::string title = latest->Title();
  // A title of 25 characters stays whole; one of 30 becomes 28 with the dots.
  if (title.size() > 25) title = title.substr(0, 25) + "...";
  return title;
}

// Without a database, or for an unknown name, the answer is false.
bool IsStoryEntryDone(const std::string& name) {
  const StoryDB* db = StoryDB::Get();
  const StoryEntry* entry = db ? db->FindEntry(name) : nullptr;
  return entry && entry->IsDone();
}
