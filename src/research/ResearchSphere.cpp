/*
 * Builds the research spheres from the TechSpheres sheet, divides the tech list among them and
 * works out which project comes next and with what share of the effort. A sphere's state is not
 * stored: it is derived on demand from its projects' flags, the player's flags and the state of
 * its parents. Priorities then decide which open spheres receive work. The tech list has to be in
 * place before LoadTable, which fills the shared sphere list that the other functions index by
 * number. Selecting a sphere also selects an item, and selecting an item selects its sphere.
 */
#include "research/ResearchSphere.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "gui/text/Tag.h"
#include "render/textures/IconNames.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/rules/Rule.h"

namespace {

// Owns the spheres: LoadTable creates them and ClearAll deletes them, so a pointer taken from here
// does not outlive a reload. A sphere's index equals its mNumber.
std::vector<ResearchSphere*> gSpheres;
int gSelectedSphere = -1;
int gHoveredSphere = -1;

// The code tests priorities by number: 0 gets no work, 2 is the value after a reset and 4 outranks
// the rest. Reordering the names would break those tests and change what saved priorities mean.
const char* const kPriorityNames[ResearchSphere::kPriorityCount] = {"Paused", "Low", "Normal", "High", "Urgent"};
// High and Urgent weigh the same; Urgent takes precedence through Outranked and BuildShares, not
// through its weight.
const float kPriorityWeights[ResearchSphere::kPriorityCount] = {0.0f, 0.1f, 0.5f, 1.0f, 1.0f};

// The spheres and items the rules name, looked up once per loaded table.
struct SpecialNames {
  bool mKnown = false;
  int mEngineering = -1, mBioTech = -1, mLander = -1, mScience = -1, mNavigation = -1;
  int mRifle = -1;
  int mHydroponics = -1, mBiodome = -1, mEngineeringBay = -1, mFactory = -1, mDock = -1, mPlatform = -1;
};
SpecialNames gSpecial;

// The first call after ClearAll looks the names up, and a name not found stays -1 until the next
// ClearAll. A call before the sheet and the tech list are loaded would therefore keep the misses.
const SpecialNames& Special() {
  if (!gSpecial.mKnown) {
    gSpecial.mKnown = true;
    gSpecial.mEngineering = FindSphereByName("Engineering");
    gSpecial.mBioTech = FindSphereByName("BioTech");
    gSpecial.mLander = FindSphereByName("Lander");
    gSpecial.mScience = FindSphereByName("Science");
    gSpecial.mNavigation = FindSphereByName("Navigation");
    gSpecial.mRifle = FindTechIndex("Rifle");
    gSpecial.mHydroponics = FindTechIndex("Hydroponics");
    gSpecial.mBiodome = FindTechIndex("Biodome");
    gSpecial.mEngineeringBay = FindTechIndex("Engineering Bay");
    gSpecial.mFactory = FindTechIndex("Factory");
    gSpecial.mDock = FindTechIndex("Dock");
    gSpecial.mPlatform = FindTechIndex("Construction Platform");
  }
  return gSpecial;
}

std::string Text(const CSTable& row, const char* column) {
  return NamePool::Get().Name(AnyToText(row.Get(NamePool::Get().Intern(column))));
}
float Float(const CSTable& row, const char* column) { return AnyToFloat(row.Get(NamePool::Get().Intern(column))); }

bool Researched(int item) {
  const TechItem* tech = TechAt(item);
  return tech && tech->mResearched;
}
// An index without an item counts as not available, so callers pass on the -1 of FindNextProject
// without testing it.
bool Available(int item) {
  const TechItem* tech = TechAt(item);
  return tech && tech->mAvailable;
}

// True when `target` is an ancestor of `from` (or `from` itself) along
// parent links; the marks keep a walk from visiting a sphere twice.
bool HasAncestor(int from, int target) {
  std::vector<bool> seen(gSpheres.size(), false);
  std::vector<int> todo = {from};
  while (!todo.empty()) {
    const int s = todo.back();
    todo.pop_back();
    if (s == target) return true;
    if (s < 0 || s >= static_cast<int>(seen.size()) || seen[s]) continue;
    seen[s] = true;
    for (int p : gSpheres[s]->mParents) todo.push_back(p);
  }
  return false;
}

// The recursive tests walk parents; the load refuses cycles, and the depth
// cap keeps a walk finite whatever the data.
int gDepth = 0;
// Counts the nesting of ParentsComplete and IsBlocked together, and gives the level back on
// whichever return leaves the function. A chain without a cycle needs at most one level per
// sphere, so the cap does not cut it short.
struct DepthGuard {
  DepthGuard() { ++gDepth; }
  ~DepthGuard() { --gDepth; }
  bool TooDeep() const { return gDepth > static_cast<int>(gSpheres.size()) + 1; }
};

bool Outranked(const ResearchSphere& sphere) { return ResearchSphere::AnyUrgentOpen() && sphere.mPriority != 4; }

// The shared conditions of a current project: the sphere is open with a
// priority, not blocked, not outranked, and its next project is available.
int CurrentProjectOf(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || ResearchSphere::GetState(n) != ResearchSphere::kOpen || sphere->mPriority == 0 ||
      ResearchSphere::IsBlocked(n) || Outranked(*sphere))
    return -1;
  const int next = ResearchSphere::FindNextProject(n);
  return Available(next) ? next : -1;
}

}  // namespace

