/*
 * Owns the table of puff types and the arithmetic on their keyframes. gPuffTableStart fills the
 * table during static initialisation; InitPuffTypes can run again later to bring the defaults
 * back, and marks the tweaks pending each time. Init leaves totalDuration alone, so FixDurations
 * has to run after durations change for the sum to match them.
 */
#include "effects/puffs/PuffTypes.h"

namespace {

constexpr float kDefaults[kPuffSections][4] = {
    {0.0f, 0.0f, 0.0f, 1.0f},     // Meta
    {1.0f, 0.0f, 1.0f, 1.0f},     // Param
    {-2.8f, -0.5f, 1.0f, 0.0f},   // AdjustFire
    {3.7f, 1.26f, 1.0f, 0.0f},    // AdjustDensity
    {1.0f, 0.0f, 1.0f, 0.0f},     // AdjustShade
    {0.1f, 0.1f, 0.1f, 0.0f},     // ColA
    {0.0f, 0.0f, 0.0f, 0.0f},     // ColB
    {1.0f, 0.5f, 0.0f, 0.0f},     // ColC
    {1.0f, 0.75f, 0.1f, 0.0f},    // ColGlowA
    {1.0f, 0.9f, 0.8f, 0.0f},     // ColGlowB
};

PuffType gPuffTypes[kPuffTypeCount];

// Declared below gPuffTypes so that its constructor runs after the table's own initialisation.
struct PuffTableStart {
  PuffTableStart() { InitPuffTypes(); }
} gPuffTableStart;

}  // namespace

const char* const kPuffSectionNames[kPuffSections] = {"Meta", "Param", "AdjustFire", "AdjustDensity", "AdjustShade",
                                                      "ColA", "ColB",  "ColC",       "ColGlowA",      "ColGlowB"};
const char* const kPuffSectionLabels[kPuffSections] = {"Meta", "Param", "Fire", "Density",  "Shade",
                                                       "ColA", "ColB",  "ColC", "ColGlowA", "ColGlowB"};
const char* const kPuffTypeNames[kPuffTypeCount] = {"Base", "Explode", "Smoke", "Poison", "Fire", "Zero", "Muzzle"};

void PuffKeyframe::SetDefaults() {
  for (int s = 0; s < kPuffSections; ++s)
    for (int c = 0; c < 4; ++c) sections[s][c] = kDefaults[s][c];
}

// Each result float depends on the same float of a and b alone, so either may be this keyframe.
// With f = 0.25, 1 and 3 give 1.5.
void PuffKeyframe::Lerp(const PuffKeyframe& a, const PuffKeyframe& b, float f) {
  for (int s = 0; s < kPuffSections; ++s)
    for (int c = 0; c < 4; ++c) sections[s][c] = (1.0f - f) * a.sections[s][c] + f * b.sections[s][c];
}

void PuffKeyframe::Tint(float r, float g, float b) {
  // Relies on the colour sections being consecutive in PuffSection. The fourth float stays as it
  // is.
  for (int s = PS_COL_A; s <= PS_COL_GLOW_B; ++s) {
    sections[s][0] *= r;
    sections[s][1] *= g;
    sections[s][2] *= b;
  }
}

void PuffType::Init() {
  for (PuffKeyframe& key : keys) {
    key.index = 0;
    key.SetDefaults();
  }
  lit = 1;
}

void PuffType::FixDurations() {
  totalDuration = 0.0f;
  for (int k = 0; k < kPuffKeyframes - 1; ++k) {
    // A reference, so the repair lands in the keyframe itself. Durations 0.5, 0.005, 1, 1, 1
    // become 0.5, 1, 1, 1, 1 and total 4.5.
    float& duration = keys[k].sections[PS_PARAM][3];
    // NaN reads as too short, too.
    if (!(duration >= 0.01f)) duration = 1.0f;
    totalDuration += duration;
  }
}

PuffType& GetPuffType(int index) { return gPuffTypes[index]; }

void InitPuffTypes() {
  for (PuffType& type : gPuffTypes) type.Init();
  ResetPuffTweaksPending();
}

std::string PuffFilePath(int type) { return std::string("Particles/Puffs/") + kPuffTypeNames[type] + ".csv"; }
