// The battle controls' squad choosers: a squad's formation and its style,
// attack and target priority, each an icon button over a list of icons.

#include "gui/pages/ComboButton.h"

namespace {

const TacticEntry kTactics[kTacticCount] = {
    {"Manual", 257},    {"Cinematic", 259}, {"Caution", 544},  {"Balanced", 545}, {"Aggression", 546},
    {"Assault", 547},   {"Balanced", 545},  {"Focused", 548},  {"Proximity", 553}, {"Weak", 551},
    {"Strong", 552},    {"Wounded", 549},   {"Healthy", 550},  {"Bomb", 966},      {"EMP", 968},
    {"Evac", 452},      {"Show HUD", 363},  {"Show Icons", 363},
};

}  // namespace

const TacticEntry* TacticAt(int index) { return index >= 0 && index < kTacticCount ? &kTactics[index] : nullptr; }

const char* ComboButtonFormation::CategoryName(int category) {
  static const char* const kNames[] = {"Style", "Attack", "Target Priority", "Formation"};
  return category >= 0 && category < 4 ? kNames[category] : "";
}