std::vector<ResearchSphere*>& GetSpheres() { return gSpheres; }
ResearchSphere* SphereAt(int n) { return n >= 0 && n < static_cast<int>(gSpheres.size()) ? gSpheres[n] : nullptr; }
int SphereCount() { return static_cast<int>(gSpheres.size()); }
const char* PriorityName(int p) { return p >= 0 && p < ResearchSphere::kPriorityCount ? kPriorityNames[p] : ""; }
float PriorityWeight(int p) { return p >= 0 && p < ResearchSphere::kPriorityCount ? kPriorityWeights[p] : 0.0f; }

// Numbers come from the sheet and not from gSpheres, so names resolve while LoadTable is still
// building the list.
int FindSphereByName(const std::string& name) {
  if (name.empty()) return -1;
  // The first row of each name, by row number; made once per data library.
  static std::map<std::string, int> numbers;
  static uint64_t generation = 0;
  const CSLibrary* library = CSLibrary::Get();
  if (!library) return -1;
  if (library->Generation() != generation) {
    generation = library->Generation();
    numbers.clear();
    const std::vector<int> order = RowsByNumber(TechSpheresTable());
    for (size_t i = 0; i < order.size(); ++i)
      numbers.emplace(Text(*TechSpheresRowAt(order[i]), "Name"), static_cast<int>(i));
  }
  auto it = numbers.find(name);
  return it == numbers.end() ? -1 : it->second;
}

void ResearchSphere::ClearAll() {
  for (ResearchSphere* sphere : gSpheres) delete sphere;
  gSpheres.clear();
  gSelectedSphere = gHoveredSphere = -1;
  gSpecial = SpecialNames{};
}

