#pragma once
// The shader effect: named techniques of passes (each a GLSL program plus
// render states) and typed named parameters, driven as
//   fx->SetTechnique("UIFlat"); int n = fx->Begin();
//   for (int i = 0; i < n; ++i) { fx->BeginPass(i); ...draw...; fx->EndPass(); }
//   fx->End();
// An effect is made by Device::CreateEffect from an in-memory description.
//
// GLSL conventions of a pass (GLSL 330 core; "#version 330 core" may be
// left out, the device adds it):
// - Vertex inputs are named after the vertex elements (Device.h: aPosition,
//   aNormal, aColour0, aTexCoord0, ...). gl_Position is written in Direct3D
//   clip space (depth 0 to 1, y up); the device adds the half-pixel offset,
//   the depth mapping, the render-target orientation and the clip planes.
// - The fragment shader writes `oColour` (declared by the device; do not
//   declare it). The device applies the alpha test after it.
// - Each parameter is a uniform of the same name: Bool -> bool, Int -> int,
//   Float -> float, Vector -> vec4, Matrix -> mat4 (write `M * v` for the
//   row-vector product v x M), Texture -> sampler2D or samplerCube; arrays
//   as `name[count]`. A texture parameter samples with the sampler states
//   of its description.
// - `sStage0` .. `sStage7` (sampler2D or samplerCube) read the textures the
//   device has on those stages, with the device's sampler states.
//
// Begin saves every render state that the technique's passes assign and End
// restores them; End also returns the device to its fixed-function program.
// Parameters set during a pass reach the shaders at the next draw (or at
// CommitChanges).
//
// Unknown technique or parameter names, and sets of the wrong type, change
// nothing; the first of each is reported on the standard output, and all of
// them are listed by Problems().

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Device.h"

namespace gfx {

enum class ParamType : uint8_t { Bool, Int, Float, Vector, Matrix, Texture };

struct SamplerSetting {
  SamplerState state;
  uint32_t value;
};

struct StateSetting {
  RenderState state;
  uint32_t value;
};

struct EffectParamDesc {
  std::string name;
  ParamType type = ParamType::Float;
  int count = 1;               // elements; above 1 the parameter is an array
  std::vector<float> initial;  // Bool and Int as 0/1 and whole numbers
  std::vector<std::pair<std::string, std::string>> annotations;  // string annotations
  std::vector<SamplerSetting> sampler;  // Texture parameters: filters and addressing
};

struct EffectPassDesc {
  std::string name;
  std::string vertexShader, fragmentShader;
  std::vector<StateSetting> states;  // set when the pass begins
};

struct EffectTechniqueDesc {
  std::string name;
  std::vector<EffectPassDesc> passes;
};

struct EffectDesc {
  std::vector<EffectParamDesc> params;
  std::vector<EffectTechniqueDesc> techniques;
};

// Floats per element of a parameter type (a texture counts 0).
int ParamTypeFloats(ParamType type);

class EffectBackend;
struct EffectPassProgram;

class Effect {
 public:
  // Devices make effects (Device::CreateEffect).
  Effect(Device* device, EffectBackend* backend, EffectDesc desc);
  ~Effect();
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  // --- techniques ---
  bool HasTechnique(std::string_view name) const;
  // Unknown names keep the current technique and return false.
  bool SetTechnique(std::string_view name);
  const std::string& GetTechnique() const;  // empty until one is set
  // 0 when the technique exists and has at least one pass, else -1.
  int ValidateTechnique(std::string_view name) const;
  int TechniqueCount() const { return int(mDesc.techniques.size()); }
  const std::string& TechniqueName(int i) const { return mDesc.techniques[i].name; }

  // The pass count of the current technique (0 without one).
  int Begin();
  bool BeginPass(int pass);
  void CommitChanges();
  void EndPass();
  void End();
  bool InPass() const { return mActivePass >= 0; }

  // --- parameters ---
  int ParameterCount() const { return int(mDesc.params.size()); }
  const EffectParamDesc& Parameter(int index) const { return mDesc.params[index]; }
  int FindParameter(std::string_view name) const;  // -1 when unknown
  int ParameterBytes(std::string_view name) const;  // 0 when unknown
  // The value of a string annotation, or null.
  const std::string* Annotation(std::string_view param, std::string_view annotation) const;

  bool SetBool(std::string_view name, bool v);
  bool SetInt(std::string_view name, int v);
  bool SetFloat(std::string_view name, float v);
  bool SetVector(std::string_view name, const float v[4]);
  bool SetVectorArray(std::string_view name, const float* v, int count);
  bool SetMatrix(std::string_view name, const float m[16]);
  bool SetMatrixArray(std::string_view name, const float* m, int count);
  bool SetTexture(std::string_view name, const BaseTexture* tex);

  // Reads up to `count` floats of a Float, Vector or Matrix parameter (Bool
  // and Int read as 0/1 and whole numbers); returns the number read.
  int GetFloats(std::string_view name, float* out, int count) const;
  const BaseTexture* GetTextureParam(std::string_view name) const;

  const std::vector<std::string>& Problems() const { return mProblems; }

  // --- for the devices ---
  // Builds every pass; false (with the reasons in the log) when one fails.
  bool Build(std::string* log);
  struct ParamValue {
    std::vector<float> floats;
    const BaseTexture* texture = nullptr;
    uint64_t version = 1;
  };
  const std::vector<ParamValue>& Values() const { return mValues; }
  const EffectDesc& Desc() const { return mDesc; }
  void ForgetTexture(const BaseTexture* tex);
  void DetachDevice();

 private:
  int Check(std::string_view name, ParamType type, int count, const char* what);
  bool Store(std::string_view name, ParamType type, const float* v, int floats, int elements);
  void Report(std::string text);
  const EffectTechniqueDesc* Current() const;

  Device* mDevice;
  EffectBackend* mBackend;
  EffectDesc mDesc;
  std::vector<ParamValue> mValues;
  std::map<std::string, int, std::less<>> mParamIndex;
  std::vector<std::unique_ptr<EffectPassProgram>> mPrograms;  // technique-major
  std::vector<int> mFirstProgram;                              // per technique
  int mTechnique = -1;
  bool mBegun = false;
  int mActivePass = -1;
  std::vector<StateSetting> mSaved;
  std::vector<std::string> mProblems;
  std::vector<std::string> mReported;
};

}  // namespace gfx
