/*
 * Generates the campaign's enemy forces from a template file. Build clears the table, lays out
 * slots by rising threat, reads the templates line by line, marks the bosses and then turns
 * templates into encounters dealt to the slots. The current faction and boss class live in members
 * between lines, so the order of lines in the file matters. Random draws come from a stream with a
 * fixed seed, and saved progress is matched by index without the units, so changing the number or
 * order of draws changes which forces that progress belongs to.
 */
#include "battle/encounters/EncTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncReports.h"
#include "core/data/DebugOpts.h"
#include "core/files/LineReader.h"
#include "core/files/UnreadableFiles.h"
#include "core/math/Random.h"
#include "platform/os/CRand.h"

// "Encounters.txt", one statement a line ('#' starts a comment):
//   !CODE              the templates below belong to the faction of that code
//   Boss: TOKEN        the unit of that token makes a template its faction's boss
//   LABEL: TOKEN ...   a template; its Challenge is LABEL's first letter - 'A'
// A unit token is a class code, optionally after a count or a range
// ("SKT", "3SKT", "[2-5]SKT"). Any other line is passed over.

namespace {

// The class codes of the unit table are three letters long.
constexpr size_t kCodeLength = 3;
// The seed of the table's own stream (and of the C library generator).
constexpr uint32_t kTableSeed = 1234567;

// Slots per faction and rank, in generation order.
struct FactionSlots {
  int32_t mFaction;
  int32_t mCounts[EncTable::kRanks];
};
// The rows add up to 40, 27, 13, 15, 25, 40 and 40, together 200. That total has to agree with
// kRankedSlots, because Layout writes these slots from index 0, sorts that many and puts the
// vault's slots behind them.
constexpr FactionSlots kSlotCounts[] = {
    {1, {3, 5, 8, 16, 5, 2, 1}},  {2, {3, 9, 15, 0, 0, 0, 0}}, {7, {0, 0, 0, 11, 2, 0, 0}},
    {3, {0, 0, 0, 0, 15, 0, 0}},  {8, {0, 1, 6, 13, 4, 1, 0}}, {4, {0, 0, 0, 0, 13, 14, 13}},
    {5, {0, 1, 3, 6, 8, 10, 12}},
};
constexpr int32_t kVaultFaction = 6;

// The line cut at blanks and tabs; a double-quoted run is one token.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::string current;
  // Tells an empty quoted token from no token at all: a pair of quotes with nothing between them
  // still counts as one.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(current);
  return out;
}

// A count at the text's position: an optional minus sign and digits; the
// position moves past it. A count past the int range reads as that range's
// end, which no force may have.
bool ReadCount(const std::string& text, size_t& at, int32_t& value) {
  bool negative = false;
  if (at < text.size() && text[at] == '-') negative = true, ++at;
  const size_t first = at;
  int64_t v = 0;
  // Clamping at every digit keeps v * 10 far inside 64 bits however long the number is.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) v = std::min<int64_t>(v * 10 + (text[at] - '0'), INT32_MAX);
  if (at == first) return false;
  value = static_cast<int32_t>(negative ? -v : v);
  return true;
}

bool Flies(int classIndex) {
  const CritterClass* c = CritterClass::Get(classIndex);
  return c && c->HasFlag(CF_FLY | CF_HOVER);
}

}  // namespace

const float EncTable::kRankBounds[kRanks] = {6.0f, 22.0f, 54.0f, 100.0f, 147.0f, 174.0f, 200.0f};

EncTable& EncTable::Get() {
  static EncTable table;
  return table;
}

void EncTable::Clear() {
  mEncounters.clear();
  mTemplates.clear();
  mReadFaction = -1;
  mReadBossClass = -1;
  mRefusedTokens = 0;
  mFirstRefusedToken.clear();
  mUnknownFactions = 0;
  mFirstUnknownFaction.clear();
}

int ParseUnitToken(const std::string& token, int32_t& min, int32_t& max) {
  min = max = 1;
  if (token.size() < kCodeLength) return -1;
  const std::string code = token.substr(token.size() - kCodeLength);
  const std::string prefix = token.substr(0, token.size() - kCodeLength);
  if (!prefix.empty()) {
    int32_t a = 0, b = 0;
    size_t at = 0;
    // A plain count must use up the whole prefix: "3" gives 3 to 3. Otherwise the position goes
    // back to 0 and the bracket form is tried, where "[2-5]" gives 2 to 5. A prefix of neither
    // form leaves the count at one.
    if (ReadCount(prefix, at, a) && at == prefix.size()) {
      min = max = a;
    } else if (at = 0; prefix[0] == '[' && ReadCount(prefix, ++at, a) && at < prefix.size() && prefix[at] == '-' &&
                        ReadCount(prefix, ++at, b) && at + 1 == prefix.size() && prefix[at] == ']') {
      min = a;
      max = b;
    }
    // Counts that make no force are refused with the token.
    if (min < 0 || max < min || max > EncTable::kMaxGroups) {
      min = max = 1;
      return -1;
    }
  }
  for (int i = 0; i < CritterClass::Count(); ++i)
    if (const CritterClass* c = CritterClass::Get(i); c && c->mCode == code) return i;
  return -1;
}

