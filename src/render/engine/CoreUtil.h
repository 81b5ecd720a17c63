#pragma once
// Small file helpers kept with the renderer core and used by every subsystem.

#include <cstddef>
#include <string>

// Appends printf-formatted text to the file whose path `path` holds (opened
// for appending through the package file functions, so always on the disk).
// Nothing happens for an empty path or a file that cannot be opened.
void StrFormat(const std::string& path, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Reads the file whole through the package file functions into a new buffer
// with a terminating NUL (the caller frees it with delete[]). The result is
// the length of the text up to its first NUL byte; a file that does not open
// gives 0, leaves `out` null and `length` untouched.
size_t ReadWholeFile(const char* fileName, char*& out, size_t& length);

// Deletes the files of a folder and, with recurse, its sub-folders (names
// beginning with "." are skipped), then the folder itself. Symbolic links are
// removed as links and never followed. 0 on success, else the errno of the
// first failing step; a folder that keeps a sub-folder (recurse clear) stays
// and the result is 0.
int DeleteFolderTree(const std::string& folder, bool recurse);
