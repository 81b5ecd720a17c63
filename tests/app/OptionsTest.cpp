// The options screen: the sound update and its test cues, driven through
// the dialog's own mouse routing; the window mode, the display modes and
// the anti-aliasing on the headless framework; closing and saving; the
// saved-games folder it opens.

#include "app/options/OptionsScreen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "AppFixture.h"
#include "SoundFixture.h"
#include "app/options/OptionsHost.h"
#include "app/options/SaveFolder.h"
#include "app/settings/Settings.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "platform/framework/HeadlessFramework.h"
#include "platform/framework/VirtualKeys.h"

namespace {

// The dialog's origin on a 1280 x 720 screen: the 640 x 480 layout centred.
constexpr float kLeft = 320, kTop = 120;

// Presses and releases the left button at a point of the layout.
void Click(float x, float y) {
  UIDialog* d = OptionsScreen::Get().Dialog(0);
  d->MouseDown(kLeft + x, kTop + y);
  d->MouseUp(kLeft + x, kTop + y);
}

class OptionsSoundTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    if (const char* old = getenv("XDG_DATA_HOME")) mOldUserBase = old;
    setenv("XDG_DATA_HOME", (mScratch.Path() / "user").c_str(), 1);
    ResetSettings();
    for (int cue : {21, 174, 342}) WriteCue(cue);
    mMgr = std::make_unique<CSoundMgr>();
    OptionsScreen::Get().Init();
    OptionsScreen::Get().OnReset(1280, 720);
  }
  void TearDown() override {
    OptionsScreen::Get().Destroy();
    ResetSettings();
    // Back to the program's own data home, never the real one.
    if (mOldUserBase.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", mOldUserBase.c_str(), 1);
    SoundFixture::TearDown();
  }
  std::string mOldUserBase;
  bool Playing(int cue) {
    const auto buffers = CueBuffers(cue);
    return std::any_of(buffers.begin(), buffers.end(), [](const snd::FakeBufferState* b) { return b->playing; });
  }
  int Plays(int cue) {
    int plays = 0;
    for (const snd::FakeBufferState* b : CueBuffers(cue)) plays += b->plays;
    return plays;
  }
};

class OptionsDisplayTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ResetSettings();
    mFramework = std::make_unique<fw::HeadlessFramework>();
    mFramework->SetCallbackDeviceCreated([this](gfx::Device*, const fw::BackBufferDesc&) { return ++mCreated, true; });
    ASSERT_TRUE(mFramework->CreateAppWindow("Ormhold", true));
    ASSERT_TRUE(mFramework->CreateDevice(1280, 720));
    mOldSize = UIScreenSize;
    UIScreenSize = {1280, 720};
    // Another test of the process may have left the screen open: each case
    // starts from a closed one, as the game does.
    OptionsScreen::Get().Destroy();
    OptionsScreen::Get().Init();
  }
  void TearDown() override {
    OptionsScreen::Get().Destroy();
    UIScreenSize = mOldSize;
    mFramework.reset();
    ResetSettings();
    AppTest::TearDown();
  }
  static std::vector<std::string> Texts(int list) {
    std::vector<std::string> texts;
    for (const auto& item : OptionsScreen::Get().Dialog(0)->Get<UIDropDown>(list)->Items()) texts.push_back(item.text);
    return texts;
  }
  std::string SavedLine(const std::string& key) {
    std::istringstream in(testsupport::ReadFile(UserPath("settings.ini")));
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + " ", 0) == 0) return line;
    return "";
  }
  // Opens the anti-alias list and picks the row with the text.
  void ChooseAntiAlias(const std::string& text) {
    const std::vector<std::string> rows = Texts(OPT_CTL_MULTISAMPLE);
    const auto at = std::find(rows.begin(), rows.end(), text);
    ASSERT_NE(at, rows.end()) << text;
    Click(250, 300);  // the list's box, 200..500 x 293..316
    ASSERT_NE(OptionsScreen::Get().Dialog(0)->OpenList(), nullptr);
    Click(250, 293 + 23 * float(1 + (at - rows.begin())) + 10);
  }

  std::unique_ptr<fw::HeadlessFramework> mFramework;
  UIScreenSizeRecord mOldSize{};
  int mCreated = 0;
};

}  // namespace

