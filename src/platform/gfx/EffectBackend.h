#pragma once
// What an effect needs of the device that made it: compiled pass programs
// and the switch of the device's current program.

#include <memory>
#include <string>

namespace gfx {

class Effect;
struct EffectDesc;
struct EffectPassDesc;

struct EffectPassProgram {
  virtual ~EffectPassProgram() = default;
};

class EffectBackend {
 public:
  virtual ~EffectBackend() = default;
  // Null (with the reason in the log) when the pass cannot be built.
  virtual std::unique_ptr<EffectPassProgram> CompilePass(const EffectDesc& desc, const EffectPassDesc& pass,
                                                         std::string* log) = 0;
  // The pass program serves the following draws, with the effect's values.
  virtual void BindPass(Effect* fx, EffectPassProgram* program) = 0;
  // Uploads changed values now.
  virtual void CommitPass(Effect* fx) = 0;
  virtual void UnbindPass(Effect* fx) = 0;
  virtual void EffectBegun(Effect* fx) = 0;
  virtual void EffectEnded(Effect* fx) = 0;
  virtual void EffectCreated(Effect* fx) = 0;
  virtual void EffectDestroyed(Effect* fx) = 0;
};

}  // namespace gfx
