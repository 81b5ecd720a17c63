/*
 * Moves and draws the lander, then turns its movement into two trails. Render advances the clock,
 * builds the ship's placement on the matrix stack, draws the ship and keeps the resulting world
 * matrix. From that matrix it derives one trail point on each side, stores them in the two ring
 * buffers and lets all stored points drift. DrawTrails later reads those buffers through
 * TrailQuads, which only computes geometry. The tweak values, clock, matrix and trails are shared
 * by all of these functions.
 */
#include "terrain/view/ArenaShip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/math/Noise.h"
#include "models/anim/AnimTrack.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

float gShipPos[4] = {-2.844828f, 0.4310341f, -0.9482746f, 0.0f};
// Three angles in degrees, then the size, which Render multiplies by 4.5: 0.2263 gives a scale of
// about 1.02.
float gShipAng[4] = {-98.53448f, -19.39656f, -10.08621f, 0.2262931f};
// Measured in the ship's own axes, so the trail points turn and scale with it.
float gTrailPos[4] = {1.612069f, 0.0f, 0.0f, 0.0f};
double gClock = 0.0;
xm::Matrix gShipMatrix = xm::Identity();
ShipTrail gTrails[2];

// Each entry points at the live array above, so an edit takes effect at the next Render.
ArenaShip::Tweak gTweaks[3] = {
    {"arena.ShipPos", gShipPos, {-10, -10, -10, 0}, {10, 10, 10, 1}, {"X", "Y", "Z", nullptr}},
    {"arena.ShipAng", gShipAng, {-180, -180, -180, 0}, {180, 180, 180, 5}, {"RotX", "RotY", "RotZ", "Size"}},
    {"arena.TrailPos", gTrailPos, {-2, -2, -2, 0}, {2, 2, 2, 3}, {"X", "Y", "Z", "Size"}},
};

Vec3 V(float x, float y, float z) { return Vec3(x, y, z); }

// p + s d.
Vec3 Along(const Vec3& p, const Vec3& d, float s) { return V(p.x + s * d.x, p.y + s * d.y, p.z + s * d.z); }

}  // namespace

void ShipTrail::AddPoint(const Vec3& p, float effectDelta) {
  if (timer > 0.0f) {
    // The call that runs the timer out still stores nothing. With a delta of 0.016, a point is
    // therefore stored on every second call.
    timer -= effectDelta;
    return;
  }
  // While the ring fills, this is the first free slot. Once count is 128 it is the slot at head,
  // the oldest point, which is overwritten before head moves on to the next oldest.
  points[(count + head) % kPoints] = p;
  timer = 0.01f;
  if (count < kPoints) ++count;
  else head = (head + 1) % kPoints;
}

void ShipTrail::Drift(float dt, const Vec3& wind, bool parked) {
  float w = 20.0f;
  // An empty trail starts at -1 and skips the loop. Counting down makes the newest point take
  // weight 20, the next 16, then 12.8.
  for (int k = std::min(count, kPoints) - 1; k >= 0; --k) {
    Vec3& p = points[(head + k) % kPoints];
    p.x -= wind.x * dt * w;
    p.y -= wind.y * dt * w;
    p.z -= wind.z * dt * w;
    p.z += (ValueNoiseOctaves(0.3f * float(k) + 3.0f * p.x, 3.0f * p.z) - 0.5f) * 1.5f * dt;
    if (parked) p.x += 10.0f * dt;
    w *= 0.8f;
  }
}

