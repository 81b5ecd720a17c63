/*
 * Measures how fast each weapon wears down a target in each armour by playing duels in a tight
 * loop of its own. Run hands RunMatrix two sources, which list the items and build the units, and
 * a stepper, which plays one duel to its end. RunMatrix seeds the duels and averages them into the
 * matrix; Summarise must then come before the CSV and the heat map, which read the sums and the
 * maximum it leaves. The duels borrow the current arena, battlefield and shot manager, so shots
 * and units are removed after each one.
 */
#include "devtools/trials/TestTrack.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "battle/ActorBrain.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"
#include "core/files/FileServices.h"
#include "core/math/Colour.h"
#include "core/math/NumberText.h"
#include "core/math/Random.h"
#include "effects/weapons/FXMgr.h"
#include "platform/os/CRand.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"

float TrackDistance = 61.0f;
bool TrackSortResults = true;
int32_t TrackHealth = 100;

namespace {

constexpr int kTrackClass = 15;
constexpr int kDuels = 20;
constexpr int kFirstSeed = 123;
constexpr float kStep = 0.02f;
constexpr float kDuelLength = 100.0f;
int gRuns = 0;

// Keeps the current battlefield's own units aside while the duels use it, so
// that the shots of a duel find only its two units, and gives them back.
class DuelField {
 public:
  // Swapping with the empty mKept takes the units out by pointer; none is copied or destroyed.
  DuelField() : mField(RBattlefield::Get()) {
    if (!mField) return;
    for (int i = 0; i < 3; ++i) mKept[i].swap(mField->mLists[i]);
  }
  // Leave must have run for the last duel by now: units still in the field's lists would be
  // swapped into mKept and dropped with it, and a vector of plain pointers deletes nothing.
  ~DuelField() {
    if (!mField) return;
    for (int i = 0; i < 3; ++i) mKept[i].swap(mField->mLists[i]);
  }
  DuelField(const DuelField&) = delete;
  DuelField& operator=(const DuelField&) = delete;

  void Enter(RActor* unit) {
    if (mField && unit) mField->AddActor(unit);
  }
  // The duel's units leave the field and are destroyed.
  void Leave() {
    if (!mField) return;
    // Units are deleted through list 0 alone and the other lists are only cleared, so a unit
    // standing in several lists is not deleted twice.
    for (RActor* unit : mField->mLists[0]) delete unit;
    for (auto& list : mField->mLists) list.clear();
  }

 private:
  RBattlefield* mField;
  std::vector<RActor*> mKept[3];
};

void ClearLiveShots() {
  if (FXMgr* fx = FXMgr::Get()) fx->ClearShots();
}

// A lone unit of the track's class: the group's followers go at once.
RActor* MakeLoneUnit(int side) {
  std::vector<RActor*> group;
  MakeActorGroup(group, BlankCrewUnit(), side, kTrackClass, -1, -1);
  RActor* leader = group.empty() ? nullptr : group[0];
  for (size_t i = 1; i < group.size(); ++i) delete group[i];
  // The leader's links to the followers just deleted would dangle, so they are cleared.
  if (leader) leader->mGroup[1] = leader->mGroup[2] = nullptr;
  return leader;
}

// Current and maximum health start equal, because RunMatrix takes their difference as the damage
// done. The makers call this last, so TrackHealth stands whatever the steps before it set.
void SetTrackHealth(RActor& unit) { unit.mHealth = unit.mHealthMax = static_cast<float>(TrackHealth); }

std::string Number(float value) { return FloatToString(value, 4); }

float Average(float sum, size_t count) { return count ? sum / static_cast<float>(count) : 0.0f; }

// The order of the entries by ascending sum, equal sums in source order.
std::vector<size_t> SortedOrder(const std::vector<TrackEntry>& list) {
  // The result maps new positions to old ones: sums 5, 2, 2 give 1, 2, 0, so the entry that was at
  // 1 comes first.
  std::vector<size_t> order(list.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return list[a].sum < list[b].sum; });
  return order;
}

}  // namespace

int NthTechOfType(int type, int n) {
  if (n < 0) return -1;
  const int count = TechCount();
  for (int i = 0; i < count; ++i) {
    const TechItem* item = TechAt(i);
    // n counts down only on items of the right type, since && stops before n-- for the others.
    // With n = 1 and matches at 4 and 9, index 4 lowers n to 0 and index 9 is returned.
    if (item && item->mType == type && n-- == 0) return i;
  }
  return -1;
}

