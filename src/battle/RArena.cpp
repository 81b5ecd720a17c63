#include "battle/RArena.h"

#include <cmath>

#include "strategy/base/Player.h"

namespace {
int gCurrentArena = 0;

// The open field's ground lies at the height of the arena's centre point,
// which is (90, 90, 4) until the city ring moves it.
constexpr float kOpenFieldHeight = 4.0f;

struct ArenaTable {
  RArena* slots[RArena::kCount] = {nullptr, nullptr};
  bool built = false;
  ~ArenaTable() { RArena::DestroyBoth(slots); }
};

ArenaTable& Table() {
  static ArenaTable table;
  return table;
}
}  // namespace

RArena::RArena() {
  // The terrain stays marked while it is being attached:
  // mTerrain.Attach(this);
  mTerrainFlag = 0;
}

RArena::~RArena() = default;

RArena* RArena::GetAt(int index) {
  ArenaTable& table = Table();
  if (!table.built) {
    table.built = true;
    CreateBoth(table.slots);
  }
  return index >= 0 && index < kCount ? table.slots[index] : nullptr;
}

RArena* RArena::Get() { return GetAt(gCurrentArena); }

int RArena::CurrentIndex() { return gCurrentArena; }

void RArena::SetCurrent(int index) { gCurrentArena = index; }

void RArena::CreateBoth(RArena** table) {
  for (int i = 0; i < kCount; ++i) {
    SetCurrent(i);
    table[i] = new RArena();
  }
  SetCurrent(0);
}

void RArena::DestroyBoth(RArena** table) {
  for (int i = 0; i < kCount; ++i) {
    SetCurrent(i);
    delete table[i];
    table[i] = nullptr;
  }
  SetCurrent(0);
}

float RArena::GroundHeightAt(const Vec3& p) const {
  if (const CCubeMap* map = Map()) return map->HeightAt(p);
  return kOpenFieldHeight;
}

int RArena::CellTypeAt(const Vec3& p) const {
  const CCubeMap* map = Map();
  if (!map) return 0;
  // Far-off or non-finite points are off the map; keep the cast defined.
  if (!(std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f)) return 4;
  return map->TypeAt(static_cast<int>(p.x), static_cast<int>(p.y));
}

bool RArena::IsBaseDefence() const {
  // return mBattle && mBattle->mDefence;
  return false;
}

bool RArena::BattleUndecided() const {
  // return mBattle && mBattle->mOutcome == 0;
  return false;
}

bool RArena::CanEvacuate() const {
  // && mGenCtx.mCity == 0
  return CPlayer::Get().IsFlag12();
}
