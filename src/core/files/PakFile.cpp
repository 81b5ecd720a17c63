#include "core/files/PakFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/files/LooseFiles.h"
#include "platform/os/OsPath.h"

namespace {

// Every live package, so a companion can tell whether a stream is one of
// theirs whichever package (the manager's or a tool's) opened it.
std::vector<PakFile*>& LivePackages() {
  static std::vector<PakFile*> packages;
  return packages;
}

std::string AsciiLower(const char* text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

uint32_t LittleU32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

bool ReadInt32(FILE* f, int32_t& value) {
  unsigned char b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  value = static_cast<int32_t>(LittleU32(b));
  return true;
}

// A package string: length (counting the zero), then the bytes. Only the
// text up to the first zero byte is kept.
bool ReadPakString(FILE* f, std::string& text) {
  int32_t length = 0;
  if (!ReadInt32(f, length)) return false;
  if (length < 1 || length > kPakMaxString) return false;
  char buffer[kPakMaxString];
  if (fread(buffer, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length)) return false;
  text.assign(buffer, strnlen(buffer, static_cast<size_t>(length)));
  return true;
}

constexpr size_t kWindowSize = 16 << 10;

// Positioned reads until n bytes or the end of the file.
size_t ReadFully(int fd, char* out, size_t n, int64_t at) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = pread(fd, out + done, n - done, static_cast<off_t>(at + static_cast<int64_t>(done)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

// Up to n bytes of the open entry from its position on (the caller keeps n
// within the entry); fewer only when the package file ends early.
size_t ReadEntry(PakHandle& h, char* out, size_t n) {
  const int fd = fileno(h.mStream);
  size_t done = 0;
  while (done < n) {
    const int64_t windowEnd = h.mWindowStart + static_cast<int64_t>(h.mWindowLength);
    if (h.mPos >= h.mWindowStart && h.mPos < windowEnd) {
      const size_t k = std::min(n - done, static_cast<size_t>(windowEnd - h.mPos));
      memcpy(out + done, h.mWindow.data() + (h.mPos - h.mWindowStart), k);
      h.mPos += static_cast<int64_t>(k);
      done += k;
      continue;
    }
    const size_t left = n - done;
    if (left >= kWindowSize) {  // large reads go straight to the caller
      const size_t r = ReadFully(fd, out + done, left, h.mPos);
      h.mPos += static_cast<int64_t>(r);
      done += r;
      break;
    }
    if (h.mWindow.empty()) h.mWindow.resize(kWindowSize);
    const size_t want = static_cast<size_t>(std::min<int64_t>(kWindowSize, h.mEntry.mEnd - h.mPos));
    h.mWindowStart = h.mPos;
    h.mWindowLength = ReadFully(fd, h.mWindow.data(), want, h.mPos);
    if (h.mWindowLength == 0) break;
  }
  return done;
}

// Every record's entry block (marker, size word, bytes) must lie between the
// header and the directory, apart from every other block, and begin with the
// marker and a size word that match the record. Without this a directory
// whose records all span the whole file would hand every reader the whole
// package. An empty text when the blocks are sound, else the fault.
std::string CheckEntryBlocks(int fd, const std::vector<std::pair<std::string, PakEntry>>& records,
                             int64_t headerEnd, int64_t directoryOffset) {
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (const auto& [name, e] : records) {
    if (e.mEnd < e.mStart || static_cast<int64_t>(e.mStart) - 8 < headerEnd ||
        e.mEnd > directoryOffset)
      return "entry " + name + " lies outside the entry blocks";
  }
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return records[a].second.mStart < records[b].second.mStart; });
  int64_t previousEnd = headerEnd;
  const std::string* previousName = nullptr;
  for (size_t i : order) {
    const auto& [name, e] = records[i];
    if (previousName && static_cast<int64_t>(e.mStart) - 8 < previousEnd)
      return "entry " + name + " overlaps entry " + *previousName;
    unsigned char block[8];
    if (ReadFully(fd, reinterpret_cast<char*>(block), 8, static_cast<int64_t>(e.mStart) - 8) != 8)
      return "cannot read the block of entry " + name;
    const uint32_t marker = LittleU32(block), size = LittleU32(block + 4);
    if (marker != kPakEntryMarker) return "entry " + name + " has no block marker";
    if (static_cast<int64_t>(size) != static_cast<int64_t>(e.mEnd) - e.mStart)
      return "entry " + name + " does not match its block's size";
    previousEnd = e.mEnd;
    previousName = &name;
  }
  return {};
}

}  // namespace

// ---- PakFile ---------------------------------------------------------------

PakFile::PakFile(std::string fileName, std::vector<std::string> kinds, int handleCount)
    : mFileName(std::move(fileName)), mKinds(std::move(kinds)),
      mHandles(static_cast<size_t>(std::max(1, handleCount))) {
  LivePackages().push_back(this);
}

PakFile::~PakFile() {
  CloseStreams();
  auto& live = LivePackages();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void PakFile::CloseStreams() {
  for (PakHandle& h : mHandles) {
    if (h.mStream) fclose(h.mStream);
    h = PakHandle{};
  }
}

void PakFile::ReopenStream(PakHandle& handle) {
  if (handle.mStream) fclose(handle.mStream);
  handle = PakHandle{};
  handle.mStream = OpenLooseFile(mFileName, "rb");
}

bool PakFile::LoadDirectory() {
  mDirectory.clear();
  mError.clear();
  mFileSize = 0;
  for (PakHandle& h : mHandles) {
    if (h.mOpen) h.mStale = true;  // reopened when its reader closes it
    else ReopenStream(h);
  }

  // The directory is read on a stream of its own, which leaves every
  // handle's position alone.
  FILE* f = OpenLooseFile(mFileName, "rb");
  if (!f) {
    mError = "cannot open the package";
    return false;
  }
  struct FileCloser {
    FILE* f;
    ~FileCloser() { fclose(f); }
  } closer{f};
  struct stat st;
  if (fstat(fileno(f), &st) != 0) {
    mError = "cannot read the package's size";
    return false;
  }
  mFileSize = st.st_size;

  auto fail = [this](const std::string& why) {
    mError = why;
    return false;
  };
  std::string header;
  int32_t offset = 0;
  if (!ReadPakString(f, header)) return fail("bad or truncated header");
  if (!ReadInt32(f, offset)) return fail("truncated header");
  const int64_t headerEnd = ftello(f);
  if (offset < headerEnd || offset > mFileSize - 4) return fail("directory offset outside the file");
  if (fseeko(f, offset, SEEK_SET) != 0) return fail("cannot seek to the directory");
  int32_t count = 0;
  if (!ReadInt32(f, count)) return fail("truncated directory");
  // The smallest record is a one-byte name string and two offsets.
  constexpr int64_t kMinRecord = 4 + 1 + 4 + 4;
  if (count < 0 || count > (mFileSize - offset - 4) / kMinRecord)
    return fail("directory count does not fit the file");
  std::vector<std::pair<std::string, PakEntry>> records;
  records.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    PakEntry entry;
    if (!ReadPakString(f, name)) return fail("bad or truncated entry name");
    if (!ReadInt32(f, entry.mStart) || !ReadInt32(f, entry.mEnd)) return fail("truncated directory");
    records.emplace_back(std::move(name), entry);
  }
  const std::string why = CheckEntryBlocks(fileno(f), records, headerEnd, offset);
  if (!why.empty()) return fail(why);
  std::map<std::string, PakEntry> directory;
  for (auto& [name, entry] : records) directory.emplace(std::move(name), entry);  // a repeated name keeps its first record
  mDirectory = std::move(directory);
  return true;
}

FILE* PakFile::Open(const std::string& name) {
  auto it = mDirectory.find(name);
  if (it == mDirectory.end()) return nullptr;
  for (PakHandle& h : mHandles) {
    if (h.mOpen) continue;
    if (!h.mStream) return nullptr;
    // The stream's own position too, so a plain fread reads the entry.
    if (fseeko(h.mStream, it->second.mStart, SEEK_SET) != 0) return nullptr;
    h.mOpen = true;
    h.mEntry = it->second;
    h.mPos = it->second.mStart;
    h.mWindowLength = 0;
    return h.mStream;
  }
  return nullptr;  // every handle is busy
}

bool PakFile::CloseHandle(FILE* stream) {
  if (!stream) return false;
  for (PakFile* p : LivePackages())
    for (PakHandle& h : p->mHandles) {
      if (h.mStream != stream) continue;
      if (!h.mOpen) return false;
      h.mOpen = false;
      if (h.mStale) p->ReopenStream(h);
      return true;
    }
  return false;
}

PakHandle* PakFile::FindHandle(FILE* stream) {
  if (!stream) return nullptr;
  for (PakFile* p : LivePackages())
    for (PakHandle& h : p->mHandles)
      if (h.mStream == stream) return &h;
  return nullptr;
}

// ---- PakManager ------------------------------------------------------------

bool PakManager::sPackageMode = true;
bool PakManager::sDiskFallback = false;
bool PakManager::sLocOverride = true;

namespace {

struct PackageKind {
  const char* file;
  int handles;
  std::vector<std::string> kinds;  // last three characters of a name
};

// The lookup order; a name whose kind no package lists belongs to the
// first. Made on first use, so a reader running during static
// initialisation finds it ready.
const PackageKind* Packages() {
  static const PackageKind packages[PakManager::kPackageCount] = {
      {"main.pak", 1, {}},
      {"tex.pak", 1, {"tex"}},
      {"art.pak", 1, {"mdl", "obj", "png"}},
      {"snd.pak", 1, {"wav"}},
      {"mus.pak", 2, {"ogg"}},  // two music streams can play at once
      {"map.pak", 1, {"bmp", "mch"}},
  };
  return packages;
}

}  // namespace

PakManager::PakManager() {
  for (int i = 0; i < kPackageCount; ++i) {
    const PackageKind& p = Packages()[i];
    mPackages.push_back(std::make_unique<PakFile>(p.file, p.kinds, p.handles));
  }
  if (sPackageMode) LoadDirectories();
}

PakManager& PakManager::Get() {
  static PakManager manager;
  return manager;
}

void PakManager::LoadDirectories() {
  for (auto& p : mPackages) p->LoadDirectory();
}

std::string PakManager::FaultReport() const {
  std::string report;
  for (int i = 0; i < kPackageCount; ++i) {
    const PakFile& p = *mPackages[i];
    std::string why = p.Error();
    // A package whose every file belongs to another package is that
    // package's bytes under this one's name: none of its own files is there.
    const auto& directory = p.Directory();
    if (why.empty() && !directory.empty() &&
        std::none_of(directory.begin(), directory.end(),
                     [i](const auto& entry) { return PackageIndexFor(entry.first) == i; })) {
      const std::string& first = directory.begin()->first;
      why = std::string("it holds only files of ") + PackageFileName(PackageIndexFor(first)) + " (" + first + ")";
    }
    if (!why.empty()) report += "Package " + p.FileName() + " is missing or damaged: " + why + "\n";
  }
  return report;
}

int PakManager::PackageIndexFor(const std::string& name) {
  const std::string kind = AsciiLower(name.substr(name.size() < 3 ? 0 : name.size() - 3).c_str());
  for (int i = 0; i < kPackageCount; ++i) {
    const std::vector<std::string>& kinds = Packages()[i].kinds;
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return i;
  }
  return 0;
}

const char* PakManager::PackageFileName(int index) { return Packages()[index].file; }

PakFile& PakManager::PackageFor(const std::string& name) { return *mPackages[PackageIndexFor(name)]; }

FILE* PakManager::Open(const std::string& name) {
  // The first package that holds the name answers, even when it is busy:
  // a later package's copy must not stand in for it.
  for (auto& p : mPackages)
    if (p->Holds(name)) return p->Open(name);
  return nullptr;
}

// ---- The C file function replacements ---------------------------------------

FILE* PakFOpen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  if (mode[0] == 'a' || mode[0] == 'w') return fopen(os::ResolvePath(path).c_str(), mode);
  const std::string lower = AsciiLower(path);
  if (FILE* f = OpenLooseFile("mods\\" + lower, mode)) return f;
  if (PakManager::sLocOverride)
    if (FILE* f = OpenLooseFile("loc\\" + lower, mode)) return f;
  if (PakManager::sPackageMode)
    if (FILE* f = PakManager::Get().Open(lower)) return f;
  if (PakManager::sDiskFallback) return OpenLooseFile(lower, mode);
  return nullptr;
}

