#include "app/shell/LayerLinks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/CombatVoice.h"
#include "app/audio/SoundMgr.h"
#include "app/audio/VoiceBank.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/game/SceneView.h"
#include "app/input/InputTranslate.h"
#include "app/settings/Settings.h"
#include "app/shell/ShellState.h"
#include "battle/ActorVisual.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/BattleCameraLinks.h"
#include "battle/BattleScreenLinks.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "battle/view/PickingView.h"
#include "core/dev/StepEcho.h"
#include "core/math/Colour.h"
#include "core/math/ScreenCoords.h"
#include "battle/view/CloudPuffs.h"
#include "battle/view/Weather.h"
#include "core/tweaks/GaitTweaks.h"
#include "core/tweaks/Tweaks.h"
#include "cutscenes/TutorialMgr.h"
#include "effects/labels/LabelOverlay.h"
#include "effects/labels/WorldLabels.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/puffs/PuffTypes.h"
#include "effects/weapons/FXMgr.h"
#include "events/EventCodes.h"
#include "events/pages/TextPages.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/SpeakerPortraits.h"
#include "gui/pages/ComboButton.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Slots.h"
#include "screens/RowDraw.h"
#include "screens/SlotMarks.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/panels/PortraitLinks.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/ChoiceButtons.h"
#include "screens/MessageForm.h"
#include "screens/RowDraw.h"
#include "hud/BigPanel.h"
#include "hud/Fireteams.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/ScreenFlash.h"
#include "hud/ShellLinks.h"
#include "imaging/faces/DistortMode.h"
#include "core/data/DebugOpts.h"
#include "devtools/animeditor/AnimEditor.h"
#include "devtools/animeditor/SkinnedActor.h"
#include "devtools/progress/PlayerProgress.h"
#include "battle/view/AnimEditorLinks.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceTexture.h"
#include "models/anim/Gait.h"
#include "render/engine/Graphics.h"
#include "render/gfx/Gfx.h"
#include "render/screen/GfxRoot.h"
#include "render/screen/PostProcess.h"
#include "render/screen/ScreenInputs.h"
#include "render/sky/EnvMap.h"
#include "render/textures/IconNames.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewFaces.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/PerkList.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/links/ScreenLinks.h"
#include "strategy/links/TutorialLinks.h"
#include "terrain/view/EnvPresets.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/view/GlobeOverlays.h"

