// The renderer core's effect: loading "Shaders.bc", the developer reloads
// and the pixel-to-texel conversion. The effect object is owned here and
// handed to the technique stack whenever it changes.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/data/DebugOpts.h"
#include "core/dev/ProfileTimer.h"
#include "core/math/ScreenCoords.h"
#include "platform/gfx/Effect.h"
#include "platform/os/OsPath.h"
#include "render/engine/EffectSource.h"
#include "render/engine/Graphics.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

std::unique_ptr<gfx::Effect> gEffect;

const char* const kEffectSourceFile = "Shaders.fx";
const char* const kModelCacheFolder = "Cache\\mdl";

bool DebugKeysOn() { return IsDebugOpt(DBG_ENABLE_DEBUG_KEYS); }

// A relative game path without ".." whose every element that exists is a
// real file or folder, never a symbolic link: what a developer key may
// delete lies inside the working folder and nowhere else.
bool InsideWorkingFolder(const std::string& gamePath) {
  std::string native = os::ToNativePath(gamePath);
  if (native.empty() || native[0] == '/') return false;
  std::string prefix;
  size_t start = 0;
  while (start <= native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    std::string element = native.substr(start, end - start);
    if (element == "..") return false;
    if (!element.empty() && element != ".") {
      prefix += (prefix.empty() ? "" : "/") + element;
      struct stat st;
      std::string resolved = os::ResolvePath(prefix);
      if (lstat(resolved.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return false;
    }
    start = end + 1;
  }
  return !prefix.empty();
}

// The working folder's copy of the compiled effect; the packages' copies are
// not touched. Only a plain file goes.
void DeleteCompiledEffect() {
  const char* name = fx::kCompiledEffectFile;
  if (!InsideWorkingFolder(name)) return;
  std::string path = os::ResolvePath(name);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
}

}  // namespace

gfx::Effect* Graphics::GetEffect() { return gEffect.get(); }

void Graphics::SetEffect(std::unique_ptr<gfx::Effect> effect) {
  // The technique stack lets go of the old effect before it is deleted.
  Gfx::SetEffect(effect.get());
  gEffect = std::move(effect);
}

void Graphics::ReleaseEffect() { SetEffect(nullptr); }

void CGraphics::LoadEffects(bool deleteCompiled) {
  ProfileTimer timer;
  timer.Start("LoadEffects");
  if (deleteCompiled && DebugKeysOn()) DeleteCompiledEffect();
  Graphics::SetEffect(nullptr);
  if (!LoadCompiledEffect()) LoadCompiledEffect();
  ConvertPixelsToTexels();
}

bool CGraphics::LoadCompiledEffect() {
  if (!D3DDevice) return false;
  fx::LoadResult result = fx::LoadCompiledEffect(*D3DDevice, fx::kCompiledEffectFile);
  if (result.status == fx::LoadStatus::Missing) return false;
  Graphics::SetEffect(std::move(result.effect));
  return true;
}

bool CGraphics::CompileEffect() {
  if (!D3DDevice) return false;
  char* text = nullptr;
  size_t length = 0;
  ReadWholeFile(kEffectSourceFile, text, length);
  if (!text) return false;
  std::unique_ptr<char[]> owned(text);
  std::vector<fxsource::Problem> problems;
  gfx::EffectDesc desc = fxsource::Parse({{kEffectSourceFile, std::string(text, length)}}, problems);
  for (const fxsource::Problem& p : problems)
    std::printf("%s(%d): %s\n", p.file.c_str(), p.line, p.text.c_str());
  std::unique_ptr<gfx::Effect> effect;
  if (problems.empty()) {
    std::string log;
    effect = D3DDevice->CreateEffect(desc, &log);
    if (!effect && !log.empty()) std::printf("%s\n", log.c_str());
  }
  Graphics::SetEffect(std::move(effect));
  return Graphics::GetEffect() != nullptr;
}

void CGraphics::ConvertPixelsToTexels() {
  fx::ConvertPixelsToTexels(Graphics::GetEffect(), UIScreenSize.w, UIScreenSize.h);
}

bool CGraphics::DevReloadEffects() {
  if (!DebugKeysOn()) return false;
  LoadEffects(true);
  return true;
}

bool CGraphics::DevReloadFonts() {
  LoadFonts();
  return true;
}

bool CGraphics::DevReloadModels() {
  if (!DebugKeysOn()) return false;
  if (InsideWorkingFolder(kModelCacheFolder)) os::DeleteFolderTree(kModelCacheFolder);
  ClearFreeModelIds();
  LoadModels();
  return true;
}