size_t PakFRead(void* buffer, size_t elementSize, size_t count, FILE* stream) {
  if (!stream) return 0;
  PakHandle* h = PakFile::FindHandle(stream);
  if (!h) return fread(buffer, elementSize, count, stream);
  if (!h->mOpen || elementSize == 0) return 0;
  const int64_t left = h->mEntry.mEnd - h->mPos;
  if (left <= 0) return 0;
  const size_t whole = std::min(count, static_cast<size_t>(left) / elementSize);
  if (whole == 0) return 0;
  const size_t got = ReadEntry(*h, static_cast<char*>(buffer), whole * elementSize);
  return got / elementSize;
}

char* PakFGets(char* buffer, int length, FILE* stream) {
  if (!stream) return nullptr;
  PakHandle* h = PakFile::FindHandle(stream);
  if (!h) return fgets(buffer, length, stream);
  if (!h->mOpen || length <= 0 || h->mPos >= h->mEntry.mEnd) return nullptr;
  size_t n = 0;
  const size_t limit = static_cast<size_t>(length - 1);
  while (n < limit && h->mPos < h->mEntry.mEnd) {
    // Through the window: fill it, then take up to the next line feed.
    char c;
    if (ReadEntry(*h, &c, 1) != 1) break;
    buffer[n++] = c;
    if (c == '\n') break;
    const int64_t windowEnd = h->mWindowStart + static_cast<int64_t>(h->mWindowLength);
    if (h->mPos < h->mWindowStart || h->mPos >= windowEnd) continue;
    const char* from = h->mWindow.data() + (h->mPos - h->mWindowStart);
    size_t k = std::min({limit - n, static_cast<size_t>(windowEnd - h->mPos),
                         static_cast<size_t>(h->mEntry.mEnd - h->mPos)});
    if (const void* lf = memchr(from, '\n', k)) k = static_cast<size_t>(static_cast<const char*>(lf) - from) + 1;
    memcpy(buffer + n, from, k);
    n += k;
    h->mPos += static_cast<int64_t>(k);
    if (buffer[n - 1] == '\n') break;
  }
  if (n == 0 && length > 1) return nullptr;
  buffer[n] = 0;
  return buffer;
}

