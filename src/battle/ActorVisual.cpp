/*
 * Keeps what a battle unit shows on screen. A model kind, picked from the crew member's armour or
 * the unit's class, decides the textures, display scale and muzzle offset. Tick ages the clocks
 * and counters that hits, heals and shots set in between. MuzzlePoint starts from GetDrawPosition,
 * so a shot leaves the body where it is drawn, bob included, and it shares the gun side and recoil
 * fields between shots. The free functions work from plain numbers and need no unit.
 */
#include "battle/ActorVisual.h"

#include <cmath>

#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "core/math/Random.h"
#include "research/TechItem.h"

namespace {

// Class index -> model kind for units without a crew member.
constexpr int32_t kClassKinds[39] = {21, 22, 3,  1,  23, 24, 2,  25, 26, 10, 5,  7,  27, 13, 28, 13, 20, 29, 30, 31,
                                     8,  11, 33, 9,  34, 12, 39, 32, 4,  40, 40, 40, 0,  6,  15, 14, 16, 17, 18};

// Kinds 0..19 with a model name; null ones use "MdlBlank".
constexpr const char* kKindNames[20] = {"Soldier", "Eagle",  "Barbarian", "Ele",     "Black",  "Troll",  "MidSoldier",
                                        "Reanim",  "Cyborg", "Priest",    "Shaman",  nullptr,  "Seraph", nullptr,
                                        "Turret",  "Turret", "Efreet",    "Efreet",  "Efreet", "Efreet"};

// Kinds 21..40: paths under "Models/chars/".
constexpr const char* kKindPaths[20] = {
    "1_critter/critter",          "2_floater/floater",     "5_dragon/Dragon",          "6_goblin/goblin",
    "8_rider/rider",              "9_warlock/warlock",     "13_elf/elf",               "15_templar/templar",
    "18_golem/golem",             "19_black knight/black_knight", "20_harpie/harpie",  "22_dark angel/dark angel",
    "23_necromanser/necromancer", "25_acolyte/acolyte",    "33_noarmor/noarmor",       "35_medium_armor/medium",
    "36_exo/exo",                 "37_heavy_exo/heavy exo", "38_champion/champion",    "39_akrane_guardian/arkane_guardian"};

constexpr int32_t kDefaultBody = 35;

}  // namespace

int32_t CrewModelKind(int32_t icon) {
  switch (icon) {
    case 687: case 706: case 707: case 708: case 709: case 710: case 780:
      return 36;
    case 704: case 705: case 779:
      return 6;
    case 711:
      return 37;
    case 712: case 781:
      return 38;
    default:
      // No armour (icon 0 or 686) and any armour the list does not name
      // wear the default body, so a crew member always has a model.
      return kDefaultBody;
  }
}

int32_t ClassModelKind(int32_t classIndex) {
  if (classIndex < 0 || classIndex > 38) return -1;
  return kClassKinds[classIndex];
}

// Kinds 16 to 19 share slot 13. Whatever has no slot of its own, -1 included, falls back to slot
// 6, so the result is a usable slot even for a unit without a kind.
int32_t ModelKindSlot(int32_t kind) {
  if (kind >= 21 && kind <= 40) return kind;
  switch (kind) {
    case 1: case 3: case 5: case 11: case 12: case 13: case 14: case 15: case 20:
      return kind;
    case 16: case 17: case 18: case 19:
      return 13;
    default:
      return 6;
  }
}

int32_t StandbyModelKind(int32_t kind) {
  if (kind < 21 || kind > 40) return -1;
  if (kind == 21) return 3;
  if (kind == 22 || kind == 23) return 1;
  if (kind == 29) return 5;
  if (kind == 31 || kind == 32) return 11;
  return 6;
}

ActorVisual::ActorVisual(RActor* owner) : mOwner(owner) {
  // The low bit gives 0 or 1, and the later flips by xor keep the side in that range.
  mGunSide = static_cast<int32_t>(RandGameU32() & 1u);
  mIdleClock = RandGameFloat(1.0f);
  // The inputs keep the address of this object's own track, which stays valid because copying is
  // deleted.
  mGaitInputs.track = &mAnim;
  PickModelKind();
}

// The body runs before the members are destroyed, so the inputs and the track the gait points to
// still exist while it is freed.
ActorVisual::~ActorVisual() { DestroyGait(); }

void ActorVisual::PickModelKind() {
  if (!mOwner) return;
  if (mOwner->GetCrew()) {
    const int32_t armour = mOwner->GetArmourItem();
    const TechItem* item = armour >= 0 ? TechAt(armour) : nullptr;
    // A crew member with no armour, or with an index that finds no item, counts as icon 0 and gets
    // the default body.
    mModelKind = CrewModelKind(item ? item->mIcon : 0);
  } else {
    mModelKind = ClassModelKind(mOwner->mClassIndex);
  }
  PickTextures(mModelKind);
}

