/*
 * Puts the music, battle cameras, arena and save routine behind two sets of links: an object that
 * implements DeveloperLinks and a table of functions that the developer menu reads. Both go in
 * with one install call and are withdrawn by its counterpart. The methods look up the HUD, arena,
 * game and camera rig at each call, so a command given while one of these does not exist is passed
 * over or answers false.
 */
#include "app/commands/DeveloperProvider.h"

#include "app/audio/Music.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/game/Game.h"
#include "battle/BattlePicking.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/files/FileServices.h"
#include "devtools/devmenu/DevMenuLinks.h"
#include "devtools/trials/TrialCommands.h"
#include "gui/pages/DevMenuMode.h"
#include "hud/HUD.h"
#include "research/RResearch.h"
#include "strategy/links/DeveloperLinks.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// The debug menu's chapters 0..7.
constexpr int kChapters = 8;

class GameDeveloperLinks : public DeveloperLinks {
 public:
  void PlayScore(int cue) override { Music::Get().PlayScore(cue, false); }
  void FitCamera() override { GetCameraShared().postLoad = true; }
  void CycleShot(int button) override {
    if (CameraRig* rig = CameraRig::Get()) rig->CycleShot(button);
  }
  void SwitchCameraMode() override {
    if (RBattlefield* field = RBattlefield::Get()) field->SetCameraMode(-1);
    GetCameraShared().postLoad = true;
  }
  // The leading :: picks the free function of the same name; without it the method would call
  // itself without end.
  void CyclePreviewEffect(int button) override { ::CyclePreviewEffect(button); }
  void CyclePreviewSound(int button) override { ::CyclePreviewSound(button); }
  bool CycleScavengeEncounter(int button) override {
    HUD* hud = HUD::Get();
    RArena* arena = RArena::Get();
    // Works only while the scavenging screen is the current one. The arena changes its encounter
    // first, and the new bunker is made after that.
    if (!hud || !arena || hud->CurrentScreenIndex() != HUD::kScavenge) return false;
    arena->CycleEncounter(button);
    RScav::Get().NewBunker();
    return true;
  }
  void CycleLocation(int button) override { RArena::CycleLocation(button); }
  void ToggleLocation(int button) override { RArena::ToggleLocation(button); }
  bool SaveChapter(int chapter, bool loading) override {
    Game* game = Game::Get();
    // Chapters 0 to 7 pass; -1 or 8 returns false before any title or path is built.
    if (!game || chapter < 0 || chapter >= kChapters) return false;
    const std::string title = ChapterSaveTitle(chapter);
    return game->SaveLoad(ChapterSavePath(chapter), loading, &title);
  }
  bool TrialCommand(int code) override { return ::TrialCommand(code); }
  bool GameFile(const std::string& path, bool loading) override {
    Game* game = Game::Get();
    if (!game) return false;
    // Folders are made only for a save, before the file is written; a load leaves the disk's
    // folders as they are.
    if (!loading) CreatePathFolders(UserDataPath(path));
    return game->SaveLoad(path, loading);
  }
  void HideBigPanelPage() override {
    if (HUD* hud = HUD::Get()) hud->ShowScreen(-1);
  }
  void SetDevMenuTab(int argument) override {
    if (DeveloperCodesOn()) ::SetDevMenuTab(argument);
  }
  void SelectShot(int shot) override {
    if (CameraRig* rig = CameraRig::Get()) rig->SetCurrent(shot);
  }
};

Vec3 ToVec3(const xm::Vector3& v) { return Vec3(v.x, v.y, v.z); }

// What the developer menu shows of the music and the cameras.
void InstallDevMenuLinks(bool on) {
  DevMenuLinks& links = GetDevMenuLinks();
  if (!on) {
    // Assigning a fresh table clears every link at once, so a link added later needs no line of
    // its own here.
    links = DevMenuLinks{};
    return;
  }
  links.scorePath = &Music::ScorePath;
  links.currentShot = [] {
    // The rig is looked up at each call, not kept, so the menu gets -1 while there is none.
    const CameraRig* rig = CameraRig::Get();
    return rig ? rig->Current() : -1;
  };
  links.shotName = [](int shot) {
    const CameraRig* rig = CameraRig::Get();
    return rig ? rig->ShotName(shot) : std::string();
  };
  links.cameraEye = [] { return ToVec3(CLocCam::Eye()); };
  links.cameraLook = [] { return ToVec3(CLocCam::Look()); };
}

// Lives until the program exits, so the pointer given to DeveloperLinks::Install stays valid while
// installed.
GameDeveloperLinks gProvider;

}  // namespace

void InstallDeveloperLinks() {
  DeveloperLinks::Install(&gProvider);
  InstallDevMenuLinks(true);
}

void RemoveDeveloperLinks() {
  // Withdraws the provider only if it is still this one; another installed since then stays.
  if (DeveloperLinks::Get() == &gProvider) DeveloperLinks::Install(nullptr);
  InstallDevMenuLinks(false);
}
