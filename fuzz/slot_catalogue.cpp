// A save slot file of arbitrary bytes, listed as the load list lists it: the
// catalogue reads its header, then the load list's rows are built from the
// catalogue and drawn on the null device. A row is a game or damaged, never
// both; its name stays within the cap; the running save version is untouched.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzNullDevice.h"
#include "FuzzTempFile.h"
#include "app/saves/SaveContents.h"
#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "core/math/ScreenCoords.h"
#include "hud/Menu.h"
#include "hud/SaveSlots.h"
#include "render/gfx/Gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A per-user folder of the process's own, removed with its one slot file at exit.
  static const std::string slot = [] {
    const std::string base = FuzzTempPath("-user");
    std::filesystem::create_directories(base);
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzTempPath("-user"), ec);
    });
    return UserDataPath(SaveSlotName(4));
  }();
  FuzzNullDevice();
  UIScreenSize = {1024, 768};
  Gfx::SetInFrame(true);
  FUZZ_CHECK(FuzzWriteFile(slot, data, size));

  SaveVersion = 117;
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  FUZZ_CHECK(SaveVersion == 117);
  SaveVersion = kCurrentSaveVersion;
  for (const SaveSlotInfo& row : rows) {
    FUZZ_CHECK(!(row.used && row.damaged));
    FUZZ_CHECK(row.name.size() <= kSlotNameLimit);
    FUZZ_CHECK(row.slot == 4 || (!row.used && !row.damaged));
  }
  Menu list(Menu::LOAD);
  list.Fill();
  FUZZ_CHECK(list.children.size() == 14);
  for (UIRect* child : list.children) child->Draw(Vec2{child->x, child->y});
  return 0;
}
