#include "hud/SaveSlots.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/saves/SaveSlotNames.h"
#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "gui/tree/Notifications.h"
#include "hud/HUD.h"
#include "hud/ShellLinks.h"

namespace {

constexpr const char* kGameLoadedText = "Game Loaded";

// Magic, version and the two texts at their longest: a header never needs
// more. A file whose header is no game of ours is not read further; one whose
// header reads is then checked whole, up to the largest saved game.
constexpr size_t kHeaderBytes = 4 + 4 + 2 * (4 + SArc::kMaxStringLength);

// The path the slot file opens from: the per-user folder, else the working
// folder, as the game's own load looks for it. Empty when neither holds a
// regular file (a folder, a FIFO or a device in a slot is no save, and is
// opened without blocking to find that out).
std::string OpenSlotFile(const std::string& name, std::vector<unsigned char>& head) {
  std::string path = UserDataPath(name);
  FILE* f = OpenRegularFile(path, "rb");
  if (!f) f = OpenRegularFile(path = name, "rb");
  if (!f) return {};
  head.resize(kHeaderBytes);
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  return path;
}

// The header's name and campaign date, or false for a file that is not a
// game of ours (another magic, a version this game cannot read, texts longer
// than the file). The running game's save version is left as it was.
bool ReadHeaderName(std::vector<unsigned char>& head, std::string& name, std::string& date) {
  const int running = SaveVersion;
  SArc arc(true, head.data(), head.size());
  const auto readHeader = GetShellLinks().readHeader;
  const bool ok = readHeader && readHeader(arc, name, date);
  SaveVersion = running;
  return ok;
}

// At most kSlotNameLimit bytes, with control characters other than the tab
// (the save name's column break) made blanks: the name and the date a slot
// row shows.
std::string CappedName(std::string name) {
  if (name.size() > kSlotNameLimit) name.resize(kSlotNameLimit);
  for (char& c : name)
    if ((static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127) c = ' ';
  return name;
}

bool MenuUp() {
  const HUD* hud = HUD::Get();
  return hud && hud->IsMenuOpen();
}

}  // namespace

std::string SlotDescription(int slot, const std::string& campaignDate, const std::string& fileTime) {
  std::string text;
  if (IsAutoSaveSlot(slot)) text += "<#8AF458>AUTO<#> ";
  if (IsQuickSaveSlot(slot)) text += "<#8FA485>QUICK<#> ";
  // Saves of one campaign share a name until a mission is done: the date in
  // the campaign tells them apart.
  if (!campaignDate.empty()) text += "<#fff>" + campaignDate + "<#>   ";
  if (fileTime.empty()) return text;
  text += IsAutoSaveSlot(slot) ? "<#458>" : IsQuickSaveSlot(slot) ? "<#485>" : "<#fff>";
  return text + fileTime + "<#>";
}

void ReadSlotCatalogue(SlotCatalogue& rows) {
  for (int i = 0; i < int(rows.size()); ++i) {
    SaveSlotInfo& row = rows[size_t(i)];
    row = SaveSlotInfo{};
    row.slot = i;
    std::vector<unsigned char> head;
    const std::string path = OpenSlotFile(SaveSlotName(i), head);
    if (path.empty()) continue;
    std::string name, date;
    if (!ReadHeaderName(head, name, date)) {
      row.damaged = true;
      continue;
    }
    row.name = CappedName(name);
    // The date goes into the row's marked-up second text: a file's own tags
    // are blanked, so it shows as plain text.
    row.date = CappedName(date);
    std::replace_if(row.date.begin(), row.date.end(), [](char c) { return c == '<' || c == '>'; }, ' ');
    // A file cut short, or damaged past its header, is one the load refuses:
    // its row is damaged, not a game a click would not load.
    const auto loads = GetShellLinks().saveFileLoads;
    if (!loads || !loads(SaveSlotName(i))) {
      row.damaged = true;
      continue;
    }
    row.used = true;
    FileTime when{};
    const bool timed = GetFileWriteTime(path, when);
    if (timed) row.time = when.stamp;
    row.description = SlotDescription(i, row.date, timed ? FileTimeToText(when) : std::string());
  }
  // Newest first; rows with no time (free, damaged, or a time that could not
  // be read) keep their slot order after them.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SaveSlotInfo& a, const SaveSlotInfo& b) { return a.time > b.time; });
}

bool SaveSlots::AllEmpty() {
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  return std::none_of(rows.begin(), rows.end(), [](const SaveSlotInfo& row) { return row.used; });
}

int NewestSlot() {
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  return rows[0].used ? rows[0].slot : -1;
}

int NextAutosaveSlot(const SlotCatalogue& rows) {
  int slot = 2;
  for (const SaveSlotInfo& row : rows)
    if (IsAutoSaveSlot(row.slot)) slot = row.slot;
  return slot;
}

void QuickSave() {
  if (!ShellGameExists() || MenuUp()) return;
  if (!CanSaveNow()) return Notify(kCantSaveText);
  Notify(GetShellLinks().saveSlot(0) ? kGameSavedText : kSaveFailedText);
}

void QuickLoad() {
  if (!ShellGameExists() || MenuUp()) return;
  // A refused file says so itself and leaves the game as it was.
  if (!GetShellLinks().loadSlot(0)) return;
  GetShellLinks().resumeGame();
  Notify(kGameLoadedText);
}

void Autosave() {
  if (!ShellGameExists()) return;
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  GetShellLinks().saveSlot(NextAutosaveSlot(rows));
}

float& AutosaveTimer() {
  static float timer = 0.0f;
  return timer;
}

void AutosaveTick(float dt) {
  if (ShellGameIdle()) return;
  float& timer = AutosaveTimer();
  timer += dt;
  if (timer <= kAutosaveSeconds) return;
  // No autosave while a battle, its expedition or the tactical view runs;
  // the timer keeps its value.
  if (!CanSaveNow()) return;
  Autosave();
  timer = 0.0f;
}