void EncTable::Layout(std::vector<EncSlot>& slots) {
  slots.assign(kSlotCount, EncSlot{});
  size_t next = 0;
  for (const FactionSlots& f : kSlotCounts) {
    int32_t sequence = 0;
    for (int r = 0; r < kRanks; ++r) {
      const int n = f.mCounts[r];
      // Slots divide a rank evenly and the last lands on its upper bound: three slots from 0 to 6
      // get 2, 4 and 6. The lower bound itself is not given out, as it belongs to the rank below.
      const float low = r == 0 ? 0.0f : kRankBounds[r - 1], high = kRankBounds[r];
      for (int j = 1; j <= n; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(n);
        slots[next++] = EncSlot{-1, f.mFaction, sequence++, low * (1.0f - t) + high * t};
      }
    }
  }
  // Equal threats do occur, since factions 1 and 2 both end the first rank at 6. Faction and
  // sequence settle them, so the order does not depend on how std::sort treats ties.
  std::sort(slots.begin(), slots.begin() + kRankedSlots, [](const EncSlot& a, const EncSlot& b) {
    if (a.mThreat != b.mThreat) return a.mThreat < b.mThreat;
    if (a.mFaction != b.mFaction) return a.mFaction < b.mFaction;
    return a.mSequence < b.mSequence;
  });
  for (int i = kRankedSlots; i < kSlotCount; ++i)
    slots[static_cast<size_t>(i)] = EncSlot{-1, kVaultFaction, i - kRankedSlots, static_cast<float>(i)};
  // Numbered last, because sorting moves the slots; from here on the index is the position in the
  // table.
  for (int i = 0; i < kSlotCount; ++i) slots[static_cast<size_t>(i)].mIndex = i;
}

void EncTable::ReadTemplates(const std::string& line) {
  const std::vector<std::string> tokens = Tokens(line);
  if (tokens.empty()) return;
  const std::string& first = tokens[0];
  if (first[0] == '!') {
    const std::string code = first.size() > 1 ? first.substr(1) : tokens.size() > 1 ? tokens[1] : std::string();
    mReadFaction = FactionFromKey(code);
    mReadBossClass = -1;
    // An unknown code sets the faction to -1, which drops the templates that follow until the next
    // '!' line. Only the first such code is kept for the message.
    if (mReadFaction < 0 && mUnknownFactions++ == 0) mFirstUnknownFaction = code;
    return;
  }
  if (first.size() < 2 || first.back() != ':') return;
  const std::string label = first.substr(0, first.size() - 1);
  int32_t min = 1, max = 1;
  if (label == "Boss") {
    // Affects only templates read after it within the same faction. A token that cannot be
    // resolved gives -1, which no accepted unit equals.
    mReadBossClass = tokens.size() > 1 ? ParseUnitToken(tokens[1], min, max) : -1;
    return;
  }
  // Templates of no known faction (or of a faction without slots) are not kept.
  if (mReadFaction < 0) return;
  auto t = std::make_unique<EncTemplate>();
  t->mFaction = mReadFaction;
  t->mChallenge = label[0] - 'A';
  for (size_t k = 1; k < tokens.size(); ++k) {
    const int c = ParseUnitToken(tokens[k], min, max);
    if (c < 0) {
      // A refused token costs the template that unit only; the rest of the line is still read.
      if (mRefusedTokens++ == 0) mFirstRefusedToken = tokens[k];
      continue;
    }
    if (static_cast<int>(t->mUnits.size()) >= kMaxTemplateUnits) break;
    t->mUnits.push_back(EncTemplateUnit{min, max, c});
    if (c == mReadBossClass) t->mBoss = 1;
    if (!Flies(c)) t->mFlying = 0;
  }
  if (t->mUnits.empty()) t->mFlying = 0;
  mTemplates.push_back(std::move(t));
}

void EncTable::ReadTemplateText(const char* text) {
  ReadBufferLines(text, [this](const std::string& line) { ReadTemplates(line); }, nullptr);
}

