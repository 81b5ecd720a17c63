#include "app/game/Game.h"

#include <algorithm>
#include <cmath>

#include "app/audio/Music.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/clock/GameClock.h"
#include "app/commands/DeveloperProvider.h"
#include "devtools/animeditor/AnimEditor.h"
#include "devtools/autoplay/AutoPlay.h"
#include "app/game/ArenaLocationProvider.h"
#include "app/game/AutoPlayHostProvider.h"
#include "app/game/BattleRequestProvider.h"
#include "app/game/EncounterLinksProvider.h"
#include "app/game/EventLinksProvider.h"
#include "app/game/ForecastProvider.h"
#include "app/game/SceneView.h"
#include "app/game/SceneLinksProvider.h"
#include "app/game/StoryLinksProvider.h"
#include "app/game/ScavLinksProvider.h"
#include "app/game/WorldLinksProvider.h"
#include "app/cameras/GameCam.h"
#include "app/profile/Profile.h"
#include "battle/BattleLinksProvider.h"
#include "battle/CritterClass.h"
#include "battle/RArena.h"
#include "battle/EncounterStart.h"
#include "battle/RBattle.h"
#include "battle/encounters/EncTable.h"
#include "core/files/UnreadableFiles.h"
#include "core/data/CDatum.h"
#include "core/tweaks/Tweaks.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/TutorialMgr.h"
#include "devtools/trials/RangeTest.h"
#include "devtools/trials/TrialMgr.h"
#include "events/StoryDB.h"
#include "events/TriggerRegistry.h"
#include "events/builders/EventsGeneric.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/CampaignCallbacks.h"
#include "events/story/CampaignWiring.h"
#include "events/story/StoryProgress.h"
#include "events/screen/REvents.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/ModalMgr.h"
#include "gui/widgets/HelpTopics.h"
#include "hud/HUD.h"
#include "hud/ScreenFlash.h"
#include "hud/SaveSlots.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/ResearchTexts.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/insights/Insight.h"
#include "strategy/names/NameBank.h"
#include "render/textures/IconNames.h"
#include "strategy/rules/Rule.h"
#include "terrain/view/ArenaShip.h"
#include "terrain/view/EnvPresets.h"
#include "worldmap/scavenging/Loot.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/scavenging/RScav.h"

namespace {
Game* gGame = nullptr;

// "lr." + preset + "." + column for every colour cell: the fog as four
// labelled parameters, the light as a direction, the rest as colours; then
// the lander's three values.
void RegisterPresetTweaks() {
  static const float kFogMin[4] = {0, 0, 0, 0};
  static const float kFogMax[4] = {400, 400, 10, 1};
  for (const EnvPresets::TweakEntry& e : EnvPresets::TweakEntries()) {
    if (e.column == kEnvFog) Tweaks::AddParam(e.name.c_str(), e.values, kFogMin, kFogMax, "zFar", "zNear", "Power", "zOfs");
    else if (e.column == kEnvLightDir) Tweaks::AddDir(e.name.c_str(), e.values);
    else Tweaks::AddColour(e.name.c_str(), e.values);
  }
  // The lander's place, turn and trail points.
  int count = 0;
  ArenaShip::Tweak* ship = ArenaShip::Tweaks(count);
  for (int i = 0; i < count; ++i)
    Tweaks::AddParam(ship[i].name, ship[i].values, ship[i].minimum, ship[i].maximum, ship[i].labels[0],
                     ship[i].labels[1], ship[i].labels[2], ship[i].labels[3]);
}
}  // namespace

Game* Game::Get() { return gGame; }
void Game::ClearInstance() { gGame = nullptr; }

