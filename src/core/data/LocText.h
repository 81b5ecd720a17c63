#pragma once
// Texts of the window and the options screen, asked for by identifier with
// their built-in default, and the UTF-8 to UTF-16 conversion their controls
// need. The localisation table "Text/LocFile.csv" can be loaded, but the
// lookup gives the default text.

#include <array>
#include <memory>
#include <string>

// The default text.
const char* LocText(int id, const char* defaultText);

constexpr int kToWideCapacity = 512;  // wide characters, the terminator included

// The UTF-8 text as zero-terminated UTF-16 in one static buffer that every
// call overwrites; callers copy it before the next call. Characters beyond
// the plane of 16-bit units become surrogate pairs; malformed sequences
// become U+FFFD; a sequence cut short by the terminating zero ends the text
// there. A text that does not fit is cut at 511 units, never inside a pair.
const char16_t* ToWide(const char* text);

class LocFile {
 public:
  static constexpr int kFirstId = 10000;
  static constexpr int kSlotCount = 2000;

  // Made on first use, which loads the file; destroyed at exit.
  static LocFile& Get();

  // Reads "Text/LocFile.csv" whole and fills the slots; a missing file
  // leaves them empty, one that gives no entry is reported as unreadable.
  void Load();
  // Fills the slots from the file's text: a header line, then lines of a
  // five-digit identifier, a separator and quoted fields, the second of
  // which is the text. The number of entries set.
  int LoadText(const std::string& text);
  // Parses one line's quoted fields into the identifier's slot; identifiers
  // outside 10000 to 11999 are ignored. True when the slot was set.
  bool SetEntry(int id, const std::string& rest);

  // The slot's text, empty when unset or outside the table.
  const std::string& Entry(int id) const;

 private:
  LocFile() = default;
  std::array<std::string, kSlotCount> mSlots;
};
