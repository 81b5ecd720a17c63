#pragma once
// The names the one shader effect must carry: every technique a drawer
// selects and every parameter a drawer sets, with the type it is set in. The
// effect compiler refuses a source that lacks one, the loader reports what a
// loaded file lacks, and the tests hold the shipped file to it.

#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Effect.h"

namespace fxcontract {

struct RequiredParam {
  const char* name;
  gfx::ParamType type;
  // 1: a single value. Above 1: an array the program fills with up to this
  // many elements, so the effect's array must hold at least as many.
  int count;
};

inline constexpr int kPaletteBones = 48;  // "amPalette"
inline constexpr int kFreeLights = 8;     // "gFreeLightPos", "gFreeLightCol"

std::span<const char* const> RequiredTechniques();
std::span<const RequiredParam> RequiredParams();

// One line per name the description lacks or carries with another type or
// too few elements; empty when the description keeps the contract.
std::vector<std::string> CheckContract(const gfx::EffectDesc& desc);

}  // namespace fxcontract
