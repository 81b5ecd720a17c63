#pragma once
// Small string operations the data readers share: exact look-ups of a name in
// a list of names (table cells to indices), "|"-separated flag lists, a
// containment test, zero-padded numbers for file names and a filler for
// texts with the two placeholders "<$1>" and "<$2>". Comparisons are exact,
// case-sensitive byte comparisons.

#include <cstdint>
#include <string>

// Name i of a list, null past the last name.
using NameFn = const char* (*)(int index);

// True when part occurs anywhere in text; an empty part always does.
bool StringContains(const std::string& text, const std::string& part);

// The index of the first entry equal to name in a list ending with a null
// entry; -1 when none (no prefix matches).
int FindStringInList(const std::string& name, const char* const* list);
// As FindStringInList over the names the function gives for 0, 1, 2 ...
int FindNameByFn(const std::string& name, NameFn names);
// The same, where an empty text gives -1 at once when emptyGivesNone is set.
int FindNameByFnOpt(const std::string& name, NameFn names, bool emptyGivesNone);

// The names of the enemy class flags, bit i for name i.
const char* CritterFlagName(int index);

// Splits text at every "|" (empty pieces skipped) and sets bit k for each
// piece that is name k of the list; other pieces, and names past bit 63, are
// ignored. Without a list the class flag names are used.
uint64_t ParseFlagList(const std::string& text, NameFn names = CritterFlagName);

// Decimal n after one "0" for each power 10^k (k = 1 .. width - 1) that n is
// below: 5 at width 3 is "005", 1234 stays "1234". Meant for n >= 0.
std::string ZeroPadNumber(int32_t n, int width);

// A copy of text with every "<$1>" replaced by first and every "<$2>" by
// second; inserted strings are not searched again.
std::string FillTemplate(const std::string& text, const std::string& first, const std::string& second);
std::string FillTemplateText(const std::string& text, const std::string& first);
std::string FillTemplateTextInt(const std::string& text, const std::string& first, int32_t n);
std::string FillTemplateInt(const std::string& text, int32_t n);
std::string FillTemplateInts(const std::string& text, int32_t n, int32_t m);

// Look-ups of the same family that the tables may use for their kind columns.
// The index of a text among "Element", "Meta", "Status", "Misc", "Shape"; -1
// when none.
int EffectGroupFromName(const std::string& text);
// The index of a text among the loot kinds "HELMET" .. "MOD"; 5 ("ITEM")
// when none.
int LootKindFromName(const std::string& text);
// Six hexadecimal digits (red, green, blue) as an opaque colour 0xFFRRGGBB;
// a character that is no digit counts as 0; -1 unless the text has exactly
// six characters.
int64_t ColourFromHexText(const std::string& text);
