// The real start-up on the headless framework, in the game's run folder:
// the loading states make the library, the (silent) sound manager, the
// graphics core, the UI root, the Game and the input receiver in the first
// six frames (the second device of the run makes the core's device objects
// again), and the end frees them all. The running shell's message procedure
// routes clicks and typing into the UI tree.

#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/audio/CombatVoice.h"
#include "app/audio/SoundMgr.h"
#include "app/clock/GameClock.h"
#include "app/commands/Observers.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/game/SceneView.h"
#include "app/input/InputTranslate.h"
#include "app/options/OptionsScreen.h"
#include "app/settings/Settings.h"
#include "app/shell/FrameLoop.h"
#include "app/shell/Main.h"
#include "app/shell/Shell.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/BattleCameraLinks.h"
#include "battle/BattlePicking.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticleSystem.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/math/ScreenCoords.h"
#include "core/memory/RefCount.h"
#include "effects/labels/WorldLabels.h"
#include "effects/weapons/FXMgr.h"
#include "events/EventCodes.h"
#include "events/builders/BattleOutcome.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventMessage.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRoot.h"
#include "hud/HUD.h"
#include "hud/ShellLinks.h"
#include "platform/framework/HeadlessFramework.h"
#include "platform/framework/VirtualKeys.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/screen/GfxRoot.h"
#include "render/sky/EnvMap.h"
#include "render/textures/TextureDecode.h"
#include "research/RResearch.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/links/AchievementLinks.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ScreenLinks.h"

namespace {

class Startup : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    ASSERT_NE(run, nullptr);
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::Get().LoadDirectories();
    GetInputState() = InputState{};
  }
  void TearDown() override {
    std::filesystem::current_path(mOldDir);
    GetInputState() = InputState{};
    AppTest::TearDown();
  }
  // Frames of the unattended run on a fresh device of the framework.
  static void RunFrames(fw::HeadlessFramework& framework, int frames) {
    framework.SetFrameLimit(frames);
    ASSERT_EQ(CreateWindowAndDevice(framework), 0);
    EXPECT_EQ(framework.MainLoop(), 0);
  }
  std::filesystem::path mOldDir;
};

std::vector<std::string> gSeen;

// An element that notes what reaches it.
struct Probe : UIRect {
  explicit Probe(const char* name) : mName(name) { hitTestable = true; }
  void OnPress(int button) override { gSeen.push_back(mName + " press " + std::to_string(button)); }
  void OnClick(int button) override { gSeen.push_back(mName + " click " + std::to_string(button)); }
  std::string mName;
};

struct Field : TextControl {
  std::string GetText() override { return mText; }
  void SetText(const std::string& text) override { mText = text; }
  void Commit() override { ++mCommits; }
  std::string mText = "Old name";
  int mCommits = 0;
};

// A layer that notes the characters and the clicks that go on past the
// interface.
struct ProbeLayer : UIMode {
  bool OnChar(int character) override {
    gSeen.push_back(std::string("layer ") + char(character));
    return true;
  }
  bool OnClickThrough(int button) override {
    gSeen.push_back("layer through " + std::to_string(button));
    return true;
  }
};

void Send(uint32_t msg, fw::WParam w, fw::LParam l = 0) { OnMsgProc(nullptr, msg, w, l, nullptr); }

// The headless framework with the rate it is asked to hold each frame to
// written down in place of the wait.
class PacedFramework : public fw::HeadlessFramework {
 public:
  std::vector<int> mRates;

 protected:
  void PaceFrame(int framesPerSecond) override { mRates.push_back(framesPerSecond); }
};

// The headless framework as a window that rests: each wait the game asks
// for (its milliseconds) and each frame presented (0) written down, in
// order; the wait itself ends at once, as a message arriving would end it.
class RestingFramework : public fw::HeadlessFramework {
 public:
  std::vector<int> mLog;

 protected:
  bool RestUntilMessage(int milliseconds) override {
    mLog.push_back(milliseconds);
    return false;
  }
  void Present() override { mLog.push_back(0); }
};

// A layer that notes the commands that reach the UI mode layers.
struct CommandLayer : UIMode {
  void OnUIEvent(const UIEvent& event, int button) override {
    gSeen.push_back("command " + std::to_string(event.code) + " " + std::to_string(event.parameter) + " " +
                    std::to_string(button));
  }
};

}  // namespace

