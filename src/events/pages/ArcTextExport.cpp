/*
 * Writes story texts, line groups or cut strings as simple HTML in which colour shows where one
 * piece ends and the next begins. Each exporter prepares its output file, writes the shared head,
 * appends its pieces and closes the body. The story export uses the same page splitting as
 * SplitTextPages gives its other callers, so its breaks follow the paragraph wrapper in force at
 * the time.
 */
#include "events/pages/ArcTextExport.h"

#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/pages/TextPages.h"
#include "strategy/base/OutputFile.h"

namespace {

void WriteHead(const std::string& file) {
  AppendToFile(file, "%s", "<HEAD><TITLE>Basic HTML Sample Page</TITLE></HEAD>");
  AppendToFile(file, "%s", "<BODY BGCOLOR=\"WHITE\">");
}

void WriteStage(const std::string& file, const StoryEntry& entry, int stage) {
  TextPageList pages;
  SplitTextPages(pages, entry.StageText(stage));
  AppendToFile(file, "<H2>%s x%d</H2>", stage == 0 ? "INTRO" : "OUTRO", static_cast<int>(pages.size()));
  static const char* const kColours[5] = {"000000", "666666", "44AA44", "00DD00", "000088"};
  // Colours repeat after five pages, so the sixth is black again.
  for (size_t i = 0; i < pages.size(); ++i) {
    AppendToFile(file, "<font color = \"%s\">", kColours[i % 5]);
    // Text goes in as a "%s" argument, so a percent sign in it is not taken for a format.
    for (const std::string& line : pages[i]) AppendToFile(file, "%s<br>", line.c_str());
    AppendToFile(file, "%s", "</font>");
  }
}

}  // namespace

void ExportArcText() {
  const StoryDB* db = StoryDB::Get();
  std::string file;
  PrepareOutputFile(file, "Out\\ArcText.html", false);
  WriteHead(file);
  // Without a story database the file still gets its head and closing tag.
  if (db) {
    for (const auto& entry : db->Entries()) {
      if (!entry || entry->mName.empty() || entry->Title().empty()) continue;
      AppendToFile(file, "<H1>%s: %s</H1><br>", entry->mName.c_str(), entry->Title().c_str());
      WriteStage(file, *entry, 0);
      WriteStage(file, *entry, 1);
    }
  }
  AppendToFile(file, "%s", "</body>");
}

void ExportLineGroups(const std::string& path, const std::vector<std::vector<std::string>>& groups) {
  static const char* const kColours[3] = {"FF4444", "44FF44", "4444FF"};
  std::string file;
  PrepareOutputFile(file, path, false);
  WriteHead(file);
  for (size_t g = 0; g < groups.size(); ++g) {
    AppendToFile(file, "<font color = \"%s\">", kColours[g % 3]);
    for (const std::string& line : groups[g]) AppendToFile(file, "%s<br>", line.empty() ? "_" : line.c_str());
    AppendToFile(file, "%s", "</font></br>");
  }
  AppendToFile(file, "%s", "</body>");
}

void ExportCutText(const std::string& path, const std::string& text, const std::vector<size_t>& cuts) {
  static const char* const kColours[5] = {"000000", "666666", "44AA44", "00DD00", "FF0000"};
  std::string file;
  PrepareOutputFile(file, path, false);
  WriteHead(file);
  size_t start = 0, piece = 0;
  // Writes the text from start up to end, then moves start there, so consecutive pieces neither
  // overlap nor leave gaps.
  auto write = [&](size_t end) {
    std::string html;
    for (size_t i = start; i < end; ++i) html += text[i] == '\n' ? std::string("<br>") : std::string(1, text[i]);
    AppendToFile(file, "<font color = \"%s\">%s</font>", kColours[piece < 4 ? piece : 4], html.c_str());
    ++piece;
    start = end;
  };
  for (size_t cut : cuts)
    if (cut > start && cut < text.size()) write(cut);
  write(text.size());
  AppendToFile(file, "%s", "</body>");
}
