/*
 * Builds the options dialog, answers its control events and draws it over a backdrop. Sound,
 * gameplay and window-style choices take effect as soon as a control reports them, while adapter
 * and anti-alias choices wait in the working device settings until OK compares them with the
 * running device. Opening copies the running device into those settings and, when a display is
 * found, refills the lists in a chain where each step builds on the one before: adapter, window
 * size, resolution, refresh rate, sample count. Init has to come first, since the update methods
 * use dialog 0 without a check.
 */
#include "app/options/OptionsScreen.h"

#include <cmath>
#include <cstdio>

#include "app/audio/SoundMgr.h"
#include "app/input/InputTranslate.h"
#include "app/options/SaveFolder.h"
#include "app/settings/Settings.h"
#include "app/settings/SoundSettings.h"
#include "app/shell/Shell.h"
#include "app/shell/ShellState.h"
#include "app/shell/UIScale.h"
#include "core/data/LocText.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "hud/HUD.h"
#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"
#include "render/gfx/Gfx.h"
#include "render/screen/ScreenDraw.h"

namespace {

// The two pairs of window radio buttons use different groups, so ticking the hidden WINDOWED
// button does not clear the player's choice between WINDOW_MODE and FIT_MONITOR.
constexpr int kRadioGroupHidden = 256;
constexpr int kRadioGroupWindow = 257;
// Sliders run from 0 to 10000 and stored volumes from -10000 to 0, so this value is added on the
// way in and subtracted on the way out: a stored -2500 shows as 7500.
constexpr int kSliderMax = 10000;

// The text is cut at 63 characters. The format may come from LocText, so a translated string must
// keep to integer conversions, two at most; a format with one ignores b.
std::string Format(const char* format, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Resolutions carry their size as item data: the height in the high 16 bits.
int64_t SizeData(int width, int height) { return (int64_t(height & 0xFFFF) << 16) | (width & 0xFFFF); }
// For 1920 by 1080 the packed value is 1080 * 65536 + 1920 = 70780800; the low 16 bits give back
// 1920 and the next 16 give 1080. Packed values are not negative, which leaves -1 free to mean no
// selection.
int DataWidth(int64_t data) { return int(data & 0xFFFF); }
int DataHeight(int64_t data) { return int((data >> 16) & 0xFFFF); }

std::string ResolutionText(int width, int height) { return Format(LocText(10038, "%d by %d"), width, height); }
std::string RefreshText(int rate) {
  return rate == 0 ? LocText(10039, "Default Rate") : Format(LocText(10040, "%d Hz"), rate);
}

// Duplicates are judged by the text alone, and the first entry keeps its data. Display modes that
// differ only in refresh rate thus give a single resolution entry.
void AddOnce(UIDropDown* list, const std::string& text, int64_t data) {
  if (list && !list->ContainsText(text)) list->AddItem(text, data);
}

// A control that Get does not find counts as unticked.
bool Checked(UIDialog& d, int id) {
  const UICheckBox* box = d.Get<UICheckBox>(id);
  return box && box->IsChecked();
}

void SetChecked(UIDialog& d, int id, bool checked) {
  if (UICheckBox* box = d.Get<UICheckBox>(id)) box->SetChecked(checked);
}

int SliderValue(UIDialog& d, int id) {
  const UISlider* slider = d.Get<UISlider>(id);
  return slider ? slider->Value() : 0;
}

// The adapter comes from the working settings, not from the running device, so a choice just made
// in the list counts at once. With no match the result is a default AdapterInfo, which is why
// RebuildResolutions checks the desktop height before dividing by it.
fw::AdapterInfo CurrentAdapter(const fw::Framework& framework) {
  const int ordinal = GetWorkingDeviceSettings().adapter;
  for (const fw::AdapterInfo& adapter : framework.Adapters())
    if (adapter.ordinal == ordinal) return adapter;
  return {};
}

}  // namespace

std::string MultisampleLabel(int samples) {
  if (samples == 0) return LocText(10045, "None");
  if (samples == 1) return LocText(10046, "Non Maskable");
  // The text number follows the count: 2 samples use 10047 and 16 use 10061, just below the 10062
  // of the unknown type. A wider range would run into that number.
  if (samples >= 2 && samples <= 16) return Format(LocText(10045 + samples, "%d Samples"), samples);
  return LocText(10062, "Unknown Multisample Type");
}

OptionsScreen& OptionsScreen::Get() {
  static OptionsScreen screen;
  return screen;
}

void OptionsScreen::Init() {
  if (IsInitialised()) return;
  for (auto& dialog : mDialogs) {
    dialog = std::make_unique<UIDialog>();
    // The callback keeps a plain this pointer, which holds because the dialogs belong to the one
    // static screen.
    dialog->SetCallback([this](int event, int id, UIRect* control) { OnEvent(event, id, control); });
    // The faces of the game's menus: the body of the slot rows' second text,
    // headings in the outlined face of the menu buttons.
    dialog->SetFont(0, 10, 16.0f);
    dialog->SetFont(1, 12, 28.0f);
  }
  // Dialog 1 gets the same callback, fonts and placement but no controls.
  CreateControls(*mDialogs[0]);
  // Each side of the UI screen size falls back by itself, to 1280 or 720, when it is not set yet;
  // a later OnReset places the dialogs anew.
  OnReset(UIScreenSize.w > 0 ? UIScreenSize.w : 1280, UIScreenSize.h > 0 ? UIScreenSize.h : 720);
}

void OptionsScreen::Destroy() {
  for (auto& dialog : mDialogs) dialog.reset();
  mActive = false;
  mActiveDialog = 0;
}

// The local helpers add a control to the dialog, and some return it so that the caller can adjust
// it. Controls made invisible here must still be created: the update methods fetch the resolution,
// refresh, quality and vsync lists and use the pointers without a check.
void OptionsScreen::CreateControls(UIDialog& d) {
  auto statics = [&](const char* text, int font, int id, float x, float y, float w, float h) {
    auto* s = d.Add(new UIDialogStatic, id, x, y, w, h);
    s->mText = text;
    s->mFont = font;
    return s;
  };
  auto check = [&](int id, const char* text, float x, float y, float w, float h, bool checked) {
    auto* c = d.Add(new UICheckBox, id, x, y, w, h);
    c->mText = text;
    c->SetChecked(checked);
    return c;
  };
  auto radio = [&](int id, int group, const char* text, float x, float y, float w, float h, bool checked) {
    auto* r = d.Add(new UIRadioButton(group), id, x, y, w, h);
    r->mText = text;
    r->SetChecked(checked);
    return r;
  };
  auto slider = [&](int id, float x, float y, float w, float h, int value) {
    d.Add(new UISlider(0, kSliderMax), id, x, y, w, h)->SetValue(value);
  };
  auto combo = [&](int id, float x, float y, float w, float h) { return d.Add(new UIDropDown, id, x, y, w, h); };
  auto button = [&](int id, const char* text, float x, float y, float w, float h) {
    d.Add(new UIDialogButton(text), id, x, y, w, h);
  };

  const int flags = GetSoundFlags();
  const GameplaySwitches& switches = GetGameplaySwitches();
  const bool fit = gShell.mFitToMonitor;
  // Each caption has an identifier of its own, so each can be given its own text.
  statics(LocText(10017, "Sound Options"), 1, -1, 10, 5, 400, 50);
  check(OPT_CTL_SOUND_ON, LocText(10018, "Play Sound Effects"), 200, 35, 400, 16, flags & SOUND_EFFECTS_ON);
  statics(LocText(10019, "Effects Volume"), 0, -1, 10, 51, 180, 23);
  slider(OPT_CTL_SOUND_VOLUME, 200, 51, 400, 16, GetVolumeOption(SOUND_CHANNEL_EFFECTS) + kSliderMax);
  check(OPT_CTL_VOICE_ON, LocText(10031, "Play Combat Voices"), 200, 76, 400, 16, flags & SOUND_VOICES_ON);
  statics(LocText(10032, "Voice Volume"), 0, -1, 10, 92, 180, 23);
  slider(OPT_CTL_VOICE_VOLUME, 200, 92, 400, 16, GetVolumeOption(SOUND_CHANNEL_VOICES) + kSliderMax);
  check(OPT_CTL_MUSIC_ON, LocText(10020, "Play Music"), 200, 117, 400, 16, flags & SOUND_MUSIC_ON);
  statics(LocText(10021, "Music Volume"), 0, -1, 10, 133, 180, 23);
  slider(OPT_CTL_MUSIC_VOLUME, 200, 133, 400, 16, GetVolumeOption(SOUND_CHANNEL_MUSIC) + kSliderMax);

  statics(LocText(10022, "Graphics Options"), 1, -1, 10, 163, 400, 50);
  statics(LocText(10023, "Display Adapter"), 0, -1, 10, 193, 180, 23);
  combo(OPT_CTL_ADAPTER, 200, 193, 300, 23);
  radio(OPT_CTL_WINDOWED, kRadioGroupHidden, LocText(10024, "Windowed"), 240, 223, 300, 16, true)->visible = false;
  check(OPT_CTL_CLIP, LocText(10025, "Clip to screen for multiple monitors"), 250, 244, 400, 16, false)->visible =
      false;
  radio(OPT_CTL_FULLSCREEN, kRadioGroupHidden, LocText(10026, "Full Screen"), 240, 265, 300, 16, false)->visible =
      false;
  radio(OPT_CTL_WINDOW_MODE, kRadioGroupWindow, LocText(10024, "Windowed"), 240, 233, 300, 16, !fit);
  radio(OPT_CTL_FIT_MONITOR, kRadioGroupWindow, LocText(10026, "Full Screen"), 240, 258, 300, 16, fit);
  statics(LocText(10027, "Resolution"), 0, OPT_CTL_RESOLUTION_LABEL, 10, 293, 180, 23)->visible = false;
  UIDropDown* resolutions = combo(OPT_CTL_RESOLUTION, 200, 293, 200, 23);
  resolutions->mDropHeight = 106;
  resolutions->visible = false;
  check(OPT_CTL_ALL_ASPECTS, LocText(10028, "Show All Aspect Ratios"), 420, 293, 200, 23, true)->visible = false;
  statics(LocText(10029, "Refresh Rate"), 0, OPT_CTL_REFRESH_LABEL, 10, 293, 180, 23)->visible = false;
  combo(OPT_CTL_REFRESH, 200, 293, 300, 23)->visible = false;
  statics(LocText(10030, "Anti-Alias"), 0, -1, 10, 293, 180, 23);
  combo(OPT_CTL_MULTISAMPLE, 200, 293, 300, 23);
  combo(OPT_CTL_QUALITY, 200, 318, 300, 23)->visible = false;
  combo(OPT_CTL_VSYNC, 200, 318, 300, 23)->visible = false;

  statics(LocText(10035, "Gameplay Options"), 1, -1, 10, 318, 400, 50);
  check(OPT_CTL_BATTLE_PAUSED, "Battle Starts Paused", 5, 348, 250, 16, switches.startBattlePaused);
  check(OPT_CTL_TUTORIAL, "Tutorial", 255, 348, 400, 16, TutorialMgr::IsEnabled());
  check(OPT_CTL_FAST_LANDER, "Fast-Time on Launch", 5, 373, 250, 16, switches.autoFastLander);
  check(OPT_CTL_LARGE_TOOLTIPS, "Larger Tooltips Font", 255, 373, 400, 16, switches.largeTooltips);
  // The last row ends at 393 + 31 = 424, just inside the panel height of 430 that OnReset sets.
  // Another row needs a taller panel.
  button(OPT_CTL_SAVE_FOLDER, LocText(10041, "Explore Save Game Folder"), 8, 393, 173, 31);
  button(OPT_CTL_OK, LocText(10033, "OK"), 230, 393, 73, 31);
  button(OPT_CTL_CANCEL, LocText(10034, "Cancel"), 315, 393, 73, 31);
}

void OptionsScreen::SetActive(bool active) {
  mActive = active;
  // Without dialogs only the flag changes, since Refresh works on dialog 0 directly.
  if (!IsInitialised()) return;
  if (active)
    Refresh();
  else
    SaveSettings();
}

void OptionsScreen::Toggle() {
  if (!IsInitialised()) return;
  // Refresh does not touch this tick, so a tutorial state changed outside the screen is picked up
  // here.
  SetChecked(*mDialogs[0], OPT_CTL_TUTORIAL, TutorialMgr::IsEnabled());
  mActiveDialog = 0;
  SetActive(!mActive);
}

// The common way out for OK, Cancel, F2 and Escape. Nothing is rolled back: Cancel only leaves out
// the device step, because sound, gameplay and window choices were stored when they were made.
void OptionsScreen::Close() {
  mActive = false;
  SaveSettings();
}

void OptionsScreen::MsgProc(uint32_t msg, fw::WParam w, fw::LParam l) {
  UIDialog* dialog = Dialog(mActiveDialog);
  if (!dialog) return;
  // Only mouse messages carry a position in l; reading one from a key message would throw the
  // pointer to a meaningless place.
  if (msg >= fw::WM_MOUSEMOVE && msg <= 0x020D) {
    // The game's mouse stays current in UI units while the screen is up; the
    // dialog is laid out in the same units.
    int x = fw::GetXLParam(l), y = fw::GetYLParam(l);
    // With a scale of 1.5, client x 401 becomes 601.5 and is cut to 601.
    if (gUI.scale != 1.0f) x = int(float(x) * gUI.scale), y = int(float(y) * gUI.scale);
    InputState& input = GetInputState();
    input.pointerX = input.mouseX = x, input.pointerY = input.mouseY = y;
    // The second press of a quick pair can arrive as a double-click message instead of a
    // button-down one, so both count as a press; otherwise fast clicking would lose presses.
    if (msg == fw::WM_MOUSEMOVE)
      dialog->MouseMove(float(x), float(y));
    else if (msg == fw::WM_LBUTTONDOWN || msg == fw::WM_LBUTTONDBLCLK)
      dialog->MouseDown(float(x), float(y));
    else if (msg == fw::WM_LBUTTONUP)
      dialog->MouseUp(float(x), float(y));
  }
  // F2 closes it, and Escape too, as it leaves every other screen of the game.
  if (msg == fw::WM_KEYDOWN && (w == fw::WParam(fw::VK_F1 + 1) || w == fw::WParam(fw::VK_ESCAPE))) Close();
}

// The event kind and the control pointer are ignored: the id alone picks the action, and values
// are read back from dialog 0.
void OptionsScreen::OnEvent(int, int id, UIRect*) {
  UIDialog& d = *mDialogs[0];
  WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  GameplaySwitches& switches = GetGameplaySwitches();
  auto selected = [&](int list) -> const UIDropDown::Item* {
    const UIDropDown* l = d.Get<UIDropDown>(list);
    return l ? l->SelectedItem() : nullptr;
  };
  switch (id) {
    case OPT_CTL_OK: ApplyAndClose(); break;
    case OPT_CTL_CANCEL: Close(); break;
    case OPT_CTL_ADAPTER:
      // The choice is stored before AdapterUpdate because the chain it starts looks the adapter up
      // in the working settings.
      if (const auto* item = selected(id)) device.adapter = int(item->data);
      AdapterUpdate();
      break;
    case OPT_CTL_WINDOWED:
    case OPT_CTL_FULLSCREEN: WindowedUpdate(); break;
    case OPT_CTL_RESOLUTION: ResolutionUpdate(); break;
    case OPT_CTL_REFRESH:
      if (const auto* item = selected(id)) device.refreshRate = int(item->data);
      break;
    case OPT_CTL_MULTISAMPLE: MultisampleUpdate(); break;
    case OPT_CTL_QUALITY: break;  // one quality level per sample count here
    case OPT_CTL_VSYNC: device.presentImmediate = true; break;
    case OPT_CTL_CLIP: device.clipToWindow = Checked(d, OPT_CTL_CLIP); break;
    case OPT_CTL_ALL_ASPECTS: RebuildResolutions(); break;
    case OPT_CTL_SOUND_ON:
    case OPT_CTL_MUSIC_ON:
    case OPT_CTL_SOUND_VOLUME:
    case OPT_CTL_MUSIC_VOLUME:
    case OPT_CTL_VOICE_ON:
    case OPT_CTL_VOICE_VOLUME: SoundUpdate(); break;
    case OPT_CTL_SAVE_FOLDER: OpenSaveFolder(); break;
    case OPT_CTL_TUTORIAL:
      TutorialMgr::SetEnabled(Checked(d, OPT_CTL_TUTORIAL));
      break;
    case OPT_CTL_SOFTWARE_CURSOR:
      OptionSet(OPT_SOFTWARECURSOR, Checked(d, OPT_CTL_SOFTWARE_CURSOR) ? 1 : 0);
      break;
    case OPT_CTL_BATTLE_PAUSED: switches.startBattlePaused = Checked(d, OPT_CTL_BATTLE_PAUSED); break;
    case OPT_CTL_FAST_LANDER: switches.autoFastLander = Checked(d, OPT_CTL_FAST_LANDER); break;
    case OPT_CTL_WINDOW_MODE:
    case OPT_CTL_FIT_MONITOR:
      // Either button of the pair lands here, and reading FIT_MONITOR alone settles both. The
      // style is applied at once, without waiting for OK.
      gShell.mFitToMonitor = Checked(d, OPT_CTL_FIT_MONITOR);
      ApplyWindowStyle();
      break;
    case OPT_CTL_LARGE_TOOLTIPS: switches.largeTooltips = Checked(d, OPT_CTL_LARGE_TOOLTIPS); break;
    default: break;
  }
}

// Serves all six sound controls: it stores every switch and volume whichever one changed, then
// compares with the old values to decide which test cue to play.
void OptionsScreen::SoundUpdate() {
  UIDialog& d = *mDialogs[0];
  const int effects = SliderValue(d, OPT_CTL_SOUND_VOLUME);
  const int music = SliderValue(d, OPT_CTL_MUSIC_VOLUME);
  const int voices = SliderValue(d, OPT_CTL_VOICE_VOLUME);
  // The old values are read before the writes below; read later they would equal the new ones and
  // no change would be noticed.
  const int oldFlags = GetSoundFlags();
  const int oldEffects = GetVolumeOption(SOUND_CHANNEL_EFFECTS);
  const int oldVoices = GetVolumeOption(SOUND_CHANNEL_VOICES);
  SetVolumeOption(SOUND_CHANNEL_EFFECTS, effects - kSliderMax);
  SetVolumeOption(SOUND_CHANNEL_MUSIC, music - kSliderMax);
  SetVolumeOption(SOUND_CHANNEL_VOICES, voices - kSliderMax);
  const int flags = (Checked(d, OPT_CTL_MUSIC_ON) ? SOUND_MUSIC_ON : 0) |
                    (Checked(d, OPT_CTL_SOUND_ON) ? SOUND_EFFECTS_ON : 0) |
                    (Checked(d, OPT_CTL_VOICE_ON) ? SOUND_VOICES_ON : 0);
  SetSoundFlags(flags);
  CSoundMgr* sound = CSoundMgr::Get();
  auto turnedOn = [&](int bit) { return (flags & bit) && !(oldFlags & bit); };
  // The cue plays when effects go from off to on or their stored volume moves. Switching them off,
  // or moving only the music slider, plays nothing. Stopping the test cues first keeps a dragged
  // slider from piling them up.
  if (turnedOn(SOUND_EFFECTS_ON) || GetVolumeOption(SOUND_CHANNEL_EFFECTS) != oldEffects) {
    if (sound) {
      sound->StopTestCues();
      sound->PlayCue(kEffectsTestCue, 1, false);
    }
  }
  if (turnedOn(SOUND_VOICES_ON) || GetVolumeOption(SOUND_CHANNEL_VOICES) != oldVoices) {
    // The counter starts at 1, so the first voice test picks cue 342, the second 174 and the third
    // 342 again. It advances even when there is no sound manager.
    const int cue = (mVoiceTestCounter++ % 2) ? kVoiceTestCueOdd : kVoiceTestCueEven;
    if (sound) {
      sound->StopTestCues();
      sound->PlayCue(cue, 1, false);
    }
  }
  // Turning music on starts nothing here: the music logic picks a track later.
  if (!(flags & SOUND_MUSIC_ON) && sound) sound->StreamCue(0, false, false);
}

void OptionsScreen::Refresh() {
  UIDialog& d = *mDialogs[0];
  fw::Framework* framework = fw::Current();
  WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  // Overwriting the working settings drops an adapter or sample count left over from a cancelled
  // visit. The refresh rate is not taken here; WindowedUpdate sets it from the desktop.
  if (framework) {
    const fw::DeviceSettings& running = framework->CurrentSettings();
    device.adapter = running.adapter;
    device.width = running.width;
    device.height = running.height;
    device.multisample = running.multisampleSamples;
    device.presentImmediate = running.presentImmediate;
  }
  d.Get<UIRadioButton>(gShell.mFitToMonitor ? OPT_CTL_FIT_MONITOR : OPT_CTL_WINDOW_MODE)->Check();
  d.Get<UIRadioButton>(OPT_CTL_WINDOWED)->Check();
  SetChecked(d, OPT_CTL_CLIP, device.clipToWindow);
  // The running device's values, added where missing and selected.
  auto put = [&](int id, const std::string& text, int64_t data) {
    UIDropDown* list = d.Get<UIDropDown>(id);
    AddOnce(list, text, data);
    list->SelectData(data);
  };
  // These entries matter most when no display is found: the method then returns before the chain
  // runs, and the lists still show the current values.
  put(OPT_CTL_RESOLUTION, ResolutionText(device.width, device.height), SizeData(device.width, device.height));
  put(OPT_CTL_REFRESH, RefreshText(device.refreshRate), device.refreshRate);
  put(OPT_CTL_MULTISAMPLE, MultisampleLabel(device.multisample), device.multisample);
  put(OPT_CTL_QUALITY, "0", 0);

  UIDropDown* adapters = d.Get<UIDropDown>(OPT_CTL_ADAPTER);
  const std::vector<fw::AdapterInfo> found = framework ? framework->Adapters() : std::vector<fw::AdapterInfo>{};
  // Without a display to choose the lists stay as they are.
  if (found.empty()) return;
  adapters->RemoveAll();
  for (const fw::AdapterInfo& adapter : found) AddOnce(adapters, adapter.description, adapter.ordinal);
  // If the working adapter is not in the list, the first one takes its place, and its ordinal is
  // written back so that the chain works on the display shown. The return above guarantees at
  // least one entry.
  if (!adapters->SelectData(device.adapter)) adapters->Select(0);
  device.adapter = int(adapters->SelectedItem()->data);
  AdapterUpdate();
}

// Expects the working adapter to be set already, by Refresh or by a choice in the list, and hands
// over to WindowedUpdate for the lists that depend on it.
void OptionsScreen::AdapterUpdate() {
  UIDialog& d = *mDialogs[0];
  // Every display takes a window; the borderless one covering it is "Full Screen".
  d.SetEnabled(OPT_CTL_WINDOWED, true);
  d.SetEnabled(OPT_CTL_FULLSCREEN, true);
  d.Get<UIRadioButton>(gShell.mFitToMonitor ? OPT_CTL_FIT_MONITOR : OPT_CTL_WINDOW_MODE)->Check();
  d.Get<UIRadioButton>(OPT_CTL_WINDOWED)->Check();
  WindowedUpdate();
}

void OptionsScreen::WindowedUpdate() {
  UIDialog& d = *mDialogs[0];
  WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  fw::Framework* framework = fw::Current();
  // The size is taken from the window and the rate from the desktop below, so the controls for
  // both are locked.
  for (int id : {OPT_CTL_RESOLUTION, OPT_CTL_RESOLUTION_LABEL, OPT_CTL_REFRESH, OPT_CTL_REFRESH_LABEL,
                 OPT_CTL_ALL_ASPECTS})
    d.SetEnabled(id, false);
  d.SetEnabled(OPT_CTL_CLIP, true);
  SetChecked(d, OPT_CTL_CLIP, device.clipToWindow);
  if (framework) {
    const fw::BackBufferDesc back = framework->GetBackBufferDesc();
    const fw::AdapterInfo adapter = CurrentAdapter(*framework);
    // A back buffer without a size falls back to the size of the desktop.
    if (back.width > 0 && back.height > 0)
      device.width = back.width, device.height = back.height;
    else
      device.width = adapter.desktop.width, device.height = adapter.desktop.height;
    device.refreshRate = adapter.desktop.refreshRate;
  }
  RebuildResolutions();
  UIDropDown* resolutions = d.Get<UIDropDown>(OPT_CTL_RESOLUTION);
  // A window can have a size that is no display mode, say 1300 by 700. Adding it gives the
  // selection below an entry to find; otherwise ResolutionUpdate could copy another entry's size
  // into the working settings.
  AddOnce(resolutions, ResolutionText(device.width, device.height), SizeData(device.width, device.height));
  resolutions->SelectData(SizeData(device.width, device.height));
  // Has to be set before ResolutionUpdate, which empties the rate list and then selects this value
  // in the new one.
  mPreviousRefresh = device.refreshRate;
  ResolutionUpdate();
  d.Get<UIDropDown>(OPT_CTL_REFRESH)->SelectData(device.refreshRate);
}

void OptionsScreen::RebuildResolutions() {
  UIDialog& d = *mDialogs[0];
  UIDropDown* list = d.Get<UIDropDown>(OPT_CTL_RESOLUTION);
  // The selected size is copied out before the list is emptied and selected again at the end; -1
  // means there was none.
  const int64_t kept = list->SelectedItem() ? list->SelectedItem()->data : -1;
  list->RemoveAll();
  fw::Framework* framework = fw::Current();
  if (!framework) return;
  const fw::AdapterInfo adapter = CurrentAdapter(*framework);
  const bool all = Checked(d, OPT_CTL_ALL_ASPECTS);
  // An unknown desktop height gives 0, which is far from the shape of ordinary modes, so the
  // filter then drops them unless all aspects are ticked.
  const double desktopAspect =
      adapter.desktop.height > 0 ? double(adapter.desktop.width) / double(adapter.desktop.height) : 0;
  for (const fw::DisplayMode& mode : framework->DisplayModes(adapter.ordinal)) {
    if (mode.width <= 639 || mode.height <= 479) continue;
    // On a 1920 by 1080 desktop (1.778) a 1366 by 768 mode (1.779) stays, while 1280 by 800 (1.6)
    // is left out.
    if (!all && std::fabs(double(mode.width) / double(mode.height) - desktopAspect) >= 0.05) continue;
    AddOnce(list, ResolutionText(mode.width, mode.height), SizeData(mode.width, mode.height));
  }
  if (kept >= 0) list->SelectData(kept);
}

void OptionsScreen::ResolutionUpdate() {
  UIDialog& d = *mDialogs[0];
  WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  // Without a selection the working size stays as it was.
  if (const UIDropDown::Item* item = d.Get<UIDropDown>(OPT_CTL_RESOLUTION)->SelectedItem())
    device.width = DataWidth(item->data), device.height = DataHeight(item->data);
  UIDropDown* rates = d.Get<UIDropDown>(OPT_CTL_REFRESH);
  // Only modes of exactly this size supply a rate, so a window of 1300 by 700 usually leaves the
  // list empty. That does no harm to the working refresh rate, which is not written from here.
  rates->RemoveAll();
  if (fw::Framework* framework = fw::Current())
    for (const fw::DisplayMode& mode : framework->DisplayModes(device.adapter))
      if (mode.width == device.width && mode.height == device.height)
        AddOnce(rates, RefreshText(mode.refreshRate), mode.refreshRate);
  rates->SelectData(mPreviousRefresh);
  MultisampleUpdate();
}

void OptionsScreen::MultisampleUpdate() {
  UIDialog& d = *mDialogs[0];
  WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  UIDropDown* types = d.Get<UIDropDown>(OPT_CTL_MULTISAMPLE);
  const UIDropDown::Item* chosen = types->SelectedItem();
  // The selected item belongs to the list, so its value is copied before RemoveAll; the pointer
  // must not be used after that.
  const int wanted = chosen ? int(chosen->data) : device.multisample;
  types->RemoveAll();
  if (fw::Framework* framework = fw::Current())
    for (int samples : framework->MultisampleCounts()) AddOnce(types, MultisampleLabel(samples), samples);
  // The choice, else the running count, else the first the display offers.
  if (!types->SelectData(wanted) && !types->SelectData(device.multisample)) types->Select(0);
  // Writes back what was really selected, which may differ from the wish when the display does not
  // offer it. With an empty list the old count stays.
  if (const UIDropDown::Item* item = types->SelectedItem()) device.multisample = int(item->data);
  UIDropDown* quality = d.Get<UIDropDown>(OPT_CTL_QUALITY);
  quality->RemoveAll();
  quality->AddItem("0", 0);
  UIDropDown* vsync = d.Get<UIDropDown>(OPT_CTL_VSYNC);
  vsync->RemoveAll();
  vsync->AddItem(LocText(10036, "On"), 0);
  vsync->AddItem(LocText(10037, "Off"), 1);
  // Set before the flag is forced below, so that on opening the list reflects the running device.
  vsync->Select(device.presentImmediate ? 1 : 0);
  // The screen always applies the device without waiting for the vertical blank.
  device.presentImmediate = true;
}

void OptionsScreen::ApplyAndClose() {
  WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  device.refreshRate = 0;
  if (fw::Framework* framework = fw::Current()) {
    // The size comes from the back buffer rather than from the resolution list, so applying keeps
    // the window as large as it is.
    const fw::BackBufferDesc back = framework->GetBackBufferDesc();
    device.width = back.width, device.height = back.height;
    // Starts from a copy of the running settings, so fields not set here pass unchanged to the new
    // device.
    fw::DeviceSettings settings = framework->CurrentSettings();
    settings.adapter = device.adapter;
    settings.width = device.width;
    settings.height = device.height;
    settings.multisampleSamples = device.multisample;
    settings.presentImmediate = device.presentImmediate;
    // Going from 4 to 8 samples rebuilds the device; the size is not compared, as it was just read
    // from the back buffer. Because MultisampleUpdate forces presentImmediate, a device running
    // without it is rebuilt on OK even if the player changed nothing.
    const fw::DeviceSettings& running = framework->CurrentSettings();
    // An unchanged device is kept: making it again would only blank the window.
    if (settings.adapter != running.adapter || settings.multisampleSamples != running.multisampleSamples ||
        settings.presentImmediate != running.presentImmediate) {
      framework->RecreateDevice(settings);
      // The new window takes the chosen window style again.
      ApplyWindowStyle();
    }
  }
  // Comes last, so the settings are saved after the new device and window style are in place.
  Close();
}

void OptionsScreen::OnReset(int width, int height) {
  // The 640 x 480 layout centred; the dialog's gradient panel is that layout
  // with a margin, so the backdrop shows around it.
  for (auto& dialog : mDialogs) {
    // A reset can come before Init or after Destroy, when there are no dialogs to place.
    if (!dialog) continue;
    // On a 1280 by 720 screen the corner lands at 640 - 320 = 320 and 360 - 240 = 120. Rounding
    // down keeps it on whole pixels for odd sizes: a width of 1281 gives 320.5, so 320.
    dialog->SetRect(std::floor(float(width) / 2 - kOptionsWidth / 2), std::floor(float(height) / 2 - kOptionsHeight / 2),
                    kOptionsWidth, 430);
    dialog->mMargin = 14;
    // Dark and see-through like the game's other panels, not a bright box.
    dialog->SetBackground(0xE0231C17u, 0xE018130Fu, 0xE018130Fu, 0xE00C0A08u);
  }
}

void OptionsScreen::Render() {
  Gfx::SetClearColour(0, 0, 0, 1.0f);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  Gfx::LoadIdentity();
  Gfx::Translate(0, 0, 1);
  ResetRenderStates();
  // Without a HUD the backdrop is drawn straight from its texture, so the screen also works when
  // none exists.
  if (HUD* hud = HUD::Get())
    hud->DrawBackdrop(0xFF666666u);
  else
    DrawBackdrop("GUI/Shady.png", 7, 0xFF666666u);
  // The dialog starts from a fresh matrix, whatever the backdrop drawing left behind.
  Gfx::LoadIdentity();
  Gfx::Translate(0, 0, 1);
  if (UIDialog* dialog = Dialog(mActiveDialog)) dialog->Render();
  // Puts the draw colour back to white so that the dialog's last colour does not tint what is
  // drawn next.
  Gfx::SetColour(0xFFFFFFFFu);
}