TEST_F(OptionsSoundTest, DraggingTheEffectsSliderPlaysTheCannonOnEveryChange) {
  UIDialog* d = OptionsScreen::Get().Dialog(0);
  // The effects slider runs 200..600 at y 51..67; its middle is option -5000.
  d->MouseDown(kLeft + 400, kTop + 59);
  EXPECT_EQ(d->Get<UISlider>(OPT_CTL_SOUND_VOLUME)->Value(), 5000);
  EXPECT_EQ(GetSoundSettings().soundVolume[SOUND_CHANNEL_EFFECTS], -2928);
  EXPECT_TRUE(Playing(kEffectsTestCue));
  EXPECT_EQ(Plays(kEffectsTestCue), 1);
  EXPECT_FALSE(Playing(kVoiceTestCueOdd));
  // Dragging on: the test sound is stopped and played again per change.
  d->MouseMove(kLeft + 595, kTop + 59);
  EXPECT_EQ(GetSoundSettings().soundVolume[SOUND_CHANNEL_EFFECTS], 0);
  EXPECT_EQ(Plays(kEffectsTestCue), 2);
  const auto buffers = CueBuffers(kEffectsTestCue);
  EXPECT_EQ(std::count_if(buffers.begin(), buffers.end(), [](auto* b) { return b->playing; }), 1);
  // A move that keeps the value plays nothing.
  d->MouseMove(kLeft + 600, kTop + 59);
  EXPECT_EQ(Plays(kEffectsTestCue), 2);
  d->MouseUp(kLeft + 600, kTop + 59);
  d->MouseMove(kLeft + 300, kTop + 59);
  EXPECT_EQ(Plays(kEffectsTestCue), 2);  // released: moving no longer drags
  // The other channels keep their option value.
  EXPECT_EQ(GetVolumeOption(SOUND_CHANNEL_MUSIC), -1900);
}

TEST_F(OptionsSoundTest, TheVoiceTestAlternatesBetweenTheTwoClips) {
  // "Play Combat Voices" at 200, 76: off plays nothing, on plays the male clip.
  Click(205, 84);
  EXPECT_EQ(GetSoundFlags(), SOUND_EFFECTS_ON | SOUND_MUSIC_ON);
  EXPECT_EQ(Plays(kVoiceTestCueOdd) + Plays(kVoiceTestCueEven), 0);
  Click(205, 84);
  EXPECT_EQ(GetSoundFlags(), 7);
  EXPECT_EQ(Plays(kVoiceTestCueOdd), 1);
  EXPECT_EQ(Plays(kVoiceTestCueEven), 0);
  EXPECT_EQ(Plays(kEffectsTestCue), 0);
  // A new voice volume: the female clip, then the male one again.
  Click(300, 100);
  EXPECT_EQ(Plays(kVoiceTestCueEven), 1);
  EXPECT_FALSE(Playing(kVoiceTestCueOdd));
  Click(500, 100);
  EXPECT_EQ(Plays(kVoiceTestCueOdd), 2);
  EXPECT_FALSE(Playing(kVoiceTestCueEven));
  EXPECT_EQ(OptionsScreen::Get().VoiceTestCounter(), 4);
}

TEST_F(OptionsSoundTest, UntickingMusicStopsItAndTickingItPlaysNothing) {
  WriteOgg("Music/Theme.ogg", 2.0f);
  mMgr->PlayStream("Music/Theme.ogg", true, true, 0.0f);
  ASSERT_TRUE(mMgr->IsMusicPlaying());
  Click(205, 125);  // "Play Music"
  EXPECT_EQ(GetSoundFlags(), SOUND_EFFECTS_ON | SOUND_VOICES_ON);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  Click(205, 125);
  EXPECT_EQ(GetSoundFlags(), 7);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  EXPECT_EQ(Plays(kEffectsTestCue) + Plays(kVoiceTestCueOdd), 0);
}