namespace {

// The face generator, the weapon-effect manager and the particle system
// live as long as the graphics object.
std::unique_ptr<FaceFactory> gFaceFactory;
std::unique_ptr<FXMgr> gFXMgr;
std::unique_ptr<ParticleSystem> gParticleSystem;

// The battle's effects play their cues through the sound manager, heard
// from the game camera's eye.
void InstallEffectSound() {
  FXSoundLinks links;
  links.eye = [] { return Vec3(CLocCam::Eye()); };
  links.play = [](int cue, int offset) {
    CSoundMgr* sound = CSoundMgr::Get();
    return sound ? sound->PlayCue(cue, offset, false) : -1;
  };
  links.stop = [](int cue, int buffer) {
    if (CSoundMgr* sound = CSoundMgr::Get()) sound->StopCueBuffer(cue, buffer);
  };
  SetFXSoundLinks(links);
}

// What the particles read of the battle and the camera, and where the puff
// types' tweaks go. The arenas have no fog colour of their own yet, so that
// link stays at its default (the effect's fog colour); the particles' light
// flashes go to the battle's transient lights by default.
void InstallParticleLinks() {
  ParticleLinks links;
  links.headlessSimulation = [] {
    const RArena* arena = RArena::Get();
    return arena && arena->mSimulationFlag != 0;
  };
  links.cellTypeAt = [](const Vec3& p) {
    const RArena* arena = RArena::Get();
    return arena && arena->mLiveFlag ? arena->CellTypeAt(p) : 0;
  };
  links.cameraAxes = [](Vec3& right, Vec3& up, Vec3& look) {
    right = CLocCam::Right();
    up = CLocCam::Up();
    look = CLocCam::Look();
  };
  links.cameraEye = [] {
    const xm::Vector3 eye = CLocCam::Eye();
    return Vec3(eye.x, eye.y, eye.z);
  };
  // The arena's environment row gives the lightning its colour; its
  // location's settings say whether the map has lava.
  links.lightningColour = [] {
    const RArena* arena = RArena::Get();
    const std::array<float, 4> c =
        EnvPresets::RowColour(arena ? arena->mMap.mPresetRow : nullptr, kEnvLightningCol);
    return ColourToARGB(Vec4{c[0], c[1], c[2], c[3]});
  };
  links.lavaMap = [] {
    const RArena* arena = RArena::Get();
    return arena && arena->mGenCtx.Lava;
  };
  links.addBattleCloud = [](const Vec3& centre, float radius, float duration, int kind) {
    if (RArena* arena = RArena::Get()) arena->mField.AddCloudZone(centre, radius, duration, kind);
  };
  SetParticleLinks(links);
  PuffTweakSink sink;
  sink.addParam = [](const char* name, float* values, const float minimum[4], const float maximum[4],
                     const char* label0, const char* label1, const char* label2, const char* label3) {
    Tweaks::AddParam(name, values, minimum, maximum, label0, label1, label2, label3);
  };
  sink.addColour = &Tweaks::AddColour;
  SetPuffTweakSink(sink);
}

// The world labels' overlay: texts through the text engine, the scene
// view's zoom, the HUD's screen, and the leaders and single units of both
// sides with their visuals' counters. The battlefield's overlay flag is not
// built: the overlay shows while the arena holds a location's battle.
void InstallWorldLabelLinks() {
  WorldLabelLinks links;
  links.drawCentred = [](const std::string& text, int font, float pixels, float x, float y, uint32_t colour) {
    TextStyle style(font, pixels);
    style.UpdateScale();
    Gfx::SetColour(colour);
    DrawTextBlockCentred(text, Vec2{x, y}, style);
  };
  links.setTextSnap = [](bool on) {
    GetTextSwitches().mSnapX = on;
    GetTextSwitches().mSnapY = on;
  };
  links.overlayOn = [] {
    const RArena* arena = RArena::Get();
    return arena && arena->mLiveFlag != 0;
  };
  links.hudScreen = [] {
    const HUD* hud = HUD::Get();
    return hud ? hud->CurrentScreenIndex() : -1;
  };
  links.zoom = [] {
    const CRenderMap* view = CRenderMap::Get();
    return view ? view->mScale : 1.0f;
  };
  links.units = [](std::vector<LabelUnit>& out) {
    out.clear();
    const RBattlefield* field = RBattlefield::Get();
    if (!field) return;
    for (const RActor* unit : field->List(0)) {
      if (!unit || !SideIter::Passes(*unit, SIF_GROUP_HEAD) || !unit->mVisual) continue;
      const ActorVisual& v = *unit->mVisual;
      out.push_back(LabelUnit{unit->Position(), v.mSinceChange, v.mHealCounter, v.mDamageCounter, v.mCritCounter,
                              unit->mEnemy});
    }
  };
  links.smallIconTag = &MakeSmallIconTag;
  SetWorldLabelLinks(links);
}

void InstallCommandReceivers() {
  UIEventReceivers receivers;
  receivers.echo = [](const UIEvent& event, int32_t) { EchoEvent(event.code, event.parameter); };
  receivers.player = [](const UIEvent& event, int32_t button) {
    CPlayer::Get().HandleCommand(event.code, event.parameter, button);
  };
  receivers.modes = [](const UIEvent& event, int32_t button) { UIModes::OnUIEvent(event, button); };
  receivers.game = [](const UIEvent& event, int32_t button) {
    if (Game* game = Game::Get()) game->OnUIEvent(event, button);
  };
  SetUIEventReceivers(receivers);
}

bool BigPanelShown() {
  const HUD* hud = HUD::Get();
  return hud && hud->GetBigPanel() && hud->GetBigPanel()->visible;
}

void InstallClockLinks() {
  GameClock::ClockLinks links;
  // The scavenging page and the event message page are read with time held,
  // and so are an open menu and the popup menu.
  links.holds[0] = [] {
    const HUD* hud = HUD::Get();
    if (!hud) return false;
    const int screen = hud->CurrentScreenIndex();
    if (BigPanelShown() && (screen == HUD::kScavenge || screen == HUD::kMessage)) return true;
    return hud->IsMenuOpen() || hud->IsPopupVisible();
  };
  // A lander event waiting in the scheduler's queue 0 holds time until
  // its battle takes it.
  links.holds[1] = [] { return EventScheduler::Get().PendingLanderEvent() != nullptr; };
  // A tip card holds time while it is up; with the tutorial off no card is
  // drawn, so none can be closed and none holds.
  links.holds[2] = [] {
    const TutorialMgr* tutorial = TutorialMgr::Get();
    return tutorial && TutorialMgr::IsEnabled() && tutorial->IsTipShowing();
  };
  // Until the time bar is unlocked (player flag 0) the player has no speed
  // buttons.
  links.pageOpenWithoutSpeedButtons = [] { return BigPanelShown() && !CPlayer::Get().IsFlag(0); };
  links.fastRunStarted = [] {
    GameCalendar& calendar = GameCalendar::Get();
    calendar.mRunStartDay = calendar.mDay;
  };
  links.leftPause = [] {
    if (CSoundMgr* sound = CSoundMgr::Get()) sound->StopAllCues(0);
  };
  GameClock::SetLinks(links);
}

// A bark's cooldown runs on the sound manager's clock and its clip comes
// from the manager's voice bank.
void InstallVoiceLinks() {
  CombatVoiceLinks links;
  links.soundClock = [] {
    const CSoundMgr* sound = CSoundMgr::Get();
    return sound ? sound->Clock() : 0.0f;
  };
  links.playVoice = [](int pick, int job, int sex, int kind) {
    if (CSoundMgr* sound = CSoundMgr::Get())
      if (VoiceBank* voices = sound->Voices()) voices->Play(pick, job, sex, kind);
  };
  SetCombatVoiceLinks(links);
}

// The battle's camera cuts go to the newest camera rig; its eye is the
// location camera's.
void InstallBattleCameraLinks() {
  BattleCameraLinks links;
  links.currentShot = [] {
    const CameraRig* rig = CameraRig::Get();
    return rig ? rig->Current() : CameraRig::kNone;
  };
  links.pickDistantShot = [] {
    if (CameraRig* rig = CameraRig::Get()) rig->PickDistantShot();
  };
  links.locationEye = [] { return CLocCam::Eye(); };
  SetBattleCameraLinks(links);
  BattleScreenLinks screen;
  screen.flash = [](bool over, uint32_t from, uint32_t to, float duration) {
    (over ? ScreenFlash::Over() : ScreenFlash::Under()).Start(from, to, duration);
  };
  screen.postFlash = [](float strength) { PostProcess::Flash() = strength; };
  // The 3D scene's view is the location camera's (the arena's scene and the
  // environment map draw through it).
  GetScreenInputs().applyLocationCamera = [] { CLocCam::Get().ApplyView(); };
  GetScreenInputs().cameraEye = [](Vec3& eye) {
    eye = CLocCam::Eye();
    return true;
  };
  screen.redrawEnvironmentMap = [] { MarkEnvMapDirty(); };
  // The environment map's faces show the scene view's scene.
  GetEnvMapInputs().drawMap = &CRenderMap::DrawMap;
  SetBattleScreenLinks(screen);
  // The open field's sky scene, built by the arena's set-up over the map's
  // 128 x 128.
  ArenaSceneLinks scene;
  scene.buildCloudPuffs = [] { CloudPuffs::Get().Build(128.0f, 128.0f); };
  scene.scatterCloudPuffs = [] { CloudPuffs::Get().Scatter(); };
  scene.resetWeather = &Weather::Reset;
  scene.drawSceneView = &CRenderMap::DrawMap;
  SetArenaSceneLinks(scene);
}

// The HUD, its menus and the save slots ask the game object, the shell's
// title backdrop and the sound manager.
void InstallShellLinks() {
  ShellLinks links;
  links.gameExists = [] { return Game::Get() != nullptr; };
  links.gameStopped = [] {
    const Game* game = Game::Get();
    return !game || game->mStopped;
  };
  links.resumeGame = [] {
    if (Game* game = Game::Get()) game->mStopped = false;
  };
  links.gameIdle = [] {
    const Game* game = Game::Get();
    return game && game->mIdleTime >= Game::kIdleLimit;
  };
  links.saveSlot = [](int slot) {
    Game* game = Game::Get();
    return game && game->SaveSlot(slot, game->SaveName());
  };
  links.loadSlot = [](int slot) {
    Game* game = Game::Get();
    return game && game->LoadSlot(slot);
  };
  links.readHeader = &Game::SerialiseHeader;
  links.saveFileLoads = &Game::SaveFileLoads;
  links.titleVariant = [] { return gShell.mTitleVariant; };
  links.largeTooltips = [] { return GetGameplaySwitches().largeTooltips; };
  links.stopTestCues = [] {
    if (CSoundMgr* sound = CSoundMgr::Get()) sound->StopTestCues();
  };
  links.streamCue = [](int cue, bool force, bool repeat) {
    if (CSoundMgr* sound = CSoundMgr::Get()) sound->StreamCue(cue, force, repeat);
  };
  links.manualCameraShot = [] {
    if (CameraRig* rig = CameraRig::Get()) rig->SetCurrent(CameraRig::kManual);
  };
  SetShellLinks(links);
}

void InstallRoutingLinks() {
  UIRoutingLinks links;
  links.typingHeld = [] {
    const CModalMgr* modal = CModalMgr::Get();
    HUD* hud = HUD::Get();
    return modal && hud && modal->Target() == &hud->Rename();
  };
  links.pressed = [] {
    if (HUD* hud = HUD::Get()) hud->OnAdvanceInput(true);
  };
  links.pressOnWorld = [](int button) {
    // The squad bars take a left press on a crew row as the start of a drag,
    // and a left press anywhere on them orders nothing in the battle.
    FireteamDrag& drag = FireteamDrag::Get();
    if (button == 1) drag.OnPress();
    if (button == 1 && drag.pointerOnBars) return;
    TacticalInput::Get().OnMouseDown(button);
  };
  links.releaseOnMap = [](int button) { RWorldMap::Get().OnMouseUp(button); };
  links.dropElsewhere = &ForwardDragToPage;
  links.releaseDrag = [] {
    // Every release ends the tactical input's order drag, also one that an
    // element, a hovered link (a tutorial card's) or a UI mode takes and so
    // never reaches the tactical input's own release.
    TacticalInput::Get().mOrderDrag = false;
    return FireteamDrag::Get().Drop();
  };
  links.gameExists = [] { return Game::Get() != nullptr; };
  links.screenShown = [] {
    const HUD* hud = HUD::Get();
    return hud && hud->CurrentScreenIndex() != -1;
  };
  links.unhandledClick = &OnUnhandledClick;
  links.mouseHook = &::OnMouseButton;
  links.playCue = [](int cue) {
    if (CSoundMgr* sound = CSoundMgr::Get()) sound->PlayCue(cue, 0, false);
  };
  SetUIRoutingLinks(links);
}

void InstallRootLinks() {
  UIRootLinks links;
  links.beforeDraw = [] {
    RefreshCrewFaceTiles();
    UpdatePageHeader();
  };
  links.afterDraw = &ResetComboListCount;
  links.overlay = [] {
    if (TutorialMgr* tutorial = TutorialMgr::Get()) tutorial->UpdateOverlay();
  };
  UIRoot::SetLinks(links);
}

// The crew, the items, the perks and the difficulty levels that the
// framework's widgets show.
void InstallWidgetLinks() {
  PortraitLinks portraits;
  portraits.member = [](int index, PortraitMember& out) {
    const CUnit* unit = CPlayer::Get().Unit(index);
    if (!unit) return false;
    out = PortraitMember{unit->FaceTile(), unit->mDeadBlend, unit->mCryoBlend, unit->mState == CS_DEAD};
    return true;
  };
  portraits.ownFace = [](int index) {
    CUnit* unit = CPlayer::Get().Unit(index);
    CrewFace record = CrewFaceOf(*unit);
    const int texture = ApplyFaceBase(record);
    KeepFaceTile(*unit, record);
    return texture;
  };
  SetPortraitLinks(portraits);
  SetSlotContentLookup([](int kind, int index, SlotContentInfo& out) {
    if (kind == 0) {
      const TechItem* tech = TechAt(index);
      if (tech) out = SlotContentInfo{tech->mIcon, tech->mName};
      return tech != nullptr;
    }
    const CrewManager* crew = CrewManager::Get();
    const Perk* perk = crew && index >= 0 && index < crew->PerkCount() ? crew->PerkAt(index) : nullptr;
    if (perk) out = SlotContentInfo{perk->mIcon, perk->mName};
    return perk != nullptr;
  });
  SlotCrewLinks slotCrew;
  slotCrew.jobColour = [](int index, uint32_t& colour) {
    const CUnit* unit = CPlayer::Get().Unit(index);
    colour = unit ? JobColour(unit->mJob) : 0;
    return unit != nullptr;
  };
  slotCrew.portrait = [](int index, const Vec2& topLeft, float size) {
    // The face atlas keeps a member's tile at its crew index.
    if (const CUnit* unit = CPlayer::Get().Unit(index)) DrawCrewPortrait(*unit, topLeft, unit->FaceTile(), size, false, 0);
  };
  slotCrew.badge = [](int index, const Vec2& topLeft, float side) {
    if (const CUnit* unit = CPlayer::Get().Unit(index)) DrawJobBadge(*unit, topLeft, side, side, 0);
  };
  slotCrew.dragGhost = &DrawCrewDragIcon;
  SetSlotCrewLinks(slotCrew);
  SetSlotMarkLinks(SlotMarkLinks{&SlotWound, &CrewWeaponIcon, &ModuleSlotMark, &SelectedMemberSkills});
  SetDifficultyTexts(DifficultyTexts{&DifficultyName, &DifficultyDescription});
  SetSlotDropRule([](int slot, int content, bool fromSlot) {
    return CanPlaceInSlot(slot, static_cast<int32_t>(content), fromSlot ? 1.0f : 0.0f);
  });
}

// The animation editor as the arena's drawing sees it, and the weapon
// placement every rigged actor's weapon goes through.
void InstallAnimEditorLinks() {
  AnimEditorLinks links;
  links.active = [] {
    AnimEditor* editor = AnimEditor::Get();
    return editor && editor->IsActive();
  };
  links.drawOverlay = [] {
    if (AnimEditor* editor = AnimEditor::Get()) editor->DrawOverlay();
  };
  links.renderActor = [] {
    if (AnimEditor* editor = AnimEditor::Get()) editor->RenderActor();
  };
  links.applyWeapon = &ApplyWeaponAttachment;
  links.registerRenderHook = &AnimEditor::RegisterRenderHook;
  links.registerDetailMode = &ModeAnimDetail::Register;
  links.drawActor = [](int32_t kind, const Vec3& angles, float scale, bool zLast, xm::Matrix& world) {
    const float aim[2] = {0.0f, 0.0f};
    DrawSkinnedActor(kind, Vec3(0.0f, 0.0f, 0.0f), aim, &angles, &scale, &world, zLast);
  };
  SetAnimEditorLinks(links);
}

void InstallGraphicsParts() {
  GraphicsPartHooks hooks;
  hooks.beforeFonts = [] {
    gFaceFactory = std::make_unique<FaceFactory>();
    RegisterTags();
    gFXMgr = std::make_unique<FXMgr>();
  };
  hooks.fontsLoaded = [](FontGlyphs* const* fonts) {
    SetTextFonts(fonts);
    GetScreenInputs().drawTextCentred = &DrawTextCentredAtOrigin;
  };
  // The GUI renderer (toggled by GUI_EDITOR) with its device objects, and
  // the face-distortion editor (toggled by FACE_EDITOR).
  // The battle's particle system (the puff types are read from their files
  // when the smoke-puff generator is made, at the top bar's first frame).
  hooks.ready = [] {
    GUIRenderer::Get().Init(&PortraitHeadMirrored);
    UIMode::Register(&DistortMode::Get(), FACE_EDITOR);
    // The animation editor's switch, the tweak toggle "anim.Editor", only
    // with the debug keys on.
    AnimEditor::AllowSwitch(IsDebugOpt(DBG_ENABLE_DEBUG_KEYS));
    gParticleSystem = std::make_unique<ParticleSystem>();
  };
  hooks.releaseFirst = [] {
    gParticleSystem.reset();
    gFaceFactory.reset();
    gFXMgr.reset();
  };
  hooks.releaseAfterFonts = [] {
    ClearTags();
    GUIRenderer::Get().Release();
  };
  hooks.releaseTextFonts = [] {
    if (GetScreenInputs().drawTextCentred == &DrawTextCentredAtOrigin) GetScreenInputs().drawTextCentred = nullptr;
    SetTextFonts(nullptr);
  };
  hooks.texturesReloaded = [] { ForgetLastPortrait(); };
  CGraphics::SetPartHooks(hooks);
}

}  // namespace

