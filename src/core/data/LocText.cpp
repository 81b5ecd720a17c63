/*
 * Holds texts by number and converts UTF-8 to UTF-16. LocFile::Get loads the file on its first
 * call; LoadText cuts it into lines, and SetEntry stores the second quoted field of each line in
 * the slot that Entry later reads. LocText stands apart from those slots and returns the default
 * text it is given. ToWide decodes one character at a time through DecodeUtf8.
 */
#include "core/data/LocText.h"

#include "core/data/TextNumbers.h"
#include "core/files/FileServices.h"
#include "core/files/UnreadableFiles.h"

const char* LocText(int, const char* defaultText) { return defaultText; }

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character and moves past it; never reads past the zero.
// Returns false at the terminating zero, including one that cuts a sequence.
bool DecodeUtf8(const unsigned char*& p, char32_t& out) {
  const unsigned char lead = *p;
  if (lead == 0) return false;
  int more;
  char32_t code;
  // The smallest code that needs this many bytes. A longer form than necessary is refused by it:
  // E0 80 80 decodes to 0, which is below 0x800, and becomes the replacement character.
  char32_t minimum;
  if (lead < 0x80) {
    out = lead;
    ++p;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, code = lead & 0x07, minimum = 0x10000;
  } else {
    out = kReplacement;  // a stray continuation byte or an impossible lead
    ++p;
    return true;
  }
  const unsigned char* q = p + 1;
  for (int i = 0; i < more; ++i, ++q) {
    if (*q == 0) {
      p = q;  // cut short by the end of the text
      return false;
    }
    if ((*q & 0xC0) != 0x80) {
      out = kReplacement;  // the byte that broke the sequence starts the next one
      p = q;
      return true;
    }
    // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    code = (code << 6) | (*q & 0x3F);
  }
  p = q;
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  out = (code < minimum || code > 0x10FFFF || surrogate) ? kReplacement : code;
  return true;
}

}  // namespace

const char16_t* ToWide(const char* text) {
  // One buffer serves all calls, so a result must be used or copied before the next call
  // overwrites it.
  static char16_t buffer[kToWideCapacity];
  int n = 0;
  if (text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    char32_t code;
    while (DecodeUtf8(p, code)) {
      if (code >= 0x10000) {
        // One place is kept for the terminating zero, and a pair is written whole or not at all.
        // For U+1F600 the remainder 0xF600 splits into 0xD83D and 0xDE00.
        if (n + 2 > kToWideCapacity - 1) break;
        code -= 0x10000;
        buffer[n++] = static_cast<char16_t>(0xD800 + (code >> 10));
        buffer[n++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
      } else {
        if (n + 1 > kToWideCapacity - 1) break;
        buffer[n++] = static_cast<char16_t>(code);
      }
    }
  }
  buffer[n] = 0;
  return buffer;
}

LocFile& LocFile::Get() {
  static LocFile file;
  // The initializer runs once, on the first call, so a load that failed is not tried again.
  static const bool loaded = (file.Load(), true);
  (void)loaded;
  return file;
}

void LocFile::Load() {
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadFileWhole("Text/LocFile.csv", &size);
  if (!text) return;
  if (LoadText(std::string(text.get(), size)) == 0)
    ReportUnreadableFile("Text/LocFile.csv", "no line of an identifier and its text");
}

int LocFile::LoadText(const std::string& text) {
  int entries = 0;
  size_t at = text.find('\n');  // the header line
  while (at != std::string::npos) {
    const size_t start = at + 1;
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    at = end;
    // Lines end with a line feed, optionally after a carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The identifier fills the first five characters, the sixth is a separator that is passed over
    // unread, and the fields start at the seventh.
    if (line.size() <= 5) continue;
    if (SetEntry(AtoiC(line.substr(0, 5).c_str()), line.size() > 6 ? line.substr(6) : std::string())) ++entries;
  }
  return entries;
}

bool LocFile::SetEntry(int id, const std::string& rest) {
  if (id < kFirstId || id >= kFirstId + kSlotCount) return false;
  // Counts opening quotes; only text within the second pair is kept. From "KEY","Say \"hi\"" the
  // first field is passed over and the value is Say "hi".
  int field = 0;
  bool quoted = false;
  std::string value;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (!quoted) {
      if (c == '"') {
        quoted = true;
        ++field;
        value.clear();
      }
      continue;
    }
    if (c == '\\' && i + 1 < rest.size()) {
      const char next = rest[++i];
      if (field == 2) value += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      continue;
    }
    if (c == '"') {
      quoted = false;
      if (field == 2) break;
      continue;
    }
    if (field == 2) value += c;
  }
  // A second field whose closing quote is absent is still stored, up to the end of the line. A
  // repeated identifier replaces the earlier text.
  if (field < 2) return false;
  mSlots[id - kFirstId] = value;
  return true;
}

const std::string& LocFile::Entry(int id) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string empty;
  if (id < kFirstId || id >= kFirstId + kSlotCount) return empty;
  return mSlots[id - kFirstId];
}
