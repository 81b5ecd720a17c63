// The family names of the system's TrueType and OpenType files, read from
// each file's "name" table (no font library needed for a list of names).

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/OsPath.h"
#include "render/engine/InstalledFonts.h"

namespace {

// A view of a whole font file, which it does not own. The readers take big-endian values and test
// nothing, so Has must have approved the range first.
struct Bytes {
  const std::vector<uint8_t>& d;
  // Subtracts instead of adding, because at + n could wrap around for a large offset.
  bool Has(size_t at, size_t n) const { return at <= d.size() && n <= d.size() - at; }
  uint16_t U16(size_t at) const { return uint16_t(d[at] << 8 | d[at + 1]); }
  uint32_t U32(size_t at) const { return uint32_t(U16(at)) << 16 | U16(at + 2); }
};

// Family name (name id 1) of the font whose offset table starts at `base`:
// the Windows English record (UTF-16 big-endian, kept when ASCII), else the
// Macintosh Roman one.
std::string FamilyAt(const Bytes& b, size_t base) {
  if (!b.Has(base, 12)) return {};
  int tables = b.U16(base + 4);
  for (int t = 0; t < tables; ++t) {
    // Table records are 16 bytes each after the 12-byte header, so the third one starts at base +
    // 44.
    size_t rec = base + 12 + size_t(t) * 16;
    if (!b.Has(rec, 16)) return {};
    if (b.U32(rec) != 0x6E616D65u) continue;  // "name"
    // Table offsets count from the start of the file, not from `base`, which matters for fonts
    // inside a collection.
    size_t table = b.U32(rec + 8);
    if (!b.Has(table, 6)) return {};
    int count = b.U16(table + 2);
    size_t strings = table + b.U16(table + 4);
    std::string mac;
    for (int i = 0; i < count; ++i) {
      size_t r = table + 6 + size_t(i) * 12;
      // A count larger than the data ends the search but keeps a Macintosh name already found.
      if (!b.Has(r, 12)) break;
      int platform = b.U16(r), language = b.U16(r + 4), nameId = b.U16(r + 6);
      size_t len = b.U16(r + 8), off = strings + b.U16(r + 10);
      if (nameId != 1 || !b.Has(off, len)) continue;
      // A Windows name is returned at once, while a Macintosh one is only remembered, so the order
      // of the records does not matter.
      if (platform == 3 && language == 0x409) {
        std::string s;
        for (size_t k = 0; k + 1 < len; k += 2) {
          uint16_t c = b.U16(off + k);
          // The bytes 00 41 become 'A'; a unit outside ASCII becomes '?'.
          s += c < 0x80 ? char(c) : '?';
        }
        if (!s.empty()) return s;
      } else if (platform == 1 && mac.empty()) {
        mac.assign(b.d.begin() + long(off), b.d.begin() + long(off + len));
      }
    }
    return mac;
  }
  return {};
}

void Scan(const std::string& folder, int depth, std::vector<std::string>& out) {
  // The starting folder has depth 0, so folders up to eight levels below it are read.
  if (depth > 8) return;
  for (const os::DirEntry& e : os::ListFolder(folder)) {
    std::string path = folder + "/" + e.name;
    struct stat st;
    // lstat does not follow links, and links are skipped, so a linked folder cannot lead into an
    // endless walk.
    if (lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    if (S_ISDIR(st.st_mode)) {
      Scan(path, depth + 1, out);
      continue;
    }
    std::string ext = e.name.size() > 4 ? e.name.substr(e.name.size() - 4) : "";
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") continue;
    // The whole file is read into memory below, hence the limit of 64 MiB.
    if (st.st_size > (64 << 20)) continue;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes b{data};
    if (!b.Has(0, 12)) continue;
    if (b.U32(0) == 0x74746366u) {  // "ttcf": a collection of fonts
      uint32_t fonts = b.U32(8);
      // Font offsets are 4 bytes each from position 12, so font 2 is read at 20. The Has test ends
      // the loop when the count claims more than the file holds.
      for (uint32_t i = 0; i < fonts && b.Has(12 + size_t(i) * 4, 4); ++i) {
        std::string name = FamilyAt(b, b.U32(12 + size_t(i) * 4));
        if (!name.empty()) out.push_back(name);
      }
    } else {
      std::string name = FamilyAt(b, 0);
      if (!name.empty()) out.push_back(name);
    }
  }
}

}  // namespace

// Names come in the order found and may repeat, for instance when the regular and bold files of
// one family both carry it.
std::vector<std::string> InstalledFonts::FamiliesInFolder(const std::string& folder) {
  std::vector<std::string> out;
  Scan(folder, 0, out);
  return out;
}

std::vector<std::string> InstalledFonts::EnumerateSystemFamilies() {
  std::vector<std::string> out;
  std::vector<std::string> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
  // An unset or empty HOME just leaves out the user's own font folder.
  if (const char* home = std::getenv("HOME"); home && *home) roots.push_back(std::string(home) + "/.local/share/fonts");
  for (const std::string& r : roots) Scan(r, 0, out);
  return out;
}