// The message page's paragraphs wrap in font 9 at size 20 to 743 pixels.
static std::vector<std::string> WrapMessageParagraph(const std::string& paragraph) {
  std::vector<std::string> lines;
  if (!paragraph.empty()) WrapMessageText(lines, paragraph);
  return lines;
}

// The world map's markers take their icons from the HUD's sprite atlas.
void InstallWorldMapViewLinks() {
  globe::SetIconRectSource([](int icon, globe::IconRect& out) {
    if (icon < 0 || icon >= HudAtlas::kCount) return false;
    const AtlasRect& r = HudAtlas::Rect(icon);
    out = {r.texU0, r.texV0, r.texU1, r.texV1, r.w, r.h};
    return true;
  });
}

void InstallLayerLinks() {
  SetParagraphWrapper(&WrapMessageParagraph);
  InstallWorldMapViewLinks();
  InstallCommandReceivers();
  InstallClockLinks();
  InstallVoiceLinks();
  InstallBattleCameraLinks();
  InstallEffectSound();
  InstallShellLinks();
  InstallRoutingLinks();
  InstallRootLinks();
  InstallWidgetLinks();
  InstallGraphicsParts();
  InstallAnimEditorLinks();
  InstallParticleLinks();
  PickingView::Install();
  InstallWorldLabelLinks();
  SetGaitTweakRegistration(&RegisterGaitTweaks);
  // The player makes its progress statistics and log with this maker.
  InstallProgressRecords();
  TutorialLinks tutorial;
  tutorial.reset = [] {
    if (TutorialMgr* manager = TutorialMgr::Get()) manager->Reset();
  };
  tutorial.enabled = &TutorialMgr::IsEnabled;
  tutorial.capture = [](TutorialState& out) {
    const TutorialMgr* manager = TutorialMgr::Get();
    if (manager) out = manager->Capture();
    return manager != nullptr;
  };
  tutorial.apply = [](const TutorialState& state) {
    if (TutorialMgr* manager = TutorialMgr::Get()) manager->Apply(state);
  };
  tutorial.liveShape = &LiveTutorialShape;
  tutorial.triggerSeen = [](int id) {
    const TutorialMgr* manager = TutorialMgr::Get();
    return manager && manager->TriggerSeen(id);
  };
  tutorial.raiseTrigger = &RaiseTutorialTrigger;
  SetTutorialLinks(tutorial);
  ScreenLinks::SetShownScreen([] {
    const HUD* hud = HUD::Get();
    return hud ? hud->CurrentScreenIndex() : -1;
  });
  ScreenLinks::SetResearchMouse(&ResearchMouseButton);
  GfxRoot::SetNotificationsFactory(&MakeNotifications);
  GfxRoot::SetWorldLabelsFactory([]() -> std::unique_ptr<GfxRootPart> { return std::make_unique<WorldLabels>(); });
  GfxRoot::SetUIMouseStep([](float) { UIRoot::UpdateMouseEvent(); });
}
