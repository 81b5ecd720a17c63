/*
 * Prepares the arena for an encounter, draws the weapons on offer and puts the units on the field.
 * StartEncounter resets the speed, lights, trails and particles around the arena's setup and fades
 * the view in. StartEncounterBattle seeds the game's random generator and fills the one shared
 * BattleWeaponPicks object, so the same seed gives the same picks as long as the number and order
 * of draws stay unchanged. SpawnEncounter turns each valid row of an encounter into actor groups
 * for one side.
 */
#include "battle/EncounterStart.h"

#include <cstdio>
#include <string>

#include "app/clock/GameClock.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/BattleRequestLinks.h"
#include "battle/BattleScreenLinks.h"
#include "battle/CritterClass.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"
#include "battle/TacticalInput.h"
#include "battle/encounters/EncTable.h"
#include "core/math/Colour.h"
#include "core/math/Random.h"
#include "effects/lights/TransientLights.h"
#include "effects/particles/ParticleSystem.h"
#include "research/TechItem.h"
#include "strategy/links/CampaignLinks.h"
#include "terrain/GenCtx.h"
#include "terrain/view/ArenaShip.h"
#include "terrain/view/EnvPresets.h"

namespace {

// The tint palette has eight entries for the ten weapon kinds; kinds 8 and
// 9 take entry 0 when their draw asks for a tint.
constexpr uint32_t kTintPalette[8] = {0xff4488ff, 0, 0xff00ff00, 0xff0000ff, 0xffff00ff, 0xffffff00, 0xffff8800, 0xff888888};

struct NameList {
  const char* names[8];
  // Must match the names filled in and be 2, 3, 4, 5 or 8. DrawName treats other counts as eight
  // and could return one of the null slots.
  int count;
};
// By selector 0..9: the primary and the alternative weapons.
const NameList kPrimary[10] = {
    {{"Rifle", "Pistol"}, 2},
    {{"Rifle", "Shotgun"}, 2},
    {{"Rifle", "Machinegun", "Shotgun"}, 3},
    {{"Rifle", "Machinegun", "Grenade Launcher", "Laser", "Sniper Rifle"}, 5},
    {{"Machinegun", "Plasma"}, 2},
    {{"Laser", "Storm Staff"}, 2},
    {{"Laser", "Storm Staff"}, 2},
    {{"Rifle", "Machinegun", "Shotgun"}, 3},
    {{"Rifle", "Machinegun", "Grenade Launcher", "Laser", "Sniper Rifle"}, 5},
    {{"Rifle", "Pistol"}, 2},
};
const NameList kAlternative[10] = {
    {{"Cannon", "Grenade Launcher", "Minigun", "Guided Missiles", "Mortar", "Plasma", "Railgun", "Rocket Launcher"}, 8},
    {{"Mortar", "Rocket Launcher"}, 2},
    {{"Mortar", "Rocket Launcher", "Cannon"}, 3},
    {{"Minigun", "Mortar", "Rocket Launcher", "Vortex Gun"}, 4},
    {{"Railgun", "Guided Missiles"}, 2},
    {{"Laser", "Storm Staff", "Zero-Ray", "Sonic", "Wave"}, 5},
    {{"Laser", "Storm Staff", "Zero-Ray", "Sonic", "Wave"}, 5},
    {{"Mortar", "Rocket Launcher", "Cannon"}, 3},
    {{"Minigun", "Mortar", "Rocket Launcher", "Vortex Gun"}, 4},
    {{"Cannon", "Grenade Launcher", "Minigun", "Guided Missiles", "Mortar", "Plasma", "Railgun", "Rocket Launcher"}, 8},
};

// A name of the list by one draw: "& 1" for two names, "% 3", "& 3", "% 5", "& 7".
const char* DrawName(const NameList& list) {
  // One number is drawn whatever the length of the list, so lengthening a list does not shift
  // later draws. A draw of 13 takes name 1 of two, three or four, name 3 of five and name 5 of
  // eight, counted from 0.
  const uint32_t r = RandGameU32();
  switch (list.count) {
    case 2: return list.names[r & 1];
    case 3: return list.names[r % 3];
    case 4: return list.names[r & 3];
    case 5: return list.names[r % 5];
    default: return list.names[r & 7];
  }
}

int32_t DrawPick(int k, const NameList* lists) {
  int s = k;
  // Kind 0 spends an extra draw on choosing its row, while the other kinds use their own. With
  // primary lists, draws of 6 and 7 give 6 & 3 = 2, hence row 3, then 7 % 5 = 2, the Grenade
  // Launcher.
  if (k == 0) {
    static const int kFirst[4] = {0, 2, 3, 4};
    s = kFirst[RandGameU32() & 3];
  }
  return FindTechIndex(DrawName(lists[s]));
}

}  // namespace

