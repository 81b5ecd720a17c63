#pragma once
// Files and folders under game paths. Game paths keep their backslashes; here
// they become native paths, and a path whose exact case is missing on disk is
// found case-insensitively, element by element, as the game's data expects.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Backslashes turned into '/'.
std::string ToNativePath(std::string_view gamePath);

// The native path; elements missing with that exact case are looked up
// case-insensitively. Elements that match nothing are kept as given, so a path
// to a new file or folder still comes back usable.
std::string ResolvePath(std::string_view gamePath);

struct DirEntry {
  std::string name;
  bool isFolder;
  uint64_t size;  // bytes of a file; 0 for a folder
};

// The entries of a folder without "." and "..", sorted by name
// case-insensitively (ties by exact name). Empty when the folder is missing.
std::vector<DirEntry> ListFolder(std::string_view gamePath);
// Only the entries whose names match pattern: '*' any run, '?' one character,
// both case-insensitive; "*.*" matches every name, with or without a dot.
std::vector<DirEntry> ListFolder(std::string_view gamePath, std::string_view pattern);

// One folder; true when it exists afterwards (also when it already did).
bool MakeFolder(std::string_view gamePath);
// The folder and every missing folder above it.
bool MakeFolders(std::string_view gamePath);

bool FileExists(std::string_view gamePath);    // exists and is not a folder
// Flushes the stream and asks the system to put its bytes on the disk.
bool SyncFile(std::FILE* file);
bool FolderExists(std::string_view gamePath);

// Removes the folder and everything below it. Symbolic links are removed as
// links and never followed. Refuses an empty path and the root. True when the
// whole tree is gone.
bool DeleteFolderTree(std::string_view gamePath);

// The per-user folder: $XDG_DATA_HOME (when set, non-empty and absolute) else
// $HOME/.local/share, then "Quilmere/Ormhold/"; always ends in '/'. The
// folders are created. Empty when there is no home folder.
std::string UserFolder();

}  // namespace os