TEST_F(Startup, SixUnattendedFramesReachTheRunningGame) {
  SetIconSheetSources({});
  AppInit("-V640,360");
  gShell.mUnattended = true;
  ASSERT_NE(GfxRoot::Get(), nullptr);  // made before the window
  EXPECT_NE(AchievementLinks::Get(), nullptr);
  {
    fw::HeadlessFramework framework;
    framework.SetFrameLimit(4);
    ASSERT_EQ(CreateWindowAndDevice(framework), 0);
    EXPECT_TRUE(OptionsScreen::Get().IsInitialised());
    // The requested 640 x 360 back buffer is half of 1280 x 720 UI units.
    EXPECT_EQ(framework.GetBackBufferDesc(), (fw::BackBufferDesc{640, 360}));
    EXPECT_EQ(UIScreenSize.w, 1280);
    EXPECT_EQ(UIScreenSize.h, 720);
    EXPECT_EQ(framework.MainLoop(), 0);
    // Frame 4 ran loading state 4: the library, the core and the receiver
    // exist, the game (state 5) does not yet.
    EXPECT_EQ(gShell.mStartupState, 5);
    EXPECT_NE(CSLibrary::Get(), nullptr);
    EXPECT_TRUE(NamePool::Exists());
    EXPECT_NE(gGraphics, nullptr);
    EXPECT_NE(FXMgr::Get(), nullptr) << "made with the graphics core";
    EXPECT_NE(WorldLabels::Get(), nullptr) << "made with the renderer's root";
    EXPECT_NE(ParticleSystem::Get(), nullptr);  // made with the graphics core
    // With it the icon sheet's heads are named, and those of the speakers
    // that face the other way are mirrored.
    const IconSheetSources& heads = GetIconSheetSources();
    ASSERT_TRUE(heads.portraitImageName && heads.mirrorHead);
    EXPECT_EQ(heads.portraitImageName(6), "Heads/Doc-s.png");
    EXPECT_TRUE(heads.mirrorHead(6));
    EXPECT_FALSE(heads.mirrorHead(13));
    EXPECT_EQ(GetInputState().receiver, &InputEvent);
    // Stage 1 made the sound manager; the headless run has no sound system.
    EXPECT_NE(CSoundMgr::Get(), nullptr);
    EXPECT_EQ(UIRoot::Get(), nullptr);
    EXPECT_EQ(Game::Get(), nullptr);
    EXPECT_EQ(CModalMgr::Get(), nullptr);
  }
  {
    fw::HeadlessFramework framework;
    RunFrames(framework, 2);
    EXPECT_EQ(gShell.mStartupState, 7);
    EXPECT_NE(Main::Get(), nullptr);
    ASSERT_NE(UIRoot::Get(), nullptr);  // stage 5, before Main
    EXPECT_NE(UIRoot::Get()->Root(), nullptr);
    EXPECT_NE(Game::Get(), nullptr);
    EXPECT_NE(CModalMgr::Get(), nullptr);  // made with the Game
    EXPECT_EQ(gShell.mStartupTimer, nullptr);  // reported by the first running frame
  }
  EXPECT_EQ(D3DDevice, nullptr);
  testing::internal::CaptureStdout();
  Shutdown();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Exited normally\nAnd done\n");
  EXPECT_EQ(Main::Get(), nullptr);
  EXPECT_EQ(Game::Get(), nullptr);
  EXPECT_EQ(CModalMgr::Get(), nullptr);  // gone with the Game
  EXPECT_EQ(UIRoot::Get(), nullptr);
  EXPECT_EQ(CSoundMgr::Get(), nullptr);
  EXPECT_EQ(gGraphics, nullptr);
  EXPECT_EQ(FXMgr::Get(), nullptr);
  EXPECT_EQ(WorldLabels::Get(), nullptr);
  EXPECT_EQ(ParticleSystem::Get(), nullptr);
  EXPECT_EQ(CSLibrary::Get(), nullptr);
  EXPECT_FALSE(NamePool::Exists());
  EXPECT_EQ(GfxRoot::Get(), nullptr);
}

