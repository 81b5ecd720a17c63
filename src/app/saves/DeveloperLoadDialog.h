#pragma once
// The developer's load dialog: a panel over the interface listing the files
// of the per-user "Save\Playtest\" folder by name, one file button a row in
// a scroll list; a row's click loads its file and closes the panel, as does
// the close cross.

#include <string>
#include <vector>

#include "gui/tree/UIRect.h"

class InterfaceScrollList;

class DeveloperLoadDialog : public UIRect {
 public:
  // Opens the dialog under the interface root, or lists the folder again
  // when it is open; null without an interface.
  static DeveloperLoadDialog* Open();
  static DeveloperLoadDialog* Get();
  static void Close();

  // The command of a row: LOAD_ANY with the row number from 1 (LOAD_ANY
  // with 0 or less opens the dialog).
  static constexpr int kFirstRow = 1;
  // Loads the file of the row and closes the dialog; false when there is no
  // such row or the file was refused (the dialog then stays open).
  bool LoadRow(int row);

  void List();

  std::vector<std::string> mFiles;  // by name, sorted
  InterfaceScrollList* mList = nullptr;

 private:
  DeveloperLoadDialog();
  ~DeveloperLoadDialog() override;
};

constexpr const char* kPlaytestFolder = "Save\\Playtest\\";
