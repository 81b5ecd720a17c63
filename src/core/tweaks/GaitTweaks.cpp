/*
 * Turns the gait parameter table into two four-component tweaks that edit gGaitParams directly.
 */
#include "core/tweaks/GaitTweaks.h"

#include "core/tweaks/TweakVal.h"
#include "core/tweaks/Tweaks.h"
#include "models/anim/Gait.h"

void RegisterGaitTweaks() {
  static TweakOnce registered;
  if (!registered.Due()) return;
  for (int half = 0; half < 2; ++half) {
    // Table rows and live parameters share one index, so both must keep the same order: half 1
    // covers entries 4 to 7 of each.
    const GaitParamRow* rows = kGaitParamTable + 4 * half;
    const float lo[4] = {rows[0].min, rows[1].min, rows[2].min, rows[3].min};
    const float hi[4] = {rows[0].max, rows[1].max, rows[2].max, rows[3].max};
    Tweaks::AddParam(half == 0 ? "FootParam0" : "FootParam1", gGaitParams + 4 * half, lo, hi, rows[0].name,
                     rows[1].name, rows[2].name, rows[3].name);
  }
}