TEST_F(OptionsDisplayTest, FullScreenFitsTheWindowAtOnceAndCancelKeepsIt) {
  gShell.mFitToMonitor = false;
  mFramework->SetWindowSize(1000, 600);
  OptionsScreen::Get().Toggle();
  ASSERT_TRUE(OptionsScreen::Get().IsActive());
  UIDialog* d = OptionsScreen::Get().Dialog(0);
  EXPECT_TRUE(d->Get<UIRadioButton>(OPT_CTL_WINDOW_MODE)->IsChecked());
  Click(245, 266);  // "Full Screen" at 240, 258
  EXPECT_TRUE(gShell.mFitToMonitor);
  EXPECT_FALSE(d->Get<UIRadioButton>(OPT_CTL_WINDOW_MODE)->IsChecked());
  EXPECT_EQ(mFramework->GetWindowRect(), (fw::Rect{0, 0, 1280, 720}));
  Click(350, 408);  // "Cancel"
  EXPECT_FALSE(OptionsScreen::Get().IsActive());
  EXPECT_TRUE(gShell.mFitToMonitor);
  EXPECT_EQ(SavedLine("WINDOWED"), "WINDOWED 0");
  EXPECT_EQ(SavedLine("WIDTH"), "WIDTH 1280");
}

TEST_F(OptionsDisplayTest, TheResolutionsComeFromTheDisplaysModes) {
  OptionsScreen::Get().Toggle();
  // Every mode above 639 x 479 while "Show All Aspect Ratios" is ticked.
  EXPECT_EQ(Texts(OPT_CTL_RESOLUTION),
            (std::vector<std::string>{"1920 by 1080", "1680 by 1050", "1600 by 900", "1280 by 1024", "1280 by 800",
                                      "1280 by 720", "1024 by 768", "800 by 600", "640 by 480"}));
  UIDialog* d = OptionsScreen::Get().Dialog(0);
  EXPECT_EQ(d->Get<UIDropDown>(OPT_CTL_RESOLUTION)->SelectedItem()->text, "1280 by 720");
  EXPECT_EQ(d->Get<UIDropDown>(OPT_CTL_RESOLUTION)->SelectedItem()->data, (720 << 16) | 1280);
  EXPECT_EQ(Texts(OPT_CTL_REFRESH), (std::vector<std::string>{"60 Hz"}));
  // Untick it: only the desktop's 16:9 modes.
  d->Get<UICheckBox>(OPT_CTL_ALL_ASPECTS)->SetChecked(false, true);
  EXPECT_EQ(Texts(OPT_CTL_RESOLUTION), (std::vector<std::string>{"1920 by 1080", "1600 by 900", "1280 by 720"}));
  EXPECT_EQ(Texts(OPT_CTL_ADAPTER), (std::vector<std::string>{"Display 1: Headless (1280 x 720)"}));
  EXPECT_FALSE(d->Control(OPT_CTL_RESOLUTION)->visible);
}

