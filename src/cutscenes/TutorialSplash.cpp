/*
 * Turns tip-card text into TutorialSplash records, line by line. Both entry points feed the same
 * line handler, which starts a card, sets a field of the last card or appends converted text to
 * it. The last card in the vector is the only state between lines, so their order matters and
 * anything before the first card is dropped.
 */
#include "cutscenes/TutorialSplash.h"

#include "core/files/LineReader.h"
#include "core/files/UnreadableFiles.h"
#include "cutscenes/ScriptLines.h"
#include "gui/text/Tag.h"
#include "render/textures/IconNames.h"
#include "research/ResearchTexts.h"

namespace {

constexpr int kQueryIcon = 360;

void AddSplashLine(std::vector<TutorialSplash>& cards, const std::string& raw) {
  const std::string line = TrimText(raw);
  const auto value = [&](const char* key, std::string& out) { return ValueAfterKey(line, key, out); };
  std::string v;
  if (value("Task: ", v)) {
    // The name serves as the title until a title line replaces it.
    cards.push_back(TutorialSplash{v, v, std::string(), -1});
  } else if (value("Title: ", v)) {
    if (!cards.empty()) cards.back().title = v;
  } else if (value("Icon: ", v)) {
    if (!cards.empty()) cards.back().icon = FindIconCell(v.c_str());
  } else if (!cards.empty()) {
    std::string& text = cards.back().text;
    if (!text.empty()) text += '\n';
    text += ConvertSplashText(line);
  }
}

}  // namespace

std::string ConvertSplashText(const std::string& line) {
  std::string out;
  bool open = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      out += open ? "<b0><#>" : "<#F93><b1>";
      open = !open;
    } else if (c == '?' && i + 1 < line.size() && line[i + 1] == '?') {
      out += MakeSmallIconTag(kQueryIcon);
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<TutorialSplash> ParseSplashes(const char* text) {
  std::vector<TutorialSplash> cards;
  ReadBufferLines(text, [&](const std::string& line) { AddSplashLine(cards, line); }, nullptr);
  return cards;
}

std::vector<TutorialSplash> LoadSplashes(const char* path) {
  std::vector<TutorialSplash> cards;
  // An empty result is reported only when the read itself succeeded.
  if (ReadDataLines(path, [&](const std::string& line) { AddSplashLine(cards, line); }) && cards.empty())
    ReportUnreadableFile(path, "no splash card in it");
  return cards;
}
