/*
 * Evaluates named rules against a query. A query site's RuleHandle finds its rule by name in the
 * current registry, the rule combines its terms and sub-rules if its conditions allow, and the
 * handle applies the result to a base value. Terms count their sources through the provider links
 * and the tech table. The registry owns the rules and indexes them by id, while a generation
 * number tells handles when a cached pointer is stale. The registry pointer, the generation and
 * the scaling flag are plain globals without locking.
 */
#include "strategy/rules/Rule.h"

#include <cmath>
#include <cstdio>

#include "research/TechItem.h"
#include "strategy/rules/RuleLinks.h"

namespace {
RuleRegistry* gRegistry = nullptr;
// Raised when a registry is made and when one is destroyed; a handle trusts its cached rule only
// while its own number matches.
uint64_t gGeneration = 0;
bool gScalingAmount = false;  // set while "AI IQ" scales an amount
const std::string kNoName;
}  // namespace

// Adds and percents sum while multipliers compound: two results of 10 percent give 20 percent, but
// a multiplier of 1.21.
void RuleResult::Combine(const RuleResult& other) {
  mAdd += other.mAdd;
  mPercent += other.mPercent;
  mMultiplier *= other.mMultiplier;
}

float RuleResult::ApplyTo(float base) const { return (base + mAdd) * (1.0f + 0.01f * mPercent); }

void RuleQuery::SetBattleUnit(const RActor* unit) {
  mUnit = unit;
  const BattleLinks* battle = BattleLinks::Get();
  // This overwrites mCrew even when the result is null, so a crew member set earlier does not
  // survive the call.
  mCrew = (unit && battle) ? battle->CrewOf(*unit) : nullptr;
}

float RuleDiminish(float x) { return 2.0f - std::pow(0.5f, x - 1.0f); }

// ---- terms

int RuleTerm::SourceCount(const RuleQuery& query) const {
  switch (mKind) {
    case RTK_TECH: {
      const TechItem* item = TechAt(mSourceIndex);
      return item && item->mResearched ? 1 : 0;
    }
    case RTK_TACTIC:
      return mSourceIndex == -1 ? 1 : 0;
    case RTK_MODULE: {
      const BaseLinks* base = BaseLinks::Get();
      if (!base) return 0;
      // The index packs type and level: 786434 is 12 x 65536 + 2, so type 12 at level 2. The level
      // must match exactly; a module at level 3 does not count for a level 2 term.
      const int type = mSourceIndex / 65536;
      const int level = mSourceIndex % 65536;
      int n = 0;
      for (int id = 21; id <= 70; ++id) {
        int t = -1, l = 0;
        if (base->ActiveModule(id, t, l) && t == type && l == level) ++n;
      }
      return n;
    }
    case RTK_PERK_SELF: {
      const CrewLinks* crew = CrewLinks::Get();
      return crew && query.mCrew ? crew->PerkCount(*query.mCrew, mSourceIndex) : 0;
    }
    case RTK_PERK_STAFF:
    case RTK_PERK_TEAM: {
      const CrewLinks* crew = CrewLinks::Get();
      // The default filter of -1 silences staff and team perks, so a query must name a duty to
      // receive them.
      if (!crew || query.mJobFilter < 0) return 0;
      int n = 0;
      crew->ForEachCrew([&](const CUnit& member) {
        // Filter 9 also takes in squad members whatever their duty code; a member who meets both
        // tests is still counted once.
        if (crew->DutyCode(member) == query.mJobFilter || (query.mJobFilter == 9 && crew->InSquad(member)))
          n += crew->PerkCount(member, mSourceIndex);
      });
      return n;
    }
    default:
      return 0;
  }
}

float RuleTerm::Amount(const RuleQuery& query) const {
  const float written = static_cast<float>(mAmount);
  // The terms of "AI IQ" pass through here as well. While one amount is being scaled they return
  // their written values, which stops an INT item that feeds "AI IQ" from recursing without end.
  if (gScalingAmount) return written;
  int source = -1;
  if (mKind == RTK_TECH || mKind == RTK_TACTIC) source = mSourceIndex;
  else if (mKind == RTK_MODULE) source = mSourceIndex / 65536;
  const TechItem* item = source >= 0 ? TechAt(source) : nullptr;
  if (!item || !item->HasFlag(TF_INT)) return written;
  static RuleHandle iq("AI IQ");
  gScalingAmount = true;
  RuleQuery copy = query;
  // The caller's transform belongs to the count of the outer term, so it must not bend the "AI IQ"
  // bonus too. A written 10 under an "AI IQ" of 20 percent becomes 12.
  copy.mTransform = nullptr;
  const float scaled = iq.Apply(written, copy);
  gScalingAmount = false;
  return scaled;
}