int PakFSeek(FILE* stream, long offset, int origin) {
  if (!stream) return -1;
  PakHandle* h = PakFile::FindHandle(stream);
  if (!h) return fseek(stream, offset, origin);
  if (!h->mOpen) return -1;
  const int64_t start = h->mEntry.mStart, end = h->mEntry.mEnd;
  int64_t base;
  switch (origin) {
    case SEEK_SET: base = start; break;
    case SEEK_CUR: base = h->mPos; break;
    case SEEK_END: base = end; break;
    default: return 0;
  }
  // The entry's bounds hold the position; compared before adding so a huge
  // offset cannot overflow.
  int64_t target;
  if (offset > end - base) target = end;
  else if (offset < start - base) target = start;
  else target = base + offset;
  h->mPos = target;
  return 0;
}

long PakFTell(FILE* stream) {
  if (!stream) return -1;
  PakHandle* h = PakFile::FindHandle(stream);
  if (!h) return ftell(stream);
  if (!h->mOpen) return -1;
  return static_cast<long>(h->mPos - h->mEntry.mStart);
}

int PakFGetc(FILE* stream) {
  if (!stream) return EOF;
  PakHandle* h = PakFile::FindHandle(stream);
  if (!h) return fgetc(stream);
  if (!h->mOpen || h->mPos >= h->mEntry.mEnd) return EOF;
  char c;
  if (ReadEntry(*h, &c, 1) != 1) return EOF;
  return static_cast<unsigned char>(c);
}

int PakFClose(FILE* stream) {
  if (!stream) return EOF;
  PakHandle* h = PakFile::FindHandle(stream);
  if (!h) return fclose(stream);
  // The package stream stays open for the next entry.
  return PakFile::CloseHandle(stream) ? 0 : EOF;
}

std::unique_ptr<char[]> PakReadAll(FILE* stream, size_t& size) {
  size = 0;
  if (!stream || PakFSeek(stream, 0, SEEK_END) != 0) return nullptr;
  const long total = PakFTell(stream);
  if (total <= 0 || PakFSeek(stream, 0, SEEK_SET) != 0) return nullptr;
  std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(total) + 1]);
  size = PakFRead(buffer.get(), 1, static_cast<size_t>(total), stream);
  buffer[size] = 0;
  if (size == 0) return nullptr;
  return buffer;
}
