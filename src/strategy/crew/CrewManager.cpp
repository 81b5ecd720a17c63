/*
 * Loads the name lists, traits and perks, builds the identity table from them and draws recruits
 * as indexes into that table. The constructor runs the whole chain: name files fill groups of
 * keyed pools, countries get their weights, each callsign becomes a generated identity, and traits
 * are dealt over the finished set. Loading and generation start from fixed seeds, so their draws
 * repeat from run to run, while recruiting seeds from the clock. Pools carry a cursor that moves
 * with each name taken, so the order of generation decides who gets which name.
 */
#include "strategy/crew/CrewManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/data/DebugOpts.h"
#include "core/data/TextFile.h"
#include "core/files/FileServices.h"
#include "core/files/UnreadableFiles.h"
#include "platform/os/CRand.h"
#include "platform/os/OsTime.h"
#include "strategy/crew/CrewLinksProvider.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/Identity.h"
#include "strategy/names/NameBank.h"
#include "strategy/crew/PerkList.h"
#include "strategy/crew/TraitDeal.h"
#include "strategy/crew/UnitStatsExport.h"

namespace {

CrewManager* gCrewManager = nullptr;
CrewNamePool gEmptyPool;

// Both quotas are indexed by job, in CrewJob order. They add up to 65 and 35, so a draw gives at
// most 100 recruits. The first row is split over five score bands, hence its multiples of five.
constexpr int kWithoutTraitQuota[5] = {15, 10, 15, 20, 5};
constexpr int kWithTraitQuota[5] = {10, 5, 5, 10, 5};

// Blanks and tabs separate tokens; a double-quoted run is one token.
std::vector<std::string> SplitNameTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false, any = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts a token, so an empty pair of quotes still yields an empty token and
      // keeps its place in the list.
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) tokens.push_back(token);
      token.clear();
      any = false;
    } else {
      token += c;
      any = true;
    }
  }
  if (any) tokens.push_back(token);
  return tokens;
}

template <class Fn> void ForEachFileLine(const char* path, Fn fn) {
  TextFile file;
  if (!file.Open(path, "rb")) return;
  char buffer[4096];
  while (file.GetLine(buffer, sizeof buffer)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    fn(line);
  }
}

}  // namespace

CrewManager* CrewManager::Get() { return gCrewManager; }

CrewManager::CrewManager() {
  // Set before loading, so that the free FindPerkByName already reaches this manager while the
  // perk files are read.
  gCrewManager = this;
  InstallCrewLinks();
  if (Load()) GenerateIdentities();
  else std::printf("Crew data: %s\n", mLoadError.c_str());
}

CrewManager::~CrewManager() {
  for (auto& group : mGroups)
    for (auto& pool : group.second) pool.second.mNames.clear();
  for (auto& group : mGroups) group.second.clear();
  RemoveCrewLinks();
  gCrewManager = nullptr;
  // The manager owns the perks, so pointers obtained from PerkAt end with it.
  for (Perk* perk : mPerks) delete perk;
  mPerks.clear();
  IdentityTable().clear();
  mCountryList.clear();
  mNameSet.clear();
  mGroups.clear();
}

CrewNameGroup& CrewManager::Group(const std::string& name) { return mGroups[name]; }

CrewNamePool& CrewManager::Pool(CrewNameGroup* group, const std::string& key) {
  // Unlike Group, this lookup adds no entry. A missing key gives the shared empty pool, which has
  // to stay empty because every failed lookup returns it.
  if (!group) return gEmptyPool;
  auto it = group->find(key);
  return it == group->end() ? gEmptyPool : it->second;
}

// ---- loading