Game::Game() {
  gGame = this;
  // The readers below add what they cannot go on without; the start-up
  // reads the list once this game is made.
  ClearGameDataFaults();
  new CModalMgr;
  new AnimEditor;  // inactive
  new HelpTopicList;  // reads "readme.orig"
  new NameBank;
  new CRenderMap;  // the scene view
  new Profile;  // Profile: reads the profile file
  LoadCData();
  // The tech table first: the rule table's conditions name its items. The
  // research mode loads the spheres right after it.
  new RResearch;
  new RuleRegistry;
  LoadInsights();
  RegisterAllItemBonuses();
  // The enemy classes, then their unit rows, which name tech items.
  CritterClass::SetIconLookup(&FindIconCell);
  CritterClass::LoadAll();
  CritterUnit::LoadAll();
  new CrewManager;
  CPlayer::Get();
  InstallPlayerLinks();
  InstallBattleLinks();
  InstallForecastLinks();
  InstallEventLinks();
  InstallStoryLinks();
  InstallWorldLinks();
  InstallScavLinks();
  InstallDeveloperLinks();
  // The environment presets (once the battle links let them reach the
  // current arena), and their colours as tweaks.
  EnvPresets::Init();
  RegisterPresetTweaks();
  InstallSceneLinks();
  CreateCutscenes();
  new REvents;  // the event screen, which makes the builder object and the deck
  new ProductionQueue;
  ProductionQueue::Get()->SetBase(&CPlayer::Get());
  EncTable::Get().Build();
  new StoryDB;  // the story data
  // The world map reads the encounter table through these; its set-up
  // binds the story's missions to their encounters and ties them to sites.
  InstallEncounterLinks();
  RWorldMap::Get().LoadWorld();
  InstallBattleRequestLinks();
  InstallArenaLocationLinks();
  mCameraRig = std::make_unique<CameraRig>();
  LootKinds::Get();  // the loot kinds, which write the loot table's multipliers
  TrialMgr::CreateAll();
  new TriggerRegistry;
  WireCampaignScript();
  InstallAutoPlayHost();
  new AutoPlay;
  new RangeTest;
  new TutorialMgr;  // reads its task script and its splash cards
}

Game::~Game() {
  delete TutorialMgr::Get();
  delete AutoPlay::Get();
  RemoveAutoPlayHost();
  delete GetTriggerRegistry();
  delete RangeTest::Get();
  TrialMgr::DeleteAll();
  delete ProductionQueue::Get();
  mCameraRig.reset();
  RemoveBattleRequestLinks();
  RemoveArenaLocationLinks();
  RemoveEncounterLinks();
  EncTable::Get().Clear();
  delete REvents::Get();  // with the builder object, the deck and the cards in play
  // The queued story messages point into the story database: they go first.
  EventScheduler::Get().Clear();
  delete StoryDB::Get();
  DestroyCutscenes();
  RemoveSceneLinks();
  CritterUnit::FreeAll();
  CritterClass::FreeAll();
  RemoveDeveloperLinks();
  RemoveForecastLinks();
  RemoveStoryLinks();
  RemoveEventLinks();
  RemoveScavLinks();
  RemoveWorldLinks();
  RemoveBattleLinks();
  RemovePlayerLinks();
  delete CrewManager::Get();
  ClearInsights();
  CDatumRegistry::Get().Clear();
  // The environment presets: written to "Rigs/Od/" and cleared.
  EnvPresets::Shutdown();
  delete Profile::Get();  // Profile
  delete CRenderMap::Get();
  delete RResearch::Get();
  delete RuleRegistry::Get();
  delete NameBank::Get();
  delete HelpTopicList::Get();
  delete AnimEditor::Get();
  delete CModalMgr::Get();
  Tweaks::Get().Clear();  // every tweak parameter and slider
  Music::Get().Clear();
  if (gGame == this) gGame = nullptr;
}

