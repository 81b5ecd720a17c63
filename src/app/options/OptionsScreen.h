#pragma once
// The options screen: a full-screen dialog of the game's own controls on
// which the player sets the sound switches and volumes, the display, the
// anti-aliasing and the gameplay switches, and opens the saved-games folder.
// While it is up it replaces the game's picture and takes every input
// message; closing it writes the settings file.

#include <memory>
#include <string>

#include "gui/widgets/DialogControls.h"
#include "platform/framework/WindowMessages.h"

// Control numbers of dialog 0.
enum OptionsControl : int {
  OPT_CTL_OK = 1,
  OPT_CTL_CANCEL = 2,
  OPT_CTL_ADAPTER = 3,
  OPT_CTL_WINDOWED = 5,
  OPT_CTL_FULLSCREEN = 6,
  OPT_CTL_RESOLUTION = 9,
  OPT_CTL_RESOLUTION_LABEL = 10,
  OPT_CTL_REFRESH = 11,
  OPT_CTL_REFRESH_LABEL = 12,
  OPT_CTL_MULTISAMPLE = 15,
  OPT_CTL_QUALITY = 16,
  OPT_CTL_VSYNC = 18,
  OPT_CTL_CLIP = 19,
  OPT_CTL_ALL_ASPECTS = 20,
  OPT_CTL_SOUND_ON = 21,
  OPT_CTL_MUSIC_ON = 22,
  OPT_CTL_SOUND_VOLUME = 23,
  OPT_CTL_MUSIC_VOLUME = 24,
  OPT_CTL_SAVE_FOLDER = 26,
  OPT_CTL_TUTORIAL = 27,
  OPT_CTL_SOFTWARE_CURSOR = 28,
  OPT_CTL_BATTLE_PAUSED = 29,
  OPT_CTL_FAST_LANDER = 30,
  OPT_CTL_WINDOW_MODE = 31,
  OPT_CTL_FIT_MONITOR = 32,
  OPT_CTL_LARGE_TOOLTIPS = 33,
  OPT_CTL_VOICE_ON = 34,
  OPT_CTL_VOICE_VOLUME = 35,
};

// The test cues the sound update plays.
constexpr int kEffectsTestCue = 21;       // "CannonA"
constexpr int kVoiceTestCueOdd = 342;     // "M_Soldier_2_UNITSELECT_0"
constexpr int kVoiceTestCueEven = 174;    // "F_Soldier_1_UNITSELECT_0"

// The layout is 640 x 480 dialog pixels, centred on the screen.
constexpr float kOptionsWidth = 640, kOptionsHeight = 480;

class OptionsScreen {
 public:
  static OptionsScreen& Get();

  // Makes both dialogs and the controls of dialog 0 from the settings in
  // memory; again only after Destroy.
  void Init();
  // Drops the dialogs (the screen closes without saving).
  void Destroy();
  bool IsInitialised() const { return mDialogs[0] != nullptr; }

  // Opening refreshes the screen from the running device; closing writes
  // the settings file.
  void SetActive(bool active);
  bool IsActive() const { return mActive; }
  // The tutorial tick is set again, dialog 0 chosen, the screen opened or closed.
  void Toggle();

  // The message goes to the dialog (mouse in client pixels); F2 or Escape
  // then closes the screen. Every message is taken.
  void MsgProc(uint32_t msg, fw::WParam w, fw::LParam l);
  // A control changed.
  void OnEvent(int event, int id, UIRect* control);
  // Fills the controls from the settings and the running device.
  void Refresh();
  // Places the dialogs for a back buffer of width x height UI pixels.
  void OnReset(int width, int height);
  // Clears the screen, draws the backdrop and the active dialog.
  void Render();

  UIDialog* Dialog(int index) const { return mDialogs[index == 1 ? 1 : 0].get(); }
  int ActiveDialog() const { return mActiveDialog; }

  // The number of voice test clips played so far plus one: odd plays the
  // male clip, even the female.
  int VoiceTestCounter() const { return mVoiceTestCounter; }

 private:
  void CreateControls(UIDialog& d);
  void SoundUpdate();
  void AdapterUpdate();
  void WindowedUpdate();
  void RebuildResolutions();
  void ResolutionUpdate();
  void MultisampleUpdate();
  void ApplyAndClose();
  void Close();

  std::unique_ptr<UIDialog> mDialogs[2];
  int mActiveDialog = 0;
  bool mActive = false;
  int mVoiceTestCounter = 1;
  int mPreviousRefresh = 0;
};

// The label of a multisample count in the anti-alias list.
std::string MultisampleLabel(int samples);