void CrewManager::NameFileLine(const std::string& line) {
  // Two stars open a group and one star fills a pool of that group: the first token is the key,
  // the rest are its names. Other lines are ignored, and so are pools that come before any group.
  // The current group carries over into the next name file.
  if (line.compare(0, 2, "**") == 0) {
    mCurrentGroup = &Group(CleanText(line.substr(2), nullptr));
  } else if (!line.empty() && line[0] == '*') {
    const std::vector<std::string> tokens = SplitNameTokens(line.substr(1));
    if (tokens.empty() || !mCurrentGroup) return;
    CrewNamePool& pool = (*mCurrentGroup)[CleanText(tokens[0], nullptr)];
    // A key that appears again replaces its earlier names instead of adding to them.
    pool.mNames.clear();
    for (size_t i = 1; i < tokens.size(); ++i) pool.mNames.push_back(CleanText(tokens[i], nullptr));
  }
}

void CrewManager::LoadNameFile(const char* path) {
  ForEachFileLine(path, [this](const std::string& line) { NameFileLine(line); });
}

void CrewManager::LoadFlatPool(const char* path, const char* poolName) {
  CrewNamePool& pool = (*mFlat)[poolName];
  ForEachFileLine(path, [&pool](const std::string& line) {
    const std::string text = CleanText(line, nullptr);
    if (!text.empty()) pool.mNames.push_back(text);
  });
}

// A country's weight follows the number of its towns, so 20 towns give 10, except for the four
// countries named here. This has to run before CleanTownPools, which drops long town names and
// would change the counts.
void CrewManager::BuildCountryList() {
  mCountryList.clear();
  mCountryList.emplace_back("USA", 100);
  for (const auto& [country, pool] : *mCountries) {
    const size_t towns = pool.mNames.size();
    int32_t weight = towns < 10 ? 3 : towns < 36 ? 10 : 30;
    if (country == "Germany") weight = 10;
    else if (country == "Japan" || country == "Russia") weight = 20;
    else if (country == "England") weight = 40;
    mCountryList.emplace_back(country, weight);
  }
  mCountryWeightTotal = 0;
  for (const auto& entry : mCountryList) mCountryWeightTotal += entry.second;
}

void CrewManager::CleanTownPools(CrewNameGroup& group) {
  for (auto& [key, pool] : group) {
    std::deque<std::string> kept;
    for (const std::string& town : pool.mNames)
      if (key.size() + 2 + town.size() + 1 <= 31) kept.push_back(town);
    // A pool left without towns gets one placeholder, so a draw from it still returns text.
    if (kept.empty()) kept.push_back("STUB");
    pool.mNames.swap(kept);
  }
}

bool CrewManager::Load() {
  for (const char* path : {"Words/FirstNames.txt", "Words/Surnames.txt", "Words/Places.txt", "Words/Place2Name.txt"})
    LoadNameFile(path);
  // Group creates a group that the files did not supply, so these pointers are valid even when a
  // file is absent; the emptiness checks at the end catch the groups that matter.
  mSurnames = &Group("SURNAMES");
  mMale = &Group("MALE");
  mFemale = &Group("FEMALE");
  mStates = &Group("STATES");
  mCountries = &Group("COUNTRIES");
  mPlaceToSurname = &Group("PLACE2SURNAME");
  mPlaceToFirstName = &Group("PLACE2FIRSTNAME");

  // The fixed seed gives the first names the same shuffled order at each start, and Take later
  // hands them out in that order.
  os::CSRand(123);
  for (CrewNameGroup* group : {mMale, mFemale})
    for (auto& entry : *group) CShuffle(entry.second.mNames);

  mFlat = &Group("FLAT");
  LoadCareers();
  LoadHobbies();
  mCareers = &(*mFlat)["Jobs"];
  mHobbies = &(*mFlat)["Hobbies"];

  BuildCountryList();
  CleanTownPools(*mStates);
  CleanTownPools(*mCountries);

  LoadPerkFile("Words/Traits.txt");
  // The traits must be read first: they take the indexes from 0 up to this count, and DealTraits
  // uses a trait number directly as an index into mPerks.
  mTraitCount = static_cast<int32_t>(mPerks.size());
  LoadPerkFile("Words/Perks.txt");
  FinishPerks(mPerks);

  if (mCareers->mNames.empty()) mLoadError = "no careers in Words/Jobs.csv";
  else if (mTraitCount == 0) mLoadError = "no traits in Words/Traits.txt";
  else if (mMale->empty() || mFemale->empty() || mSurnames->empty()) mLoadError = "a name group is empty";
  return mLoadError.empty();
}

