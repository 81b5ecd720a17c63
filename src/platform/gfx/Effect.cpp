/*
 * Runs a technique's passes against a device and keeps the parameter values that the pass programs
 * read. The constructor sizes the value store from the description, and Build then compiles the
 * passes through the backend. At run time Begin saves render states, BeginPass applies a pass's
 * states and binds its program, and End unbinds and restores. Setters go through Check, then write
 * the value and raise its version, which tells a device what to upload again. DetachDevice cuts
 * the effect loose, after which Begin returns 0.
 */
#include "platform/gfx/Effect.h"

#include <algorithm>
#include <cstdio>

#include "platform/gfx/EffectBackend.h"

namespace gfx {

int ParamTypeFloats(ParamType type) {
  switch (type) {
    case ParamType::Bool:
    case ParamType::Int:
    case ParamType::Float: return 1;
    case ParamType::Vector: return 4;
    case ParamType::Matrix: return 16;
    case ParamType::Texture: return 0;
  }
  return 0;
}

namespace {
const char* TypeName(ParamType t) {
  switch (t) {
    case ParamType::Bool: return "bool";
    case ParamType::Int: return "int";
    case ParamType::Float: return "float";
    case ParamType::Vector: return "float4";
    case ParamType::Matrix: return "matrix";
    case ParamType::Texture: return "texture";
  }
  return "?";
}
const std::string kNoTechnique;
}  // namespace

Effect::Effect(Device* device, EffectBackend* backend, EffectDesc desc)
    : mDevice(device), mBackend(backend), mDesc(std::move(desc)) {
  mValues.resize(mDesc.params.size());
  for (size_t i = 0; i < mDesc.params.size(); ++i) {
    // Value storage is fixed here: a Vector with count 2 gets 8 floats, and a count below 1
    // becomes 1. Missing initial values stay zero and surplus ones are dropped. When names repeat,
    // emplace keeps the first index, so lookups never reach the later parameter.
    EffectParamDesc& p = mDesc.params[i];
    p.count = std::max(1, p.count);
    auto& f = mValues[i].floats;
    f.assign(size_t(ParamTypeFloats(p.type)) * p.count, 0.0f);
    std::copy_n(p.initial.begin(), std::min(p.initial.size(), f.size()), f.begin());
    mParamIndex.emplace(p.name, int(i));
  }
  if (mBackend) mBackend->EffectCreated(this);
}

Effect::~Effect() {
  // Ending first lets the backend unbind the pass while its program still exists. The backend
  // hears of the destruction last.
  if (mBegun) End();
  mPrograms.clear();
  if (mBackend) mBackend->EffectDestroyed(this);
}

bool Effect::Build(std::string* log) {
  mPrograms.clear();
  mFirstProgram.clear();
  bool ok = true;
  for (const EffectTechniqueDesc& t : mDesc.techniques) {
    // Programs lie in one flat list. With techniques of 2 and 3 passes the first indices are 0 and
    // 2, so pass 1 of the second technique is program 3.
    mFirstProgram.push_back(int(mPrograms.size()));
    for (const EffectPassDesc& p : t.passes) {
      std::string why;
      auto prog = mBackend ? mBackend->CompilePass(mDesc, p, &why) : nullptr;
      if (!prog) {
        ok = false;
        if (log) *log += "technique " + t.name + ", pass " + p.name + ": " + why + "\n";
      }
      // A failed pass still takes a slot, as null, because BeginPass finds programs by counting
      // passes.
      mPrograms.push_back(std::move(prog));
    }
  }
  return ok;
}

void Effect::Report(std::string text) {
  mProblems.push_back(text);
  // The printed texts are compared whole, so a mistake repeated each frame prints once, while
  // mProblems above grows with every occurrence.
  if (std::find(mReported.begin(), mReported.end(), text) != mReported.end()) return;
  std::printf("Effect: %s\n", text.c_str());
  std::fflush(stdout);
  mReported.push_back(std::move(text));
}

// --- techniques ---

bool Effect::HasTechnique(std::string_view name) const {
  return std::any_of(mDesc.techniques.begin(), mDesc.techniques.end(),
                     [&](const EffectTechniqueDesc& t) { return t.name == name; });
}

bool Effect::SetTechnique(std::string_view name) {
  for (size_t i = 0; i < mDesc.techniques.size(); ++i)
    if (mDesc.techniques[i].name == name) {
      mTechnique = int(i);
      return true;
    }
  Report("no technique \"" + std::string(name) + "\"");
  return false;
}

const std::string& Effect::GetTechnique() const {
  return mTechnique >= 0 ? mDesc.techniques[mTechnique].name : kNoTechnique;
}

int Effect::ValidateTechnique(std::string_view name) const {
  for (const EffectTechniqueDesc& t : mDesc.techniques)
    if (t.name == name) return t.passes.empty() ? -1 : 0;
  return -1;
}

const EffectTechniqueDesc* Effect::Current() const {
  return mTechnique >= 0 ? &mDesc.techniques[mTechnique] : nullptr;
}

int Effect::Begin() {
  if (mBegun) End();
  const EffectTechniqueDesc* t = Current();
  if (!t || !mDevice) return 0;
  // Values are read before any pass has assigned a state, and each state is saved once even if
  // several passes set it. End can therefore restore them in any order.
  mSaved.clear();
  for (const EffectPassDesc& p : t->passes)
    for (const StateSetting& s : p.states)
      if (std::none_of(mSaved.begin(), mSaved.end(), [&](const StateSetting& v) { return v.state == s.state; }))
        mSaved.push_back({s.state, mDevice->GetRenderState(s.state)});
  mBegun = true;
  mBackend->EffectBegun(this);
  return int(t->passes.size());
}

bool Effect::BeginPass(int pass) {
  const EffectTechniqueDesc* t = Current();
  if (!mBegun || !t || !mDevice || pass < 0 || pass >= int(t->passes.size())) return false;
  if (mActivePass >= 0) EndPass();
  // States left by an earlier pass stay in force unless this pass assigns them too, since only End
  // restores.
  for (const StateSetting& s : t->passes[pass].states) mDevice->SetRenderState(s.state, s.value);
  mActivePass = pass;
  mBackend->BindPass(this, mPrograms[mFirstProgram[mTechnique] + pass].get());
  return true;
}

void Effect::CommitChanges() {
  if (mActivePass >= 0 && mBackend) mBackend->CommitPass(this);
}

void Effect::EndPass() {
  if (mActivePass < 0) return;
  mActivePass = -1;
  if (mBackend) mBackend->UnbindPass(this);
}

void Effect::End() {
  if (!mBegun) return;
  // The pass is unbound before the states go back, and the backend is told of the end after both.
  EndPass();
  if (mDevice)
    for (const StateSetting& s : mSaved) mDevice->SetRenderState(s.state, s.value);
  mSaved.clear();
  mBegun = false;
  if (mBackend) mBackend->EffectEnded(this);
}

// --- parameters ---

int Effect::FindParameter(std::string_view name) const {
  auto it = mParamIndex.find(name);
  return it == mParamIndex.end() ? -1 : it->second;
}

int Effect::ParameterBytes(std::string_view name) const {
  const int i = FindParameter(name);
  if (i < 0) return 0;
  const EffectParamDesc& p = mDesc.params[i];
  return p.type == ParamType::Texture ? int(sizeof(void*)) : ParamTypeFloats(p.type) * p.count * 4;
}

const std::string* Effect::Annotation(std::string_view param, std::string_view annotation) const {
  const int i = FindParameter(param);
  if (i < 0) return nullptr;
  for (const auto& [key, value] : mDesc.params[i].annotations)
    if (key == annotation) return &value;
  return nullptr;
}

// Returns the parameter index only when name, type and element count all fit, else reports and
// returns -1. Setting fewer elements than the parameter holds is allowed.
int Effect::Check(std::string_view name, ParamType type, int count, const char* what) {
  const int i = FindParameter(name);
  if (i < 0) {
    Report("no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  const EffectParamDesc& p = mDesc.params[i];
  if (p.type != type) {
    Report(std::string(what) + " on " + TypeName(p.type) + " parameter \"" + p.name + "\"");
    return -1;
  }
  if (count < 1 || count > p.count) {
    Report(std::string(what) + " of " + std::to_string(count) + " elements on \"" + p.name + "\" of " +
           std::to_string(p.count));
    return -1;
  }
  return i;
}

bool Effect::Store(std::string_view name, ParamType type, const float* v, int floats, int elements) {
  // Indexed by ParamType, so the order must follow the enum. Array setters are reported under the
  // single-element name.
  static const char* kWhat[] = {"SetBool", "SetInt", "SetFloat", "SetVector", "SetMatrix", "SetTexture"};
  const int i = Check(name, type, elements, kWhat[int(type)]);
  if (i < 0) return false;
  ParamValue& val = mValues[i];
  // Check has bounded the element count, so the copy fits as long as the caller passes floats
  // equal to elements times the type's size. Elements past the copied ones keep their old values.
  std::copy_n(v, floats, val.floats.begin());
  ++val.version;
  return true;
}

bool Effect::SetBool(std::string_view name, bool v) {
  const float f = v ? 1.0f : 0.0f;
  return Store(name, ParamType::Bool, &f, 1, 1);
}

bool Effect::SetInt(std::string_view name, int v) {
  const float f = float(v);
  return Store(name, ParamType::Int, &f, 1, 1);
}

bool Effect::SetFloat(std::string_view name, float v) { return Store(name, ParamType::Float, &v, 1, 1); }

bool Effect::SetVector(std::string_view name, const float v[4]) { return Store(name, ParamType::Vector, v, 4, 1); }

bool Effect::SetVectorArray(std::string_view name, const float* v, int count) {
  // Check gets the raw count, so zero or a negative count is refused there before anything is
  // copied.
  return Store(name, ParamType::Vector, v, 4 * std::max(count, 0), count);
}

bool Effect::SetMatrix(std::string_view name, const float m[16]) { return Store(name, ParamType::Matrix, m, 16, 1); }

bool Effect::SetMatrixArray(std::string_view name, const float* m, int count) {
  return Store(name, ParamType::Matrix, m, 16 * std::max(count, 0), count);
}

bool Effect::SetTexture(std::string_view name, const BaseTexture* tex) {
  const int i = Check(name, ParamType::Texture, 1, "SetTexture");
  if (i < 0) return false;
  // Only the pointer is kept. ForgetTexture must be called before the texture dies.
  mValues[i].texture = tex;
  ++mValues[i].version;
  return true;
}

int Effect::GetFloats(std::string_view name, float* out, int count) const {
  const int i = FindParameter(name);
  if (i < 0) return 0;
  const auto& f = mValues[i].floats;
  // A texture parameter holds no floats, so it reads as 0 values.
  const int n = std::min<int>(count, int(f.size()));
  std::copy_n(f.begin(), n, out);
  return n;
}

const BaseTexture* Effect::GetTextureParam(std::string_view name) const {
  const int i = FindParameter(name);
  return i < 0 ? nullptr : mValues[i].texture;
}

void Effect::ForgetTexture(const BaseTexture* tex) {
  for (ParamValue& v : mValues)
    if (v.texture == tex) {
      v.texture = nullptr;
      ++v.version;
    }
}

void Effect::DetachDevice() {
  mActivePass = -1;
  mBegun = false;
  // Programs may need their device to release themselves, so they go while it still exists. Saved
  // states are not restored, and parameter values survive.
  mPrograms.clear();
  mDevice = nullptr;
  mBackend = nullptr;
}

}  // namespace gfx
