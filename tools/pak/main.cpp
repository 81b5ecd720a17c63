// The package tool: packs folders into packages, lists and unpacks them,
// with the same package code the game reads them with.
//
//   pak create OUT.pak DIR            every file below DIR in one package
//   pak build OUTDIR DIR... [--exclude NAME]...
//                                     the folders split into the game's six
//                                     packages by the kind of each file; a
//                                     later folder's file wins over an
//                                     earlier one of the same name
//   pak list PACKAGE                  one "name,size" line per entry
//   pak unpack PACKAGE DIR            every entry written below DIR

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/PakFile.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  fprintf(stderr,
          "usage: pak create OUT.pak DIR\n"
          "       pak build OUTDIR DIR... [--exclude NAME]...\n"
          "       pak list PACKAGE\n"
          "       pak unpack PACKAGE DIR\n");
  return 2;
}

struct Source {
  std::string name;  // lower-cased relative path with '/'
  std::string path;
};

std::string EntryName(const fs::path& relative) {
  std::string name = relative.generic_string();
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

bool CollectSources(const std::string& dir, const std::set<std::string>& excluded, std::vector<Source>& out) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fprintf(stderr, "pak: %s is not a folder\n", dir.c_str());
    return false;
  }
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = EntryName(fs::relative(it->path(), dir, ec));
    if (excluded.count(name)) continue;
    out.push_back({name, it->path().string()});
  }
  if (ec) {
    fprintf(stderr, "pak: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
  return true;
}

// Written beside the target and renamed over it, so a failed run never
// leaves a half package that looks finished.
bool WritePackageFile(const std::string& outPath, const std::vector<Source>& sources) {
  const std::string temp = outPath + ".part";
  PakWriter writer(temp);
  for (const Source& s : sources) {
    std::error_code ec;
    if (!fs::is_regular_file(s.path, ec)) {
      fprintf(stderr, "pak: cannot read %s\n", s.path.c_str());
      fs::remove(temp, ec);
      return false;
    }
    writer.AddFile(s.name, s.path);
  }
  if (!writer.Finish()) {
    fprintf(stderr, "pak: %s\n", writer.Error().c_str());
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(temp, outPath, ec);
  if (ec) {
    fprintf(stderr, "pak: cannot write %s: %s\n", outPath.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

int Create(const std::string& out, const std::string& dir) {
  std::vector<Source> sources;
  if (!CollectSources(dir, {}, sources)) return 1;
  return WritePackageFile(out, sources) ? 0 : 1;
}

int Build(const std::string& outDir, const std::vector<std::string>& dirs, const std::set<std::string>& excluded) {
  std::map<std::string, Source> byName;  // name order, later folders winning
  for (const std::string& dir : dirs) {
    std::vector<Source> found;
    if (!CollectSources(dir, excluded, found)) return 1;
    for (Source& s : found) byName[s.name] = std::move(s);
  }
  std::vector<Source> routed[PakManager::kPackageCount];
  for (auto& [name, s] : byName) routed[PakManager::PackageIndexFor(name)].push_back(std::move(s));
  std::error_code ec;
  fs::create_directories(outDir, ec);
  for (int i = 0; i < PakManager::kPackageCount; ++i)
    if (!WritePackageFile((fs::path(outDir) / PakManager::PackageFileName(i)).string(), routed[i])) return 1;
  return 0;
}

bool Load(PakFile& package) {
  if (package.LoadDirectory()) return true;
  fprintf(stderr, "pak: %s: %s\n", package.FileName().c_str(), package.Error().c_str());
  return false;
}

int List(const std::string& path) {
  PakFile package(path, {}, 1);
  if (!Load(package)) return 1;
  PakWriteList(package, stdout);
  return fflush(stdout) == 0 ? 0 : 1;
}

int Unpack(const std::string& path, const std::string& dir) {
  PakFile package(path, {}, 1);
  if (!Load(package)) return 1;
  std::string error;
  if (!PakUnpackTo(package, dir, false, &error)) {
    fprintf(stderr, "pak: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "create" && argc == 4) return Create(argv[2], argv[3]);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "unpack" && argc == 4) return Unpack(argv[2], argv[3]);
  if (command == "build" && argc >= 4) {
    std::set<std::string> excluded;
    std::vector<std::string> dirs;
    for (int i = 3; i < argc; ++i) {
      if (strcmp(argv[i], "--exclude") == 0) {
        if (i + 1 >= argc) return Usage();
        excluded.insert(EntryName(argv[++i]));
      } else {
        dirs.push_back(argv[i]);
      }
    }
    if (dirs.empty()) return Usage();
    return Build(argv[2], dirs, excluded);
  }
  return Usage();
}