void CrewManager::LoadPerkFile(const char* path) {
  // The category and the current record carry over from one file to the next.
  PerkReader reader(mPerks);
  reader.mCategory = mCategory;
  reader.mCurrent = mPerks.empty() ? nullptr : mPerks.back();
  reader.ReadFile(path);
  mCategory = reader.mCategory;
}

int CrewManager::FindPerkByName(const std::string& name) const { return FindPerkIn(mPerks, name); }

int FindPerkByName(const std::string& name) {
  const CrewManager* manager = CrewManager::Get();
  return manager ? manager->FindPerkByName(name) : -1;
}

Perk* CrewManager::PerkAt(int index) const {
  return index >= 0 && index < static_cast<int>(mPerks.size()) ? mPerks[index] : nullptr;
}

// ---- names

std::string CrewManager::PickFront(CrewNamePool& pool) {
  // Two draws favour the front of the list: the first picks how much of it is in play, the second
  // a place within that part. With ten names and both draws at 0.5, six are in play and index 3 is
  // chosen. An empty pool uses up both draws as well, so the random sequence does not depend on
  // it.
  const float r1 = CrewDraw();
  const float r2 = CrewDraw();
  const int size = static_cast<int>(pool.mNames.size());
  if (size == 0) return std::string();
  const int index = static_cast<int>(r2 * static_cast<float>(static_cast<int>(r1 * static_cast<float>(size)) + 1));
  // The clamp covers a product that rounds up to the size itself.
  return pool.mNames[std::min(index, size - 1)];
}

void CrewManager::DrawPlace(Identity& record) {
  // A weighted pick: the first country whose running total exceeds the threshold wins. USA leads
  // the list with 100, so thresholds 0 to 99 select it, and it also stands when no total exceeds
  // the threshold.
  const int threshold = static_cast<int>(CrewDraw() * static_cast<float>(mCountryWeightTotal));
  std::string country = "USA";
  int running = 0;
  for (const auto& [name, weight] : mCountryList) {
    running += weight;
    if (running > threshold) {
      country = name;
      break;
    }
  }
  record.mCountry = country;
  if (country != "USA") {
    // Abroad, the place is the country itself; for the USA it is a state, each equally likely, and
    // the town comes from that state's pool.
    record.mPlace = country;
    record.mTown = PickFront(Pool(mCountries, country));
    return;
  }
  const int states = static_cast<int>(mStates->size());
  const int at = std::min(static_cast<int>(CrewDraw() * static_cast<float>(states)), std::max(states - 1, 0));
  auto it = mStates->begin();
  std::advance(it, states ? at : 0);
  record.mPlace = states ? it->first : std::string();
  record.mTown = PickFront(Pool(mStates, record.mPlace));
}

namespace {
bool Usable(CrewNamePool& pool) {
  const int size = static_cast<int>(pool.mNames.size());
  if (size <= 0) return false;
  // A pool with names not yet dealt passes without a draw. Once all are dealt, it may repeat names
  // with a chance that grows with its size: a single name passes on a draw of 0 or 1 out of 0 to
  // 4, while four or more names pass on every draw.
  return pool.mCursor < size || size >= CrewRandInt(5);
}
std::string Take(CrewNamePool& pool) {
  // The cursor runs on past the end and wraps by the remainder, so the pool must not be empty
  // here.
  const std::string& name = pool.mNames[static_cast<size_t>(pool.mCursor) % pool.mNames.size()];
  ++pool.mCursor;
  return name;
}
}  // namespace

