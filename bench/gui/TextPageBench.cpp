// Laying out and drawing a 2,000-word marked-up page, as a frame does, as
// throughput (pages and words a second): no plain way does the same work
// (measuring the words without markup neither wraps nor draws), so no ratio
// is given.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "platform/gfx/NullDevice.h"
#include "platform/os/CRand.h"
#include "render/engine/Font.h"
#include "render/engine/FontFile.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

constexpr int kWords = 2000;

struct Setup {
  Setup() : device(std::make_unique<gfx::NullDevice>(1280, 720)) {
    D3DDevice = device.get();
    UIScreenSize = {1280, 720};
    Gfx::Reset();
    Gfx::SetInFrame(true);
    FontFileData data;
    for (int c = 32; c < 127; ++c) {
      Glyph g;
      g.mCode = c;
      g.mX0 = 0.05f, g.mY0 = -0.2f, g.mX1 = 0.5f, g.mY1 = 0.8f;
      g.mU1 = g.mV1 = 0.05f;
      g.mAdvance = c == 'i' || c == 'l' ? 0.3f : 0.55f;
      data.mGlyphs.push_back(g);
    }
    data.mPixelSize = 15;
    const auto bytes = WriteFontFile(data);
    font.LoadFromMemory(bytes.data(), bytes.size());
    for (auto& f : fonts) f = &font;
    SetTextFonts(fonts);
    Font::setfont(0);
    RegisterTags();
    GetTextSwitches().mSubstitute = false;
  }
  std::unique_ptr<gfx::NullDevice> device;
  FontGlyphs font;
  FontGlyphs* fonts[kFontCount] = {};
};

// Words of two to nine letters; every few words a colour, bold, italics,
// symbol, link, bar or tooltip, and a paragraph break now and then.
void MakePage(std::string& marked) {
  os::CSRand(1234);
  for (int w = 0; w < kWords; ++w) {
    std::string word;
    const int letters = 2 + static_cast<int>(os::CRand() % 8);
    for (int i = 0; i < letters; ++i) word += static_cast<char>('a' + os::CRand() % 26);
    switch (w % 23) {
      case 3: marked += "<#fc9>" + word + "<#> "; break;
      case 7: marked += "<b1>" + word + "<b0> "; break;
      case 11: marked += "<i1>" + word + "<i0> "; break;
      case 13: marked += "<@3>" + word + ' '; break;
      case 16: marked += "</6," + std::to_string(w) + ">" + word + "<!> "; break;
      case 19: marked += "<|" + std::to_string(w % 100) + ",80> " + word + ' '; break;
      case 21: marked += "<?4," + std::to_string(w) + ">" + word + "<?> "; break;
      default: marked += word + (w % 97 == 96 ? "\n" : " "); break;
    }
  }
}

void BM_MarkedUpPage(benchmark::State& state) {
  static Setup setup;
  std::string marked;
  MakePage(marked);
  TextStyle style(0, 0, true);
  style.UpdateScale();
  for (auto _ : state) DrawTextWrapped(marked, Vec2{40, 40}, style, 1200);
  state.SetItemsProcessed(state.iterations());
  state.counters["words_per_second"] =
      benchmark::Counter(double(state.iterations()) * kWords, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_MarkedUpPage)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
