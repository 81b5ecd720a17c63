// Compiles the effect sources into "Shaders.bc": parses them, holds them to
// the names the game's drawers use, links every pass on an offscreen OpenGL
// 3.3 core context (or, where no OpenGL can be had, checks the shaders'
// syntax only and says so), then writes the file.
//
//   shaderc --out FILE [--syntax-only] SOURCE...

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/GLDevice.h"
#include "render/engine/EffectContract.h"
#include "render/engine/EffectFile.h"
#include "render/engine/EffectSource.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: shaderc --out FILE [--syntax-only] SOURCE...\n");
  return 2;
}

// Builds every pass on a hidden offscreen window. False with `log` set when
// a pass fails; `available` false when there is no OpenGL 3.3 at all.
bool LinkOnGL(const gfx::EffectDesc& desc, bool& available, std::string& log) {
  available = false;
  // The last argument 0 keeps an SDL_VIDEODRIVER that the environment already holds, so a caller
  // can still pick another driver. It has to be set before SDL_Init, which chooses the driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // True with `available` still false means that no pass was found broken, not that the passes
    // were linked. The caller tells the two apart by `available`.
    log = SDL_GetError();
    return true;
  }
  // SDL reads these attributes when the window and context are created, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* window = SDL_CreateWindow("shaderc", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  bool ok = true;
  if (!context) {
    log = SDL_GetError();
  } else {
    auto device = std::make_unique<gfx::GLDevice>(16, 16);
    if (!device->Ok()) {
      log = device->Log();
    } else {
      available = true;
      // Only this line can make the result false. Without a context or a working device, `ok`
      // stays true and `log` holds the reason for the caller's warning.
      ok = device->CreateEffect(desc, &log) != nullptr;
    }
    // The device goes before its context, so that any GL calls made while it is torn down still
    // have a current context.
    device.reset();
    SDL_GL_DeleteContext(context);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  bool syntaxOnly = false;
  std::vector<fxsource::SourceFile> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An "--out" with nothing after it fails this test, falls through to the check for a leading
    // dash and ends in the usage message.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--syntax-only") {
      syntaxOnly = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      std::ifstream in(arg, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "shaderc: cannot read %s\n", arg.c_str());
        return 1;
      }
      files.push_back({arg, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
  }
  if (out.empty() || files.empty()) return Usage();

  std::vector<fxsource::Problem> problems;
  const gfx::EffectDesc desc = fxsource::Parse(files, problems);
  // Parse problems do not stop the run here. The contract and syntax checks still go over whatever
  // was parsed, so one run reports all three kinds before giving up.
  for (const auto& p : problems) std::fprintf(stderr, "%s:%d: %s\n", p.file.c_str(), p.line, p.text.c_str());
  std::vector<std::string> faults = fxcontract::CheckContract(desc);
  const std::vector<std::string> syntax = fxsource::CheckSyntax(desc);
  faults.insert(faults.end(), syntax.begin(), syntax.end());
  for (const auto& f : faults) std::fprintf(stderr, "shaderc: %s\n", f.c_str());
  if (!problems.empty() || !faults.empty()) return 1;

  if (!syntaxOnly) {
    bool available = false;
    std::string log;
    if (!LinkOnGL(desc, available, log)) {
      std::fprintf(stderr, "shaderc: a pass does not build:\n%s\n", log.c_str());
      return 1;
    }
    if (!available)
      std::fprintf(stderr, "shaderc: warning: no OpenGL 3.3 here (%s); the shaders were checked for syntax only\n",
                   log.c_str());
  }

  const std::vector<uint8_t> bytes = fxfile::Write(desc);
  std::filesystem::path target(out);
  std::error_code ec;
  // An error here is not reported by itself: without the folder the temporary file cannot be
  // opened, and the write check below catches that.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // The bytes go to a neighbour of the target and are renamed over it at the end, so a failed
  // write leaves an earlier output file as it was.
  const std::filesystem::path temp = target.string() + ".tmp";
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "shaderc: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::fprintf(stderr, "shaderc: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("shaderc: %zu techniques, %zu parameters, %zu bytes\n", desc.techniques.size(), desc.params.size(),
              bytes.size());
  return 0;
}