RuleResult RuleTerm::Evaluate(const RuleQuery& query) const {
  RuleResult result;
  const int n = SourceCount(query);
  if (n == 0) return result;
  const float t = query.mTransform ? query.mTransform(static_cast<float>(n)) : static_cast<float>(n);
  const float a = Amount(query);
  if (mFlags & RTF_FLAT) {
    result.mAdd = a * t;
  } else {
    // An amount of 10 from two sources gives 20 percent and a multiplier of 1.21; with the
    // diminishing transform t is 1.5, giving 15 percent and about 1.154.
    result.mPercent = a * t;
    result.mMultiplier = std::pow(1.0f + a / 100.0f, t);
  }
  return result;
}

// ---- rules

Rule::Rule(const std::string& name) : mName(name) { RuleRegistry::Get()->Register(this); }

// Each constructor registers the rule with the current registry, which assigns its id and later
// deletes it. A rule must therefore be made with new, and only while a registry exists.
Rule::Rule(const std::string& name, RuleCondition condition) : mName(name), mCondition(condition) {
  RuleRegistry::Get()->Register(this);
}

Rule::Rule(const std::string& name, RuleParamCondition condition, int parameter)
    : mName(name), mParamCondition(condition), mConditionParam(parameter) {
  RuleRegistry::Get()->Register(this);
}

Rule::~Rule() = default;

RuleResult Rule::EvaluateOwn(const RuleQuery& query) {
  RuleResult result;
  if (mCondition && !mCondition(query)) return result;
  if (mParamCondition && !mParamCondition(query, mConditionParam)) return result;
  for (const auto& term : mTerms) result.Combine(term->Evaluate(query));
  // Sub-rules check their own conditions and may override Evaluate, but a failed condition above
  // silences them together with the terms.
  for (const auto& sub : mSubRules) result.Combine(sub->Bound()->Evaluate(query));
  return result;
}

RuleResult Rule::Evaluate(const RuleQuery& query) { return EvaluateOwn(query); }

void Rule::AddSubRule(Rule* rule) { mSubRules.push_back(std::make_unique<RuleHandle>(rule)); }

// ---- handles

RuleHandle::RuleHandle(Rule* rule) : mRule(rule), mGeneration(gGeneration) {}

void RuleHandle::Bind(const char* name) {
  mName = name ? name : "";
  mRule = nullptr;
  Bound();
}

Rule* RuleHandle::Bound() {
  // After a generation change a named handle looks its rule up again; a handle made from a rule
  // pointer has no name and yields null.
  if (mRule && mGeneration == gGeneration) return mRule;
  if (mName.empty() || !gRegistry) return mRule = nullptr;
  // An unknown name creates an empty rule, so a handle may bind before any bonus exists; terms
  // added under that name later reach the same rule.
  mRule = gRegistry->RuleAt(gRegistry->FindOrCreate(mName));
  mGeneration = gGeneration;
  return mRule;
}

RuleResult RuleHandle::Evaluate(const RuleQuery& query) {
  if (!query.mValid) return RuleResult();
  Rule* rule = Bound();
  return rule ? rule->Evaluate(query) : RuleResult();
}

float RuleHandle::Apply(float base, const RuleQuery& query) {
  if (!query.mValid) return base;
  return Evaluate(query).ApplyTo(base);
}

float RuleHandle::ApplyCompound(float base, const RuleQuery& query) {
  if (!query.mValid) return base;
  const RuleResult r = Evaluate(query);
  // With base 100, an add of 5 and two 10 percent terms this gives 105 x 1.21 = 127.05, where
  // Apply gives 105 x 1.2 = 126.
  return (base + r.mAdd) * r.mMultiplier;
}

float RuleHandle::PercentFraction(const RuleQuery& query) {
  if (!query.mValid) return 0.0f;
  return Evaluate(query).mPercent / 100.0f;
}

float RuleHandle::ApplyDiminished(float base, const RuleQuery& query) {
  RuleQuery copy = query;
  // The transform is replaced in a copy, so the caller's query keeps its own.
  copy.mTransform = RuleDiminish;
  return Apply(base, copy);
}

// ---- registry

RuleRegistry::RuleRegistry() {
  // The pointer must be set before BuildRules, since rule constructors register through Get().
  gRegistry = this;
  ++gGeneration;
  BuildRules();
}

