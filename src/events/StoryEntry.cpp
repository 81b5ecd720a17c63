/*
 * Turns text cells of the story sheets into the values a story entry holds, and derives what the
 * chart and messages show from them. ParseQueueEncs cuts a list into pieces and hands each to
 * ParseEncCode. ResolveSpeakers reads the officer names, so it has to run after they are filled
 * in.
 */
#include "events/StoryEntry.h"

#include "battle/FactionTable.h"
#include "core/data/TextNumbers.h"
#include "events/StoryDB.h"
#include "events/story/SpeakerPortraits.h"

std::string MissionCodeOf(const std::string& arcText) {
  const std::string code = arcText.substr(0, arcText.find(':'));
  if (code.size() < 2 || code.size() > 3 || code[0] < 'A' || code[0] > 'Z') return {};
  for (size_t i = 1; i < code.size(); ++i)
    if (code[i] < '0' || code[i] > '9') return {};
  return code;
}

EncCode ParseEncCode(const std::string& text) {
  EncCode code;
  const size_t x = text.find('x');
  code.mFaction = FactionFromLetter(text.substr(0, x));
  code.mCount = 1;
  if (x != std::string::npos) {
    const size_t next = text.find('x', x + 1);
    // The count ends at a second "x", so "x3x9" gives 3.
    code.mCount = AtoiC(text.substr(x + 1, next == std::string::npos ? std::string::npos : next - x - 1).c_str());
  }
  return code;
}

void ParseQueueEncs(const std::string& text, std::vector<EncCode>& out) {
  out.clear();
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    // An empty piece (an empty cell, or ";;") names no encounter.
    if (end > at) {
      EncCode code = ParseEncCode(text.substr(at, end - at));
      const int32_t copies = code.mCount;
      code.mCount = 0;
      // A zero or negative count queues nothing.
      for (int32_t i = 0; i < copies && out.size() < kMaxQueuedEncs; ++i) out.push_back(code);
    }
    at = end + 1;
  }
}

void StoryEntry::SetDelay(const std::string& cell, int32_t& delay, bool* tied) {
  if (cell.empty()) return;
  // Without a tied flag, "T" falls to the number branch. The flag is only set here, not cleared.
  if (tied && cell == "T") {
    delay = 0;
    *tied = true;
  } else if (cell == "S") {
    delay = 2;
  } else if (cell == "M") {
    delay = 4;
  } else if (cell == "L") {
    delay = 8;
  } else {
    delay = AtoiC(cell.c_str());
  }
}

uint32_t StoryEntry::ChartColour() const {
  static const uint32_t kSlotColours[5] = {0xFFFFFF00u, 0xFF00FF00u, 0xFF0000FFu, 0xFF880088u, 0xFF884400u};
  uint32_t colour = mArcSlot >= 0 && mArcSlot < 5 ? kSlotColours[mArcSlot] : kSlotColours[0];
  // The mask lowers only the alpha, from FF to 88. A column of -1 leaves remainder -1, so it keeps
  // full strength.
  if (mArcColumn % 2 == 0) colour &= 0x88FFFFFFu;
  return colour;
}

std::string StoryEntry::ChartText() const {
  std::string text;
  for (const std::string* part : {&mArcText, &mArcNote, &mArcDetail})
    if (!part->empty()) text += "T: " + *part + "\n\n";
  return text;
}

void StoryEntry::ResolveSpeakers() {
  mIntroPortrait = ParseOfficer(mIntroOfficer, false);
  mOutcomePortrait = ParseOfficer(mOutcomeOfficer, false);
  // Comes after the parse so that V6 gets this portrait whatever its intro officer says.
  if (mName == "V6") mIntroPortrait = PortraitIndex(1, 0);
}
