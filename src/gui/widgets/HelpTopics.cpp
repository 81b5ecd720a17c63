/*
 * Cuts a plain help text into topics and turns their bodies into markup. Parse feeds ParseLine one
 * line at a time and holds the two flags that live across lines: whether the guide's heading has
 * passed, and whether a quotation is open. Text lines go to the topic opened last, so a topic's
 * title has to come before its icon, summary mark and body. Number runs after the last line, since
 * labels come from the order of the finished titles. The list constructed last is the one Get
 * returns, until it is destroyed.
 */
#include "gui/widgets/HelpTopics.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/data/LocText.h"
#include "core/files/PakFile.h"
#include "gui/widgets/TextElements.h"
#include "render/textures/IconNames.h"

namespace {
HelpTopicList* gList = nullptr;

std::string CutAtLineEnd(const std::string& s) { return s.substr(0, s.find_first_of("\r\n")); }

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool IsChapterTitle(const std::string& title) {
  const size_t dot = title.find('.');
  return dot == std::string::npos || (dot + 1 < title.size() && title[dot + 1] == ' ');
}
}  // namespace

HelpTopicList::HelpTopicList() {
  gList = this;
  Load();
}

HelpTopicList::HelpTopicList(const std::string& text) {
  gList = this;
  Parse(text);
}

HelpTopicList::~HelpTopicList() {
  // A newer list may have taken the pointer over; destroying the older one must not clear it.
  if (gList == this) gList = nullptr;
}

HelpTopicList* HelpTopicList::Get() { return gList; }

void HelpTopicList::Load() {
  FILE* f = PakFOpen("readme.orig", "rb");
  if (!f) return;
  std::string text;
  char line[1024];
  while (PakFGets(line, int(sizeof line), f)) text += line;
  PakFClose(f);
  Parse(text);
}

void HelpTopicList::Parse(std::string text) {
  ReplaceAll(text, "\r", "");
  bool started = false;
  bool quote[1] = {false};
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    // The line feed stays on the line, so ParseLine sees a blank line as size 1. A last line
    // without one runs to the end of the text.
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    ParseLine(text.substr(at, next - at), started, quote);
    at = next;
  }
  Number();
}

void HelpTopicList::ParseLine(const std::string& line, bool& started, bool quoteOpen[1]) {
  if (!started) {
    const std::string first = LocText(10742, "PLAY GUIDE");
    started = line.compare(0, first.size(), first) == 0;
    return;
  }
  HelpTopic* topic = mTopics.empty() ? nullptr : mTopics.back().get();
  if (!line.empty() && line[0] == '#') {
    if (topic) topic->mIcon = FindIconCell(CutAtLineEnd(line.substr(1)).c_str());
    return;
  }
  // "* 5.1 Jobs" and its line feed make 11 characters; the 8 from position 2 give "5.1 Jobs". A
  // starred line without a digit at position 2 goes on to become a heading in the body.
  if (!line.empty() && line[0] == '*' && line.size() > 2 && IsDigit(line[2])) {
    auto t = std::make_unique<HelpTopic>();
    t->mTitle = CutAtLineEnd(line.substr(2, line.size() - 3));
    if (t->mTitle.size() > kTitleLimit) t->mTitle.resize(kTitleLimit);
    t->mIndex = int(mTopics.size());
    mTopics.push_back(std::move(t));
    // A quotation left open in one topic must not turn the next topic's quote marks around.
    quoteOpen[0] = false;
    return;
  }
  if (!topic) return;
  std::string& body = topic->mBody;
  if (body.empty() && line.size() <= 1) return;
  if (line[0] == '.') {
    // Each dot line overwrites the summary with the whole body so far, so the last one decides.
    topic->mSummary = body;
    body += "\n";
    return;
  }
  if (line[0] == '*') {
    std::string heading = line.size() > 2 ? line.substr(2) : "";
    for (char& c : heading) c = char(std::toupper(static_cast<unsigned char>(c)));
    body += "<#000><|2><#><#F93><b1>" + heading + "<b0><#>\n";
    return;
  }
  for (char c : line) {
    if (c == '"') {
      body += quoteOpen[0] ? "<b0><#>" : "<#F93><b1>";
      quoteOpen[0] = !quoteOpen[0];
    } else {
      body += c;
    }
  }
}

// Chapters are counted, not read from the titles. The third chapter gets "3", its first sub-topic
// also "3", and the second "3b", as 96 + 2 is the code of 'b'.
void HelpTopicList::Number() {
  int chapter = 0, sub = 0;
  for (auto& t : mTopics) {
    if (t->mTitle.empty() || !IsDigit(t->mTitle[0])) continue;
    if (IsChapterTitle(t->mTitle))
      ++chapter, sub = 0;
    else
      ++sub;
    t->mLabel = std::to_string(chapter);
    // The label names a picture file: past the 26th sub-topic it stays at
    // "z" rather than running on into other characters.
    if (sub >= 2) t->mLabel += char(96 + std::min(sub, 26));
  }
}

HelpTopic* HelpTopicList::FindTopic(const std::string& key, bool atEnd) {
  for (auto& t : mTopics) {
    const size_t at = t->mTitle.find(key);
    if (at == std::string::npos) continue;
    if (!atEnd || at + key.size() == t->mTitle.size()) return t.get();
  }
  return nullptr;
}

HelpTopic* HelpTopicList::Topic(int index) {
  return index >= 0 && index < int(mTopics.size()) ? mTopics[size_t(index)].get() : nullptr;
}

std::string StripTopicNumber(const std::string& text) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  // For "5.1 Jobs" the first blank after the dot is at 3, which leaves "Jobs". Without a dot, or a
  // blank after it, the text comes back unchanged.
  const size_t blank = text.find(' ', dot + 1);
  return blank == std::string::npos ? text : text.substr(blank + 1);
}

std::string HelpIndexText(const std::string& title) {
  if (title.empty() || !IsDigit(title[0])) return "        - " + title;
  // The whole sub-topic number goes, whatever its number of digits.
  if (!IsChapterTitle(title)) return "   <i1> - " + StripTopicNumber(title) + "<i0>";
  return " " + title;
}
