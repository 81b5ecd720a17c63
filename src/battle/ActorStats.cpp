/*
 * Keeps the status effects on a unit and the stat totals they add up to. AddEffect fixes an
 * effect's strength and duration once, from the item, the rules and the insights, and queues it;
 * Tick then rebuilds the totals from zero out of the live effects. A new effect therefore shows in
 * Get only after the next Tick, and an amount put in directly with AddToStat lasts only until
 * then.
 */
#include "battle/ActorStats.h"

#include <algorithm>
#include <set>

#include "battle/EffectDefinitions.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "strategy/insights/Insight.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleLinks.h"

namespace {

// The battle's side byte of a unit, 0 the player's; with no battle to ask,
// every unit counts as the player's.
int SideOf(const RActor& unit) {
  const BattleLinks* battle = BattleLinks::Get();
  return battle ? battle->SideByte(unit) : 0;
}

}  // namespace

ActorStats::ActorStats(RActor* owner) : mOwner(owner) {}

ActorStats::~ActorStats() = default;

float ActorStats::Get(int i) const { return i >= 0 && i < AS_COUNT ? mStat[i] : 0.0f; }

void ActorStats::AddToStat(int i, float amount) {
  if (i >= 0 && i < AS_COUNT) mStat[i] += amount;
}

void ActorStats::AddEffect(const RActor* source, int item, float strength, float durationFactor) {
  const TechItem* tech = TechAt(item);
  // Items without modifiers leave no trace, not even in mLastEffect.
  if (!tech || tech->mEffectModifiers.empty()) return;
  float duration = tech->mEffectDuration * durationFactor;
  const float magnitude = tech->mPowerScale * strength;

  float s = 1.0f;
  // Rules belong to the side that caused the effect, so without a source they are skipped and s
  // stays 1.
  if (source) {
    RuleQuery query;
    query.mValid = SideOf(*source) == 0 ? 1 : 0;
    query.mItem = item;
    s = EffectRuleStrength(*tech, query);
    if (duration > 0.0f) duration = EffectRuleDuration(duration, query);
  }
  s *= InsightMultiplier(*tech, source);
  float g = mOwner ? InsightSideMultiplier(*tech, mOwner) : 1.0f;
  // A friend's effect may be weakened by the damage type, never made stronger.
  if (source && mOwner && SideOf(*source) == SideOf(*mOwner)) g = std::clamp(g, 0.0f, 1.0f);
  s *= g;

  auto effect = std::make_unique<StatusEffect>();
  effect->mItem = item;
  effect->mElapsed = 0.0f;
  // Strength changes the duration only half as much as the magnitude: s = 0.5 halves the magnitude
  // but leaves 75 % of the time, so 10 seconds become 7.5.
  effect->mDuration = (0.5f * s + 0.5f) * duration;
  effect->mMagnitude = s * magnitude;
  mEffects.push_back(std::move(effect));
  mLastEffect = item;
  mSinceLastEffect = 0.0f;
}

void ActorStats::Tick(float dt) {
  mSinceLastEffect += dt;
  ClearStats();
  for (std::unique_ptr<StatusEffect>& effect : mEffects) {
    // Applied before its age is checked, so an effect still counts in the tick that ends it.
    effect->ApplyTo(*this);
    if (!effect->Expires()) continue;
    effect->mElapsed += dt;
    if (effect->mElapsed > effect->mDuration) effect.reset();
  }
  // Finished effects are only emptied inside the loop and removed here, because erasing there
  // would upset the iteration.
  std::erase(mEffects, nullptr);
}

void ActorStats::ClearStats() { std::fill(std::begin(mStat), std::end(mStat), 0.0f); }

void ActorStats::AppendEffect(std::unique_ptr<StatusEffect> effect) {
  if (effect) mEffects.push_back(std::move(effect));
}

void ActorStats::StatusText(std::string& out) const {
  out.clear();
  std::set<int32_t> listed;
  for (const std::unique_ptr<StatusEffect>& effect : mEffects) {
    // Several effects of one item are listed once.
    if (effect->mItem < 0 || !listed.insert(effect->mItem).second) continue;
    const TechItem* item = TechAt(effect->mItem);
    if (!item || item->mEffectColour == 0) continue;
    // The heading waits for the first entry that is really shown, so a unit with nothing to list
    // yields an empty string.
    if (out.empty()) out = "\n" + MarkupHeading("Status:\n\n");
    out += "  " + MakeColourTag(static_cast<uint32_t>(item->mEffectColour)) + MakeSmallIconTag(item->mIcon) + "  " +
           item->mName + "\n\n";
  }
}