TEST_F(OptionsDisplayTest, AntiAliasingTakesEffectOnlyThroughOk) {
  OptionsScreen::Get().Toggle();
  EXPECT_EQ(Texts(OPT_CTL_MULTISAMPLE), (std::vector<std::string>{"None", "2 Samples", "4 Samples", "8 Samples"}));
  ChooseAntiAlias("4 Samples");
  EXPECT_EQ(OptionsScreen::Get().Dialog(0)->Get<UIDropDown>(OPT_CTL_MULTISAMPLE)->SelectedItem()->data, 4);
  Click(350, 408);  // "Cancel"
  EXPECT_EQ(mCreated, 1);
  EXPECT_EQ(mFramework->CurrentSettings().multisampleSamples, 0);
  EXPECT_EQ(SavedLine("MULTISAMPLE"), "MULTISAMPLE 0");

  OptionsScreen::Get().Toggle();
  EXPECT_EQ(OptionsScreen::Get().Dialog(0)->Get<UIDropDown>(OPT_CTL_MULTISAMPLE)->SelectedItem()->data, 0);
  ChooseAntiAlias("4 Samples");
  Click(265, 408);  // "OK"
  EXPECT_FALSE(OptionsScreen::Get().IsActive());
  EXPECT_EQ(mCreated, 2);
  EXPECT_EQ(mFramework->CurrentSettings().multisampleSamples, 4);
  EXPECT_EQ(mFramework->GetBackBufferDesc(), (fw::BackBufferDesc{1280, 720}));
  EXPECT_EQ(SavedLine("MULTISAMPLE"), "MULTISAMPLE 4");
  EXPECT_EQ(SavedLine("VSYNC"), "VSYNC 0");
}

TEST_F(OptionsDisplayTest, F2ClosesTheOpenScreenAndIsAGameKeyOtherwise) {
  EXPECT_TRUE(OptionsHost::MsgProc(fw::WM_KEYDOWN, fw::WParam(fw::VK_F1 + 1), 0));
  OptionsHost::Toggle();
  EXPECT_TRUE(OptionsHost::IsActive());
  EXPECT_FALSE(OptionsHost::MsgProc(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(10, 20)));
  EXPECT_FALSE(std::filesystem::exists(UserPath("settings.ini")));
  EXPECT_FALSE(OptionsHost::MsgProc(fw::WM_KEYDOWN, fw::WParam(fw::VK_F1 + 1), 0));
  EXPECT_FALSE(OptionsHost::IsActive());
  EXPECT_TRUE(std::filesystem::exists(UserPath("settings.ini")));
  EXPECT_TRUE(OptionsHost::Render());
}

TEST_F(OptionsDisplayTest, EscapeClosesTheOpenScreenAsCancelDoes) {
  OptionsHost::Toggle();
  ASSERT_TRUE(OptionsHost::IsActive());
  Click(10, 356);  // "Battle Starts Paused" off
  EXPECT_FALSE(OptionsHost::MsgProc(fw::WM_KEYDOWN, fw::WParam(fw::VK_ESCAPE), 0));
  EXPECT_FALSE(OptionsHost::IsActive());
  EXPECT_EQ(SavedLine("STARTBATTLEPAUSED"), "STARTBATTLEPAUSED 0");
  // Closed, Escape is the game's key again (its menu).
  EXPECT_TRUE(OptionsHost::MsgProc(fw::WM_KEYDOWN, fw::WParam(fw::VK_ESCAPE), 0));
}

TEST_F(OptionsDisplayTest, GameplaySwitchesChangeAtOnce) {
  OptionsScreen::Get().Toggle();
  Click(10, 356);  // "Battle Starts Paused"
  EXPECT_FALSE(GetGameplaySwitches().startBattlePaused);
  Click(260, 381);  // "Larger Tooltips Font"
  EXPECT_TRUE(GetGameplaySwitches().largeTooltips);
  Click(260, 356);  // "Tutorial"
  EXPECT_FALSE(TutorialMgr::IsEnabled());
  EXPECT_TRUE(GetGameplaySwitches().autoFastLander);
}

TEST_F(OptionsDisplayTest, TheSaveFolderIsOpenedOnlyWhenItIsAFolder) {
  EXPECT_EQ(CheckedSaveFolder(), std::filesystem::path(UserPath("Save")).string());
  EXPECT_TRUE(std::filesystem::is_directory(UserPath("Save")));
  std::filesystem::remove(UserPath("Save"));
  testsupport::WriteFile(UserPath("Save"), "a file");
  EXPECT_EQ(CheckedSaveFolder(), "");
  EXPECT_FALSE(OpenSaveFolder());
}