void EncTable::MarkFactionBosses() {
  // Walking backwards makes the first template met for a faction its last in the file. This comes
  // on top of marks set by "Boss:" lines, and a faction with a single template thus has a boss and
  // no regular template.
  bool seen[FactionTable::kCount] = {};
  for (auto it = mTemplates.rbegin(); it != mTemplates.rend(); ++it) {
    const int f = (*it)->mFaction;
    if (f < 0 || f >= FactionTable::kCount || seen[f]) continue;
    seen[f] = true;
    (*it)->mBoss = 1;
  }
}

// Returns a new encounter that the caller must take over; faction and ID are left for Instantiate
// to set. The difficulty x runs from 0 to 1.
EncImp* EncTable::FromTemplate(const EncTemplate& t, float x, MTRand& stream) {
  auto* e = new EncImp();
  e->mBoss = t.mBoss;
  e->mChallenge = t.mChallenge;
  for (size_t k = 0; k < t.mUnits.size(); ++k) {
    const EncTemplateUnit& u = t.mUnits[k];
    int32_t count = u.mMin;
    if (u.mMin < u.mMax) {
      // Counts climb to the maximum early. For the first unit with a range of 2 to 5, x = 0.125
      // gives 0.125 * 5 * 4 + 2 = 4.5, cut to 4, while x = 0.25 gives 7, held at 5. Later units in
      // the template climb slightly more slowly.
      const double c = static_cast<double>(x) * (5.0 - 0.05 * static_cast<double>(k)) *
                           static_cast<double>(u.mMax - u.mMin + 1) + u.mMin;
      count = c > u.mMax || x >= 0.999f ? u.mMax : static_cast<int32_t>(c);
    }
    if (t.mBoss) count = u.mMax;
    if (count <= 0) continue;
    const CritterClass* c = CritterClass::Get(u.mClass);
    const int n = c ? c->UnitCount() : 0;
    if (n == 0) {
      e->mUnits.push_back(IMP_UNIT{u.mClass, -1, count});
    } else if (n == 1) {
      e->mUnits.push_back(IMP_UNIT{u.mClass, 0, count});
    } else {
      int32_t a = static_cast<int32_t>(stream.NextU32() % static_cast<uint32_t>(n));
      int32_t b = static_cast<int32_t>(stream.NextU32() % static_cast<uint32_t>(n));
      // A boss takes the top two sub-classes. The two draws above are made all the same, so they
      // use up the stream as for any other template.
      if (t.mBoss) a = n - 2, b = n - 1;
      if (a > b) std::swap(a, b);
      // The lower sub-class gets the larger share: a count of 7 becomes 5 and 2. Below 3 there is
      // no third to split off, and the lower one takes all.
      const int32_t third = count / 3;
      if (a == b || third == 0) {
        e->mUnits.push_back(IMP_UNIT{u.mClass, a, count});
      } else {
        e->mUnits.push_back(IMP_UNIT{u.mClass, a, count - third});
        e->mUnits.push_back(IMP_UNIT{u.mClass, b, third});
      }
    }
  }
  // RebuildUnits makes mUnits anew from mGroups, so the unscaled list has to be stored here too.
  e->mGroups = e->mUnits;
  e->mScore = 0.0f;
  for (const IMP_UNIT& u : e->mUnits) e->mScore += static_cast<float>(u.Num) * UnitPower(u.Unit, u.SubClass);
  e->mSpare = 0;
  return e;
}