namespace ArenaShip {

Tweak* Tweaks(int& count) {
  count = 3;
  return gTweaks;
}

// The mask maps any index to 0 or 1.
ShipTrail& Trail(int index) { return gTrails[index & 1]; }
double Clock() { return gClock; }
void ResetClock() { gClock = 0.0; }
const xm::Matrix& ShipMatrix() { return gShipMatrix; }

Vec3 OrbitOffset(double T) {
  const float px = gShipPos[0], py = gShipPos[1], pz = gShipPos[2];
  // The horizontal length enters twice, here and through px and py below. With the default values
  // a length of 2.88 puts the ship 8.28 out at T = 0, swinging between 0.4 and 1.6 times that.
  const float h = (0.6f * float(std::sin(T / 6.0)) + 1.0f) * std::sqrt(px * px + py * py);
  return V(px * h, py * h, 2.0f * float(std::sin(T / 4.0)) + pz);
}

void Render(const ShipInputs& in) {
  gClock += in.effectDelta;
  // 18000 units at 30 degrees each are 1500 whole turns, so the orbit angle carries on without a
  // jump.
  if (gClock > 18000.0) gClock -= 18000.0;
  const double T = gClock;
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::TranslateVec(in.centre);
  float rx = gShipAng[0], ry = gShipAng[1], rz = gShipAng[2];
  if (in.parked) {
    rx = -98.0f, ry = 0.0f, rz = 90.0f;
    if (!in.cutscene) {
      // The noises are read at different rates and offsets, so the shifts do not move in step.
      // Each sideways shift is tied to a tilt: b = 0.75 moves the ship 0.25 along x and adds 7.5
      // degrees to rx.
      const float tau = float(in.effectTime);
      const float a = ValueNoiseOctavesSmooth(0.2f * tau, 0.333f);
      const float b = ValueNoiseOctavesSmooth(0.17f * tau, 0.77f);
      const float e = ValueNoiseOctavesSmooth(0.3f * tau, 0.77f);
      Gfx::Translate(b - 0.5f, e - 0.5f, 2.0f * a);
      Gfx::Translate(0.0f, 0.0f, 2.0f * (ValueNoiseOctavesSmooth(float(2.0 * T), 0.333f) - 0.5f));
      rx += (b - 0.5f) * 30.0f;
      ry += (e - 0.5f) * 60.0f;
    }
  } else {
    const Vec3 o = OrbitOffset(T);
    // Turning before moving makes the ship circle the centre instead of spinning in place; one
    // round takes 12 clock units.
    Gfx::Rotate(float(-30.0 * T), 0, 0, 1);
    Gfx::Translate(4.8f * o.x, 4.8f * o.y, 4.8f * o.z);
  }
  float scale = gShipAng[3] * 4.5f;
  // The cutscene's draw flag, handed on to the drawer.
  bool flag = false;
  if (in.place) {
    Vec3 offset(0, 0, 0);
    // The fourth value only informs the callback: a changed size is not read back, and the scale
    // has its own reference.
    float rotation[4] = {rx, ry, rz, gShipAng[3]};
    in.place(offset, rotation, scale, flag);
    Gfx::TranslateVec(offset);
    rx = rotation[0], ry = rotation[1], rz = rotation[2];
  }
  if (in.draw) {
    // The drawer gives the matrix it drew with; a slot with no mesh leaves
    // the ship's place unturned.
    gShipMatrix = Gfx::GetWorldMatrix();
    in.draw(in.shipSlot, Vec3(rx, ry, rz), scale, flag, gShipMatrix);
  } else {
    // The ship model: turned about z (last with the flag), y and x, then scaled.
    if (!flag) Gfx::Rotate(rz, 0, 0, 1);
    Gfx::Rotate(ry, 0, 1, 0);
    Gfx::Rotate(rx, 1, 0, 0);
    if (flag) Gfx::Rotate(rz, 0, 0, 1);
    Gfx::Scale(scale, scale, scale);
    RModels& models = RModels::Get();
    // Without an effect, device, valid slot or mesh nothing is drawn, but the matrix is still
    // taken below and the trails go on.
    gfx::Effect* effect = Gfx::GetEffect();
    if (effect && D3DDevice && in.shipSlot >= 0 && in.shipSlot < kRiggedSlots &&
        models.meshes[size_t(in.shipSlot)].HasMesh()) {
      AnimTrack track;
      track.current = {0, 1, 0, 1};
      track.ApplyToRig(models.rigs[size_t(in.shipSlot)]);
      if (Texturehandler* h = Texturehandler::Get())
        if (gfx::Texture* blank = h->GetTexture(LoadTexture("Models/BlankCol.BMP")))
          effect->SetTexture("g_txScene", blank);
      models.meshes[size_t(in.shipSlot)].Draw();
    }
    gShipMatrix = Gfx::GetWorldMatrix();
  }
  // The ship's centre and axes from its world matrix.
  const xm::Matrix& S = gShipMatrix;
  // Transforming points half a unit either side of the origin gives world axes as differences,
  // with the ship's scale in their length, and the centre as a midpoint.
  auto at = [&](float x, float y, float z) { return Vec3(xm::TransformCoord({x, y, z}, S)); };
  const Vec3 xp = at(0.5f, 0, 0), xn = at(-0.5f, 0, 0), yp = at(0, 0.5f, 0), yn = at(0, -0.5f, 0);
  const Vec3 zp = at(0, 0, 0.5f), zn = at(0, 0, -0.5f);
  const Vec3 C = V(0.5f * (xp.x + xn.x), 0.5f * (xp.y + xn.y), 0.5f * (xp.z + xn.z));
  const Vec3 X = V(xp.x - xn.x, xp.y - xn.y, xp.z - xn.z);
  const Vec3 Y = V(yp.x - yn.x, yp.y - yn.y, yp.z - yn.z);
  const Vec3 Z = V(zp.x - zn.x, zp.y - zn.y, zp.z - zn.z);
  // Popped before the speed test so that its early return leaves the stack balanced.
  Gfx::PopMatrix();
  // Below level 2 the trails neither gain points nor drift; they stay as they are.
  if (in.speedLevel < 2) return;
  const float tx = gTrailPos[0], ty = gTrailPos[1], tz = gTrailPos[2];
  // The y and z parts are common to both trails; only the x part changes sign, which mirrors the
  // two points.
  const Vec3 side = V(ty * Y.x + tz * Z.x, ty * Y.y + tz * Z.y, ty * Y.z + tz * Z.z);
  gTrails[0].AddPoint(V(C.x + tx * X.x + side.x, C.y + tx * X.y + side.y, C.z + tx * X.z + side.z), in.effectDelta);
  gTrails[1].AddPoint(V(C.x - tx * X.x + side.x, C.y - tx * X.y + side.y, C.z - tx * X.z + side.z), in.effectDelta);
  for (ShipTrail& t : gTrails) t.Drift(in.frameDelta, Z, in.parked);
}

void DrawTrails(const TrailLook& look) {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !D3DDevice || !effect->SetTechnique("RenderPtcl")) return;
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  // The stored points are already in world space.
  Gfx::LoadIdentity();
  const xm::Matrix wvp = Gfx::GetWorldViewProj();
  effect->SetMatrix("g_mWVP", &wvp.m[0][0]);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  if (const Texturehandler* h = Texturehandler::Get()) {
    h->Bind(LoadTexture("Particles/Trail.BMP"), 0);
    h->SetSceneTexture(LoadTexture("Particles/Trail2.BMP"));
    effect->CommitChanges();
  }
  for (const ShipTrail& trail : gTrails) {
    // The shadow layer goes first so that the trail blends over it.
    for (int layer = 0; layer < 2; ++layer) {
      const std::vector<TrailQuad> quads = TrailQuads(trail, layer, look);
      if (quads.empty()) continue;
      Gfx::Begin(Gfx::GFX_QUADS);
      for (const TrailQuad& q : quads)
        for (const TrailCorner& c : q.corners) {
          Gfx::SetColour4f(c.r, c.g, c.b, c.a);
          Gfx::SetTexCoord(c.u, c.v);
          Gfx::Vertex3(c.p.x, c.p.y, c.p.z);
        }
      Gfx::End();
    }
  }
  Gfx::Disable(Gfx::GFX_ALPHA_TEST);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::PopMatrix();
}

