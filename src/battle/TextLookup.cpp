/*
 * Turns names from data tables into indices, bit masks and colours, and builds numbered or
 * filled-in texts. The look-ups scan a list in order until its null end, so an entry's place is
 * its value and reordering a list changes what the data means. ParseFlagList builds on the same
 * scan, and the FillTemplate variants convert their numbers and share one filler.
 */
#include "battle/TextLookup.h"

#include <cstdint>
#include <iterator>

#include "core/math/NumberText.h"

namespace {

// The position is the flag's bit: WALK is bit 0 and CRE bit 17.
const char* const kCritterFlagNames[] = {"WALK",  "TURRET", "FLY",   "HOVER", "LARGE", "AGILE",
                                         "HEAVY", "REGEN",  "SHIP",  "CAST",  "MAGIC", "GRUNT",
                                         "ELITE", "LEAD",   "BOSS",  "HUM",   "MEC",   "CRE",
                                         nullptr};

const char* const kEffectGroups[] = {"Element", "Meta", "Status", "Misc", "Shape", nullptr};

// ITEM has to stay at index 5, the fallback LootKindFromName returns as a literal.
const char* const kLootKinds[] = {"HELMET", "ARMOR",    "MELEE",    "RANGED",    "THROWN", "ITEM",  "AMMO",
                                  "CREDITS", "SPELL",   "GREY",     "CULTURE",   "SAMPLE", "COMPOUND",
                                  "PLANT",  "CULT",     "MACHINIST", "FOOD",     "TEXTILES", "MISC", "MOD",
                                  nullptr};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

bool StringContains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int FindStringInList(const std::string& name, const char* const* list) {
  for (int i = 0; list[i]; ++i)
    if (name == list[i]) return i;
  return -1;
}

int FindNameByFn(const std::string& name, NameFn names) {
  // The function must give null at some index, or an unknown name never ends the loop.
  for (int i = 0; const char* entry = names(i); ++i)
    if (name == entry) return i;
  return -1;
}

int FindNameByFnOpt(const std::string& name, NameFn names, bool emptyGivesNone) {
  if (emptyGivesNone && name.empty()) return -1;
  return FindNameByFn(name, names);
}

const char* CritterFlagName(int index) {
  // Leaves out the closing null; index 18 then yields null, which ends a scan by function.
  constexpr int count = static_cast<int>(std::size(kCritterFlagNames)) - 1;
  return index >= 0 && index < count ? kCritterFlagNames[index] : nullptr;
}

uint64_t ParseFlagList(const std::string& text, NameFn names) {
  uint64_t flags = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    if (bar > start) {
      // Pieces are not trimmed, so "FLY | BOSS" sets nothing, while "FLY|BOSS" sets bits 2 and 14,
      // 16388. The limit below keeps the shift within 64 bits.
      const int bit = FindNameByFn(text.substr(start, bar - start), names);
      if (bit >= 0 && bit < 64) flags |= uint64_t{1} << bit;
    }
    start = bar + 1;
  }
  return flags;
}

std::string ZeroPadNumber(int32_t n, int width) {
  std::string out;
  int64_t power = 1;
  for (int k = 1; k < width; ++k) {
    power *= 10;
    if (n < power) out += '0';
    // Stops before the power can overflow 64 bits. For 42 at width 5, only 100, 1000 and 10000
    // exceed it, giving "00042".
    if (power > INT32_MAX) {  // every later power is above any n too
      for (++k; k < width; ++k) out += '0';
      break;
    }
  }
  return out + IntToString(n);
}

std::string FillTemplate(const std::string& text, const std::string& first, const std::string& second) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Near the end compare sees only the characters left, so a cut-off placeholder is copied as
    // plain text.
    if (text.compare(i, 4, "<$1>") == 0) {
      out += first;
      i += 4;
    } else if (text.compare(i, 4, "<$2>") == 0) {
      out += second;
      i += 4;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string FillTemplateText(const std::string& text, const std::string& first) {
  // The empty second text removes any "<$2>".
  return FillTemplate(text, first, std::string());
}
std::string FillTemplateTextInt(const std::string& text, const std::string& first, int32_t n) {
  return FillTemplate(text, first, IntToString(n));
}
std::string FillTemplateInt(const std::string& text, int32_t n) {
  return FillTemplate(text, IntToString(n), std::string());
}
std::string FillTemplateInts(const std::string& text, int32_t n, int32_t m) {
  return FillTemplate(text, IntToString(n), IntToString(m));
}

int EffectGroupFromName(const std::string& text) { return FindStringInList(text, kEffectGroups); }

int LootKindFromName(const std::string& text) {
  const int kind = FindStringInList(text, kLootKinds);
  return kind < 0 ? 5 : kind;
}

// The wider result keeps opaque white, 0xFFFFFFFF, distinct from the -1 for failure.
int64_t ColourFromHexText(const std::string& text) {
  if (text.size() != 6) return -1;
  // Six shifts of four bits carry this to the top byte: "1A2B3C" becomes 0xFF1A2B3C.
  uint32_t colour = 0xFF;
  for (char c : text) colour = (colour << 4) | static_cast<uint32_t>(HexDigit(c));
  return colour;
}