uint32_t ArenaFogArgb(float alpha) {
  const RArena* arena = RArena::Get();
  // Without an arena the lookup gets a null row. The fourth value of the fog colour is dropped in
  // favour of the caller's alpha.
  const std::array<float, 4> fog = EnvPresets::RowColour(arena ? arena->mMap.mPresetRow : nullptr, kEnvFogCol);
  return ColourToARGBAlpha(Vec3(fog[0], fog[1], fog[2]), alpha);
}

BattleWeaponPicks& BattleWeaponPicks::Get() {
  static BattleWeaponPicks picks{};
  return picks;
}

void StartEncounter(const GenCtx& settings, int index) {
  RArena* arena = RArena::Get();
  if (!arena) return;
  arena->mEncounterIndex = index;
  GameClock::SetSpeedLevel(3);
  TransientLights::Get().ResetAll();
  // Setup takes a pointer it may write through, so it gets a copy and the caller's settings stay
  // as they were. The copy ends with this function.
  GenCtx ctx = settings;
  arena->Setup(&ctx);
  arena->mField.Begin(true);
  // These hooks are optional, so each is tested before its call. If currentScreen is not set, the
  // fade below still runs.
  const BattleRequestLinks& links = GetBattleRequestLinks();
  if (links.resetCameraRig) links.resetCameraRig();
  if (!arena->mTerrainFlag)
    if (const auto scatter = GetArenaSceneLinks().scatterCloudPuffs) scatter();
  ResetArenaTrails();
  ParticleSystem::ClearAll();
  FireTrigger("INIT ENC:" + std::to_string(index));
  // The location fades in from its fog, unless the HUD shows screen 36.
  if (!links.currentScreen || links.currentScreen() != 36)
    BattleScreenFlash(true, ArenaFogArgb(1.0f), ArenaFogArgb(0.0f), 0.25f);
  TacticalInput::Get().mBarks.Reset();
}

void StartEncounterBattle(uint32_t seed) {
  // Seeding must come before the first draw. With ten kinds there are 10 draws for tints, 4 for
  // kind 0 and 2 for each of the other nine, 32 in all; a draw added between them changes every
  // later pick.
  SeedGameRand(static_cast<int32_t>(seed));
  BattleWeaponPicks& picks = BattleWeaponPicks::Get();
  for (int32_t& item : picks.mItems) item = -1;
  // An odd draw asks for the tint. Entry 1 of the palette is 0, so kind 1 gets 0 either way.
  for (int k = 0; k < BattleWeaponPicks::kKinds; ++k)
    picks.mTints[k] = (RandGameU32() & 1) ? kTintPalette[k < 8 ? k : 0] : 0u;
  for (int k = 0; k < BattleWeaponPicks::kKinds; ++k) {
    picks.mItems[k] = DrawPick(k, kPrimary);
    // The alternatives follow all the primaries: with ten kinds, kind 3 has its primary in slot 3
    // and its alternative in slot 13.
    picks.mItems[BattleWeaponPicks::kKinds + k] = DrawPick(k, kAlternative);
  }
}

void SpawnEncounter(int side, const EncImp* encounter) {
  if (!encounter) return;
  for (const IMP_UNIT& u : encounter->mUnits) {
    // A row with a negative unit or no groups is skipped without ending the loop, so gaps between
    // rows do no harm.
    if (u.Unit < 0 || u.Num <= 0) continue;
    // The group count is cut to kMaxGroups, so a larger number in the table still spawns, only
    // with fewer groups.
    SpawnActorGroups(u.Num > EncTable::kMaxGroups ? EncTable::kMaxGroups : u.Num, side, u.Unit, u.SubClass);
  }
}
