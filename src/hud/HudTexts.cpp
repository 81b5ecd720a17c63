/*
 * Holds the fixed wording and icon numbers of combat actions and damage types, plus a few
 * stateless helpers for colour, easing and layout width. The lookups index constant tables and
 * test the range first, returning an empty string or -1 outside it, so CombatActionTip can join
 * their results for any id.
 */
#include "hud/HudTexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/math/ScreenCoords.h"
#include "gui/text/MarkupStyles.h"

namespace {

struct ActionText {
  const char* name;
  const char* text;
};

// Indexed by action id, in step with kIcons in CombatActionIcon; a new or moved row needs the same
// change there and in the range tests. Ids 3 and 6 share a name, so a name does not identify an
// action.
const ActionText kActions[18] = {
    {"Manual", "Control viewpoint with WASD,\nRotate with Right mouse button"},
    {"Cinematic", "Camera follows the action automatically"},
    {"Caution", "Favor long range weapons,\nhealing and defensive items"},
    {"Balanced", "Use balanced tactics"},
    {"Aggression", "Favor close range combat, attack buffs,\nand high damage options"},
    {"Assault", "Favor area of effect weapons like explosions\nand wide area Psi attacks"},
    {"Balanced", "Use balanced tactics"},
    {"Focused", "Favor precise weapons, and especially\naimed weapons that grant critical hits"},
    {"Proximity", "Target the closest enemy"},
    {"Weak", "Target the smallest Threat"},
    {"Strong", "Target the biggest Threat"},
    {"Wounded", "Target enemy that has been damaged the most"},
    {"Healthy", "Target enemy with has been damaged the least"},
    {"Bomb", "Launch a Bomb from the Lander\nWill damage entire battlefield"},
    {"EMP", "Launch an Electromagnetic Pulse from the Lander\nWill harm all combatants with robotics"},
    {"Evac", "Evacuate from this site immediately\nReturn to base"},
    {"Show HUD", ""},
    {"Show Icons", ""},
};

const char* const kDamageTexts[6] = {
    "Impact Damage from\nGuns & Explosions...",
    "Science Weapons, Light\nHeat, Exotic Particles...",
    "Biological Damage from\nPoisions, Gas and Mutagens...",
    "Electromagnetic Pulse\nDamages Electronics and Robotics",
    "Traps and Distorts Time\nSplicing Reality",
    "Psi Damage from Psionic Abilities\nStrongest against Organic Targets",
};

}  // namespace

uint32_t ArgbWithAlpha(uint32_t c, float x) {
  const int scaled = std::clamp(static_cast<int>(std::floor(255.0f * x)), 0, 255);
  // Dividing by 256 loses a little: with x 1 an alpha of 255 comes out as 254, and with x 0.5 as
  // 126.
  const uint32_t alpha = (uint32_t(scaled) * (c >> 24)) / 256u;
  return (alpha << 24) | (c & 0x00FFFFFFu);
}

// Expects a step of zero or more. From 0.9 toward 1.0 with step 0.25, v lands on 1.0.
void ApproachValue(float& v, float target, float step) {
  if (v < target)
    v = std::min(v + step, target);
  else if (v > target)
    v = std::max(v - step, target);
}

// Rises from 0 to 0.5 over the first 0.025 and from 0.5 to 1 over the last 0.025; x 0.0125 gives
// 0.25. Input outside 0..1 is not clamped.
float EdgeCurve(float x) {
  if (x > 0.975f) return (x - 0.975f) * 20.0f + 0.5f;
  if (x < 0.025f) return 20.0f * x;
  return 0.5f;
}

float CappedWidth() {
  // 1920 x 1080 gives 1440, while 1280 x 1024 is narrower than 4:3 and keeps 1280.
  return std::min(float(UIScreenSize.w), 4.0f / 3.0f * float(UIScreenSize.h));
}

const char* CombatActionName(int id) { return (id >= 0 && id < 18) ? kActions[id].name : ""; }

int CombatActionIcon(int id) {
  static const int kIcons[18] = {257, 259, 544, 545, 546, 547, 545, 548, 553, 551, 552, 549, 550, 966, 968, 452, 363, 363};
  return (id >= 0 && id < 18) ? kIcons[id] : -1;
}

const char* FireteamSettingName(int kind) {
  static const char* const kNames[4] = {"Style", "Attack", "Target Priority", "Formation"};
  return (kind >= 0 && kind < 4) ? kNames[kind] : "";
}

const char* CombatActionText(int id) { return (id >= 0 && id < 16) ? kActions[id].text : ""; }

std::string CombatActionTip(int id) {
  std::string name = CombatActionName(id);
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return MarkupTitle(name) + "\n\r" + MarkupHighlight(CombatActionText(id));
}

const char* DamageTypeText(int type) { return (type >= 0 && type < 6) ? kDamageTexts[type] : ""; }