std::string CrewManager::PickName(CrewNamePool& keys, CrewNameGroup* group, const std::string& country,
                                  const char* fallback) {
  // The country's own pool comes first, then the pools listed for it in order, then the fallback,
  // which only has to hold a name and skips the reuse draw. The count test keeps the indexing
  // below from creating an empty pool.
  if (group->count(country)) {
    CrewNamePool& own = (*group)[country];
    if (Usable(own)) return Take(own);
  }
  for (const std::string& key : keys.mNames) {
    auto it = group->find(key);
    if (it != group->end() && Usable(it->second)) return Take(it->second);
  }
  auto it = group->find(fallback);
  if (it != group->end() && !it->second.mNames.empty()) return Take(it->second);
  return std::string();
}

void CrewManager::DrawNames(Identity& record, bool male) {
  // The place must come first, because both name picks depend on the country it sets.
  DrawPlace(record);
  record.mFirstName =
      PickName(Pool(mPlaceToFirstName, record.mCountry), male ? mMale : mFemale, record.mCountry, "English");
  record.mSurname = PickName(Pool(mPlaceToSurname, record.mCountry), mSurnames, record.mCountry, "British");
}

// ---- the identity table

std::vector<std::string> CrewManager::ReadCallsigns() {
  std::vector<std::string> lines;
  size_t size = 0;
  std::unique_ptr<char[]> bytes = ReadFileWhole("Words/Callsigns.csv", &size);
  if (!bytes) return lines;
  std::string line;
  // A UTF-8 byte-order mark is no part of the first callsign; lines end at
  // LF, CR LF or a lone CR (as some editors save them).
  const size_t first = size >= 3 && std::memcmp(bytes.get(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  for (size_t i = first; i <= size; ++i) {
    // One step past the last byte acts as a line feed, so a last line without an ending is still
    // taken.
    const char c = i < size ? bytes[i] : '\n';
    if (c != '\n' && c != '\r') {
      if (c != '"') line += c;
      continue;
    }
    if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') continue;  // the LF ends it
    if (line.empty() || line[0] == ' ') {  // an empty or blank-led line is no callsign
      line.clear();
      continue;
    }
    // Each callsign costs an identity made at every start; past the cap
    // the file is named and the rest left out.
    if (lines.size() == kMaxCallsigns) {
      ReportUnreadableFile("Words/Callsigns.csv", "more than " + std::to_string(kMaxCallsigns) +
                                                      " callsigns; the lines after them are left out");
      break;
    }
    lines.push_back(std::move(line));
    line.clear();
  }
  // Shuffle each run of one initial.
  for (size_t start = 0; start < lines.size();) {
    size_t end = start;
    while (end < lines.size() && lines[end][0] == lines[start][0]) ++end;
    const int n = static_cast<int>(end - start);
    for (int i = 0; i + 1 < n; ++i) {
      const int j = CrewRandInt(n - i);
      if (j) std::swap(lines[start + i], lines[start + i + j]);
    }
    start = end;
  }
  // Interleave the initials: position among its initial's callsigns, plus a little noise.
  std::map<char, int> totals, seen;
  for (const std::string& s : lines) ++totals[s[0]];
  std::vector<std::pair<float, std::string>> keyed;
  for (const std::string& s : lines) {
    const float k = static_cast<float>(seen[s[0]]++);
    // The noise stays within a quarter of a step, so callsigns of one initial keep their shuffled
    // order. The second of four gets a key from 0.25 to about 0.31, which sets it among the early
    // callsigns of other initials.
    keyed.emplace_back((k + 0.25f * CrewDraw()) / static_cast<float>(totals[s[0]]), s);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = keyed[i].second;
  return lines;
}

// The category names stand in job order, so the position found is the job number. A category that
// matches none of the names is scored by health.
float CrewManager::TraitScore(const Identity& record, const std::string& category) {
  static const char* const kJobCategories[5] = {"COMBAT", "SCAVENGING", "PRODUCTION", "RESEARCH", "MEDICAL"};
  for (int job = 0; job < 5; ++job)
    if (category == kJobCategories[job]) return JobSuitability(record.mStats, job);
  if (category == "DEX") return record.mStats.Value(ST_DEX);
  if (category == "STR") return record.mStats.Value(ST_STR);
  if (category == "PSI") return record.mStats.Value(ST_PSI);
  return record.mStats.Value(ST_HEALTH);
}

void CrewManager::DealTraits(std::vector<Identity*>& candidates) {
  const int n = static_cast<int>(candidates.size());
  const int traits = mTraitCount;
  if (traits <= 0) return;
  // Each pass deals every trait at most once, so about a third of the candidates end up with one.
  // With 200 candidates and 20 traits there are three passes and up to 60 dealt; fewer than three
  // candidates per trait deals none.
  const int passes = n / (3 * traits);
  if (passes <= 0) return;
  // Each trait's category, numbered in order of first use.
  std::vector<std::string> categories;
  std::vector<int> categoryOf(static_cast<size_t>(traits));
  for (int t = 0; t < traits; ++t) {
    const std::string& name = mPerks[t]->mCategory;
    auto it = std::find(categories.begin(), categories.end(), name);
    categoryOf[t] = static_cast<int>(it - categories.begin());
    if (it == categories.end()) categories.push_back(name);
  }
  TraitDeal deal(n, static_cast<int>(categories.size()), [&](int candidate, int category) {
    return TraitScore(*candidates[candidate], categories[category]);
  });
  // Candidates who already have a trait are withdrawn, so the deal cannot overwrite it.
  for (int c = 0; c < n; ++c)
    if (candidates[c]->mTrait >= 0) deal.MarkTaken(c);
  std::vector<int> order(static_cast<size_t>(traits));
  for (int pass = 0; pass < passes; ++pass) {
    for (int t = 0; t < traits; ++t) order[t] = t;
    CShuffle(order);
    for (const int t : order) {
      // A negative answer means nobody was found for this category, and the trait is passed over
      // in this pass.
      const int best = deal.Take(categoryOf[t]);
      if (best >= 0) candidates[best]->mTrait = t;
    }
  }
}

// Tries seeds until a candidate's best job skill reaches 51, and otherwise settles for the best
// one seen: skills of 40, 48 and 45 in three tries restore the second. The seed advances with each
// try and is shared with the caller, so the next candidate starts on fresh seeds. The result is
// the number of tries used.
int GenerateCandidate(Identity& record, int faceId, int& seed, int maxTries) {
  Identity best;
  float bestSkill = -1.0f;
  for (int attempt = 1; attempt <= maxTries; ++attempt) {
    GenerateIdentity(record, faceId, seed++, true);
    const float skill = BestJobSkill(record.mStats);
    if (skill >= 51.0f) return attempt;
    if (skill > bestSkill) {
      bestSkill = skill;
      best.CopyFrom(record);
    }
  }
  if (bestSkill >= 0.0f) record.CopyFrom(best);
  return maxTries;
}

void CrewManager::GenerateIdentities() {
  // The seed must be set before the callsigns are read, since their shuffle already draws from
  // this generator. With the same word files, each start then repeats the same draws.
  CrewRand().Seed(123);
  const std::vector<std::string> callsigns = ReadCallsigns();
  std::vector<Identity*> candidates;
  int seed = 278;
  for (size_t i = 0; i < callsigns.size(); ++i) {
    Identity* record = new Identity;
    record->mCallsign = callsigns[i];
    GenerateCandidate(*record, static_cast<int>(i), seed, kMaxIdentityTries);
    candidates.push_back(record);
  }
  // Traits go to the best scorers of the whole set, so all candidates must exist before the deal,
  // and the rows are copied only after it.
  DealTraits(candidates);
  std::vector<IdentityRow>& table = IdentityTable();
  table.clear();
  for (const Identity* c : candidates) {
    IdentityRow row;
    row.mFaceId = c->mFaceId, row.mStatId = c->mStatId;
    row.mCallsign = c->mCallsign, row.mFirstName = c->mFirstName, row.mSurname = c->mSurname;
    row.mTown = c->mTown, row.mPlace = c->mPlace, row.mCountry = c->mCountry;
    row.mTrait = c->mTrait, row.mJob = c->mJob, row.mJobScore = c->mJobScore;
    table.push_back(row);
  }
  if (!IsDebugOpt(DBG_VERBOSE)) WriteUnitStats(*this, table);
  for (Identity* c : candidates) delete c;
}

void CrewManager::DrawRecruits(std::vector<int32_t>& out) {
  out.clear();
  os::CSRand(static_cast<unsigned>(os::WallClockSeconds()));
  // The use counts span all jobs of one draw, so a trait given to a soldier also counts as used
  // when later jobs are filled.
  for (Perk* perk : mPerks) perk->mTraitUses = 0;
  const std::vector<IdentityRow>& table = IdentityTable();
  std::vector<int32_t> with[5], without[5];
  for (int i = 0; i < static_cast<int>(table.size()); ++i) {
    const int job = table[i].mJob;
    if (job < 0 || job >= 5) continue;
    (table[i].mTrait >= 0 ? with[job] : without[job]).push_back(i);
  }
  for (int job = 0; job < 5; ++job) {
    CShuffle(with[job]);
    // Best scores come first, so the cuts below divide each job into bands of falling skill and
    // the recruits cover the whole range.
    std::stable_sort(without[job].begin(), without[job].end(),
                     [&](int a, int b) { return table[a].mJobScore > table[b].mJobScore; });
  }
  for (int job = 0; job < 5; ++job) {
    std::vector<int32_t>& list = without[job];
    const int s = static_cast<int>(list.size());
    // Twelve people are cut at 0, 2, 4, 7, 9 and 12. A quota of 15 asks three of each band, and a
    // band of two gives both; the shortfall is not made up from other bands.
    const int cuts[6] = {0, static_cast<int>(0.2f * s), static_cast<int>(0.4f * s), static_cast<int>(0.6f * s),
                         static_cast<int>(0.8f * s), s};
    for (int fifth = 0; fifth < 5; ++fifth) {
      std::vector<int32_t> part(list.begin() + cuts[fifth], list.begin() + cuts[fifth + 1]);
      CShuffle(part);
      const int take = std::min(kWithoutTraitQuota[job] / 5, static_cast<int>(part.size()));
      out.insert(out.end(), part.begin(), part.begin() + take);
    }
  }
  // The walk goes on from where the previous pick stopped and wraps round
  // past the end, passing over those already taken, so a short list fills
  // as much of its quota as it can and nothing is read past it.
  for (int job = 0; job < 5; ++job) {
    const std::vector<int32_t>& list = with[job];
    std::vector<bool> taken(list.size(), false);
    size_t walk = 0, left = list.size();
    for (int pick = 0; pick < kWithTraitQuota[job] && left > 0; ++pick) {
      size_t chosen = 0;
      // Up to six people still free are looked at for a trait nobody drawn so far has; if there is
      // none, the last one looked at is taken. Those passed over stay free and can come up again
      // after the walk wraps. The limit by the number left keeps the search for a free entry from
      // running forever.
      for (int tries = 0; tries < 6 && tries < static_cast<int>(left); ++tries) {
        while (taken[walk % list.size()]) ++walk;
        chosen = walk++ % list.size();
        const Perk* trait = PerkAt(table[list[chosen]].mTrait);
        if (trait && trait->mTraitUses == 0) break;
      }
      taken[chosen] = true;
      --left;
      if (Perk* trait = PerkAt(table[list[chosen]].mTrait)) ++trait->mTraitUses;
      out.push_back(list[chosen]);
    }
  }
  // Mixes the finished list, which until here is grouped by job and band.
  CShuffle(out);
}
