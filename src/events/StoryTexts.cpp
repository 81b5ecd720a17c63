// The words of the story missions: the story-text sheets, their good and bad
// variants, the officers, and the keyed reminder and mission-note files.

#include "core/files/LineReader.h"
#include "core/files/UnreadableFiles.h"
#include "events/StoryDB.h"
#include "events/story/SpeakerPortraits.h"
#include "research/ResearchTexts.h"

const char* const kSpeakerNames[kSpeakerCount] = {"Sparks", "5pArkz", "Patch",   "Duster", "Hammer", "Athena",
                                                  "Bonehawk", "Ladybug", "Redeye", "Jade Sword", "King", "The Arcane"};

// Rows are speakers 0 to 6 and columns moods 0 to 3; row 1 stays at zero because ParseOfficer
// skips that speaker.
std::array<std::array<int32_t, 4>, 7> OfficerUseCounts{};

// Strips a mood suffix and looks the rest up by exact name: "Patch!" gives speaker 2 with mood 3.
// Empty text returns early, as name.back() needs at least one character.
bool ReadOfficer(const std::string& officer, bool allowOthers, OfficerMark& mark) {
  mark = OfficerMark{};
  if (officer.empty()) {
    mark.speaker = 11;
    return true;
  }
  if (officer == "n/a") {
    mark.speaker = kNoSpeaker;
    mark.mood = 0;
    return true;
  }
  std::string name = officer;
  switch (name.back()) {
    case '+': mark.mood = 0; break;
    case '-': mark.mood = 2; break;
    case '!': mark.mood = 3; break;
    default: break;
  }
  // Mood 1 means no suffix was found, so the name stays whole.
  if (mark.mood != 1) name.pop_back();
  for (int i = 0; i < kSpeakerCount; ++i)
    if (name == kSpeakerNames[i]) {
      mark.speaker = i;
      return true;
    }
  // The mood is already set here, so an unknown name accepted as speaker 0 keeps the mood of its
  // suffix.
  if (!allowOthers) return false;
  mark.speaker = 0;
  return true;
}

int ParseOfficer(const std::string& officer, bool allowOthers) {
  OfficerMark mark;
  if (!ReadOfficer(officer, allowOthers, mark)) return -1;
  // The test keeps the index inside the seven rows, as named speakers go up to 11. Counts add up
  // over calls, so resolving an entry twice counts its officers twice.
  if (mark.speaker == 0 || (mark.speaker >= 2 && mark.speaker <= 6)) ++OfficerUseCounts[mark.speaker][mark.mood];
  return PortraitIndex(mark.speaker, mark.mood);
}

// The result is a bit mask: 1 for the first text, 2 for the second, 3 for both. Bracketed marks
// win over the words, and a "#" line with neither goes back to both.
int MarkerMode(const std::string& line) {
  if (line.find("[A]") != std::string::npos) return 1;
  if (line.find("[B]") != std::string::npos) return 2;
  if (line.find("#GOOD") != std::string::npos) return 1;
  if (line.find("#BAD") != std::string::npos) return 2;
  return 3;
}

void SplitGoodBad(const std::string& text, std::string& a, std::string& b) {
  // Without any "#" the text goes to a unchanged, and b keeps what it held.
  if (text.find('#') == std::string::npos) {
    a = text;
    return;
  }
  a.clear();
  b.clear();
  int mode = 3;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line[0] == '#') {
      mode = MarkerMode(line);
      continue;
    }
    // The lines "Hi", "#GOOD", "Yes", "#BAD", "No" give a the lines "Hi" and "Yes", and b the
    // lines "Hi" and "No".
    if (mode & 1) a += line + "\n";
    if (mode & 2) b += line + "\n";
  }
}

void StoryDB::LoadStoryTexts(const Sheet& sheet) {
  const int event = sheet.FindRow("EVENT");
  const int title = sheet.FindRow("TITLE");
  const int introOfficer = sheet.FindRow("OFFICER", 0);
  const int outcomeOfficer = sheet.FindRow("OFFICER", 1);
  const int intro = sheet.FindRow("INTRO MESSAGE");
  const int outcome = sheet.FindRow("OUTCOME MESSAGE");
  const int choiceA = sheet.FindRow("CHOICE A");
  const int choiceB = sheet.FindRow("CHOICE B");
  for (int column = 1; column < sheet.ColumnCount(); ++column) {
    const std::string& name = sheet.CellText(column, event);
    if (name.empty()) continue;
    StoryEntry* entry = FindEntry(name);
    if (!entry) continue;
    entry->mTitle = sheet.CellText(column, title);
    entry->mIntroOfficer = sheet.CellText(column, introOfficer);
    SplitGoodBad(sheet.CellText(column, intro), entry->mIntroA, entry->mIntroB);
    entry->mOutcomeOfficer = sheet.CellText(column, outcomeOfficer);
    SplitGoodBad(sheet.CellText(column, outcome), entry->mOutcomeA, entry->mOutcomeB);
    entry->mChoiceA = sheet.CellText(column, choiceA);
    entry->mChoiceB = sheet.CellText(column, choiceB);
    // Must follow both officer assignments, whose names it turns into portraits.
    entry->ResolveSpeakers();
  }
}

bool SplitKeyLine(const std::string& line, std::string& key, std::string& value) {
  const size_t colon = line.find(':');
  // Limits keys to five characters, so that a colon further into a sentence stays part of the
  // text.
  if (colon == std::string::npos || colon > 5) return false;
  key = line.substr(0, colon);
  value = TrimText(line.substr(colon + 1));
  return true;
}

namespace {

// Key lines select an entry and start its text; other lines, blank ones
// too, continue the selected text. The field is trimmed once all is read.
void ReadKeyedTexts(const StoryDB& db, const char* path, std::string StoryEntry::*field) {
  StoryEntry* selected = nullptr;
  bool keyed = false;
  // Blank lines must reach the callback to separate paragraphs. The flag outlives this call, so it
  // is set back to true after the read.
  SkipBlankLines = false;
  const bool opened = ReadDataLines(path, [&](const std::string& line) {
    std::string key, value;
    if (SplitKeyLine(line, key, value)) {
      keyed = true;
      // An unknown key leaves selected null, so the lines under it are dropped until a known key
      // comes.
      selected = db.FindEntry(key);
      if (selected) selected->*field = value;
      return;
    }
    if (!selected) return;
    std::string& text = selected->*field;
    if (!text.empty()) text += "\n";
    text += TrimText(line);
  });
  SkipBlankLines = true;
  // A file without a single key line gives no entry its text.
  if (opened && !keyed) ReportUnreadableFile(path, "no line of an event key and a colon");
  for (const auto& entry : db.Entries()) entry.get()->*field = TrimText(entry.get()->*field);
}

}  // namespace

void StoryDB::LoadStoryReminders(const char* path) { ReadKeyedTexts(*this, path, &StoryEntry::mReminder); }

void StoryDB::LoadMissionNotes(const char* path) {
  // Clearing first means an entry the file does not name ends up with no notes.
  for (const auto& entry : mEntries) entry->mMissionNotes.clear();
  ReadKeyedTexts(*this, path, &StoryEntry::mMissionNotes);
}