void EncTable::Instantiate(const std::vector<EncSlot>& slots) {
  struct Bucket {
    std::vector<int32_t> slots;
    std::vector<const EncTemplate*> templates;
    const EncTemplate* boss = nullptr;
    std::vector<std::unique_ptr<EncImp>> encounters;
  };
  Bucket buckets[FactionTable::kCount];
  for (const EncSlot& s : slots)
    if (s.mFaction >= 0 && s.mFaction < FactionTable::kCount) buckets[s.mFaction].slots.push_back(s.mIndex);
  for (const auto& t : mTemplates) {
    // The buckets hold bare pointers into mTemplates, which must not change until the encounters
    // are made. Of several bosses in a faction the last one in the file is kept.
    Bucket& b = buckets[t->mFaction];
    if (t->mBoss) b.boss = t.get();
    else b.templates.push_back(t.get());
  }
  // These factions use another faction's regular templates in place of their own. The boss is not
  // shared.
  buckets[7].templates = buckets[2].templates;
  buckets[8].templates = buckets[3].templates;
  buckets[6].templates = buckets[5].templates;

  MTRand stream;
  stream.Seed(kTableSeed);
  for (int f = 0; f < FactionTable::kCount; ++f) {
    Bucket& b = buckets[f];
    if (b.slots.empty()) continue;
    const bool boss = b.boss != nullptr;
    // One slot is held back for the boss. The others go through the templates in turn while the
    // difficulty rises: five regular slots get 0, 0.25, 0.5, 0.75 and 1.
    const int n = static_cast<int>(b.slots.size()) - (boss ? 1 : 0);
    const size_t m = b.templates.size();
    if (n > 0 && m == 0 && !mTemplates.empty())
      std::printf("Encounters: faction %s has %d slots but no templates; its encounters stay empty\n", FactionKey(f), n);
    for (int i = 0; i < n; ++i) {
      // A faction with one regular slot takes its templates at the lowest difficulty.
      const float x = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      if (m == 0) b.encounters.emplace_back(new EncImp());
      else b.encounters.emplace_back(FromTemplate(*b.templates[static_cast<size_t>(i) % m], x, stream));
    }
    if (boss) b.encounters.emplace_back(FromTemplate(*b.boss, 1.0f, stream));
    for (auto& e : b.encounters) e->mFaction = f;
    const size_t regular = b.encounters.size() - (boss ? 1 : 0);
    // The boss lies outside the sorted range and so stays last, whatever its score.
    if (regular > 2)
      std::stable_sort(b.encounters.begin(), b.encounters.begin() + static_cast<std::ptrdiff_t>(regular),
                       [](const auto& a, const auto& c) { return a->mScore < c->mScore; });
  }
  mEncounters.clear();
  mEncounters.resize(slots.size());
  // A faction's slots were collected in rising index order, which is rising threat, so its weaker
  // encounters land in the easier slots and its boss in the last.
  for (auto& b : buckets)
    for (size_t k = 0; k < b.encounters.size() && k < b.slots.size(); ++k) {
      const size_t index = static_cast<size_t>(b.slots[k]);
      if (index < mEncounters.size()) mEncounters[index] = std::move(b.encounters[k]);
    }
  for (size_t i = 0; i < mEncounters.size(); ++i) {
    // Lookups such as AtCell use entries without a null check, so an unfilled slot gets an empty
    // encounter.
    if (!mEncounters[i]) mEncounters[i] = std::make_unique<EncImp>();
    mEncounters[i]->mEncID = static_cast<int32_t>(i);
  }
}

void EncTable::Build(const char* path) {
  os::CSRand(kTableSeed);
  Clear();
  std::vector<EncSlot> slots;
  Layout(slots);
  if (!ReadDataLines(path, [this](const std::string& line) { ReadTemplates(line); }))
    std::printf("Encounters: %s did not open; every encounter is empty\n", path);
  // A file that is there without a template leaves every enemy force empty:
  // every battle would be won at once.
  else if (mTemplates.empty())
    ReportGameDataFault(path, "no encounter template of a known faction in it");
  if (mUnknownFactions > 0)
    ReportUnreadableFile(path, std::to_string(mUnknownFactions) + " faction lines name no faction (the first is \"" +
                                   mFirstUnknownFaction + "\"); their templates are left out");
  if (mRefusedTokens > 0)
    ReportUnreadableFile(path, std::to_string(mRefusedTokens) + " unit tokens name no unit the game has (the first is \"" +
                                   mFirstRefusedToken + "\"); their templates go without them");
  // Has to follow the reading, since a faction's last template is known only then, and precede
  // Instantiate, which separates bosses from regular templates.
  MarkFactionBosses();
  Instantiate(slots);
  if (DebugOptValue(DBG_VERBOSE) != 1) {
    WriteEncountersCsv();
    WriteEncDetailsCsv();
  }
}

EncImp* EncTable::AtCell(int cell) const {
  // Encounters without a place hold cell -1, and a search for -1 would return the first of them.
  if (cell < 0) return nullptr;
  for (const auto& e : mEncounters)
    if (e->mCell == cell) return e.get();
  return nullptr;
}

EncImp* EncTable::ForStory(const std::string& name) const {
  // An empty name would match the first encounter that has no story.
  if (name.empty()) return nullptr;
  for (const auto& e : mEncounters)
    if (e->mStory.mName == name) return e.get();
  return nullptr;
}

void EncTable::ResetProgress() {
  for (auto& e : mEncounters) e->ResetProgress();
}

void EncTable::MarkSpecialEncounters() {
  // Finds its encounter only once story names have been attached; the index range below does not
  // depend on them. Other flag bits are kept.
  if (EncImp* e = ForStory("O1")) e->mFlags |= 1u;
  for (int i = 203; i <= 211; ++i)
    if (EncImp* e = At(i)) e->mFlags |= 1u;
}