void ResearchSphere::LoadTable() {
  ClearAll();
  // Rows by number: a sphere's number is its place in that order, which is
  // also what FindSphereByName gives the items.
  const std::vector<int> order = RowsByNumber(TechSpheresTable());
  gSpheres.resize(order.size(), nullptr);
  for (size_t i = 0; i < order.size(); ++i) {
    const CSTable& row = *TechSpheresRowAt(order[i]);
    auto* sphere = new ResearchSphere;
    gSpheres[i] = sphere;
    sphere->mNumber = static_cast<int32_t>(i);
    const std::string key = NamePool::Get().Name(TechSpheresNameAt(order[i]));
    // A row key that differs from its position is reported, but the position still becomes the
    // number.
    if (key != std::to_string(i))
      std::fprintf(stderr, "TechSpheres: row \"%s\" stands at position %zu and is numbered %zu\n", key.c_str(), i, i);
    sphere->mName = Text(row, "Name");
    sphere->mPretty = Text(row, "Pretty");
    sphere->mNote = Text(row, "Note");
    sphere->mResCost = Float(row, "ResCost");
    sphere->mX = Float(row, "X");
    sphere->mY = Float(row, "Y");
    const std::string icon = Text(row, "Ico");
    sphere->mIcon = icon.empty() ? -1 : FindIconCell(icon.c_str());
  }
  // A second pass, because HasAncestor follows links through gSpheres and a parent may stand in a
  // later row than its child.
  for (size_t i = 0; i < order.size(); ++i) {
    const CSTable& row = *TechSpheresRowAt(order[i]);
    ResearchSphere& sphere = *gSpheres[i];
    for (const char* column : {"Parent0", "Parent1"}) {
      const std::string parent = Text(row, column);
      if (parent.empty()) continue;
      // The new link closes a cycle when this sphere is already an ancestor of p. If sphere 3 has
      // 5 as a parent, then 5 naming 3 is refused, and so is a sphere naming itself.
      const int p = FindSphereByName(parent);
      if (p < 0) {
        std::fprintf(stderr, "TechSpheres: \"%s\" names \"%s\" as its parent, which is no sphere; left out\n",
                     sphere.mName.c_str(), parent.c_str());
      } else if (HasAncestor(p, static_cast<int>(i))) {
        std::fprintf(stderr, "TechSpheres: \"%s\" under \"%s\" would close a cycle; left out\n",
                     sphere.mName.c_str(), parent.c_str());
      } else {
        sphere.mParents.push_back(p);
      }
    }
  }
  // One pass over the tech list hands each item to its sphere.
  for (const TechItem* item : GetTechList())
    if (ResearchSphere* sphere = SphereAt(item->mSphere)) sphere->mProjects.push_back(item->mIndex);
  for (ResearchSphere* sphere : gSpheres) {
    // Stable, so equal SphereOrder values keep tech-list order on every machine.
    std::stable_sort(sphere->mProjects.begin(), sphere->mProjects.end(),
                     [](int a, int b) { return TechAt(a)->mSphereOrder < TechAt(b)->mSphereOrder; });
  }
  // A sphere without projects can never open; nothing waits on it. The
  // spheres waiting on each are listed once, in sphere order.
  std::vector<std::vector<ResearchSphere*>> waiting(gSpheres.size());
  // Spheres are visited in order, so one that names a parent twice would be added twice in a row;
  // comparing with the last entry is enough.
  for (ResearchSphere* other : gSpheres)
    for (int32_t p : other->mParents)
      if (waiting[size_t(p)].empty() || waiting[size_t(p)].back() != other) waiting[size_t(p)].push_back(other);
  for (ResearchSphere* sphere : gSpheres) {
    if (!sphere->mProjects.empty()) continue;
    std::fprintf(stderr, "TechSpheres: \"%s\" has no projects; it stays closed\n", sphere->mName.c_str());
    // The waiting spheres lose this link without taking over the empty sphere's own parents.
    for (ResearchSphere* other : waiting[size_t(sphere->mNumber)]) {
      std::fprintf(stderr, "TechSpheres: \"%s\" no longer waits on \"%s\"\n", other->mName.c_str(),
                   sphere->mName.c_str());
      auto& parents = other->mParents;
      parents.erase(std::remove(parents.begin(), parents.end(), sphere->mNumber), parents.end());
    }
  }
  // Costs depend on each project's place in its sphere, so this has to follow the sort.
  DistributeCosts(kTotalCost);
}

void ResearchSphere::DistributeCosts(float total) {
  const int navigation = FindSphereByName("Navigation");
  float sum = 0.0f;
  for (const ResearchSphere* sphere : gSpheres) {
    const size_t n = sphere->mProjects.size();
    for (size_t j = 0; j < n; ++j) {
      TechItem* item = TechAt(sphere->mProjects[j]);
      // f runs from 0 at the first project to 1 at the last, so later projects cost more. With
      // mResCost 1 and three projects, base is 0.25, 0.375 and 0.5, which gives costs of about
      // 2.4, 5.0 and 8.6 before the scaling.
      const float f = n >= 2 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.5f;
      const float base = (sphere->mResCost + f) * 0.25f;
      float cost = (base * base * 99.0f + 1.0f) / static_cast<float>(n);
      if (item->mEnc >= 300 || sphere->mNumber == navigation) cost *= 0.25f;
      item->mResCost = cost;
      sum += cost;
    }
  }
  // The division below needs a sum above zero. One common factor makes the costs add up to total
  // and keeps their proportions.
  if (sum <= 0.0f) return;
  for (const ResearchSphere* sphere : gSpheres)
    for (int32_t p : sphere->mProjects) TechAt(p)->mResCost *= total / sum;
}

