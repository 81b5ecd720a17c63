#include "app/options/SaveFolder.h"

#include <sys/stat.h>

#include "core/files/FileServices.h"
#include "platform/os/Shell.h"

std::string CheckedSaveFolder() {
  // The folders along the path are made by the look-up; the last element
  // is the folder itself, so it is made here when missing.
  std::string folder = UserDataPath("Save/x");
  folder.resize(folder.size() - 2);
  if (folder.empty() || folder[0] != '/') return {};
  mkdir(folder.c_str(), 0700);
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return folder;
}

bool OpenSaveFolder() {
  const std::string folder = CheckedSaveFolder();
  return !folder.empty() && os::OpenInDesktop(folder);
}