// The lower layers call the higher ones only through what the shell installs:
// with every link taken away first, AppInit puts them back before it makes
// the renderer's root.
TEST_F(Startup, AppInitInstallsTheLinksTheLowerLayersCallUpThrough) {
  SetUIEventReceivers(UIEventReceivers{});
  CGraphics::SetPartHooks(GraphicsPartHooks{});
  GfxRoot::SetNotificationsFactory(nullptr);
  GfxRoot::SetWorldLabelsFactory(nullptr);
  SetFXSoundLinks(FXSoundLinks{});
  SetCombatVoiceLinks(CombatVoiceLinks{});
  SetBattleCameraLinks(BattleCameraLinks{});
  SetBattlePickLinks(BattlePickLinks{});
  SetShellLinks(ShellLinks{});
  SetParticleLinks(ParticleLinks{});
  ScreenLinks::SetResearchMouse(nullptr);
  gSeen.clear();
  GetEnvMapInputs().drawMap = nullptr;
  SetArenaSceneLinks(ArenaSceneLinks{});
  AppInit("-V640,360");
  ASSERT_NE(GfxRoot::Get(), nullptr);
  // The environment map's faces and the frame's view routing show the scene
  // view's scene; the frame steps the camera shots and the location camera.
  EXPECT_EQ(GetEnvMapInputs().drawMap, &CRenderMap::DrawMap);
  EXPECT_EQ(GetArenaSceneLinks().drawSceneView, &CRenderMap::DrawMap);
  EXPECT_TRUE(GfxRoot::Get()->Seat(GfxRoot::FRAME_CAMERA_SHOTS) != nullptr);
  EXPECT_TRUE(GfxRoot::Get()->Seat(GfxRoot::FRAME_LOCATION_CAMERA) != nullptr);
  EXPECT_NE(GfxRoot::Get()->Notifications(), nullptr);  // the interface's queue
  EXPECT_NE(GfxRoot::Get()->WorldLabels(), nullptr);
  EXPECT_NE(GetFXSoundLinks().play, nullptr);
  EXPECT_NE(GetFXSoundLinks().eye, nullptr);
  EXPECT_NE(GetFXSoundLinks().stop, nullptr);
  EXPECT_NE(CGraphics::PartHooks().beforeFonts, nullptr);
  EXPECT_NE(CGraphics::PartHooks().ready, nullptr);
  EXPECT_NE(GetCombatVoiceLinks().soundClock, nullptr);
  EXPECT_NE(GetCombatVoiceLinks().playVoice, nullptr);
  EXPECT_NE(GetBattleCameraLinks().currentShot, nullptr);
  EXPECT_NE(GetBattleCameraLinks().pickDistantShot, nullptr);
  EXPECT_NE(GetBattleCameraLinks().locationEye, nullptr);
  EXPECT_NE(GetBattlePickLinks().cursorRay, nullptr);  // the view's ray: hover and cursor point
  const ParticleLinks& particles = GetParticleLinks();
  EXPECT_NE(particles.headlessSimulation, nullptr);
  EXPECT_NE(particles.cellTypeAt, nullptr);
  EXPECT_NE(particles.cameraAxes, nullptr);
  EXPECT_NE(particles.addBattleCloud, nullptr);
  EXPECT_EQ(ScreenLinks::InstalledResearchMouse(), &ResearchMouseButton);
  const ShellLinks& shell = GetShellLinks();
  for (const bool installed :
       {shell.gameExists != nullptr, shell.gameStopped != nullptr, shell.resumeGame != nullptr,
        shell.gameIdle != nullptr, shell.saveSlot != nullptr, shell.loadSlot != nullptr, shell.readHeader != nullptr,
        shell.saveFileLoads != nullptr, shell.titleVariant != nullptr, shell.stopTestCues != nullptr,
        shell.streamCue != nullptr, shell.manualCameraShot != nullptr})
    EXPECT_TRUE(installed);
  static CommandLayer layer;
  UIMode::Register(&layer, -1);
  layer.mActive = true;
  PostUIEvent(UIEvent{9999, 7}, 4);
  layer.mActive = false;
  EXPECT_EQ(gSeen, (std::vector<std::string>{"command 9999 7 4"}));
  testing::internal::CaptureStdout();
  Shutdown();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(GfxRoot::Get(), nullptr);
}

