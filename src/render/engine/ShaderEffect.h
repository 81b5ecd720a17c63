#pragma once
// The game's side of the one shader effect: loading "Shaders.bc" through the
// package file functions into a device effect, selecting techniques by name
// with a fixed-function fallback, the pixel-to-texel annotation, and the
// developer list "Out\\Techniques.csv".

#include <memory>
#include <string>

#include "platform/gfx/Effect.h"

namespace fx {

inline constexpr char kCompiledEffectFile[] = "Shaders.bc";
inline constexpr char kTechniqueLogFile[] = "Out\\Techniques.csv";
inline constexpr char kPixelsToTexels[] = "ConvertPixelsToTexels";

enum class LoadStatus {
  Missing,      // the file could not be opened, or was empty
  Refused,      // not a whole compiled effect of this version
  BuildFailed,  // a pass did not compile or link on this device
  Loaded,
};

struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  std::unique_ptr<gfx::Effect> effect;  // set only when Loaded
  std::string message;                  // why it is not loaded, else empty
};

// Opens `path` with PakFOpen ("rb"), reads it whole and builds the effect.
// Every outcome but Missing and Loaded is printed on the standard output;
// contract names a loaded file lacks are printed too (the effect is kept).
LoadResult LoadCompiledEffect(gfx::Device& device, const char* path = kCompiledEffectFile);
LoadResult CreateEffectFromMemory(gfx::Device& device, const void* data, size_t size);

// For drawers that run every pass themselves: selects the technique and
// returns true, or returns false (no effect, or no such technique: the
// effect reports a name once) and the caller draws on the fixed-function
// path instead.
bool SelectTechnique(gfx::Effect* effect, const char* name);

// For every parameter with a "ConvertPixelsToTexels" annotation naming
// another parameter: reads that source's float pairs as 4-float vectors and
// stores them with x' = (x + 0.5) / width, y' = y / height into the
// annotated parameter. Nothing without an effect or a usable size.
void ConvertPixelsToTexels(gfx::Effect* effect, int width, int height);

// The developer list: on the first call of the process (or after
// ForgetTechniqueLog) "Out\\Techniques.csv" is made afresh; then one line
// "name,result" per distinct name, with the effect's validation result.
void LogTechnique(gfx::Effect* effect, const char* name);
void ForgetTechniqueLog();

}  // namespace fx