void Game::Update(float frameStep) {
  if (mPhase != 0) return;
  mIdleTime += frameStep;
  if (mIdleTime < kIdleLimit) {
    // A step of no number, or one longer than the idle limit, counts as
    // nothing more than the idle limit would; the total stops at its cap.
    mPlayCarry += std::isfinite(frameStep) ? std::clamp(frameStep, 0.0f, kIdleLimit) : 0.0f;
    const int64_t whole = static_cast<int64_t>(mPlayCarry);
    mPlaySeconds = std::min(mPlaySeconds, kMaxPlaySeconds - whole) + whole;
    if (Profile* profile = Profile::Get()) profile->AddTime(static_cast<float>(whole));  // Profile
    mPlayCarry -= static_cast<float>(whole);
  } else {
    mPlayCarry = 0.0f;
  }
}

void Game::PostUpdate(float) {
  AutosaveTick(GameClock::FrameDelta());
  // During play the tooltip's text follows the values it shows.
  if (HUD* hud = HUD::Get()) hud->Tooltip().rebuild = true;
  CPlayer::Get().Update(GameClock::FrameDelta());
  AdvanceBattlePhases(GameClock::FrameDelta());
  // While a campaign runs the event scheduler keeps its time: it hands out
  // due messages and moves the days on only while none is due; while a
  // battle is active it steps the battle instead, and campaign time stands.
  if (!mStopped || BattleActive()) EventScheduler::Get().Update();
  RArena::UpdateAll();
  // A running expedition steps every frame, shown or not, so that its
  // departure (the loot given, the battle ended) happens headless too.
  if (RScav::Get().Running()) RScav::Get().Update(GameClock::FrameDelta());
  // The shown page's own step, drawn or not (the mission panels' lander
  // target is set here, not in their layout).
  if (ProtoPage* page = CurrentPage()) page->Step();
  // The intro cutscene opens a new campaign's story; a campaign without it
  // (none current: a run that never started it) opens on its first frame.
  if (!mStopped && !GetCurrentCutscene()) OpenClearedStory();
  CheckTrueMission();
}

void Game::ResetState() {
  mSceneClock = 0.0;
  mPlaySeconds = 0;
  mPlayCarry = 0.0f;
  mIdleTime = 0.0f;
  mPhase = 0;
  mCampaignComplete = false;
  CLocCam::Get().ResetView();  // Cameras
  // The arena forgets the location's set-up (the battles play no scripted
  // camera shots, so there is none to drop).
  if (RArena* arena = RArena::Get()) arena->mLiveFlag = 0;
  StartCutscene(-1);
}

void Game::NewGame(int keepFaces, int difficulty) {
  ResetState();
  GameCalendar::Get().Init();
  {
    // Nothing the set-up does fires the campaign's actions, whichever way it ends.
    const TriggerMute mute;
    if (REvents* screen = REvents::Get()) screen->Clear();
    EventScheduler::Get().Clear();
    if (HUD* hud = HUD::Get()) {
      hud->ShowScreen(-1);
      hud->ShowMenuReturnTo(-1, -1);
    }
    if (StoryDB* story = StoryDB::Get()) story->Reset();
    // An expedition of the last campaign's site is no part of the new one.
    RScav::Get().Abandon();
    AutoPlay::Stop();
    // The world map is reset: the reach of a new game, and of it the
    // encounters' progress cleared (the new player sends the lander home).
    RWorldMap::Get().ExpandForNewGame(0);
    EncTable::Get().ResetProgress();
    RResearch::Get()->ResetProgress();
    ResearchSphere::ResetAll();
    CPlayer::Get().NewPlayer(keepFaces != 0);
    if (difficulty < 0) difficulty = kDefaultDifficulty;
    CPlayer::Get().mDifficulty = difficulty;
    // The sites are rebuilt, and the cleared story entries become locked.
    RWorldMap::Get().ResetStory();
    EventScheduler::Get().SetStatusText("START");
    // The arena takes the default look of no encounter.
    StartEncounter(StaticDefaultSetup(), -1);
  }
  // The new campaign fades in from black.
  ScreenFlash::Under().Start(0xFF000000u, 0, 0.1f);
  ScreenFlash::Over().Start(0xFF000000u, 0, 2.0f);
}

void Game::ForwardPlayerStep(float step) { CPlayer::Get().DailyUpdate(step); }
