#include "app/shell/LayerLinks.h"

#include <memory>

#include "app/audio/SoundMgr.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "core/tweaks/GaitTweaks.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRoot.h"
#include "imaging/faces/DistortMode.h"
#include "imaging/faces/FaceFactory.h"
#include "models/anim/Gait.h"
#include "render/engine/Graphics.h"
#include "render/screen/GfxRoot.h"
#include "render/screen/ScreenInputs.h"
#include "strategy/base/Player.h"

namespace {

// The face generator lives as long as the graphics object.
std::unique_ptr<FaceFactory> gFaceFactory;

void InstallCommandReceivers() {
  UIEventReceivers receivers;
  receivers.player = [](const UIEvent& event, int32_t button) {
    CPlayer::Get().HandleCommand(event.code, event.parameter, button);
  };
  receivers.modes = [](const UIEvent& event, int32_t button) { UIModes::OnUIEvent(event, button); };
  receivers.game = [](const UIEvent& event, int32_t button) {
    if (Game* game = Game::Get()) game->OnUIEvent(event, button);
  };
  SetUIEventReceivers(receivers);
}

void InstallClockLinks() {
  GameClock::ClockLinks links;
  links.holds[2] = [] {
    const TutorialMgr* tutorial = TutorialMgr::Get();
    return tutorial && tutorial->IsTipShowing();
  };
  links.leftPause = [] {
    if (CSoundMgr* sound = CSoundMgr::Get()) sound->StopAllCues(0);
  };
  GameClock::SetLinks(links);
}

void InstallGraphicsParts() {
  GraphicsPartHooks hooks;
  hooks.beforeFonts = [] {
    gFaceFactory = std::make_unique<FaceFactory>();
    RegisterTags();
  };
  hooks.fontsLoaded = [](FontGlyphs* const* fonts) {
    SetTextFonts(fonts);
    GetScreenInputs().drawTextCentred = &DrawTextCentredAtOrigin;
  };
  // The GUI renderer (toggled by GUI_EDITOR) with its device objects, and
  // the face-distortion editor (toggled by FACE_EDITOR).
  hooks.ready = [] {
    GUIRenderer::Get().Init();
    UIMode::Register(&DistortMode::Get(), FACE_EDITOR);
  };
  hooks.releaseFirst = [] { gFaceFactory.reset(); };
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

void InstallLayerLinks() {
  InstallCommandReceivers();
  InstallClockLinks();
  InstallGraphicsParts();
  SetGaitTweakRegistration(&RegisterGaitTweaks);
  GfxRoot::SetNotificationsFactory(&MakeNotifications);
  GfxRoot::SetUIMouseStep([](float) { UIRoot::UpdateMouseEvent(); });
}
