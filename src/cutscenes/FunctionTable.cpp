/*
 * Answers tutorial conditions written as text by looking up registered functions by name.
 * ParseCondition splits a call such as name(a, b) into its name and arguments; Evaluate takes a
 * name and arguments, finds the entry and calls the one function its arity selects. ProcessLine
 * runs the same parser over C++ declarations to write registration lines for the table.
 */
#include "cutscenes/TutorialFacts.h"

namespace Tutorial {

namespace {

// Leading blanks, tabs and line ends, trailing blanks and line ends.
std::string TrimWord(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// The name stays empty when either parenthesis is missing, and ProcessLine tests for that. The
// arguments end at the first closing parenthesis, so a nested call is cut short there.
ParsedCondition ParseCondition(const std::string& text) {
  ParsedCondition parsed;
  const size_t open = text.find('(');
  if (open == std::string::npos) return parsed;
  const size_t close = text.find(')', open);
  if (close == std::string::npos) return parsed;
  parsed.name = TrimWord(text.substr(0, open));
  const std::string inside = text.substr(open + 1, close - open - 1);
  size_t at = 0;
  while (at <= inside.size()) {
    const size_t comma = inside.find(',', at);
    const size_t stop = comma == std::string::npos ? inside.size() : comma;
    // An empty piece is dropped, so "f(a,,b)" gives two arguments, but a piece of blanks alone is
    // kept as an empty string.
    if (stop > at) parsed.args.push_back(TrimWord(inside.substr(at, stop - at)));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return parsed;
}

// One pointer is filled, and the arity beside it tells Evaluate which; adding a name again
// replaces its entry.
void FunctionTable::Add0(const char* name, FactEntry::Fn0 fn) { mFacts[name] = FactEntry{0, fn, nullptr, nullptr}; }
void FunctionTable::Add1(const char* name, FactEntry::Fn1 fn) { mFacts[name] = FactEntry{1, nullptr, fn, nullptr}; }
void FunctionTable::Add2(const char* name, FactEntry::Fn2 fn) { mFacts[name] = FactEntry{2, nullptr, nullptr, fn}; }

const FactEntry* FunctionTable::Find(const std::string& name) const {
  const auto it = mFacts.find(name);
  return it == mFacts.end() ? nullptr : &it->second;
}

bool FunctionTable::Evaluate(const std::string& name, const std::vector<std::string>& args) const {
  const FactEntry* fact = Find(name);
  if (!fact) return false;
  // A call with fewer arguments than the fact takes is false.
  if (args.size() < static_cast<size_t>(fact->arity)) return false;
  // Arguments beyond the arity are ignored.
  switch (fact->arity) {
    case 0: return fact->fn0();
    case 1: return fact->fn1(args[0]);
    case 2: return fact->fn2(args[0], args[1]);
    default: return false;
  }
}

// The line "bool Near(MY_STRING a);" gives Add1("Near",Near); in out. A colon anywhere skips the
// line, and a skipped line leaves out untouched.
int FunctionTable::ProcessLine(const std::string& line, std::string& out) {
  if (line.find(':') != std::string::npos) return SKIP_LINE;
  const size_t at = line.find("bool ");
  if (at == std::string::npos) return SKIP_LINE;
  const ParsedCondition parsed = ParseCondition(line.substr(at + 5));
  if (parsed.name.empty()) return SKIP_LINE;
  for (const std::string& arg : parsed.args)
    if (arg.find("_STRING") == std::string::npos) return SKIP_LINE;
  out = "Add" + std::to_string(parsed.args.size()) + "(\"" + parsed.name + "\"," + parsed.name + ");";
  return EMIT_LINE;
}

}  // namespace Tutorial

