#pragma once
// The named facts of the tutorial's conditions: "InBattle()",
// "Researched(Drills)", "!Panel(Research)". A condition is a name, an
// optional leading '!' that negates it, and up to two text arguments in
// parentheses; the name is looked up in the fact table.

#include <map>
#include <string>
#include <vector>

#include "core/dev/Preprocess.h"

namespace Tutorial {

struct FactEntry {
  using Fn0 = bool (*)();
  using Fn1 = bool (*)(const std::string&);
  using Fn2 = bool (*)(const std::string&, const std::string&);
  int arity = 0;
  Fn0 fn0 = nullptr;
  Fn1 fn1 = nullptr;
  Fn2 fn2 = nullptr;
};

// The table of facts. As a preprocessor it rebuilds its registration list
// from the facts' source (a development aid, run by the fact
// "FunctionTableInit"): each "bool Name(...)" line whose arguments are all
// *_STRING texts becomes an Add<n> line.
class FunctionTable : public Preprocess {
 public:
  FunctionTable(const char* input, const char* output) : Preprocess(input, output) {}
  ~FunctionTable() override { mFacts.clear(); }

  // Registers every fact (the compiled registration list, built from the
  // facts' source by tools/factlist at build time).
  void Init();
  int ProcessLine(const std::string& line, std::string& out) override;

  void Add0(const char* name, FactEntry::Fn0 fn);
  void Add1(const char* name, FactEntry::Fn1 fn);
  void Add2(const char* name, FactEntry::Fn2 fn);
  // One call; false for a name that is not registered.
  bool Evaluate(const std::string& name, const std::vector<std::string>& args) const;
  bool Has(const std::string& name) const { return mFacts.count(name) != 0; }
  const FactEntry* Find(const std::string& name) const;
  size_t Size() const { return mFacts.size(); }
  const std::map<std::string, FactEntry>& Facts() const { return mFacts; }

 private:
  std::map<std::string, FactEntry> mFacts;
};

// The game's one table.
FunctionTable& Facts();

// A condition's name and arguments, trimmed; the name stays empty without
// both parentheses.
struct ParsedCondition {
  std::string name;
  std::vector<std::string> args;
};
ParsedCondition ParseCondition(const std::string& text);

}  // namespace Tutorial

bool EvalCondition(const std::string& text);

// The strategy page on screen (HUD screen - 15 when that is 0..29), else -1.
int CurrentPageId();
// The fact the HUD asks directly: the battle report card is on show.
bool ShowingBattleReport();