RActor* MakeTrackShooter(int32_t techIndex) {
  RActor* unit = MakeLoneUnit(1);
  if (!unit) return nullptr;
  if (unit->mBrain) unit->mBrain->mDeeds->AddWeapon(techIndex, -1);
  unit->InitStats();
  SetTrackHealth(*unit);
  return unit;
}

RActor* MakeTrackTarget(int32_t techIndex) {
  RActor* unit = MakeLoneUnit(2);
  if (!unit) return nullptr;
  unit->InitStats();
  unit->SetArmourItem(techIndex);
  SetTrackHealth(*unit);
  return unit;
}

bool TrackWeaponSource(int n, std::string& name, RActor** actor, int32_t& techIndex) {
  techIndex = NthTechOfType(TT_WEAPON, n);
  const TechItem* item = TechAt(techIndex);
  if (techIndex < 0 || !item) return false;
  name = item->mName;
  if (actor) *actor = MakeTrackShooter(techIndex);
  return true;
}

bool TrackArmourSource(int n, std::string& name, RActor** actor, int32_t& techIndex) {
  if (n == 0) {
    name = "None";
    techIndex = -1;
  } else {
    // Armours start at n = 1 because 0 is taken by "None", so n = 1 asks for armour 0.
    techIndex = NthTechOfType(TT_ARMOR, n - 1);
    const TechItem* item = TechAt(techIndex);
    if (techIndex < 0 || !item) return false;
    name = item->mName;
  }
  if (actor) *actor = MakeTrackTarget(techIndex);
  return true;
}

// Works along x alone and takes the target to stand at x = 0, as RunMatrix places it, so -p.x is
// the distance left. If a unit or the shooter's brain is missing, elapsed stays as it was, and
// RunMatrix then adds nothing for the duel.
void TrackApproach(TrackDuel& duel) {
  RActor* shooter = duel.shooter;
  RActor* target = duel.target;
  if (!shooter || !target || !shooter->mBrain) return;
  ActorBrain& brain = *shooter->mBrain;
  DeedSet& deeds = *brain.mDeeds;
  brain.mTarget = target;
  while (duel.elapsed < kDuelLength && target->IsAlive()) {
    // Time advances before the step is played, so a duel that takes even one step has a non-zero
    // elapsed to divide by.
    duel.elapsed += kStep;
    Vec3 p = shooter->Position();
    const float reach = deeds.MaxRange();
    const float approach = deeds.ClosingRange();
    if (p.x < -reach) {
      // With a reach of 20 and a closing range of 25, the shooter sprints at x = -35, closes in at
      // -22 and stands firing from -20 on.
      brain.mState = p.x < -approach ? BS_SPRINT : BS_CLOSE_IN;
      p.x += shooter->GetMoveSpeed() * kStep;
      shooter->SetPosition(p);
    } else {
      brain.mState = BS_ENGAGE_A;
      // In range the shooter fires whenever its weapon is ready; its shots
      // fly and strike as a battle's would, one step at a time.
      if (Deed* weapon = deeds.BestWeapon(); weapon && weapon->IsReady() && shooter->mVisual)
        brain.AimShot(weapon, target);
    }
    // Deeds and shots advance in walking steps as well as firing ones, and after the shot, so a
    // shot fired in this step already gets its first update here.
    deeds.Tick(kStep);
    if (FXMgr* fx = FXMgr::Get()) fx->Update(kStep);
  }
}

std::string TimeStampedPath(const std::string& base, const std::string& extension, const std::tm& when) {
  char stamp[32];
  // tm_mon counts from 0, hence the + 1, and tm_year from 1900, so a value of 105 prints as 05.
  // The stamp is 18 characters long and fits the buffer with its terminator.
  std::snprintf(stamp, sizeof stamp, " %02d-%02d-%02d %02d-%02d-%02d", when.tm_mon + 1, when.tm_mday,
                when.tm_year % 100, when.tm_hour, when.tm_min, when.tm_sec);
  return base + stamp + extension;
}

std::string TimeStampedPath(const std::string& base, const std::string& extension) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TimeStampedPath(base, extension, local);
}

uint32_t HeatColour(float result, float maxResult) {
  // At half the maximum red is already full, with green at 0.5 and blue at 0.25; the maximum
  // itself gives white.
  const float l = maxResult > 0.0f ? result / maxResult : 0.0f;
  return ColourToARGB(Vec4{std::clamp(2.0f * l, 0.0f, 1.0f), std::clamp(l, 0.0f, 1.0f),
                           std::clamp(l * l, 0.0f, 1.0f), 1.0f});
}

