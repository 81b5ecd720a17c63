// The work of each loading state.

#include "app/audio/SoundMgr.h"
#include "app/input/InputTranslate.h"
#include "app/shell/DeveloperHotkeys.h"
#include "app/shell/FatalStop.h"
#include "app/shell/LoadingStates.h"
#include "app/shell/Main.h"
#include "app/shell/ShellState.h"
#include "app/shell/StartupTexts.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/dev/ProfileTimer.h"
#include "core/files/UnreadableFiles.h"
#include "core/tweaks/Tweaks.h"
#include "events/story/SpeakerPortraits.h"
#include "gui/tree/UIRoot.h"
#include "platform/framework/Framework.h"
#include "render/engine/Font.h"
#include "render/engine/Graphics.h"
#include "render/textures/Texturehandler.h"

namespace {

template <class F>
void Timed(const char* label, F&& work) {
  ProfileTimer timer;
  timer.Start(label);
  work();
}

}  // namespace

// In state 1 the four core objects are made first, so the staged work that follows already finds
// them; every state then passes on to StagedInit.
void StartupStep(int state) {
  if (state == 1) {
    gShell.mNamePool = std::make_unique<NamePool>();
    Timed("new CSLibrary;", [] { gShell.mLibrary = std::make_unique<CSLibrary>(); });
    Timed("new CSoundMgr;", [] { gShell.mSoundMgr = std::make_unique<CSoundMgr>(); });
    Timed("new CGraphics;", [] { gShell.mGraphics = std::make_unique<CGraphics>(); });
  }
  StagedInit(state);
}

// Only states 1 and 5 have work here; the others just start the timer and return.
void StagedInit(int state) {
  ProfileTimer timer;
  timer.Start("initgame");
  if (state == 1) {
    SetInputReceiver(InputEvent);
    Timed("RHead::Get();", [] { RHead::Get(); });  // the speaker-portrait table of event cards
    Texturehandler* textures = Texturehandler::Get();
    Timed("Texturehandler::loadtextures();", [textures] {
      if (textures) textures->loadtextures();
    });
    // Runs after loadtextures because the font is set from a texture id that the handler gives
    // out.
    Timed("Font::setfont(Texturehandler::gettextureid(TEX_FONT));", [textures] {
      if (textures) Font::setfont(textures->gettextureid(TEX_FONT));
    });
    BuildStartupTexts();
  } else if (state == 5) {
    // The UI root must exist before Main, whose init hangs the HUD under it and silently skips
    // that when there is no root.
    gShell.mUIRoot = std::make_unique<UIRoot>();
    // The pointer is not lost: the constructor stores it in gShell.mMain, and the shutdown code
    // deletes it from there.
    Timed("new Main;", [] { new Main; });
    Tweaks::Get().AddPage(DeveloperHotkeys);
    // A data file the game cannot go on without: it names the file and
    // stops after this frame, before the running game.
    const std::string faults = GameDataFaultReport();
    // Main::init returns early on the same report, so with a fault Main exists but no HUD was
    // added and no new game was begun.
    if (!faults.empty()) {
      ReportFatal((faults + "\nShutting Down").c_str());
      if (fw::Framework* framework = fw::Current()) framework->Quit(kFatalExitCode);
    }
  }
}
