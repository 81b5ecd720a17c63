/*
 * Builds the device effect from compiled data, fills its texel parameters and logs techniques.
 * LoadCompiledEffect reads the bytes through the package functions and hands them to
 * CreateEffectFromMemory, which parses them into a description, builds the effect and then checks
 * the description for expected names. The technique log is separate from loading and lives in one
 * process-wide object.
 */
#include "render/engine/ShaderEffect.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "core/files/PakFile.h"
#include "platform/os/OsPath.h"
#include "render/engine/EffectContract.h"
#include "render/engine/EffectFile.h"

namespace fx {

namespace {

struct TechniqueLog {
  bool prepared = false;
  std::set<std::string, std::less<>> names;
};
TechniqueLog gLog;

void Say(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

}  // namespace

LoadResult CreateEffectFromMemory(gfx::Device& device, const void* data, size_t size) {
  LoadResult result;
  gfx::EffectDesc desc;
  std::string why;
  if (!fxfile::Read(data, size, desc, &why)) {
    result.status = LoadStatus::Refused;
    result.message = "Shaders: refused: " + why;
    Say(result.message);
    return result;
  }
  std::string log;
  result.effect = device.CreateEffect(desc, &log);
  if (!result.effect) {
    result.status = LoadStatus::BuildFailed;
    result.message = "Shaders: the effect did not build: " + log;
    Say(result.message);
    return result;
  }
  result.status = LoadStatus::Loaded;
  // A file from an older build may lack names; drawers then meet them one by
  // one through the fixed-function fallback, so one summary line is enough.
  const std::vector<std::string> gaps = fxcontract::CheckContract(desc);
  if (!gaps.empty())
    Say("Shaders: " + std::to_string(gaps.size()) + " expected names are missing or mistyped, first: " + gaps[0]);
  return result;
}

LoadResult LoadCompiledEffect(gfx::Device& device, const char* path) {
  LoadResult result;
  FILE* f = PakFOpen(path, "rb");
  if (!f) {
    // The status keeps its default, Missing, here and in the empty-file case below.
    result.message = std::string("Shaders: cannot open ") + path;
    return result;
  }
  size_t size = 0;
  std::unique_ptr<char[]> bytes = PakReadAll(f, size);
  PakFClose(f);
  if (!bytes || size == 0) {
    result.message = std::string("Shaders: nothing read from ") + path;
    return result;
  }
  return CreateEffectFromMemory(device, bytes.get(), size);
}

bool SelectTechnique(gfx::Effect* effect, const char* name) {
  return effect && name && effect->SetTechnique(name);
}

void ConvertPixelsToTexels(gfx::Effect* effect, int width, int height) {
  if (!effect || width <= 0 || height <= 0) return;
  for (int i = 0; i < effect->ParameterCount(); ++i) {
    const gfx::EffectParamDesc& target = effect->Parameter(i);
    const std::string* sourceName = effect->Annotation(target.name, kPixelsToTexels);
    if (!sourceName || target.type != gfx::ParamType::Vector) continue;
    const int source = effect->FindParameter(*sourceName);
    if (source < 0) continue;
    const gfx::EffectParamDesc& src = effect->Parameter(source);
    // The source holds pixel offsets as float pairs, or as vectors whose
    // z and w pass through.
    const int pairs = effect->ParameterBytes(src.name) / 8;
    std::vector<float> in(size_t(src.count) * gfx::ParamTypeFloats(src.type));
    // The count really read bounds the loops below: 16 floats give at most 4 vectors from a vector
    // source, or 8 from a float source, whose z and w are filled with 0.
    const int read = effect->GetFloats(src.name, in.data(), int(in.size()));
    std::vector<float> out;
    if (src.type == gfx::ParamType::Vector) {
      for (int v = 0; v < pairs && (v + 1) * 4 <= read; ++v) out.insert(out.end(), &in[v * 4], &in[v * 4 + 4]);
    } else if (src.type == gfx::ParamType::Float) {
      for (int v = 0; v < pairs && (v + 1) * 2 <= read; ++v) out.insert(out.end(), {in[v * 2], in[v * 2 + 1], 0, 0});
    }
    // Source vectors beyond the target's array size are dropped; a shorter source sets only the
    // leading elements.
    const int vectors = std::min(int(out.size() / 4), target.count);
    if (vectors == 0) continue;
    for (int v = 0; v < vectors; ++v) {
      // At 800 by 600, the offset (1.5, 3) becomes (2 / 800, 3 / 600) = (0.0025, 0.005).
      out[v * 4] = (out[v * 4] + 0.5f) / float(width);
      out[v * 4 + 1] = out[v * 4 + 1] / float(height);
    }
    effect->SetVectorArray(target.name, out.data(), vectors);
  }
}

void LogTechnique(gfx::Effect* effect, const char* name) {
  if (!name) return;
  if (!gLog.prepared) {
    gLog.prepared = true;
    os::MakeFolders("Out");
    if (FILE* f = PakFOpen(kTechniqueLogFile, "w")) PakFClose(f);
  }
  // The name is remembered before it is validated, so one first logged without an effect keeps its
  // -1 line even if an effect is loaded later.
  if (!gLog.names.insert(name).second) return;
  const int result = effect ? effect->ValidateTechnique(name) : -1;
  // The file is reopened to append each line, so finished lines are on file between calls.
  if (FILE* f = PakFOpen(kTechniqueLogFile, "a")) {
    std::fprintf(f, "%s,%d\n", name, result);
    PakFClose(f);
  }
}

// Resets both the names and the prepared flag, so the next LogTechnique call empties the file and
// starts over.
void ForgetTechniqueLog() { gLog = {}; }

}  // namespace fx