void TestTrack::Run() {
  // Set before RunMatrix, which reads it for the shooter's starting place and, through
  // HeatMapPath, for the bitmap's name. It keeps this value after the run.
  TrackDistance = 35.0f;
  const std::string path = UserDataPath(TimeStampedPath("Out/TestTrack/WeaponsVSArmorsT2K", ".csv"));
  TestTrack track;
  track.RunMatrix(path, TrackWeaponSource, TrackArmourSource, TrackApproach);
  std::printf("Test track: %zu weapons x %zu armours written to %s\n", track.rows.size(), track.cols.size(),
              path.c_str());
  ++gRuns;
}

int TestTrack::RunCount() { return gRuns; }

float TestTrack::Result(int col, int row) const {
  if (col < 0 || row < 0 || col >= results.mWidth || row >= results.mHeight) return 0.0f;
  // Row-major: in a matrix 5 wide, column 2 of row 1 is element 7.
  return results.Data()[static_cast<size_t>(row) * static_cast<size_t>(results.mWidth) + static_cast<size_t>(col)];
}

void TestTrack::RunMatrix(const std::string& path, TrackSource rowSource, TrackSource colSource,
                          TrackStepper stepper) {
  RArena* arena = RArena::Get();
  // Kept to be given back at the end, since the duels force the flag on.
  const uint8_t fightBefore = arena ? arena->mFightFlag : 0;
  if (arena) {
    arena->mSimulationFlag = 1;
    // The duels' shots strike only while a fight runs.
    arena->mFightFlag = 1;
  }
  // Asks the source for n = 0, 1, 2 and so on until it returns false. The null actor pointer means
  // that no units are built for the listing.
  const auto fill = [](std::vector<TrackEntry>& list, TrackSource source) {
    list.clear();
    TrackEntry entry;
    for (int n = 0; source(n, entry.name, nullptr, entry.techIndex); ++n) {
      entry.index = n;
      list.push_back(entry);
    }
  };
  fill(rows, rowSource);
  fill(cols, colSource);
  results.Resize(static_cast<int32_t>(cols.size()), static_cast<int32_t>(rows.size()));
  if (results.HasPixels()) std::fill_n(results.Data(), cols.size() * rows.size(), 0.0f);

  {
    // The block ends this object's life before the results are written, and with that the
    // battlefield has its own units back.
    DuelField field;
    std::string name;
    int32_t tech = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
      for (size_t j = 0; j < cols.size(); ++j) {
        // Each pair starts again from the same seed, so all pairs go through the same twenty seeds
        // and a pair's seeds do not depend on those fought before it.
        int32_t seed = kFirstSeed;
        float sum = 0.0f;
        for (int duel = 0; duel < kDuels; ++duel) {
          ClearLiveShots();
          // The C generator turns one seed into the next, the first call being given 123 * 173 =
          // 21279. The product is unsigned, so a large seed wraps instead of overflowing. Seeding
          // comes before the units are built, so random draws made while building them repeat as
          // well.
          os::CSRand(static_cast<unsigned>(seed) * 173u);
          seed = os::CRand();
          SeedGameRand(seed);
          RActor* shooter = nullptr;
          RActor* target = nullptr;
          rowSource(rows[i].index, name, &shooter, tech);
          colSource(cols[j].index, name, &target, tech);
          if (shooter && target) {
            shooter->mEnemy = false;
            target->mEnemy = true;
            shooter->SetPosition(Vec3(-TrackDistance, 0.0f, 0.0f));
            target->SetPosition(Vec3(0.0f, 0.0f, 0.0f));
            // From here the field holds the units and Leave destroys them; until now they belong
            // to this loop.
            field.Enter(shooter);
            field.Enter(target);
            TrackDuel state{static_cast<int32_t>(j), static_cast<int32_t>(i), 0.0f, shooter, target};
            stepper(state);
            // Damage per second: a target of 100 health felled in 12.5 s adds 8, one left with 70
            // after 100 s adds 0.3.
            if (state.elapsed > 0.0f) sum += (target->mHealthMax - target->mHealth) / state.elapsed;
            // Shots still in flight go before Leave deletes the units they were fired by and at.
            ClearLiveShots();
            field.Leave();
          } else {
            // One of the two may have been made without the other; deleting a null pointer does
            // nothing.
            delete shooter;
            delete target;
          }
        }
        // Divides by all twenty duels, so a duel that could not be fought counts as 0.
        results.Data()[i * cols.size() + j] = sum / static_cast<float>(kDuels);
      }
    }
  }

  Summarise();
  WriteMatrix(path);
  CImageRGB image;
  HeatMap(image);
  if (image.HasPixels()) {
    const std::string bitmap = HeatMapPath();
    CreatePathFolders(bitmap);
    image.SaveBmp(bitmap.c_str());
  }
  ClearLiveShots();
  if (arena) {
    arena->mSimulationFlag = 0;
    arena->mFightFlag = fightBefore;
  }
}

