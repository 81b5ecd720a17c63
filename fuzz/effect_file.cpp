// The compiled effect reader over arbitrary bytes, and every effect it
// accepts built on the null device and used as a drawer would: each
// technique and pass begun and ended, each parameter set and read back.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzNullDevice.h"
#include "platform/gfx/Effect.h"
#include "render/engine/ShaderEffect.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzNullDevice();
  // The loader reports each refusal on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fx::LoadResult result = fx::CreateEffectFromMemory(FuzzNullDevice(), data, size);
  gfx::Effect* effect = result.effect.get();
  if (!effect) return 0;
  for (int t = 0; t < effect->TechniqueCount(); ++t) {
    FUZZ_CHECK(fx::SelectTechnique(effect, effect->TechniqueName(t).c_str()));
    const int passes = effect->Begin();
    for (int pass = 0; pass < passes; ++pass) {
      effect->BeginPass(pass);
      effect->CommitChanges();
      effect->EndPass();
    }
    effect->End();
  }
  std::vector<float> values(64, 0.5f);
  std::vector<float> back(64);
  for (int i = 0; i < effect->ParameterCount(); ++i) {
    const std::string name = effect->Parameter(i).name;
    FUZZ_CHECK(effect->FindParameter(name) == i);
    effect->SetFloat(name, 1.5f);
    effect->SetVector(name, values.data());
    effect->SetMatrixArray(name, values.data(), 4);
    effect->SetTexture(name, nullptr);
    FUZZ_CHECK(effect->GetFloats(name, back.data(), int(back.size())) <= int(back.size()));
    FUZZ_CHECK(effect->ParameterBytes(name) >= 0);
  }
  fx::ConvertPixelsToTexels(effect, 640, 480);
  return 0;
}
