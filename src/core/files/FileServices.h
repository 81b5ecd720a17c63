#pragma once
// Files of the per-user folder, folder creation along a path, whole-file
// reads through the package layer, and file times as display text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/os/OsFileTime.h"

// The per-user folder followed by the relative name (a disk path with '/'),
// after creating the folders along it. When there is no per-user folder the
// relative name comes back unchanged and nothing is created.
std::string UserDataPath(const std::string& relativeName);

// Creates every missing folder along the path except its last element,
// which is taken to be a file name. Both "\\" and "/" separate elements.
void CreatePathFolders(const std::string& path);

// Opens the name in the per-user folder, else the name as given (relative to
// the working folder). To read, only a regular file opens (OpenRegularFile).
FILE* UserFileOpen(const std::string& relativeName, const char* mode);

// fopen of a disk path that opens only a regular file: a folder, a FIFO, a
// device or a socket gives null. A read mode opens without blocking, so a
// FIFO with no writer cannot hang the caller; a symbolic link is followed.
FILE* OpenRegularFile(const std::string& path, const char* mode);
// OpenRegularFile for a file the game reads of its own (the settings, the
// profile, the achievements): a name that is there but is no regular file is
// reported, naming it, and gives null, so the caller goes on with its
// defaults as for a missing file.
FILE* OpenRegularFileOrSay(const std::string& path, const char* mode);

// The whole file through PakFOpen (binary) with one zero byte after it; size
// (when asked) counts the file's bytes only. Null when the file does not open.
std::unique_ptr<char[]> ReadFileWhole(const char* name, size_t* size = nullptr);
// The same over a file the caller opened, read from its beginning; it stays open.
std::unique_ptr<char[]> ReadOpenFileWhole(FILE* file, size_t* size = nullptr);

// A file's last-write time in the local time zone; false for a file that
// cannot be opened.
using FileTime = os::LocalTime;
bool GetFileWriteTime(const std::string& name, FileTime& out);
// "%02d/%02d/%d  %02d:%02d": day, month, year, hour, minute.
std::string FileTimeToText(const FileTime& time);
