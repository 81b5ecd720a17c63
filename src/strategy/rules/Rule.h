#pragma once
// The rule engine: every modified number of the game asks a named rule for a
// result {add, percent, multiplier} and applies it to a base value. A rule
// gathers terms that researched items, active modules and crew perks
// contribute, the results of its sub-rules, and up to one condition that
// silences it for a query.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUnit;
class RActor;

struct RuleResult {
  float mAdd = 0.0f;
  float mPercent = 0.0f;
  float mMultiplier = 1.0f;

  void Combine(const RuleResult& other);
  // (base + add) x (1 + 0.01 x percent)
  float ApplyTo(float base) const;
};

using RuleTransform = float (*)(float);

struct RuleQuery {
  uint8_t mValid = 1;
  const CUnit* mCrew = nullptr;
  const RActor* mUnit = nullptr;
  const RActor* mOpponent = nullptr;  // the target, or the attacker when the unit is attacked
  RuleTransform mTransform = nullptr;  // applied to every term's count
  int32_t mJobFilter = -1;             // duty code for perk kinds 4 and 5; 9 the squads
  int32_t mItem = -1;                  // tech index (the skill number for skill development)

  // Sets the unit and takes the crew member from its crew link.
  void SetBattleUnit(const RActor* unit);
  void SetCrewMember(const CUnit* crew) { mCrew = crew; }
};

// 2 - 0.5^(x - 1): 1 for one source, 1.5 for two, approaching 2.
float RuleDiminish(float x);

enum RuleTermKind : int32_t {
  RTK_TECH = 0,    // a researched item
  RTK_TACTIC = 1,  // counts only a source index of -1
  RTK_MODULE = 2,  // module tech index x 65536 + level
  RTK_PERK_SELF = 3,
  RTK_PERK_STAFF = 4,
  RTK_PERK_TEAM = 5,
};
enum : int32_t { RTF_FLAT = 2, RTF_PERCENT = 4, RTF_PERK_MARK = 8 };

class RuleTerm {
 public:
  int32_t mRuleId = -1;
  int32_t mKind = 0;
  int32_t mSourceIndex = -1;
  int32_t mFlags = 0;
  int32_t mAmount = 0;

  RuleResult Evaluate(const RuleQuery& query) const;
  int SourceCount(const RuleQuery& query) const;
  // The amount, scaled through "AI IQ" for items flagged INT.
  float Amount(const RuleQuery& query) const;
};

using RuleCondition = bool (*)(const RuleQuery&);
using RuleParamCondition = bool (*)(const RuleQuery&, int);

class Rule;

// A query site's binding to a rule. A handle made with a name binds on first
// use and binds again when a new registry has replaced the one it knew.
class RuleHandle {
 public:
  RuleHandle() = default;
  explicit RuleHandle(const char* name) : mName(name ? name : "") {}
  explicit RuleHandle(Rule* rule);

  void Bind(const char* name);
  Rule* Bound();

  RuleResult Evaluate(const RuleQuery& query);
  float Apply(float base, const RuleQuery& query);          // (base + add) x (1 + percent / 100)
  float ApplyCompound(float base, const RuleQuery& query);  // (base + add) x multiplier
  float PercentFraction(const RuleQuery& query);            // percent / 100
  float ApplyDiminished(float base, const RuleQuery& query);

 private:
  std::string mName;  // empty for a handle made on a rule
  Rule* mRule = nullptr;
  uint64_t mGeneration = 0;
};

class Rule {
 public:
  explicit Rule(const std::string& name);
  Rule(const std::string& name, RuleCondition condition);
  Rule(const std::string& name, RuleParamCondition condition, int parameter);
  virtual ~Rule();
  Rule(const Rule&) = delete;
  Rule& operator=(const Rule&) = delete;

  virtual RuleResult Evaluate(const RuleQuery& query);
  void AddSubRule(Rule* rule);

  int32_t mId = -1;
  std::string mName;
  RuleCondition mCondition = nullptr;
  RuleParamCondition mParamCondition = nullptr;
  int32_t mConditionParam = -1;
  std::vector<std::unique_ptr<RuleTerm>> mTerms;
  std::vector<std::unique_ptr<RuleHandle>> mSubRules;

 protected:
  // Terms and sub-rules alone, with the conditions checked.
  RuleResult EvaluateOwn(const RuleQuery& query);
};

class RuleRegistry {
 public:
  // Becomes the global registry and builds the fixed rule table. The tech
  // table is loaded first, so conditions that name items find them.
  RuleRegistry();
  ~RuleRegistry();
  RuleRegistry(const RuleRegistry&) = delete;
  RuleRegistry& operator=(const RuleRegistry&) = delete;

  static RuleRegistry* Get();
  // Changes with every registry made, so handles bound to an earlier one rebind.
  static uint64_t Generation();

  int FindOrCreate(const std::string& name);
  int Find(const std::string& name) const;  // -1 when absent
  void Register(Rule* rule);
  void AddTerm(std::unique_ptr<RuleTerm> term);
  const std::string& RuleName(int id) const;
  int Count() const { return static_cast<int>(mRules.size()); }
  Rule* RuleAt(int id) const;
  // The bonus map: a rule name's id, made on its first bonus.
  int BonusRuleId(const std::string& name);
  // "Laser: +15%" style text of one term.
  std::string DescribeTerm(const RuleTerm& term) const;
  // The bonus test dump: for every rule whose result for the query has an
  // add or a percent, the rule's name, then its terms and sub-rule results.
  std::vector<std::string> DescribeBonuses(const RuleQuery& query);

  // Item indices the conditions compare, looked up when the table is built.
  enum NamedItem { NI_LASER, NI_ANTIMISSILE, NI_MACHINEGUN, NI_MINIGUN, NI_MEGA_BOMB, NI_AMMO_PACK, NI_COUNT };
  int NamedItemIndex(NamedItem which) const { return mNamedItems[which]; }

 private:
  void BuildRules();

  std::vector<Rule*> mRules;
  std::map<std::string, int> mIds;
  std::map<std::string, int> mBonusIds;
  int mNamedItems[NI_COUNT] = {-1, -1, -1, -1, -1, -1};
};

// Module ids first .. end - 1 whose active module holds the type.
int CountActiveModules(int type, int firstId, int endId);
int CountActiveModulesOfType(int type);      // ids 21..70
int CountActiveBaseModulesOfType(int type);  // ids 21..49