TEST_F(Startup, TheRunningShellRoutesClicksAndTypingIntoTheUITree) {
  gSeen.clear();
  AppInit("-V640,360");
  gShell.mUnattended = true;
  {
    fw::HeadlessFramework framework;
    RunFrames(framework, 6);
    ASSERT_EQ(gShell.mStartupState, 7);
    ASSERT_NE(UIRoot::Get(), nullptr);

    // The 640 x 360 back buffer is 1280 x 720 UI pixels: client (60, 110) is
    // UI (120, 220), inside the target; the decoy holds the unscaled point.
    UIRect* root = UIRoot::Get()->Root();
    auto* target = new Probe("target");
    target->SetRect(100, 200, 50, 40);
    auto* decoy = new Probe("decoy");
    decoy->SetRect(40, 100, 40, 20);
    root->AddChild(target);
    root->AddChild(decoy);
    static ProbeLayer layer;
    UIMode::Register(&layer, -1);
    layer.mActive = true;
    Send(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(60, 110));
    Send(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON);
    Send(fw::WM_LBUTTONUP, 0);
    // With the game behind the interface a right release over an element
    // goes on past it, and so does any release over nothing.
    Send(fw::WM_RBUTTONDOWN, fw::MK_RBUTTON);
    Send(fw::WM_RBUTTONUP, 0);
    Send(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(300, 300));
    Send(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON);
    Send(fw::WM_LBUTTONUP, 0);
    EXPECT_EQ(gSeen, (std::vector<std::string>{"target press 1", "target click 1", "target press 4", "target click 4",
                                               "layer through 4", "layer through 1"}));

    // A field being typed into takes the keys and the characters; the UI
    // mode layers see characters only once the edit has ended.
    gSeen.clear();
    Field field;
    ASSERT_NE(CModalMgr::Get(), nullptr);
    CModalMgr::Get()->BeginEdit(&field);
    Send(fw::WM_KEYDOWN, fw::VK_BACK);  // the first Backspace empties the field
    Send(fw::WM_KEYUP, fw::VK_BACK);
    for (char c : std::string("Kel 7")) Send(fw::WM_CHAR, fw::WParam(c));
    EXPECT_EQ(field.mText, "Kel 7");
    Send(fw::WM_KEYDOWN, fw::VK_RETURN);
    EXPECT_EQ(field.mCommits, 1);
    EXPECT_EQ(CModalMgr::Get()->Target(), nullptr);
    Send(fw::WM_CHAR, fw::WParam('z'));
    EXPECT_EQ(field.mText, "Kel 7");
    EXPECT_EQ(gSeen, (std::vector<std::string>{"layer z"}));
    layer.mActive = false;
  }
  testing::internal::CaptureStdout();
  Shutdown();
  testing::internal::GetCapturedStdout();
}

TEST_F(Startup, TheShellHoldsFramesToTheCapAndMenusToTheirSlowRate) {
  AppInit("-V640,360");
  gShell.mUnattended = true;
  {
    // An unattended run holds nothing back.
    PacedFramework framework;
    RunFrames(framework, 6);
    ASSERT_EQ(gShell.mStartupState, 7);
    EXPECT_EQ(framework.mRates, std::vector<int>(5, 0));
  }
  gShell.mUnattended = false;
  GetWorkingDeviceSettings().frameRateCap = 144;
  {
    // The title menu is up: the menus' rate; with it closed, the cap (the
    // headless framework has no vertical sync).
    PacedFramework framework;
    RunFrames(framework, 3);
    EXPECT_EQ(framework.mRates, (std::vector<int>{30, 30}));
  }
  ASSERT_NE(HUD::Get(), nullptr);
  HUD::Get()->ShowMenu(-1);
  {
    PacedFramework framework;
    RunFrames(framework, 3);
    EXPECT_EQ(framework.mRates, (std::vector<int>{144, 144}));
  }
  GetWorkingDeviceSettings().frameRateCap = kDefaultFrameRateCap;
  testing::internal::CaptureStdout();
  Shutdown();
  testing::internal::GetCapturedStdout();
}

TEST_F(Startup, AMenuWithNothingMovingRestsBeforeEachFrameAndAnAnimationDrawsOnAtOnce) {
  AppInit("-V640,360");
  gShell.mUnattended = true;
  {
    PacedFramework framework;
    RunFrames(framework, 6);
    ASSERT_EQ(gShell.mStartupState, 7);
  }
  gShell.mUnattended = false;
  ASSERT_NE(HUD::Get(), nullptr);
  ASSERT_TRUE(HUD::Get()->IsMenuOpen()) << "the title menu is up";
  {
    // Two frames settle the title (whatever the frames before them showed);
    // from then on the still title waits before every frame.
    PacedFramework settle;
    RunFrames(settle, 2);
    RestingFramework framework;
    RunFrames(framework, 3);
    EXPECT_EQ(framework.mLog, (std::vector<int>{30000, 0, 30000, 0, 30000, 0}));
  }
  {
    // An animation noted in a frame (a glow fading, a list easing) has the
    // next frame drawn without a wait; the frame after that waits again.
    RestingFramework framework;
    GameClock::NoteAnimation();
    RunFrames(framework, 3);
    EXPECT_EQ(framework.mLog, (std::vector<int>{30000, 0, 0, 30000, 0}));
  }
  testing::internal::CaptureStdout();
  Shutdown();
  testing::internal::GetCapturedStdout();
}

