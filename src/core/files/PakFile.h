#pragma once
// Every game data read goes through these replacements of the C file
// functions. A read request is looked up in "mods\\", then "loc\\", then in the
// six packages, and on the disk only when the disk fallback is on. The stream
// returned is an ordinary FILE*; when it belongs to a package the companions
// confine every operation to the open entry's bytes, otherwise they pass
// straight to the C runtime. Writing never goes through the packages.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

FILE* PakFOpen(const char* path, const char* mode);
size_t PakFRead(void* buffer, size_t elementSize, size_t count, FILE* stream);
char* PakFGets(char* buffer, int length, FILE* stream);
int PakFSeek(FILE* stream, long offset, int origin);
long PakFTell(FILE* stream);
int PakFGetc(FILE* stream);
int PakFClose(FILE* stream);

// The whole file or entry, read from its beginning; null with size 0 for an
// empty or unreadable stream. One zero byte follows the data (not counted in
// size). The stream stays open.
std::unique_ptr<char[]> PakReadAll(FILE* stream, size_t& size);

// Package file layout (32-bit little-endian signed integers):
//   header string, directory offset,
//   entry blocks: marker, size, bytes,
//   directory: count, then per record: name string, start, end.
// A string is a length counting its terminating zero, then those bytes.
constexpr uint32_t kPakEntryMarker = 0xFFEEAA11u;
constexpr int32_t kPakMaxString = 512;

struct PakEntry {
  int32_t mStart = 0;  // first data byte
  int32_t mEnd = 0;    // one past the last data byte
};

// Entries are read with positioned reads on the stream's descriptor, so
// seeking an entry costs no system call; small reads are served from a
// window of the entry read ahead. The handle keeps its own copy of the open
// entry's span, so a directory reload cannot pull it from under a reader.
struct PakHandle {
  bool mOpen = false;      // an entry is open on this handle
  bool mStale = false;     // the stream predates the last directory load
  PakEntry mEntry;         // the span of the open entry
  FILE* mStream = nullptr; // the package opened "rb"; null when it did not open
  int64_t mPos = 0;                  // absolute position of the next byte of the entry
  std::vector<char> mWindow;
  int64_t mWindowStart = 0;
  size_t mWindowLength = 0;
};

class PakFile {
 public:
  PakFile(std::string fileName, std::vector<std::string> kinds, int handleCount);
  ~PakFile();
  PakFile(const PakFile&) = delete;
  PakFile& operator=(const PakFile&) = delete;

  // Reopens the free handles' streams and reads the directory. A handle a
  // caller still holds keeps its stream and entry until it is closed, and
  // is reopened then. A package that does not open, or whose directory is
  // truncated or inconsistent, holds no entries; the reason is kept in
  // Error(). Inconsistent includes records whose entry block (marker, size
  // word and bytes) reaches into the header, the directory or another
  // record's block, and blocks whose marker or size word do not match.
  bool LoadDirectory();

  // The entry's stream positioned at its first byte (for the companions and
  // for a plain read of the stream alike); null when the name is absent,
  // the package did not open or every handle is busy.
  FILE* Open(const std::string& name);

  bool Holds(const std::string& name) const { return mDirectory.count(name) != 0; }

  // The handle of any live package whose stream this is, or null: this is
  // how the companions tell a package entry from a plain file.
  static PakHandle* FindHandle(FILE* stream);
  // Frees the handle of the stream; false when it holds no entry.
  static bool CloseHandle(FILE* stream);

  const std::string& FileName() const { return mFileName; }
  const std::vector<std::string>& Kinds() const { return mKinds; }
  const std::map<std::string, PakEntry>& Directory() const { return mDirectory; }
  const std::string& Error() const { return mError; }
  int64_t FileSize() const { return mFileSize; }

 private:
  void CloseStreams();
  void ReopenStream(PakHandle& handle);

  std::string mFileName;
  std::vector<std::string> mKinds;
  std::vector<PakHandle> mHandles;
  std::map<std::string, PakEntry> mDirectory;
  std::string mError;
  int64_t mFileSize = 0;
};

class PakManager {
 public:
  static constexpr int kPackageCount = 6;

  // Made on first use; in package mode it loads every directory.
  static PakManager& Get();

  // Process-wide lookup switches: package mode (on), disk fallback (off) and
  // the "loc\\" override folder (on).
  static bool sPackageMode;
  static bool sDiskFallback;
  static bool sLocOverride;

  // The packages in lookup order: main, tex, art, snd, mus, map.
  PakFile& Package(int index) { return *mPackages[index]; }
  // The package a name is routed to by the last three characters of its name.
  PakFile& PackageFor(const std::string& name);
  static int PackageIndexFor(const std::string& name);
  static const char* PackageFileName(int index);

  void LoadDirectories();
  // What the game says before it stops when a package is missing or
  // damaged: one line per package whose directory did not load, or whose
  // files all belong to another package (that package's bytes under this
  // one's name), naming the package and the reason ("Package main.pak is
  // missing or damaged: ..."); empty when all six loaded.
  std::string FaultReport() const;
  // The first package holding the name gives the stream (null while all its
  // handles are busy).
  FILE* Open(const std::string& name);

 private:
  PakManager();
  std::vector<std::unique_ptr<PakFile>> mPackages;
};

// Writing packages (the packer and developer tools). Each source file becomes
// an entry block; Finish() writes the directory and patches its offset.
class PakWriter {
 public:
  explicit PakWriter(const std::string& path);
  ~PakWriter();
  PakWriter(const PakWriter&) = delete;
  PakWriter& operator=(const PakWriter&) = delete;

  bool IsOpen() const { return mStream != nullptr; }
  // A source that does not open gives an empty entry.
  bool AddFile(const std::string& name, const std::string& sourcePath);
  bool AddBytes(const std::string& name, const void* data, size_t size);
  bool Finish();
  const std::string& Error() const { return mError; }

 private:
  bool Fail(const std::string& why);
  bool WriteInt(int32_t value);
  bool WriteString(const std::string& text);

  FILE* mStream = nullptr;
  std::vector<std::pair<std::string, PakEntry>> mRecords;
  std::string mPath;
  std::string mError;
  bool mFailed = false;
};

// Developer tools: unpack every package's entries under "unpack\\" (skipping
// effects, music, layered sources and the title images), and write one
// "<package>.csv" list per package.
void PakUnpackAll();
void PakWriteLists();
// The list tool of the developer menu: the lists, then the process ends.
[[noreturn]] void PakListTool();

// One "name,size" line per entry, in name order.
void PakWriteList(const PakFile& package, FILE* out);

// Writes every entry of one package below a folder, creating its folders.
// Names that are absolute or climb out with ".." are refused, so nothing is
// written outside the folder. False when any entry was refused or could not
// be written (the first reason in error); the others are still written.
bool PakUnpackTo(PakFile& package, const std::string& folder, bool developerSkips,
                 std::string* error = nullptr);

// A relative name that stays inside the folder it is written below.
bool IsSafeEntryName(const std::string& name);
