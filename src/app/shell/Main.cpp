#include "app/shell/Main.h"

#include "app/game/Game.h"
#include "app/input/CursorRequest.h"
#include "app/shell/ShellState.h"
#include "battle/RArena.h"
#include "battle/TacticalInput.h"
#include "core/data/DebugOpts.h"
#include "core/dev/ProfileTimer.h"
#include "core/files/UnreadableFiles.h"
#include "gui/tree/UIRoot.h"
#include "hud/HUD.h"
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
  RArena::Get();  // its first use builds both battle arenas
  Game* game = new Game;
  // Data the game cannot go on without: the start-up says so and stops.
  if (!GameDataFaultReport().empty()) return;
  TacticalInput::Get();  // the tactical input state
  if (UIRoot* ui = UIRoot::Get()) ui->Root()->AddChild(new HUD);
  ResetCursorRequest();
  game->NewGame(1, -1);
  if (!IsDebugOpt(DBG_AUTO_LOAD)) game->LoadAutosave();  // Saves
  if (HUD* hud = HUD::Get()) hud->ShowMenu(Menu::MAIN);
}
