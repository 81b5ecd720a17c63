// The fixed rule table: the aggregates with their conditional sub-rules, the
// plain rules and the four rules of special classes.

#include <initializer_list>

#include "research/TechItem.h"
#include "research/TechNames.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleClasses.h"
#include "strategy/rules/RuleLinks.h"

namespace {

// Builds the game's rule table and supplies the tests that decide when a conditional rule applies.
// BuildRules resolves the tech items it needs by name, then creates rules from Sub descriptions:
// Aggregate hangs a group of them under one named parent, and Plain creates them on their own. A
// condition is a free function that takes a RuleQuery and reads its item, unit, opponent or crew
// member, getting battle state through BattleLinks and cached item indices through RuleRegistry.
// Tech data must therefore be loaded before BuildRules runs, while the conditions look up battle
// and crew state afresh at each call.
const TechItem* ItemOf(const RuleQuery& q) { return TechAt(q.mItem); }

// ---- item conditions
bool ItemIs(const RuleQuery& q, int index) { return index >= 0 && q.mItem == index; }
// The argument is a bit number, not a mask. A query whose item can't be found gives false, which
// matters to callers that negate the result.
bool ItemFlag(const RuleQuery& q, int bit) {
  const TechItem* item = ItemOf(q);
  return item && item->HasFlag(bit);
}
bool ItemBranch(const RuleQuery& q, int branch) {
  const TechItem* item = ItemOf(q);
  return item && item->mBranch == branch;
}
// Category and branch are separate fields, so one item can pass an ItemCategory test and an
// ItemBranch test at once.
bool ItemCategory(const RuleQuery& q, int category) {
  const TechItem* item = ItemOf(q);
  return item && item->mCategory == category;
}
// Compares the raw number without looking up a TechItem. Unlike ItemIs it has no guard against
// negative values, so the caller must pass a meaningful number.
bool ItemNumber(const RuleQuery& q, int n) { return q.mItem == n; }
// Reads the index that BuildRules stored, which avoids a search by name on each query. Without a
// registry, or with a negative stored index, the answer is false.
bool NamedIs(const RuleQuery& q, RuleRegistry::NamedItem which) {
  const RuleRegistry* registry = RuleRegistry::Get();
  return registry && ItemIs(q, registry->NamedItemIndex(which));
}
// Wider than an Item test on "Laser": antimissile defenses pass here too, so they get "Laser
// Accuracy" but not "Laser Damage", which matches the Laser item alone.
bool Laser(const RuleQuery& q) { return NamedIs(q, RuleRegistry::NI_LASER) || NamedIs(q, RuleRegistry::NI_ANTIMISSILE); }
bool Automatic(const RuleQuery& q) {
  return NamedIs(q, RuleRegistry::NI_MACHINEGUN) || NamedIs(q, RuleRegistry::NI_MINIGUN);
}
bool Light(const RuleQuery& q) {
  const TechItem* item = ItemOf(q);
  return item && item->GetWeaponClass() == 8;
}
bool Weapon(const RuleQuery& q) {
  const TechItem* item = ItemOf(q);
  return item && item->mType == TT_WEAPON;
}
// Explosives count as kinetic here, whereas Ballistic accepts the kinetic flag alone. An item with
// just TF_EXPLOSIVE passes Kinetic and fails Ballistic.
bool Kinetic(const RuleQuery& q) { return ItemFlag(q, TF_KINETIC) || ItemFlag(q, TF_EXPLOSIVE); }
bool Ballistic(const RuleQuery& q) { return ItemFlag(q, TF_KINETIC); }
bool Buff(const RuleQuery& q) { return ItemFlag(q, TF_BUFF); }
// The plain negation of Buff, so it also holds when the query has no known item.
bool Debuff(const RuleQuery& q) { return !ItemFlag(q, TF_BUFF); }
bool BeneficialBio(const RuleQuery& q) { return ItemFlag(q, TF_BUFF) && ItemFlag(q, TF_BIO); }
// Requires the bio flag before testing for the missing buff flag, so a query without a known item
// fails here although it passes Debuff.
bool HarmfulBio(const RuleQuery& q) { return ItemFlag(q, TF_BIO) && !ItemFlag(q, TF_BUFF); }
// Four item types qualify outright. Any other item qualifies when at least one of the low 32 bits
// of mFlags is set; higher bits don't count.
bool Large(const RuleQuery& q) {
  const TechItem* item = ItemOf(q);
  if (!item) return false;
  const int t = item->mType;
  return t == TT_BASE_DEFENSE || t == TT_DRONE || t == TT_MODULE || t == TT_SHIP || (item->mFlags & 0xFFFFFFFFull);
}
// For sub-rules that must exist under their name in the table but whose condition can't be met by
// a query.
bool Never(const RuleQuery&) { return false; }

// ---- unit conditions (false without a battle)
const BattleLinks* Battle() { return BattleLinks::Get(); }
// The & binds tighter than &&, so the last operand is the single bit shifted down to position 0.
// With bit 15, flags of 0x8000 give 1 and flags of 0x10000 give 0. The null checks must stay in
// front, because the opponent is dereferenced.
bool OpponentKind(const RuleQuery& q, int bit) {
  return Battle() && q.mOpponent && (Battle()->KindFlags(*q.mOpponent) >> bit) & 1u;
}
bool UnitKind(const RuleQuery& q, int bit) { return Battle() && q.mUnit && (Battle()->KindFlags(*q.mUnit) >> bit) & 1u; }
bool IsTurretClass(int critter) { return critter == 34 || critter == 35; }
// Tests the acting unit; Fortification asks the same question about the opponent.
bool Turret(const RuleQuery& q) { return Battle() && q.mUnit && IsTurretClass(Battle()->CritterClass(*q.mUnit)); }
bool Fortification(const RuleQuery& q) {
  return Battle() && q.mOpponent && IsTurretClass(Battle()->CritterClass(*q.mOpponent));
}
bool Drone(const RuleQuery& q) { return Battle() && q.mUnit && Battle()->CritterClass(*q.mUnit) == 15; }
// The low four kind bits must be exactly 0001. Flags of 0x20001 pass, while 0x3 fails because a
// second low bit is set.
bool Ground(const RuleQuery& q) { return Battle() && q.mUnit && (Battle()->KindFlags(*q.mUnit) & 15u) == 1u; }
// A unit takes precedence over a crew member: once mUnit is set, the answer comes from the battle
// alone and is false without one. Only a query without a unit falls through to the crew member's
// equipped item in slot 2, which lets the test work outside battle.
bool Exo(const RuleQuery& q) {
  if (q.mUnit) return Battle() && (Battle()->ArmourFlags(*q.mUnit) >> TF_POWERED) & 1u;
  const CrewLinks* crew = CrewLinks::Get();
  if (!crew || !q.mCrew) return false;
  const TechItem* armour = TechAt(crew->EquippedItem(*q.mCrew, 2));
  return armour && armour->HasFlag(TF_POWERED);
}
// Leaves the squared ground distance in d2 and avoids a square root; height is ignored. On failure
// d2 is not written, so callers must check the result before reading it.
bool Distance(const RuleQuery& q, float& d2) {
  if (!Battle() || !q.mUnit || !q.mOpponent) return false;
  float ax, ay, bx, by;
  Battle()->Position(*q.mUnit, ax, ay);
  Battle()->Position(*q.mOpponent, bx, by);
  d2 = (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
  return true;
}
// The && keeps d2 unread when Distance fails. The limit is strict: an offset of (12, 16) gives 144
// + 256 = 400, exactly 20 squared, and is not close.
bool Close(const RuleQuery& q) {
  float d2;
  return Distance(q, d2) && d2 < 20.0f * 20.0f;
}
// Distances from 20 to 25 inclusive are neither close nor distant, so in that band neither
// accuracy sub-rule has its condition met.
bool Distant(const RuleQuery& q) {
  float d2;
  return Distance(q, d2) && d2 > 25.0f * 25.0f;
}
// The stat is a float used as a switch, with 0.5 as the threshold. Phase reads the acting unit,
// Stunned the opponent.
bool Phase(const RuleQuery& q) { return Battle() && q.mUnit && Battle()->ResolvedStat(*q.mUnit, 20) > 0.5f; }
bool Stunned(const RuleQuery& q) { return Battle() && q.mOpponent && Battle()->ResolvedStat(*q.mOpponent, 11) > 0.5f; }
// Solo holds while the player's side has any active unit on the field;
// crisis while that side has lost at most half its health.
bool Solo(const RuleQuery&) { return Battle() && Battle()->SideCountActive(1) >= 1; }
bool Crisis(const RuleQuery&) { return Battle() && Battle()->SideDamageRatio(1) <= 0.5f; }
// Strictly fewer: three active units against three is not outnumbered.
bool Outnumbered(const RuleQuery&) { return Battle() && Battle()->SideCountActive(1) < Battle()->SideCountActive(2); }
bool Desert(const RuleQuery&) { return Battle() && Battle()->LiveSiteTerrain() == "Desert"; }
bool Lava(const RuleQuery&) { return Battle() && Battle()->LiveSiteTerrain() == "Lava"; }
// The exact opposite of Desert, and so the exception among the unit conditions: it is true when
// there is no battle.
bool NotDesert(const RuleQuery&) { return !Battle() || Battle()->LiveSiteTerrain() != "Desert"; }
// A nonzero side byte on the opponent counts as an enemy, so for a given target at most one of
// NukeEnemies and NukeOwn holds. Both fail for other items and for queries without an opponent.
bool Nuke(const RuleQuery& q, bool enemies) {
  if (!NamedIs(q, RuleRegistry::NI_MEGA_BOMB) || !Battle() || !q.mOpponent) return false;
  return (Battle()->SideByte(*q.mOpponent) != 0) == enemies;
}
bool NukeEnemies(const RuleQuery& q) { return Nuke(q, true); }
bool NukeOwn(const RuleQuery& q) { return Nuke(q, false); }

// One sub-rule: a name and at most one condition.
struct Sub {
  // Not copied here; the table passes string literals, which live as long as the program.
  const char* mName;
  // The constructors set at most one of the two function pointers. Both null means the rule is
  // unconditional.
  RuleCondition mCondition = nullptr;
  RuleParamCondition mParamCondition = nullptr;
  // Handed on only together with mParamCondition; Make ignores it otherwise.
  int mParam = -1;
  // Must stay implicit, since it lets a bare string stand beside braced entries in the same list.
  Sub(const char* name) : mName(name) {}  // NOLINT: a bare name is a sub-rule without condition
  Sub(const char* name, RuleCondition c) : mName(name), mCondition(c) {}
  Sub(const char* name, RuleParamCondition c, int p) : mName(name), mParamCondition(c), mParam(p) {}
};

// Picks the Rule constructor from whichever pointer is set. The result goes to AddSubRule for part
// of an aggregate and is dropped by Plain, and this code never deletes a rule.
Rule* Make(const Sub& sub) {
  if (sub.mCondition) return new Rule(sub.mName, sub.mCondition);
  if (sub.mParamCondition) return new Rule(sub.mName, sub.mParamCondition, sub.mParam);
  return new Rule(sub.mName);
}

// The parent is created first and has no condition of its own; its sub-rules are then created and
// added in list order.
void Aggregate(const char* name, std::initializer_list<Sub> subs) {
  Rule* aggregate = new Rule(name);
  for (const Sub& sub : subs) aggregate->AddSubRule(Make(sub));
}

// Entries may still carry a condition; plain means that they have no parent aggregate.
void Plain(std::initializer_list<Sub> rules) {
  for (const Sub& rule : rules) Make(rule);
}

// The name is resolved once, while the table is being built, and the index is kept as the
// parameter. "Gas Damage" thus becomes ItemIs with the index of "Gas Grenade". Should an index be
// negative, ItemIs rejects it, so the sub-rule matches nothing.
Sub Item(const char* rule, const char* item) { return Sub(rule, ItemIs, FindNeededTech(item)); }
Sub Flag(const char* rule, int bit) { return Sub(rule, ItemFlag, bit); }

}  // namespace

// The named items come first because the EquipMulti line below reads one of them, and NamedIs
// relies on the others at query time.
void RuleRegistry::BuildRules() {
  mNamedItems[NI_LASER] = FindNeededTech("Laser");
  mNamedItems[NI_ANTIMISSILE] = FindNeededTech("Antimissile defenses");
  mNamedItems[NI_MACHINEGUN] = FindNeededTech("Machinegun");
  mNamedItems[NI_MINIGUN] = FindNeededTech("Minigun");
  mNamedItems[NI_MEGA_BOMB] = FindNeededTech("Mega-Bomb");
  mNamedItems[NI_AMMO_PACK] = FindNeededTech("Ammo Pack");

  // Conditions in a group are independent, not alternatives: a laser fired at a target 10 away
  // meets both "Laser Accuracy" and "Accuracy for Close Targets".
  Aggregate("AccuracyRule",
            {"Accuracy", "Accuracy for Duration", {"Turret Accuracy", Turret}, {"Laser Accuracy", Laser},
             Item("Mortar Accuracy", "Mortar"), Flag("Psi Accuracy", TF_PSI), Flag("Ballistics Accuracy", TF_KINETIC),
             {"Accuracy for Close Targets", Close}, {"Accuracy for Distant Targets", Distant},
             Item("Shotgun Accuracy", "Shotgun"), Flag("Short Range Accuracy", TF_SHORTRANGE),
             Flag("Long Range Accuracy", TF_LONGRANGE)});
  Plain({"Visibility"});
  Aggregate("EvadeRule", {"Evade", {"Evade during Phase", Phase}, {"Evasion Chance", Drone}});
  // Needs the NI_AMMO_PACK entry filled in above, so it can't move ahead of the name lookups.
  new EquipMulti("Ammo each Pack", mNamedItems[NI_AMMO_PACK]);
  Plain({"Ammo Pack Capacity"});
  new AmmoRule("AmmoRule");
  Plain({"Use per Medkit", "Charges for Medical Items", "Armor Durability", "Armor Weight"});
  Aggregate("CritChance", {"Critical Chance with Tactic", Item("Critical Chance with Pistols", "Pistol")});
  // Several entries can apply to one hit. A TF_KINETIC item meets both the ballistics and the
  // kinetic condition, and an explosive one the kinetic and the explosion condition. Kind bit 17
  // is used from both ends: on the opponent for "Damage vs Beasts", on the acting unit for
  // "Creature Damage".
  Aggregate("DamageAgg",
            {"Damage",
             "Combat Damage",
             {"Ballistics Damage", Ballistic},
             Item("Gas Damage", "Gas Grenade"),
             Item("Laser Damage", "Laser"),
             Item("Machinegun Damage", "Machinegun"),
             {"Ship Weapons Damage", Never},
             Item("Shotgun Damage", "Shotgun"),
             Flag("Damage by Temporal Attacks", TF_TEMPORAL),
             {"Damage vs Fortifications", Fortification},
             {"Damage vs Humanoids", OpponentKind, 15},
             {"Damage vs Mechanicals", OpponentKind, 16},
             {"Damage vs Beasts", OpponentKind, 17},
             {"Creature Damage", UnitKind, 17},
             Flag("EMP Damage", TF_EMP),
             Flag("Energy Damage", TF_ENERGY),
             {"Kinetic Damage", Kinetic},
             Flag("Psi Damage", TF_PSI),
             {"Weapon Damage", Weapon},
             Flag("Explosion Damage", TF_EXPLOSIVE),
             Item("Plague Damage", "Plague"),
             Flag("Storm Damage", TF_STORM),
             Flag("Short Range Damage", TF_SHORTRANGE),
             {"Damage to Stunned Enemy", Stunned},
             {"Damage when Solo", Solo},
             {"Damage in Attack on Enemy City ", Never},
             {"Nuke Damage to Enemies", NukeEnemies},
             {"Nuke Damage to Own", NukeOwn},
             {"Damage in Crisis", Crisis}});
  Plain({"Damage per Enemy in Battle"});
  Aggregate("DamageDef", {"Defense", Flag("Energy Defense", TF_ENERGY), Flag("Explosion Defense", TF_EXPLOSIVE),
                          {"Kinetic Defense", Kinetic}, Flag("Storm Attack Defense", TF_STORM),
                          Flag("Psi Defense", TF_PSI), Item("Gas Defense", "Gas Grenade"),
                          {"Defense during Phase", Phase}, {"Ballistics Defense", Ballistic},
                          {"Defense in Crisis", Crisis}});
  Plain({"of Critical Damage to Armor", Flag("Psi Armor Damage", TF_PSI), "of Critical Damage to Shields",
         "Shield Drain", Flag("Shield Disruption from Psi Attack", TF_PSI)});
  Aggregate("WepRange", {{"Weapons Range", Weapon}, Item("Shotgun Range", "Shotgun"),
                         Item("Sniper Range", "Sniper Rifle"), Item("Fireball Range", "Fireball"),
                         Item("Minigun Range", "Minigun"), Item("Plasma Range", "Plasma"),
                         Item("Rocket Range", "Rocket Launcher"), Item("Launcher Range", "Grenade Launcher")});
  // No entry is unconditional, so an item that matches none of these names or flags gets no
  // sub-rule whose condition holds.
  Aggregate("AoERange", {Item("Impact Range of Cyclone Attack", "Cyclone"),
                         Item("Impact Range of Stun Grenade", "Stun Grenade"),
                         Item("Radius of Lightning Storm Attack", "Lightning Storm"),
                         Flag("Temporal Effect Radius", TF_TEMPORAL), Flag("EMP Range", TF_EMP),
                         Item("Nuke Range", "Mega-Bomb")});
  // Heavy is a flag and light is a weapon class, so the two are not opposites; an item may meet
  // both conditions or neither.
  Aggregate("RateOfFireRule", {"Rate of Fire", {"Rate of Fire for Automatic Guns", Automatic},
                               {"Rate of Fire for Turrets", Turret}, {"Drone Reactions", Drone}, "Combat Reactions",
                               Flag("Rate of Fire with Heavy Weapons", TF_HEAVY),
                               {"Rate of Fire with Light Weapons", Light}});
  Aggregate("CloudDuration", {Item("Smoke Duration", "Smoke Grenade")});
  Aggregate("EffectDuration",
            {{"Buff Duration", Buff}, Item("Poison Duration", "Poison Dart"), Item("Plague Duration", "Plague"),
             Item("Stun Duration from Stun Grenade", "Stun Grenade"), Item("Stun Effect from Sonic Weapon", "Sonic"),
             Item("Stun Effect of Vortex Weapon", "Vortex Gun"), Item("Illusion Effect", "Illusions"),
             Flag("Temporal Effect Duration", TF_TEMPORAL), Item("Clone Duration", "Timeshift"),
             Item("Morale Impact from Terror", "Terror")});
  // Buff and Debuff split all queries between them, so one of the two impacts always has its
  // condition met. An item with both TF_BUFF and TF_BIO meets "Buff Impact", "To Beneficial Bio"
  // and "Bio Impact" together.
  Aggregate("EffectStrength", {{"Buff Impact", Buff}, {"Debuff Impact", Debuff}, {"To Harmful Bio", HarmfulBio},
                               {"To Beneficial Bio", BeneficialBio}, Flag("Temporal Effect Impact", TF_TEMPORAL),
                               Flag("EMP Impact", TF_EMP), Flag("Bio Impact", TF_BIO),
                               Item("Medkit Healing", "Medkit")});
  Plain({"Missile Speed", "Kinetic Shield Strength", "Energy Shield Strength", "All Shields Strength"});
  // "Speed in Rough Terrain" uses NotDesert, so its condition also holds outside battle and on
  // every battle terrain other than desert.
  Aggregate("ActorSpeed", {"Speed", {"Speed in Rough Terrain", NotDesert}, {"Drone Speed", Drone},
                           {"Exo Speed", Exo}, {"Speed while using Assault Style", Never}, {"Speed when Solo", Solo},
                           {"Ground Movement Speed", Ground}});
  Plain({"Crew Capacity", "Crew Capacity per Quarters"});
  new CrewRule("CrewRule");
  Aggregate("ActorArmor", {{"Drone Armor", Drone}});
  Aggregate("ArmorPen", {{"Armor Penetration by Ballistics", Ballistic},
                         Item("Armor Penetration by Railgun", "Railgun"), Item("Armor Penetration by Wave", "Wave")});
  Aggregate("BlueprintRes", {"Research from Finds"});
  Aggregate("FindInsight", {{"Insight from Arcane Finds", ItemBranch, 4}, {"Insight from Bio Finds", ItemBranch, 2},
                            {"Insight from Science Finds", ItemBranch, 0}, "Insight from Finds",
                            "Insight from Missions"});
  // The first four entries test the branch and the last two the category. An item of branch 2 and
  // category 6 meets both "Bio Research" and "Cyber Research". The same numbers recur in the
  // production and requirement groups, so keep them in step.
  Aggregate("SpecialityResearchBonus",
            {{"Bio Research", ItemBranch, 2}, {"Chem Research", ItemBranch, 3}, {"Science Research", ItemBranch, 0},
             {"Arcane Research", ItemBranch, 4}, {"Robo Research", ItemCategory, 5},
             {"Cyber Research", ItemCategory, 6}});
  Aggregate("GeneralResearchBonus", {{"Weapon Research", Weapon}, "Research Speed"});
  Plain({"Researchers", "Engineers", "Medical Staff", "Drone Capacity", "Creature Capacity", "Engineering / Turn",
         "Research / Turn", "Medical / Turn"});
  Aggregate("ProdSpeed", {{"Bio Production Speed", ItemBranch, 2}, {"Mech Production Speed", ItemBranch, 1},
                          {"Robo Production Speed", ItemCategory, 5}, {"Cyber Production Speed", ItemCategory, 6},
                          {"Large Projects Speed", Large}, "Production Speed"});
  Aggregate("ProdReq", {{"Bio Requirements", ItemBranch, 2}, {"Robo Requirements", ItemCategory, 5},
                        {"Cyber Requirements", ItemCategory, 6}, "Resource Requirements"});
  Plain({"AI IQ", "Robo IQ", "Synth IQ", "Dexterity from Robotics", "Dexterity from Synthetics",
         "Strength from Robotics", "Strength from Synthetics"});
  // "Exo Strength" can apply to a crew member outside battle through the equipped armour, while
  // "Creature Strength" needs a unit in a battle.
  Aggregate("StatStr", {"Strength", {"Creature Strength", UnitKind, 17}, {"Exo Strength", Exo}});
  Aggregate("StatDex", {"Dexterity", {"Dexterity in Deserts", Desert}});
  Aggregate("StatInt", {"Intelligence"});
  Aggregate("StatHealth", {"Health", {"Health in Deserts", Desert}, {"Creature Health", UnitKind, 17}});
  Aggregate("SkillLight", {"Light Weapons", {"Light Weapons in Crisis", Crisis},
                           {"Light Weapons when Outnumbered", Outnumbered}, {"Light Weapons in Deserts", Desert}});
  Aggregate("SkillHeavy", {"Heavy Weapons", {"Heavy Weapons in Crisis", Crisis},
                           {"Heavy Weapons when Outnumbered", Outnumbered}});
  Aggregate("SkillEnergy", {"Energy Weapons", {"Energy Weapons in Crisis", Crisis},
                            {"Energy Weapons when Outnumbered", Outnumbered}});
  Aggregate("SkillPsi", {"Psi", {"Psi in Crisis", Crisis}});
  Aggregate("SkillMed", {"Medical", {"Medical in Crisis", Crisis}});
  Aggregate("SkillProd", {"Engineering"});
  Aggregate("SkillRes", {"Research"});
  Aggregate("SkillScav", {"Scavenging", {"Scavenging in Deserts", Desert}, {"Scavenging in Lava Fields", Lava}});
  Plain({"Combat Training Potential", "Maximum Training Potential", "Psi Training Potential"});
  // Here mItem is compared as a bare number from 8 to 15, with no tech lookup. The entries are not
  // in numeric order, as 15 stands between 10 and 11, so a number can't be worked out from its
  // position.
  Aggregate("SkillDevelopmentBonus",
            {{"Light Weapons Development", ItemNumber, 8}, {"Heavy Weapons Development", ItemNumber, 9},
             {"Energy Weapons Development", ItemNumber, 10}, {"Scavenging Development", ItemNumber, 15},
             {"Psi Development", ItemNumber, 11}, {"Medical Development", ItemNumber, 12},
             {"Engineering Development", ItemNumber, 13}, {"Research Development", ItemNumber, 14}});
  Plain({"Crew Experience", "Squad Experience", "Experience from Missions", "Food Supply", "Food Production"});
  new FoodRule("FoodRule");
  // "Assault Morale" is the one conditional entry in this list, and its condition can't be met.
  Plain({"Scavenging Yield",
         "Scrap from Scavenging",
         "Tools from Scavenging",
         "Polymers from Scavenging",
         "Chems from Scavenging",
         "Machinery from Scavenging",
         "Electronics from Scavenging",
         "Salvage from Factories",
         "Salvage from Military Sites",
         "Salvage from Research Sites",
         "Explosive Charges per slot",
         "Scav Explosive Success",
         "Hacking Chance",
         "Impact of Trances",
         "Regen in Combat",
         "Bravery",
         "Morale",
         "Morale from Diet",
         "Morale from Recreation",
         {"Assault Morale", Never},
         "Squad Morale",
         "Team Morale",
         "Medic Action post-battle",
         "Healing Rate",
         "Surgery Speed",
         "Wounds Treated as Minor",
         "Stasis Pods",
         "Impact of Upgrades",
         "Repair Speed",
         "Revive Unit in Battle",
         "Chance to Cripple a Limb",
         "AI Defense",
         "Impact of Stealth Tech",
         "Hack Level",
         "Repair broken cyber lock",
         "Chance of Failure Under City Attack",
         "Decay Rate in Morgue",
         "Humanity after Reanimation",
         "Health after Reanimation",
         "Stasis Mutation Chance",
         "Training Course Available in Simulatior",
         "Creature Growth",
         "Drone Repair Speed",
         "Intel",
         "Module Armor",
         "Power Storage",
         "Range of Long Range Sensors",
         "Recon from Long Range Sensors",
         "Ormhold EMP",
         "Speed of Matter Transport",
         "Foreign Contamination after Matter Transport",
         "Map Location Discovery",
         "Map Recon Range",
         "Map Recon Speed",
         "Recharge Speed of Storm Tech",
         "Best Skill",
         "Two Lowest Skills",
         "Hardpoints",
         "Hold Space",
         "Ship Armor",
         "Ship Range",
         "Ship Speed",
         "Squad Capacity",
         "Dock Sites"});
}