RuleRegistry::~RuleRegistry() {
  if (gRegistry == this) gRegistry = nullptr;
  ++gGeneration;
  for (Rule* rule : mRules) delete rule;
  mRules.clear();
  mIds.clear();
}

RuleRegistry* RuleRegistry::Get() { return gRegistry; }
uint64_t RuleRegistry::Generation() { return gGeneration; }

int RuleRegistry::Find(const std::string& name) const {
  auto it = mIds.find(name);
  return it == mIds.end() ? -1 : it->second;
}

int RuleRegistry::FindOrCreate(const std::string& name) {
  const int id = Find(name);
  if (id >= 0) return id;
  // Not a leak: the constructor hands the rule to the registry, which also sets the mId read here.
  return (new Rule(name))->mId;
}

void RuleRegistry::Register(Rule* rule) {
  // The id is the position in mRules, so entries must not be removed or reordered while the
  // registry lives.
  rule->mId = static_cast<int32_t>(mRules.size());
  mRules.push_back(rule);
  mIds.emplace(rule->mName, rule->mId);  // a repeated name keeps its first id
}

void RuleRegistry::AddTerm(std::unique_ptr<RuleTerm> term) {
  Rule* rule = RuleAt(term->mRuleId);
  // A term whose rule id is out of range is dropped and freed here.
  if (rule) rule->mTerms.push_back(std::move(term));
}

Rule* RuleRegistry::RuleAt(int id) const {
  return id >= 0 && id < static_cast<int>(mRules.size()) ? mRules[id] : nullptr;
}

const std::string& RuleRegistry::RuleName(int id) const {
  const Rule* rule = RuleAt(id);
  return rule ? rule->mName : kNoName;
}

int RuleRegistry::BonusRuleId(const std::string& name) {
  auto it = mBonusIds.find(name);
  if (it != mBonusIds.end()) return it->second;
  const int id = FindOrCreate(name);
  mBonusIds.emplace(name, id);
  return id;
}

std::string RuleRegistry::DescribeTerm(const RuleTerm& term) const {
  std::string text;
  int source = -1;
  if (term.mKind == RTK_TECH || term.mKind == RTK_TACTIC) source = term.mSourceIndex;
  else if (term.mKind == RTK_MODULE) source = term.mSourceIndex / 65536;
  if (const TechItem* item = TechAt(source)) text = item->mName + ": ";
  if (term.mAmount > 0) text += "+";
  char number[32];
  // This prints the written amount, before any "AI IQ" scaling. Three significant digits turn 1000
  // into 1e+03.
  std::snprintf(number, sizeof number, "%.3g", static_cast<double>(term.mAmount));
  text += number;
  if (!(term.mFlags & RTF_FLAT)) text += "%";
  return text;
}

std::vector<std::string> RuleRegistry::DescribeBonuses(const RuleQuery& query) {
  std::vector<std::string> lines;
  // The count is taken before evaluating, because a handle that binds during evaluation can add
  // rules; those are not visited.
  const int count = Count();
  std::vector<int> ids;
  for (int id = 0; id < count; ++id) ids.push_back(id);
  // When the name is absent this adds -1, for which RuleAt returns null and the loop moves on.
  ids.push_back(Find("AccuracyRule"));
  for (int id : ids) {
    Rule* rule = RuleAt(id);
    if (!rule) continue;
    const RuleResult result = rule->Evaluate(query);
    if (result.mAdd == 0.0f && result.mPercent == 0.0f) continue;
    lines.push_back(rule->mName);
    for (const auto& term : rule->mTerms) lines.push_back("  " + DescribeTerm(*term));
    for (const auto& sub : rule->mSubRules) {
      const RuleResult r = sub->Bound()->Evaluate(query);
      char text[96];
      std::snprintf(text, sizeof text, "  %s: %+.3g, %+.3g%%", sub->Bound()->mName.c_str(),
                    static_cast<double>(r.mAdd), static_cast<double>(r.mPercent));
      lines.push_back(text);
    }
  }
  return lines;
}

int CountActiveModules(int type, int firstId, int endId) {
  const BaseLinks* base = BaseLinks::Get();
  if (!base) return 0;
  int n = 0;
  for (int id = firstId; id < endId; ++id) {
    int t = -1, level = 0;
    if (base->ActiveModule(id, t, level) && t == type) ++n;
  }
  return n;
}

int CountActiveModulesOfType(int type) { return CountActiveModules(type, 21, 71); }
int CountActiveBaseModulesOfType(int type) { return CountActiveModules(type, 21, 50); }
