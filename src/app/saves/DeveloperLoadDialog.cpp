/*
 * Keeps a single dialog that turns a folder's files into numbered rows. Opening it builds the
 * panel once and fills the list; each row carries a number that leads back to its name in the
 * sorted list. Loading a row hands that name to the game and, on success, destroys the dialog.
 */
#include "app/saves/DeveloperLoadDialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/game/Game.h"
#include "core/files/FileServices.h"
#include "events/EventCodes.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/UIButton.h"

namespace {
DeveloperLoadDialog* gDialog = nullptr;

constexpr float kWidth = 420, kHeight = 360, kRowHeight = 28;
}  // namespace

DeveloperLoadDialog::DeveloperLoadDialog() {
  gDialog = this;
  SetRect(120, 80, kWidth, kHeight);
  hitTestable = true;
  mList = new InterfaceScrollList;
  mList->SetRect(10, 10, kWidth - 40, kHeight - 20);
  mList->mRowHeight = kRowHeight;
  AddChild(mList);
  auto* bar = new InterfaceScrollBar(mList);
  bar->SetRect(kWidth - 24, 10, 14, kHeight - 20);
  AddChild(bar);
  auto* close = new UICloseButton;  // CLOSE_PANEL
  close->x = kWidth - 18, close->y = -18;
  AddChild(close);
}

DeveloperLoadDialog::~DeveloperLoadDialog() {
  if (gDialog == this) gDialog = nullptr;
}

DeveloperLoadDialog* DeveloperLoadDialog::Get() { return gDialog; }

DeveloperLoadDialog* DeveloperLoadDialog::Open() {
  UIRoot* root = UIRoot::Get();
  if (!root || !root->Root()) return nullptr;
  // The constructor sets gDialog, so the pointer is valid on the next line whether or not the
  // dialog was already open.
  if (!gDialog) root->Root()->AddChild(new DeveloperLoadDialog);
  gDialog->List();
  return gDialog;
}

void DeveloperLoadDialog::Close() {
  if (!gDialog) return;
  DeveloperLoadDialog* dialog = gDialog;
  // The parent must let go of the dialog before the delete, or it would keep a dangling child.
  if (dialog->parent) dialog->parent->RemoveChild(dialog);
  delete dialog;
}

void DeveloperLoadDialog::List() {
  mFiles.clear();
  std::error_code ec;
  // With the error code passed, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(UserDataPath(kPlaytestFolder), ec)) {
    const std::string name = entry.path().filename().string();
    // The game's paths read a backslash as a folder step: such a name could
    // lead out of the folder, so it is not offered.
    if (entry.is_regular_file(ec) && name.find('\\') == std::string::npos) mFiles.push_back(name);
  }
  std::sort(mFiles.begin(), mFiles.end());
  mList->DeleteRows();
  for (size_t i = 0; i < mFiles.size(); ++i) {
    // Row numbers are the index plus 1, because LOAD_ANY with 0 opens the dialog instead of
    // loading.
    auto* row = new UIFileButton(mFiles[i], LOAD_ANY, static_cast<int32_t>(i) + kFirstRow);
    row->mRow = static_cast<int32_t>(i);
    row->SetRect(0, 0, mList->width, kRowHeight);
    mList->AddChild(row);
  }
  // The list is 340 high: 20 rows take 560 and scroll by 220, while 12 rows take 336 and the
  // negative rest becomes 0.
  mList->mMaxScroll = std::max(0.0f, static_cast<float>(mFiles.size()) * kRowHeight - mList->height);
}

bool DeveloperLoadDialog::LoadRow(int row) {
  Game* game = Game::Get();
  const int index = row - kFirstRow;
  if (!game || index < 0 || index >= static_cast<int>(mFiles.size())) return false;
  if (!game->SaveLoad(kPlaytestFolder + mFiles[index], true)) return false;
  // Close deletes this object, so no member may be used after it.
  Close();
  return true;
}
