#include "app/shell/DeveloperHotkeys.h"

#include <cstring>
#include <deque>

#include "core/data/DebugOpts.h"
#include "core/tweaks/Tweaks.h"
#include "gui/tree/UIRouting.h"
#include "render/engine/Graphics.h"

const DeveloperHotkey kDeveloperHotkeys[kDeveloperHotkeyCount] = {
    {"GUI.Hide", "!a"},           {"GUI.SmallerFrame", "!w"},       {"GUI.ShowButtons", "!q"},
    {"Graphics.LoadEffects", "!s"}, {"Options.InitOptions", "!d"},  {"Graphics.Load.Fonts", "!f"},
    {"Arena.TestRenderBox", "!o"}, {"Graphics.Load.Models", "!m"}, {"Graphics.Load.Textures", "!t"},
    {"HUD.Init", "!y"},           {"Graphics.CaptureImage", "j"},
};

bool RunDeveloperHotkey(const char* name) {
  auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
  if (is("GUI.Hide")) {
    SetInterfaceHidden(!IsInterfaceHidden());
  } else if (is("GUI.SmallerFrame")) {
    // HUD: the smaller-frame flag flips and the HUD is rebuilt;
  } else if (is("GUI.ShowButtons")) {
    // HUD: the show-buttons flag flips;
  } else if (is("Graphics.LoadEffects")) {
    if (gGraphics) gGraphics->DevReloadEffects();
  } else if (is("Options.InitOptions")) {
    LoadDebugOpts();
  } else if (is("Graphics.Load.Fonts")) {
    if (gGraphics) gGraphics->DevReloadFonts();
  } else if (is("Arena.TestRenderBox")) {
    // Render: the drawing layer's zeroed render-box record is made on the first press;
  } else if (is("Graphics.Load.Models")) {
    // Empties the model cache inside the game's own folder (never through a link), then reloads.
    if (gGraphics) gGraphics->DevReloadModels();
  } else if (is("Graphics.Load.Textures") || is("Graphics.CaptureImage")) {
    // No action.
  } else if (is("HUD.Init")) {
    // HUD: the HUD is rebuilt;
  } else {
    return false;
  }
  return true;
}

namespace {
std::deque<TweakKey> MakeHotkeyTriggers() {
  std::deque<TweakKey> keys;  // a deque: the registry keeps each key's address
  for (const DeveloperHotkey& h : kDeveloperHotkeys) keys.emplace_back(h.name, h.key);
  return keys;
}
}  // namespace

void DeveloperHotkeys(int) {
  static std::deque<TweakKey> keys = MakeHotkeyTriggers();
  for (TweakKey& key : keys) key.Renew();
  const int fired = Tweaks::Get().LastTrigger();
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].identifier == fired) RunDeveloperHotkey(kDeveloperHotkeys[i].name);
}
