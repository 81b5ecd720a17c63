#pragma once
// The 71 effect sounds of the cue table, each shaped to its name.

#include <string>

#include "sfxgen/Synth.h"

constexpr int kEffectRate = 22050;

// The effect named as its cue; empty for a name that has no recipe.
synth::Signal MakeEffect(const std::string& name);