namespace {
std::vector<int> gTutorialTriggers;
}  // namespace

// The running game's story reaches the screens through the links the Game
// installs: a research reminder's first choice opens the item's research
// page with the item selected, a build reminder's selects the item on its
// build page, and a lost battle's message raises tutorial trigger 3.
TEST_F(Startup, TheRunningGamesRemindersOpenTheirItemsPagesAndALostBattleRaisesTheTutorial) {
  AppInit("-V640,360");
  gShell.mUnattended = true;
  {
    fw::HeadlessFramework framework;
    RunFrames(framework, 6);
  }
  ASSERT_EQ(gShell.mStartupState, 7);
  ASSERT_NE(Game::Get(), nullptr);
  ASSERT_NE(HUD::Get(), nullptr);
  HUD::Get()->ShowMenu(-1);
  auto queued = [](const std::string& title) {
    return EventScheduler::Get().FindByTitle(EventScheduler::kMainQueue, title);
  };

  // The research pages open once the launched base has research (flag 5).
  CPlayer::Get().SetFlag(5);
  const int rifle = FindTechIndex("Rifle");
  ASSERT_GE(rifle, 0);
  TechAt(rifle)->mResearched = false;
  FireTrigger("RESEARCH AVAIL:Rifle");
  EventMessage* research = queued("Research: Rifle");
  ASSERT_NE(research, nullptr);
  // The department is the item's research category, the rifle's Mechanics.
  EXPECT_EQ(research->ChoiceLabel(0), "Goto Mechanics Research: Rifle");
  EXPECT_EQ(research->ChoiceLabel(1), "Continue");
  SetSelectedTech(-1);
  research->OnChoice(0);
  EXPECT_EQ(HUD::Get()->CurrentScreenIndex(), 26) << "the research tab's Research page";
  EXPECT_EQ(GetSelectedTech(), rifle);
  // Researched, the item's report is on the Archive page.
  HUD::Get()->ShowScreen(-1);
  TechAt(rifle)->mResearched = true;
  research->OnChoice(0);
  EXPECT_EQ(HUD::Get()->CurrentScreenIndex(), 27);
  research->OnChoice(1);
  EXPECT_EQ(HUD::Get()->CurrentScreenIndex(), -1) << "Continue closes the big panel";

  const int hydroponics = FindTechIndex("Hydroponics");
  ASSERT_GE(hydroponics, 0);
  ASSERT_EQ(TechAt(hydroponics)->mType, TT_MODULE);
  FireTrigger("RESEARCH:Hydroponics");
  EventMessage* build = queued("Build: Hydroponics");
  ASSERT_NE(build, nullptr);
  const bool core = TechAt(hydroponics)->mSlotClass > 38;
  EXPECT_EQ(build->ChoiceLabel(0), std::string(core ? "Goto Ormhold Core" : "Goto Ormhold Ring") + ": Hydroponics");
  GetPageSelection() = PageSelection{};
  build->OnChoice(0);
  EXPECT_EQ(GetPageSelection().mKind, SEL_ITEM);
  EXPECT_EQ(GetPageSelection().mIndex[SEL_ITEM], hydroponics);
  EXPECT_EQ(HUD::Get()->CurrentScreenIndex(), core ? 21 : 22);

  gTutorialTriggers.clear();
  UIEventObservers::AddFnEvent(CUSTOM_ACTIVATED, [](const UIEvent& e) { gTutorialTriggers.push_back(e.parameter); });
  const EventsGeneric* builders = GetEventsGeneric();
  ASSERT_NE(builders, nullptr);
  for (const int result : {kBattleLost, kBattleRetreat}) {
    BattleOutcome battle;
    battle.result = result;
    EventStub* stub = builders->PostBattleEvent(battle);
    stub->AddRef("test");
    RefCount::Release(stub, "test");
  }
  EXPECT_EQ(gTutorialTriggers, (std::vector<int>{3, 3}));
  UIEventObservers::Clear();
  testing::internal::CaptureStdout();
  Shutdown();
  testing::internal::GetCapturedStdout();
}