std::vector<TrailQuad> TrailQuads(const ShipTrail& trail, int layer, const TrailLook& look) {
  std::vector<TrailQuad> out;
  const int n = std::min(trail.count, ShipTrail::kPoints);
  // With n points there are n - 1 segments of three quads each.
  if (n < 2) return out;
  // Layer 0 a faint shadow in the sky's base colour just below, layer 1 the
  // trail itself in its highlight colour, brighter at the ship.
  const float* sc = layer == 0 ? look.base : look.highlight;
  const float startGain = layer == 0 ? 1.0f : 1.2f;
  const float S[3] = {sc[0] * startGain, sc[1] * startGain, sc[2] * startGain};
  const float* E = sc;
  const float layerAlpha = layer == 0 ? 0.25f : 1.0f;
  const float lower = layer == 0 ? 0.1f : 0.0f;
  Vec3 P = trail.At(n - 1);
  P.z -= lower;
  // Narrows the trail at the ship: the factor runs 0.25, 0.625, 0.8125 and on towards 1.
  float ramp = 0.25f;
  int k = 0;
  for (int i = n - 2; i >= 0; --i, ++k) {
    // The ring slot, unlike i, stays with a point when older ones are dropped. Width, alpha and
    // texture offset vary by it, so a point keeps its look from frame to frame.
    const int q = (trail.head + i) % ShipTrail::kPoints;
    Vec3 Q = trail.At(i);
    Q.z -= lower;
    const Vec3 d(xm::Normalise(xm::Subtract(P, Q)));
    const Vec3 v(xm::Normalise(xm::Subtract(P, look.eye)));
    // Perpendicular to both the segment and the line of sight, so the strip is spread across the
    // view.
    const Vec3 sigma(xm::Normalise(xm::Cross(d, v)));
    const Vec3 lift(xm::Normalise(xm::Cross(sigma, v)));
    // Age from 0 at the newest point to 1 at the oldest. With n = 5 the first segment has t1 = 0
    // and t0 = 0.25.
    const float t0 = float(k + 1) / float(n - 1), t1 = float(k) / float(n - 1);
    const float beta = look.width * 0.5f * ramp * (float((173 * q) % 7) / 6.0f + 0.8f);
    ramp = 0.5f * ramp + 0.5f;
    // The half width grows with age, from 0.2 beta at the ship to 1.4 beta at the far end.
    const float wq = (1.5f * t0 + 0.25f) * 0.8f * beta, wp = (1.5f * t1 + 0.25f) * 0.8f * beta;
    const float alpha = layerAlpha * look.brightness * (float((137 * q) % 9) / 9.0f + 0.5f);
    // Pushed a little past Q, away from P, so that neighbouring segments overlap.
    const Vec3 Qs = Along(Q, d, -0.2f * wq);
    const float u0 = 17.372f * float(q);
    // One end of a quad: the point spread +-width along sigma, v 0 on the
    // minus side.
    auto end = [&](const Vec3& at, float width, float t, bool opaque, float u, TrailCorner* two, bool forward) {
      // Fades steeply: halfway along the trail only a sixteenth of alpha is left.
      const float o = opaque ? std::clamp(std::pow(1.0f - t, 4.0f) * alpha, 0.0f, 1.0f) : 0.0f;
      const float r = (1.0f - t) * S[0] + t * E[0], g = (1.0f - t) * S[1] + t * E[1], b = (1.0f - t) * S[2] + t * E[2];
      const TrailCorner minus{Along(at, sigma, -width), r, g, b, o, u, 0.0f};
      const TrailCorner plus{Along(at, sigma, width), r, g, b, o, u, 1.0f};
      // The two ends of a quad list their sides in opposite order, so the corners run round its
      // outline and do not cross.
      two[0] = forward ? minus : plus;
      two[1] = forward ? plus : minus;
    };
    // Entry and exit fade to zero alpha at their outer edges, softening both ends of the body.
    TrailQuad entry, body, exit;
    end(Along(Qs, lift, wq), wq, t0, false, u0, &entry.corners[0], true);
    end(Qs, wq, t0, true, u0 + 0.2f, &entry.corners[2], false);
    end(Qs, wq, t0, true, u0 + 0.2f, &body.corners[0], true);
    end(P, wp, t1, true, u0 + 0.5f, &body.corners[2], false);
    end(P, wp, t1, true, u0 + 0.5f, &exit.corners[0], true);
    end(Along(P, lift, -wp), wp, t1, false, u0 + 0.7f, &exit.corners[2], false);
    out.push_back(entry);
    out.push_back(body);
    out.push_back(exit);
    P = Q;
  }
  return out;
}

}  // namespace ArenaShip

void ResetArenaTrails() {
  // Emptying needs only the count, since new points are written relative to head wherever it
  // stands.
  gTrails[0].count = 0;
  gTrails[1].count = 0;
}
