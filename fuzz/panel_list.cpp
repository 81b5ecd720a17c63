// The panel list "GUIRenderer/Panels.spf" read from arbitrary bytes, then
// used as the game uses it: bounds, look-up and every panel drawn into an
// element's rectangle on the null device. A list that loads saves and loads
// again to the same panels; one that is refused leaves the list as it was.

#include <cstring>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "core/math/ScreenCoords.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIPanel.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

int CountDraws() { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static gfx::NullDevice device(800, 600);
  D3DDevice = &device;
  UIScreenSize = {800, 600};
  Gfx::SetInFrame(true);
  Gfx::SetEndHook(&CountDraws);

  GUIRenderer& gui = GUIRenderer::Get();
  gui.Release();
  gui.AddPanel()->name = "Kept";
  std::vector<uint8_t> bytes(data, data + size);
  SArc in(true, bytes.data(), bytes.size());
  if (!gui.Serialise(in)) {
    FUZZ_CHECK(gui.PanelCount() == 1 && gui.Panel(0)->name == "Kept");
    return 0;
  }

  UIRect parent;
  parent.SetRect(0, 0, 640, 480);
  auto* element = new UIPanel(nullptr, UIInsets{});
  parent.AddChild(element);
  element->mStyleBits = 0x143;
  element->mColour2 = 0x80102030u;
  for (int i = 0; i < gui.PanelCount(); ++i) {
    FUZZ_CHECK(gui.FindPanel(gui.Panel(i)->name.c_str()) <= i);
    gui.DrawPanel(i, element, Vec2{10, 20}, Vec2{300, 200});
  }

  std::vector<uint8_t> saved(size * 2 + 64);
  SArc out(false, saved.data(), saved.size());
  FUZZ_CHECK(gui.Serialise(out));
  saved.resize(out.Cursor());
  const int count = gui.PanelCount();
  std::vector<std::string> names;
  std::vector<size_t> slices;
  for (int i = 0; i < count; ++i) names.push_back(gui.Panel(i)->name), slices.push_back(gui.Panel(i)->slices.size());
  SArc again(true, saved.data(), saved.size());
  FUZZ_CHECK(gui.Serialise(again));
  FUZZ_CHECK(gui.PanelCount() == count);
  for (int i = 0; i < count; ++i) {
    FUZZ_CHECK(gui.Panel(i)->name == names[size_t(i)]);
    FUZZ_CHECK(gui.Panel(i)->slices.size() == slices[size_t(i)]);
  }
  gui.Release();
  return 0;
}