void ActorTexturePaths(int32_t kind, std::string& diffuse, std::string& normal) {
  if (kind >= 21 && kind <= 40) {
    const std::string path = kKindPaths[kind - 21];
    diffuse = "Models/chars/" + path + "_color.png";
    // The normal map is shared per folder: kind 30 takes "19_black knight/black_knight_color.png"
    // but "19_black knight/ambient_normals.png".
    const size_t slash = path.rfind('/');
    normal = slash == std::string::npos ? std::string() : "Models/chars/" + path.substr(0, slash) + "/ambient_normals.png";
    if (normal.empty()) normal = "Models/Blank_H.png";
    return;
  }
  if (kind < 0 || kind > 20) {
    diffuse.clear();
    normal.clear();
    return;
  }
  // Kind 20 lies past the end of the name table, so the range test must come before the lookup; it
  // shares "MdlBlank" with kinds 11 and 13.
  const std::string name = kind < 20 && kKindNames[kind] ? kKindNames[kind] : "MdlBlank";
  // The model table keeps no slot on the newer texture set, so every name
  // kind takes the older pair.
  diffuse = "Models/" + name + "Col.BMP";
  normal = "Models/" + name + "_H.BMP";
}

void ActorVisual::PickTextures(int32_t kind) { ActorTexturePaths(kind, mDiffuseName, mNormalName); }

void ActorVisual::Tick(float dt) {
  mFireTimer = std::max(0.0f, mFireTimer - dt);
  if (mOwner && mOwner->IsAlive()) {
    mIdleClock += dt;
    if (mIdleClock > 360.0f) mIdleClock -= 360.0f;
  } else {
    mDeathClock = std::min(mDeathClock + dt, 60.0f);
  }
  mSinceHit = std::min(mSinceHit + dt, 1000.0f);
  mSinceChange += dt;
  // The three counters clear together, once more than two seconds pass without healing or damage.
  if (mSinceChange > 2.0f) mHealCounter = mDamageCounter = mCritCounter = 0.0f;
}

void ActorVisual::AddHealing(float x) {
  // The negated test also turns away NaN, which would otherwise stick in the sum.
  if (!(x > 1e-9f)) return;
  mHealCounter += x;
  mSinceChange = 0.0f;
}

void ActorVisual::AddDamage(float x) {
  if (!(x > 1e-9f)) return;
  mDamageCounter += x;
  mSinceChange = 0.0f;
}

// Unlike healing and damage, this does not restart the two-second hold.
void ActorVisual::AddCritical(float x) { mCritCounter += x; }

void ActorVisual::ShieldFlash() {
  mFlashColour = 0xFF88DDFFu;
  mFlash = 1.0f;
}

void ActorVisual::CastFlash(int32_t kind) {
  mCastFlash = 1.0f;
  mCastKind = kind;
}

void ActorVisual::OnPlaced() {
  if (mOwner) mOwner->GetPosition(mHome);
  mAimDir = Vec3(0.0f, 0.0f, 0.0f);
  mAnim.current.position = RandFxFloat(1.0f);
}

float ActorVisual::DisplayScale() const {
  switch (mModelKind) {
    case 11: case 12: return 1.5f;
    case 5: return 1.25f;
    case 1: return 3.0f;
    case 3: return 2.0f;
    default: return 1.0f;
  }
}

float ActorVisual::MarkerHeight() const {
  if (mModelKind == 5 || mModelKind == 11 || mModelKind == 12) return 3.0f;
  if (mModelKind == 13) return 0.0f;
  return 2.75f;
}

void ActorVisual::GetDrawPosition(Vec3& out) const {
  out = Vec3(0.0f, 0.0f, 0.0f);
  if (!mOwner || !mOwner->mMotor) return;
  mOwner->mMotor->GetSmoothedPosition(out);
  Vec3 a(0.0f, 0.0f, 0.0f);
  if (mOwner->mClassIndex == 1) a = Vec3(1.0f, 1.0f, 3.0f);
  else if (mOwner->mKindFlags & AMK_HOVER) a = Vec3(0.5f, 0.5f, 1.0f);
  else if (mOwner->mKindFlags & AMK_FLY) a = Vec3(0.25f, 0.25f, 0.25f);
  else return;
  const float c = BattleClock::sElapsed;
  // The serial shifts the phase, so units on the same clock do not bob together.
  const float e = float(mOwner->mSerial);
  out.x += a.x * std::sin(17.77f * e + c);
  out.y += a.y * std::cos(1.3f * c + 11.77f * e);
  // The added 1 keeps the bob from going below the motor's height: class 1 rises by 0 to 6.
  out.z += a.z * (std::sin(0.6f * c + 3.77f * e) + 1.0f);
}

