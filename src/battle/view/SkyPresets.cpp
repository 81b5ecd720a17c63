/*
 * Keeps the sky's lighting records and brings cloud shading, cloud textures and environment
 * presets into line with the current one. Records fills one static table and offers its fields to
 * the tweak registry. Update rewrites the Dynamic record from two of its neighbours, while
 * BindCloudConstants and SyncSkyTextures read whatever CurrentRecord returns, so under Dynamic
 * they show the state of the last Update. SeasonWatch uses none of the records; it only times how
 * long the season factor has stood away from a remembered value.
 */
#include "battle/view/SkyPresets.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/tweaks/Tweaks.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "terrain/view/EnvPresets.h"

namespace SkyPresets {

namespace {
constexpr const char* kDynamicEnvironment = "CityDynamic";
}  // namespace

namespace {

// Takes a direction of any length except zero, as it divides by that length: (-0.2, 0.6, -0.4)
// becomes about (-0.27, 0.80, -0.53).
void Set3(float* out, float x, float y, float z) {
  const float n = std::sqrt(x * x + y * y + z * z);
  out[0] = x / n, out[1] = y / n, out[2] = z / n;
}
void Set4(float* out, float r, float g, float b, float a) { out[0] = r, out[1] = g, out[2] = b, out[3] = a; }

void Offer(SkyRecord& r, const char* name) {
  static const float kLo1[4] = {0, 0, -20, 0}, kHi1[4] = {1, 1, 20, 1};
  static const float kLo2[4] = {0, 0, 0, 0}, kHi2[4] = {1, 1, 1, 1};
  const std::string base = std::string("als.") + name + ".";
  // The registry keeps the names it is given.
  static std::array<std::array<std::string, 8>, kRecords> names;
  // Each call takes the next set of names. Records makes exactly kRecords calls, so no set is
  // reused; a further call would overwrite the first record's names while the registry still holds
  // them.
  static int n = 0;
  std::array<std::string, 8>& k = names[size_t(n++ % kRecords)];
  const char* fields[8] = {"hdir", "bdir", "hcol", "bcol", "fcol", "hilight", "Param1", "Param2"};
  for (int i = 0; i < 8; ++i) k[size_t(i)] = base + fields[i];
  Tweaks::AddDir(k[0].c_str(), r.hdir);
  Tweaks::AddDir(k[1].c_str(), r.bdir);
  Tweaks::AddColour(k[2].c_str(), r.hcol);
  Tweaks::AddColour(k[3].c_str(), r.bcol);
  Tweaks::AddColour(k[4].c_str(), r.fcol);
  Tweaks::AddColour(k[5].c_str(), r.hilight);
  Tweaks::AddParam(k[6].c_str(), r.param1, kLo1, kHi1, "hdim", "ihdim", "bshift", "bStars");
  Tweaks::AddParam(k[7].c_str(), r.param2, kLo2, kHi2, "bStorm", "y", "z", "spare");
}

}  // namespace

const std::array<const char*, kRecords>& Names() {
  static const std::array<const char*, kRecords> names = {"Day", "Dawn", "Night", "Dynamic", "Orbit", "Storm"};
  return names;
}

// Writes only the fields its case names and leaves the rest, so it expects a freshly constructed
// record. Dawn, for instance, keeps the default bshift of 20 where day sets 12. An unknown kind
// changes only ihdim.
void Fill(SkyRecord& r, int kind) {
  switch (kind) {
    case 0:  // the city by day
      r.environment = "CityDay";
      r.textures[0] = r.textures[1] = "Clouds/MapCloud.bmp";
      Set3(r.hdir, 0.3f, 0.4f, -0.87f);
      Set3(r.bdir, -0.2f, -0.1f, 1.0f);
      Set4(r.hcol, 1.0f, 0.98f, 0.92f, 1);
      Set4(r.bcol, 0.55f, 0.62f, 0.72f, 1);
      Set4(r.fcol, 0.62f, 0.7f, 0.8f, 1);
      Set4(r.hilight, 0.35f, 0.33f, 0.3f, 1);
      r.param1[2] = 12.0f;
      r.param1[0] = 0.4f;
      break;
    case 1:  // dawn
      r.environment = "SkyDawn";
      r.textures[0] = r.textures[1] = "Clouds/MapCloud1.bmp";
      Set3(r.hdir, 0.9f, 0.1f, -0.3f);
      Set3(r.bdir, -0.5f, 0.0f, 1.0f);
      Set4(r.hcol, 1.0f, 0.72f, 0.48f, 1);
      Set4(r.bcol, 0.42f, 0.36f, 0.5f, 1);
      Set4(r.fcol, 0.7f, 0.52f, 0.46f, 1);
      Set4(r.hilight, 0.5f, 0.3f, 0.2f, 1);
      r.param1[0] = 0.4f;
      break;
    case 2:  // the city by night: the orbit's values
    case 4:  // the orbit
      r.environment = kind == 2 ? "CityNight" : "Orbit";
      r.textures[0] = r.textures[1] = "Clouds/MapCloud1.bmp";
      Set3(r.hdir, -0.2f, 0.6f, -0.4f);
      Set3(r.bdir, 0.0f, 0.0f, 1.0f);
      Set4(r.hcol, 0.5f, 0.6f, 0.85f, 1);
      Set4(r.bcol, 0.08f, 0.1f, 0.18f, 1);
      Set4(r.fcol, 0.1f, 0.12f, 0.2f, 1);
      Set4(r.hilight, 0.15f, 0.2f, 0.35f, 1);
      r.param1[0] = 0.4f;
      r.param1[3] = 1.0f;
      break;
    case 3:  // dawn's light directions only
      r.environment = "SkyDawn";
      Set3(r.hdir, 0.9f, 0.1f, -0.3f);
      Set3(r.bdir, -0.5f, 0.0f, 1.0f);
      break;
    default: break;
  }
  // ihdim is the complement of hdim: 0.4 gives 0.6, and kind 3, which keeps the default hdim of 1,
  // gets 0.
  r.param1[1] = 1.0f - r.param1[0];
}

// Leaves the textures and environment name of out as they were. t is not clamped, so values
// outside 0..1 extrapolate.
void Blend(SkyRecord& out, float t, const SkyRecord& a, const SkyRecord& b) {
  auto mix = [t](float* o, const float* x, const float* y, int n) {
    for (int i = 0; i < n; ++i) o[i] = x[i] + (y[i] - x[i]) * t;
  };
  mix(out.hdir, a.hdir, b.hdir, 3);
  mix(out.bdir, a.bdir, b.bdir, 3);
  for (float* d : {out.hdir, out.bdir}) {
    const float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Opposite directions can cancel out midway; such a near-zero result is left unscaled rather
    // than divided by almost nothing.
    if (n > 1e-6f) d[0] /= n, d[1] /= n, d[2] /= n;
  }
  mix(out.hcol, a.hcol, b.hcol, 4);
  mix(out.bcol, a.bcol, b.bcol, 4);
  mix(out.fcol, a.fcol, b.fcol, 4);
  mix(out.hilight, a.hilight, b.hilight, 4);
  mix(out.param1, a.param1, b.param1, 4);
  mix(out.param2, a.param2, b.param2, 4);
  out.blend = t;
}

std::array<SkyRecord, kRecords>& Records() {
  static std::array<SkyRecord, kRecords> records = [] {
    std::array<SkyRecord, kRecords> r;
    // Day, dawn, night, dynamic (dawn's directions), orbit, storm (the
    // orbit's, darkened by its storm value).
    const int kinds[kRecords] = {0, 1, 2, 3, 4, 4};
    for (int i = 0; i < kRecords; ++i) Fill(r[size_t(i)], kinds[i]);
    // Storm is filled as the orbit and differs from it only in this bStorm value.
    r[kStorm].param2[0] = 0.6f;
    return r;
  }();
  static bool offered = false;
  // Offering waits until the static table exists, because Offer passes on addresses inside the
  // records and the lambda's own array is a local.
  if (!offered) {
    offered = true;
    for (int i = 0; i < kRecords; ++i) Offer(records[size_t(i)], Names()[size_t(i)]);
  }
  return records;
}

int& Current() {
  static int current = kDynamic;
  return current;
}

const SkyRecord& CurrentRecord() {
  const int i = Current();
  // Callers can write any number through Current(), so an index out of range falls back to the
  // Dynamic record.
  return Records()[size_t(i >= 0 && i < kRecords ? i : kDynamic)];
}

void Update(float s) {
  std::array<SkyRecord, kRecords>& r = Records();
  // hdim can be changed after the fill, through its tweak for one, so the complement is renewed
  // for every record before any blending.
  for (SkyRecord& record : r) record.param1[1] = 1.0f - record.param1[0];
  if (Current() != kDynamic || !std::isfinite(s)) return;
  // s = 0.25 is halfway from Night to Dawn and s = 0.75 halfway from Dawn to Day. At 0.5 both
  // formulas give pure Dawn, so the change of pair makes no jump.
  const bool night = s < 0.5f;
  const float t = night ? 2.0f * s : 2.0f * s - 1.0f;
  const SkyRecord& from = r[night ? kNight : kDawn];
  const SkyRecord& to = r[night ? kDawn : kDay];
  Blend(r[kDynamic], t, from, to);
  r[kDynamic].param1[1] = 1.0f - r[kDynamic].param1[0];
  // The environment presets follow under the dynamic preset's name.
  EnvPresets::Blend(t, kDynamicEnvironment, from.environment, to.environment);
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

void SyncSkyTextures() {
  Texturehandler* h = Texturehandler::Get();
  if (!h) return;
  const SkyRecord& r = CurrentRecord();
  const int slots[2] = {TEX_MAP_CLOUD, TEX_MAP_CLOUD1};
  for (int i = 0; i < 2; ++i) {
    const std::string& want = r.textures[i];
    // Fill gives Dynamic no texture names, so with that record the slots keep what they hold.
    if (want.empty() || !EnvPresets::SafeTexturePath(want)) continue;
    const int id = h->gettextureid(slots[i]);
    // A slot that already holds the wanted file is skipped, which avoids setting it anew on every
    // call.
    if (id >= 0 && SameName(h->GetName(id), want)) continue;
    h->SetSlotTexture(slots[i], want.c_str());
  }
}

bool SeasonWatch::Step(float s, float dt) {
  if (!std::isfinite(s) || !std::isfinite(dt)) return false;
  // The comparison is with the remembered factor, not the last one seen, so a slow drift still
  // adds up. Coming back within 0.05 restarts the timer.
  if (std::fabs(s - remembered) <= 0.05f) {
    away = 0.0f;
    return false;
  }
  away += dt;
  // Exactly 1 s is not enough: with steps of 0.25 s the fifth one returns true. The initial -1
  // lies far from any factor in 0..1, so the first such factor is reported after the same wait.
  if (away <= 1.0f) return false;
  remembered = s;
  away = 0.0f;
  return true;
}

SeasonWatch& ReflectionWatch() {
  static SeasonWatch watch;
  return watch;
}

void BindCloudConstants() {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect) return;
  const SkyRecord& r = CurrentRecord();
  // The fourth components carry parameters in place of the colours' alphas: bshift goes with the
  // base direction, ihdim with the highlight colour and hdim with the base colour. Only hilight is
  // sent with its own alpha.
  const float hdir[4] = {r.hdir[0], r.hdir[1], r.hdir[2], 4.0f};
  const float bdir[4] = {r.bdir[0], r.bdir[1], r.bdir[2], r.param1[2]};
  const float hcol[4] = {r.hcol[0], r.hcol[1], r.hcol[2], r.param1[1]};
  const float bcol[4] = {r.bcol[0], r.bcol[1], r.bcol[2], r.param1[0]};
  const float fcol[4] = {r.fcol[0], r.fcol[1], r.fcol[2], 0.0f};
  effect->SetVector("CloudHDir", hdir);
  effect->SetVector("CloudBDir", bdir);
  effect->SetVector("CloudHCol", hcol);
  effect->SetVector("CloudBCol", bcol);
  effect->SetVector("CloudFogCol", fcol);
  effect->SetVector("CloudHilight", r.hilight);
}

}  // namespace SkyPresets