void TestTrack::Summarise() {
  maxResult = 0.0f;
  // Starting from zero lets the totals be worked out again without adding to old ones.
  for (auto& e : rows) e.max = e.sum = 0.0f;
  for (auto& e : cols) e.max = e.sum = 0.0f;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < cols.size(); ++j) {
      const float f = Result(static_cast<int>(j), static_cast<int>(i));
      rows[i].max = std::max(rows[i].max, f);
      cols[j].max = std::max(cols[j].max, f);
      maxResult = std::max(maxResult, f);
      rows[i].sum += f;
      cols[j].sum += f;
    }
  }
  if (!TrackSortResults) return;
  const std::vector<size_t> rowOrder = SortedOrder(rows);
  const std::vector<size_t> colOrder = SortedOrder(cols);
  std::vector<TrackEntry> sortedRows, sortedCols;
  for (size_t i : rowOrder) sortedRows.push_back(rows[i]);
  for (size_t j : colOrder) sortedCols.push_back(cols[j]);
  // The reordered matrix is built in a separate buffer, because Result still reads the old one and
  // writing in place would overwrite values not yet moved.
  std::vector<float> sorted(rows.size() * cols.size());
  for (size_t i = 0; i < rowOrder.size(); ++i)
    for (size_t j = 0; j < colOrder.size(); ++j)
      sorted[i * cols.size() + j] = Result(static_cast<int>(colOrder[j]), static_cast<int>(rowOrder[i]));
  if (!sorted.empty()) std::copy(sorted.begin(), sorted.end(), results.Data());
  rows.swap(sortedRows);
  cols.swap(sortedCols);
}

void TestTrack::WriteMatrix(const std::string& path) const {
  std::string file;
  PrepareOutputFile(file, path, false);
  std::string line = ",Av";
  for (const TrackEntry& c : cols) line += "," + c.name;
  // The line is passed as an argument, so a percent sign in an item's name is not taken for a
  // format.
  AppendToFile(file, "%s\n", line.c_str());
  line = "Av,";
  // A column has one result per row, so its sum is divided by the number of rows; row averages
  // below divide by the number of columns.
  for (const TrackEntry& c : cols) line += "," + Number(Average(c.sum, rows.size()));
  AppendToFile(file, "%s\n", line.c_str());
  for (size_t i = 0; i < rows.size(); ++i) {
    line = rows[i].name + "," + Number(Average(rows[i].sum, cols.size()));
    for (size_t j = 0; j < cols.size(); ++j) line += "," + Number(Result(static_cast<int>(j), static_cast<int>(i)));
    AppendToFile(file, "%s\n", line.c_str());
  }
}

void TestTrack::HeatMap(CImageRGB& out) const {
  out.Clear();
  if (rows.empty() || cols.empty()) return;
  // Rounds up to a multiple of 8: 13 columns give 20 / 8 * 8 = 16, and 16 stay 16.
  const int32_t w = static_cast<int32_t>((cols.size() + 7) / 8 * 8);
  const int32_t h = static_cast<int32_t>((rows.size() + 7) / 8 * 8);
  out.Resize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = out.PixelAt(x, y);
      // Tested here because Result gives 0 outside the matrix, which would paint the margin black
      // like a real zero.
      if (static_cast<size_t>(x) < cols.size() && static_cast<size_t>(y) < rows.size()) {
        const uint32_t c = HeatColour(Result(x, y), maxResult);
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
      } else {
        p[0] = 0;
        p[1] = 64;
        p[2] = 0;
      }
    }
  }
}

std::string TestTrack::HeatMapPath() {
  char distance[32];
  // %g drops trailing zeros: 35 gives Img35.BMP and 12.5 gives Img12.5.BMP.
  std::snprintf(distance, sizeof distance, "%g", static_cast<double>(TrackDistance));
  return UserDataPath(std::string("Out/TestTrack/Img") + distance + ".BMP");
}
