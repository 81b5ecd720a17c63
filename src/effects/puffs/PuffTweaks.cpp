// The edited puff type's keyframes as live tweaks of the fluid editor. The
// tweak registry sits above the effects; the shell installs its two calls.

#include <cstdio>
#include <string>

#include "effects/puffs/PuffTypes.h"

namespace {

// Copied whole by SetPuffTweakSink; both members are null until then, and RegisterKeyframeTweaks
// returns without registering.
PuffTweakSink gSink;
bool gTweaksPending = true;

const char* const kComponentLabels[2][4] = {{"FlipX", "FlipY", "FlipSpeed", "Speed"},
                                            {"sideLight", "amtHollow", "amtGlow", "Duration"}};

void AddAdjustTweak(const char* name, float* values) {
  // The range takes in the built-in defaults of the three adjustment sections, which run from -2.8
  // to 3.7.
  static const float lo[4] = {-6, -6, -6, -6}, hi[4] = {6, 6, 6, 6};
  gSink.addParam(name, values, lo, hi, "Contrast", "Brightness", "Bend", "w");
}

}  // namespace

void SetPuffTweakSink(const PuffTweakSink& sink) { gSink = sink; }

void ResetPuffTweaksPending() { gTweaksPending = true; }

void RegisterKeyframeTweaks(PuffKeyframe& key, int n) {
  if (!gSink.addParam || !gSink.addColour) return;
  static const float lo[4] = {0, 0, 0, 0}, hi[4] = {1, 1, 1, 1};
  char prefix[16];
  // n is held to two digits so the name keeps its width and fits the buffer: 5 gives "Puff05.",
  // 123 gives "Puff23.", a negative n "Puff00.".
  std::snprintf(prefix, sizeof prefix, "Puff%02d.", n < 0 ? 0 : n % 100);
  for (int s = 0; s < kPuffSections; ++s) {
    // The string dies at the end of each pass, so a sink that keeps the name must copy it. The
    // value pointers lead straight into the keyframe.
    const std::string name = prefix + std::string(kPuffSectionLabels[s]);
    if (s <= PS_PARAM) {
      // Valid only for sections 0 and 1, the two rows of the label table.
      const char* const* labels = kComponentLabels[s];
      gSink.addParam(name.c_str(), key.Section(s), lo, hi, labels[0], labels[1], labels[2], labels[3]);
    } else if (s <= PS_ADJUST_SHADE) {
      AddAdjustTweak(name.c_str(), key.Section(s));
    } else {
      gSink.addColour(name.c_str(), key.Section(s));
    }
  }
}

void RegisterPuffTweaks() {
  if (!gTweaksPending) return;
  gTweaksPending = false;
  for (int k = 0; k < kPuffKeyframes; ++k) RegisterKeyframeTweaks(GetPuffType(kEditedPuff).keys[k], k);
}
