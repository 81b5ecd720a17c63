/*
 * Binds keys to developer actions such as hiding the interface or reloading fonts, through
 * triggers in the tweak registry. Each call of the page renews the triggers, asks the registry
 * which one fired last, and hands the table name at that position to a dispatcher that compares
 * strings. A name must therefore be spelled alike in the table and the dispatcher.
 */
#include "app/shell/DeveloperHotkeys.h"

#include <cstring>
#include <deque>

#include "core/data/DebugOpts.h"
#include "core/tweaks/Tweaks.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "render/engine/Graphics.h"

const DeveloperHotkey kDeveloperHotkeys[kDeveloperHotkeyCount] = {
    {"GUI.Hide", "!a"},           {"GUI.SmallerFrame", "!w"},       {"GUI.ShowButtons", "!q"},
    {"Graphics.LoadEffects", "!s"}, {"Options.InitOptions", "!d"},  {"Graphics.Load.Fonts", "!f"},
    {"Arena.TestRenderBox", "!o"}, {"Graphics.Load.Models", "!m"}, {"Graphics.Load.Textures", "!t"},
    {"HUD.Init", "!y"},           {"Graphics.CaptureImage", "j"},
};

// The name must not be null, since strcmp reads it. True means the name is known, even where its
// branch does nothing or its target does not exist yet.
bool RunDeveloperHotkey(const char* name) {
  auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
  if (is("GUI.Hide")) {
    SetInterfaceHidden(!IsInterfaceHidden());
  } else if (is("GUI.SmallerFrame")) {
    HUD::SetSmallerFrame(!HUD::SmallerFrame());
    if (HUD* hud = HUD::Get()) hud->Build();
  } else if (is("GUI.ShowButtons")) {
    HUD::SetShowButtons(!HUD::ShowButtons());
  } else if (is("Graphics.LoadEffects")) {
    if (gGraphics) gGraphics->DevReloadEffects();
  } else if (is("Options.InitOptions")) {
    LoadDebugOpts();
  } else if (is("Graphics.Load.Fonts")) {
    if (gGraphics) gGraphics->DevReloadFonts();
  } else if (is("Arena.TestRenderBox")) {
    // No action: nothing in the drawing layer reads a render-box record.
  } else if (is("Graphics.Load.Models")) {
    // Empties the model cache inside the game's own folder (never through a link), then reloads.
    if (gGraphics) gGraphics->DevReloadModels();
  } else if (is("Graphics.Load.Textures") || is("Graphics.CaptureImage")) {
    // No action.
  } else if (is("HUD.Init")) {
    if (HUD* hud = HUD::Get()) hud->Build();
  } else {
    return false;
  }
  return true;
}

namespace {
// Adding at the end never moves a deque's elements, and returning it keeps them in place; a vector
// would relocate them as it grew.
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
  // Position i pairs a trigger with its table row, so keys[1] runs "GUI.SmallerFrame"; both must
  // keep the same order.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].identifier == fired) RunDeveloperHotkey(kDeveloperHotkeys[i].name);
}