bool ResearchSphere::IsLocked(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || sphere->mProjects.empty()) return true;
  const int first = sphere->mProjects.front();
  if (!Researched(first) && !Available(first)) return true;
  // n is a valid sphere here, so a special name that was not found, held as -1, matches none.
  const SpecialNames& special = Special();
  if (n == special.mEngineering) return false;
  // Without a "Rifle" in the data the BioTech sphere follows the general rule.
  if (n == special.mBioTech && special.mRifle >= 0) return !Researched(special.mRifle);
  if (n == special.mLander || n == special.mScience) return !PlayerIsFlag(16);
  return !PlayerIsFlag(15);
}

bool TechItem::ModuleRequirementMet() const {
  if (mType != TT_MODULE) return true;
  if (CountActiveBaseModulesOfType(mIndex) > 0) return true;
  const SpecialNames& s = Special();
  // Without an active module of its own type, each of these three is satisfied by its substitute:
  // a Factory serves for an Engineering Bay. The tests for -1 leave out pairs the data lacks.
  const std::pair<int, int> kSubstitutes[3] = {
      {s.mHydroponics, s.mBiodome}, {s.mEngineeringBay, s.mFactory}, {s.mDock, s.mPlatform}};
  for (const auto& [module, substitute] : kSubstitutes)
    if (module >= 0 && mIndex == module && substitute >= 0) return CountActiveBaseModulesOfType(substitute) > 0;
  return false;
}

// Calls GetState for the parents, which calls back here, so the answer climbs the graph. A sphere
// without parents passes.
bool ResearchSphere::ParentsComplete(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere) return false;
  DepthGuard guard;
  if (guard.TooDeep()) return false;
  for (int p : sphere->mParents)
    if (GetState(p) != kComplete) return false;
  return true;
}

// In a sphere that is not locked the last project alone decides completion. It is tested before
// the parents, so a finished sphere stays complete even when a parent is not.
int ResearchSphere::GetState(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || IsLocked(n)) return kUnavailable;
  if (Researched(sphere->mProjects.back())) return kComplete;
  return ParentsComplete(n) ? kOpen : kUnavailable;
}

// A sphere is blocked by a blocked parent or by a researched module project whose requirement is
// not met. One whose parents are incomplete answers false: it is unavailable, not blocked.
bool ResearchSphere::IsBlocked(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || !ParentsComplete(n)) return false;
  DepthGuard guard;
  if (guard.TooDeep()) return true;
  for (int p : sphere->mParents)
    if (IsBlocked(p)) return true;
  for (int32_t project : sphere->mProjects) {
    const TechItem* item = TechAt(project);
    // The unbroken run of researched projects from the front is what counts; with the first and
    // third researched and the second not, a missing module of the third does not block.
    if (!item->mResearched) break;
    if (!item->ModuleRequirementMet()) return true;
  }
  return false;
}

int ResearchSphere::CountResearched(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere) return 0;
  return static_cast<int>(std::count_if(sphere->mProjects.begin(), sphere->mProjects.end(), Researched));
}

int ResearchSphere::FindUnbuiltModuleProject(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere) return -1;
  for (int32_t project : sphere->mProjects)
    if (TechAt(project)->mResearched && !TechAt(project)->ModuleRequirementMet()) return project;
  return -1;
}

// The project returned may still be unavailable, so callers that hand out work test it with
// Available.
int ResearchSphere::FindNextProject(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere || IsBlocked(n) || !ParentsComplete(n)) return -1;
  for (int32_t project : sphere->mProjects)
    if (!Researched(project)) return project;
  return -1;
}

int ResearchSphere::IndexOfProject(int n, int item) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere) return -1;
  auto it = std::find(sphere->mProjects.begin(), sphere->mProjects.end(), item);
  return it == sphere->mProjects.end() ? -1 : static_cast<int>(it - sphere->mProjects.begin());
}

// Tests the conditions itself instead of calling CurrentProjectOf, which asks Outranked and so
// would come back here without end.
bool ResearchSphere::AnyUrgentOpen() {
  for (const ResearchSphere* sphere : gSpheres) {
    if (sphere->mPriority != 4 || GetState(sphere->mNumber) != kOpen || IsBlocked(sphere->mNumber)) continue;
    if (Available(FindNextProject(sphere->mNumber))) return true;
  }
  return false;
}

bool TechItem::IsCurrentProject() const { return mSphere >= 0 && CurrentProjectOf(mSphere) == mIndex; }