void ActorVisual::MuzzlePoint(Vec3& out, float value) {
  const int32_t cls = mOwner ? mOwner->mClassIndex : -1;
  // Classes 35 and 34 fire from the home point and return early, leaving the recoil and the fire
  // timer untouched.
  if (cls == 35) {
    mGunSide ^= 1;
    const float s = mGunSide == 1 ? -0.4f : 0.4f;
    out = Vec3(mHome.x + s * mAimDir.x, mHome.y + s * mAimDir.y, mHome.z + s * mAimDir.z);
    return;
  }
  if (cls == 34) {
    out = mHome;
    return;
  }
  Vec3 offset;
  if (mModelKind == 5) {
    offset = mGunSide == 1 ? Vec3(0.755f, -1.732f, 3.587f) : Vec3(1.791f, 0.923f, 3.949f);
    mRecoilSide = mGunSide == 1 ? 4.0f : -4.0f;
    mRecoilAmount = 1.0f;
    mGunSide ^= 1;
    mShotValue = value;
  } else if (mOwner && (mOwner->mKindFlags & (AMK_FLY | AMK_HOVER))) {
    offset = Vec3(0.0f, 0.5f, 0.0f);
  } else {
    offset = Vec3(2.554f, -0.487f, 3.294f);
    mRecoilSide = 1.0f;
    mRecoilAmount = 0.5f;
  }
  Vec3 f(1.0f, 0.0f, 0.0f);
  if (mOwner && mOwner->mMotor) mOwner->mMotor->GetFacing(f);
  const float len = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
  if (len > 1e-9f) f = Vec3(f.x / len, f.y / len, f.z / len);
  else f = Vec3(1.0f, 0.0f, 0.0f);
  // The horizontal right-hand vector of the facing; a positive offset y therefore goes left.
  // Facing +x, the offset (2.554, -0.487, 3.294) comes out unchanged and is then scaled to about
  // (1.53, -0.29, 1.98).
  const Vec3 s(f.y, -f.x, 0.0f);
  const Vec3 w(offset.x * f.x - offset.y * s.x, offset.x * f.y - offset.y * s.y, offset.x * f.z + offset.z);
  Vec3 p;
  GetDrawPosition(p);
  out = Vec3(p.x + 0.6f * w.x, p.y + 0.6f * w.y, p.z + 0.6f * w.z);
  mFireTimer = mShotValue;
}

void ActorVisual::CreateGait() {
  // An existing gait is kept, so repeated calls neither leak nor reset it.
  if (mPoseCache || mModelKind == 20 || mModelKind == 21) return;
  mPoseCache = new ProceduralGait(&mGaitInputs);
  mPoseCache->InitLegs();
}

void ActorVisual::DestroyGait() {
  delete mPoseCache;
  mPoseCache = nullptr;
}

void ActorVisual::MotorDebugHook() {
  if (mOwner && mOwner->mMotor) mOwner->mMotor->DebugDrawHook();
}

// Solves |d + velocity * t| = speed * t as a quadratic in t. A target 10 away, receding at 5 from
// a shot of speed 10, gives a = -75, b = 100, c = 100 and roots -0.67 and 2, so they meet 20 from
// the muzzle.
bool InterceptPoint(const Vec3& muzzle, const Vec3& at, const Vec3& velocity, float speed, Vec3& out) {
  out = at;
  const Vec3 d(at.x - muzzle.x, at.y - muzzle.y, at.z - muzzle.z);
  const float a = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z - speed * speed;
  const float b = 2.0f * (d.x * velocity.x + d.y * velocity.y + d.z * velocity.z);
  const float c = d.x * d.x + d.y * d.y + d.z * d.z;
  float t = -1.0f;
  // At equal speeds the square term vanishes, and dividing by it would fail; the linear rest has a
  // positive answer only when the target is closing in.
  if (std::fabs(a) < 1e-9f) {
    if (std::fabs(b) > 1e-9f) t = -c / b;
  } else {
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    const float r = std::sqrt(disc);
    const float t1 = (-b - r) / (2.0f * a), t2 = (-b + r) / (2.0f * a);
    // The sign of a decides which root is smaller, so they are sorted first.
    const float early = std::min(t1, t2), late = std::max(t1, t2);
    t = early > 0.0f ? early : late;
  }
  // Also rejects NaN and a target already at the muzzle, where t is 0; out still holds the
  // target's present position.
  if (!(t > 0.0f) || !std::isfinite(t)) return false;
  out = Vec3(at.x + velocity.x * t, at.y + velocity.y * t, at.z + velocity.z * t);
  return true;
}
