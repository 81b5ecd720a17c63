// The puff type files: 60 lines "keyframe,Section,a,b,c,d" with CRLF ends,
// no header, floats with three significant digits.

#include <cmath>
#include <cstdio>
#include <string>

#include "core/data/CsvTable.h"
#include "core/data/TextNumbers.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"
#include "core/math/NumberText.h"
#include "effects/puffs/PuffTypes.h"

namespace {

// Read in place of a type's own file when that one cannot be opened.
constexpr const char* kFallbackFile = "Particles/Puffs/Base.csv";

// The match is exact, including case; -1 marks an unknown section.
int SectionOf(const std::string& name) {
  for (int s = 0; s < kPuffSections; ++s)
    if (name == kPuffSectionNames[s]) return s;
  return -1;
}

// Written beside the target and renamed over it, so a failed write leaves
// the old file whole.
bool WriteWhole(const std::string& path, const std::string& text) {
  CreatePathFolders(path);
  const std::string temp = path + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  // Buffered data may fail only at the flush or the close, so all three results must be good
  // before the rename. On failure the temporary file is removed.
  if (!(written && flushed && closed) || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string PuffFileText(const PuffKeyframe* keys) {
  std::string text;
  for (int k = 0; k < kPuffKeyframes; ++k) {
    for (int s = 0; s < kPuffSections; ++s) {
      text += IntToString(k);
      text += ',';
      text += kPuffSectionNames[s];
      for (int c = 0; c < 4; ++c) {
        text += ',';
        // Saving rounds: 0.12345 comes back as 0.123 on the next read.
        text += FloatToString(keys[k].sections[s][c], 3);
      }
      text += "\r\n";
    }
  }
  return text;
}

// Overwrites only the values the file names; the others keep what the caller had in keys. Returns
// the number of refused rows.
int ReadPuffCsv(FILE* file, PuffKeyframe* keys) {
  // The keyframe and section carry over to a row whose first cells are
  // empty, as the cells are read in order.
  int keyframe = 0, section = -1, column = 0, refused = 0;
  bool rowRefused = false;
  std::string text;
  for (;;) {
    const int flags = CSVReadCell(file, text);
    if (flags & CSV_CELL) {
      if (column == 0) {
        keyframe = AtoiC(text.c_str());
        // Forgets the previous row's section, so a row with a new keyframe but no section name is
        // refused and cannot write into the old one.
        section = -1;
      } else if (column == 1) {
        section = SectionOf(text);
      } else if (column <= 5) {
        float value = 0.0f;
        const bool number = ScanFloatC(text.c_str(), value);
        if (keyframe < 0 || keyframe >= kPuffKeyframes || section < 0 || !number || !std::isfinite(value) ||
            std::fabs(value) > 3.0e38f) {
          // Marks the row but does not undo it: in a row with the values 1, x, 3, 4 the three
          // numbers are stored and the row counts as refused once.
          rowRefused = true;
        } else {
          keys[keyframe].sections[section][column - 2] = float(value);
        }
      }
    }
    // Empty cells advance the column too, which keeps later values in their places. Cells beyond
    // the sixth are ignored.
    ++column;
    if (flags & CSV_LINE_END) {
      if (rowRefused) ++refused;
      rowRefused = false;
      column = 0;
    }
    if (flags & CSV_FILE_END) return refused;
  }
}

bool TransferPuffFile(PuffKeyframe* keys, const std::string& path, bool load) {
  // The index is not in the values read, so it is set here for loading and saving alike.
  for (int k = 0; k < kPuffKeyframes; ++k) keys[k].index = k;
  if (!load) return WriteWhole(path, PuffFileText(keys));
  std::string read = path;
  FILE* file = PakFOpen(path.c_str(), "rb");
  // read follows the file actually opened, so that the report below names the right one.
  if (!file) file = PakFOpen((read = kFallbackFile).c_str(), "rb");
  if (!file) return false;
  const int refused = ReadPuffCsv(file, keys);
  PakFClose(file);
  // The type goes on with the rows that were sound and its own values.
  if (refused > 0)
    ReportUnreadableFile(read, std::to_string(refused) + " rows name no keyframe 0 to " +
                                   std::to_string(kPuffKeyframes - 1) +
                                   " and section, or hold a value that is no number; they are passed over");
  return true;
}

// Loading uses the plain path and saving the same path under "Out/". A failed type is printed and
// counted, and the rest still go on; 0 means all succeeded.
int LoadOrSavePuffs(bool load) {
  int failed = 0;
  for (int type = 0; type < kPuffTypeCount; ++type) {
    const std::string path = load ? PuffFilePath(type) : "Out/" + PuffFilePath(type);
    if (!TransferPuffFile(GetPuffType(type).keys, path, load)) {
      std::printf("%s puff type %s: %s\n", load ? "Cannot read" : "Cannot write", kPuffTypeNames[type],
                  path.c_str());
      ++failed;
    }
  }
  // The files carry no lit value, so these four types are set to unlit after every load or save.
  for (int type : {PT_EXPLODE, PT_POISON, PT_FIRE, PT_ZERO}) GetPuffType(type).lit = 0;
  return failed;
}
