#pragma once
// Files replaced whole or not at all: the new contents go to a temporary file
// in the same folder, are flushed and synced to the disk, and only then take
// the old file's name. A write that fails anywhere leaves the old file as it
// was and removes the temporary one. Paths here are native disk paths.

#include <cstddef>
#include <string>

// The temporary name a replacement of path is written under.
std::string TemporaryPathFor(const std::string& path);

// Syncs a finished temporary file and renames it over path; on failure the
// temporary file is removed and path is untouched.
bool CommitTemporaryFile(const std::string& temporary, const std::string& path);

// The whole replacement in one call.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);
inline bool WriteFileAtomically(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path, text.data(), text.size());
}