bool ResearchSphere::IsResearching(int n) { return n >= 0 && CurrentProjectOf(n) >= 0; }

// Appends to the list, so it should come in empty. A paused sphere's project stays in it with
// share 0 as long as another has weight and none is urgent.
void ResearchSphere::BuildShares(ShareList& shares) {
  ShareList urgent;
  float total = 0.0f;
  for (const ResearchSphere* sphere : gSpheres) {
    if (IsLocked(sphere->mNumber)) continue;
    const int p = FindNextProject(sphere->mNumber);
    if (!Available(p)) continue;
    if (sphere->mPriority == 4) urgent.emplace_back(p, 1.0f);
    const float weight = PriorityWeight(sphere->mPriority);
    shares.emplace_back(p, weight);
    total += weight;
  }
  // Urgent projects take all the effort, split evenly: two get 0.5 each. Otherwise weights are
  // divided by their sum, so one each of Low, Normal and High, 1.6 together, get 0.0625, 0.3125
  // and 0.625.
  if (!urgent.empty()) {
    shares = urgent;
    for (auto& share : shares) share.second = 1.0f / static_cast<float>(urgent.size());
  } else if (total < 1e-9f) {
    shares.clear();
  } else {
    for (auto& share : shares) share.second /= total;
  }
}

void ResearchSphere::PriorityMenu(int n, std::string* label) {
  ResearchSphere* sphere = SphereAt(n);
  if (!sphere) return;
  // With a label this just fills in the menu text, and leaves it alone for a sphere that is not
  // open. Without one it carries out the click.
  if (label) {
    if (GetState(n) == kOpen) *label = MakeSmallIconTag(9) + " Adjust Priority";
    return;
  }
  gSelectedSphere = n;
  sphere->mNew = false;
  // Steps through the five priorities and from 4 back to 0; a complete sphere goes to 2.
  sphere->mPriority = GetState(n) == kComplete ? 2 : (sphere->mPriority + 1) % kPriorityCount;
}

int GetSelectedSphere() { return gSelectedSphere; }
int GetHoveredSphere() { return gHoveredSphere; }
void SetHoveredSphere(int n) { gHoveredSphere = n; }

// gSelectedSphere has to be set before ShownTech, which reads it. A sphere without projects gives
// -1 there, and with no item found SelectTech leaves the sphere chosen here.
void ResearchSphere::SelectSphere(int n) {
  gSelectedSphere = n;
  if (ResearchSphere* sphere = SphereAt(n)) sphere->mNew = false;
  SelectTech(ShownTech());
}

int ResearchSphere::ShownTech() {
  const ResearchSphere* sphere = SphereAt(gSelectedSphere);
  if (!sphere || sphere->mProjects.empty()) return -1;
  switch (GetState(gSelectedSphere)) {
    case kComplete: return sphere->mProjects.back();
    case kUnavailable: return sphere->mProjects.front();
    default: {
      // A researched module still to be built comes first, since it can hold up the next project.
      const int module = FindUnbuiltModuleProject(gSelectedSphere);
      return module >= 0 ? module : FindNextProject(gSelectedSphere);
    }
  }
}

void SelectTech(int item) {
  SetSelectedTech(item);
  const TechItem* tech = TechAt(item);
  if (!tech) return;
  gSelectedSphere = tech->mSphere;
  if (ResearchSphere* sphere = SphereAt(tech->mSphere)) sphere->mNew = false;
}

void ResearchSphere::ResetAll() {
  for (ResearchSphere* sphere : gSpheres) {
    sphere->mNew = true;
    sphere->mPriority = 2;
    sphere->mSparkLevel = sphere->mGlowLevel = 0.0f;
  }
}

float ResearcherRate() {
  const PlayerLinks* player = PlayerLinks::Get();
  return player ? player->ResearcherRate() : 0.0f;
}

// Stored points add at most five times the step's own output: with a = 2, a store of 30 gives 2 +
// 10 = 12 and a store of 4 gives 6. The store is read here and not reduced.
float ResearchPointsForStep(float length) {
  const PlayerLinks* player = PlayerLinks::Get();
  const float a = ResearcherRate() * length * kResearchRateFactor;
  const float stored = player ? player->StoredResearch() : 0.0f;
  return a + std::min(stored, 5.0f * a);
}
