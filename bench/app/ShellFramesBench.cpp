// The running program's frames, in a new campaign started as the menus
// start it (tutorial off, its first message read, the clock paused), on the
// OpenGL device at 1280 x 720 (as far as the display has room: counters
// "width" and "height") with the packed data of the run folder.
//
// BM_PageOverMainViewGL: a frame of the build page over the campaign's main
// view, as the shell draws it (the scene behind the page kept while nothing
// changes), against a frame of the same page with nothing behind it: the
// frame's step, the interface tree on a cleared picture. Counters: "over_ms"
// and "alone_ms" per frame and their "ratio"; "live_ms" a frame over the
// scene drawn anew (the kept picture dropped before each) and "live_ratio"
// against the page alone; "scene_draws" the scene's live draws per frame
// over the page; "view_ms" a frame of the main view with no page open, for
// scale.
//
// BM_PausedFramesGL: the framework's own loop with the shell's pacing and
// rest, no input coming: the paused main view for some seconds, then the
// build page open over it. Counters: frames presented per second
// ("view_fps", "page_fps"), the process's processor time over the same wall
// time in percent of one core ("view_cpu_pct", "page_cpu_pct"), and the
// scene's live draws per second behind the page ("page_scene_draws").
//
// Both skip when no window or GL context can be made.

#include <sys/resource.h>

#include <chrono>

#include "app/shell/FrameLoop.h"
#include "app/shell/Shell.h"
#include "gui/tree/UIRoot.h"
#include "hud/HUD.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/screen/SceneBackdrop.h"
#include "render/screen/ScreenDraw.h"
#include "screens/BuildGrid.h"
#include "support/BenchSupport.h"
#include "support/ShellWindow.h"

namespace {

constexpr int kBuildScreen = HUD::kFirstPage + UIBuildGrid::kPageId;

// The page drawn as the shell draws the interface, with no scene under it.
void DrawPageAlone(gfx::Device* device) {
  Gfx::SetInFrame(true);
  if (device->BeginScene()) {
    Gfx::SetClearColour(0, 0, 0, 1);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
    Gfx::LoadIdentity();
    Gfx::Translate(0, 0, 1);
    ResetRenderStates();
    if (UIRoot* ui = UIRoot::Get()) ui->Update();
    device->EndScene();
  }
  Gfx::ResetFrameLists();
  Gfx::SetInFrame(false);
}

bool OpenBuildPage(benchsupport::ShellWindow& game) {
  HUD* hud = HUD::Get();
  if (!hud) return false;
  hud->ShowScreen(kBuildScreen);
  // The page lays itself out and the scene behind it is kept.
  game.Frames(5);
  return hud->CurrentScreenIndex() == kBuildScreen && hud->CurrentScreen();
}

void BM_PageOverMainViewGL(benchmark::State& state) {
  benchsupport::ShellWindow game;
  if (game.Error()) return state.SkipWithError(game.Error());
  // For scale, frames of the main view with no page open.
  using Clock = std::chrono::steady_clock;
  constexpr int kViewFrames = 10;
  const auto v0 = Clock::now();
  game.Frames(kViewFrames);
  const double view = std::chrono::duration<double>(Clock::now() - v0).count() / kViewFrames;
  if (!OpenBuildPage(game)) return state.SkipWithError("the build page did not open");
  SceneBackdrop& backdrop = SceneBackdrop::Get();
  const int64_t drawsBefore = backdrop.SceneDraws();
  const benchsupport::PairTimes times = benchsupport::TimePair(
      state, [&] { game.Frame(); }, [&] { game.Frame(DrawPageAlone); });
  const int64_t draws = backdrop.SceneDraws() - drawsBefore;
  // As many frames again over the scene drawn live.
  const auto t0 = Clock::now();
  for (int64_t i = 0; i < times.iterations; ++i) {
    backdrop.Invalidate();
    game.Frame();
  }
  const double live = std::chrono::duration<double>(Clock::now() - t0).count();
  const double per = times.iterations > 0 ? 1e3 / double(times.iterations) : 0.0;
  state.counters["over_ms"] = times.first * per;
  state.counters["alone_ms"] = times.second * per;
  state.counters["ratio"] = times.second > 0 ? times.first / times.second : 0;
  state.counters["live_ms"] = live * per;
  state.counters["live_ratio"] = times.second > 0 ? live / times.second : 0;
  state.counters["view_ms"] = view * 1e3;
  state.counters["scene_draws"] = times.iterations > 0 ? double(draws) / double(times.iterations) : 0;
  game.CountSize(state);
}
BENCHMARK(BM_PageOverMainViewGL)->Unit(benchmark::kMillisecond)->Iterations(20);

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// What the loop did between two marks.
struct Sample {
  using Clock = std::chrono::steady_clock;
  Clock::time_point wall;
  double processor = 0;
  int frames = 0;
  int64_t sceneDraws = 0;

  static Sample Now(const fw::Framework& framework) {
    return {Clock::now(), ProcessorSeconds(), framework.FrameCount(), SceneBackdrop::Get().SceneDraws()};
  }
  double SecondsSince(const Sample& start) const { return std::chrono::duration<double>(wall - start.wall).count(); }
};

struct Rates {
  double fps = 0, cpuPercent = 0, sceneDraws = 0;
  static Rates Between(const Sample& start, const Sample& end) {
    const double s = end.SecondsSince(start);
    if (s <= 0) return {};
    return {double(end.frames - start.frames) / s, 100.0 * (end.processor - start.processor) / s,
            double(end.sceneDraws - start.sceneDraws) / s};
  }
};

void BM_PausedFramesGL(benchmark::State& state) {
  benchsupport::ShellWindow game;
  if (game.Error()) return state.SkipWithError(game.Error());
  // Each view settles (a frame or two, and the rest waits a moment after
  // the last message) before its frames are counted.
  constexpr double kSettleSeconds = 2.0, kCountSeconds = 8.0;
  Rates view, page;
  bool pageOpened = false;
  for (auto _ : state) {
    int phase = 0;
    Sample mark = Sample::Now(game);
    // The loop's idle step, which runs in every pass before the frame (and
    // at least once a second while the game rests), moves the run on.
    game.SetCallbackIdle([&] {
      KeepWindowFitted();
      const Sample now = Sample::Now(game);
      const double due = phase % 2 == 0 ? kSettleSeconds : kCountSeconds;
      if (now.SecondsSince(mark) < due) return;
      if (phase == 1) {
        view = Rates::Between(mark, now);
        // The page opens as on the player's click, whose message the
        // window hears (and draws for a moment after).
        if (HUD* hud = HUD::Get()) hud->ShowScreen(kBuildScreen);
        SDL_Event click{};
        click.type = SDL_USEREVENT;
        SDL_PushEvent(&click);
      } else if (phase == 3) {
        page = Rates::Between(mark, now);
        pageOpened = HUD::Get() && HUD::Get()->CurrentScreenIndex() == kBuildScreen;
        game.Quit();
      }
      ++phase;
      mark = Sample::Now(game);
    });
    game.MainLoop();
  }
  if (!pageOpened) return state.SkipWithError("the build page did not open");
  state.counters["view_fps"] = view.fps;
  state.counters["view_cpu_pct"] = view.cpuPercent;
  state.counters["page_fps"] = page.fps;
  state.counters["page_cpu_pct"] = page.cpuPercent;
  state.counters["page_scene_draws"] = page.sceneDraws;
  game.CountSize(state);
}
BENCHMARK(BM_PausedFramesGL)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
