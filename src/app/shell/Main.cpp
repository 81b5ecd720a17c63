#include "app/shell/Main.h"

#include "app/game/Game.h"
#include "app/shell/ShellState.h"
#include "core/data/DebugOpts.h"
#include "core/dev/ProfileTimer.h"
#include "imaging/faces/FaceTexture.h"

Main* Main::Get() { return gShell.mMain; }

Main::Main() {
  init();
  gShell.mMain = this;
}

Main::~Main() {
  delete Game::Get();
  Game::ClearInstance();
  if (gShell.mMain == this) gShell.mMain = nullptr;
}

void Main::init() {
  ProfileTimer timer;
  timer.Start("Main::init");
  FaceTexture::Get();  // the shared face texture
  // Battle: RArena::Get() builds both battle arenas;
  Game* game = new Game;
  // Battle: TacticalInput::Get() makes the tactical input state;
  // HUD: new HUD, added as a child of the UI root's top element;
  // UI tree: the pending cursor request is cleared;
  game->NewGame(1, -1);
  if (!IsDebugOpt(DBG_AUTO_LOAD)) game->LoadAutosave();  // Saves
  // HUD: HUD::ShowMenu(0), the main menu;
}
