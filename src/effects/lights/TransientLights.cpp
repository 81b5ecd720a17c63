/*
 * Manages two tables of eight point lights, one per game state, and turns a table into shader
 * vectors. A light is claimed through FindFree, filled by Set and given a behaviour; Compute then
 * evaluates all slots for the frame and writes an output for inactive ones too. Tags reserve slots
 * for a purpose, with untagged slots as the shared reserve. The structure light sets and colours
 * are static, so both tables use the same ones. Compute also ages the flashes, so it must run once
 * per frame for a table.
 */
#include "effects/lights/TransientLights.h"

#include <algorithm>
#include <cmath>

#include "core/math/Noise.h"
#include "terrain/GenCtx.h"

namespace {
int gState = 0;

void ToFloats(uint32_t argb, float out[4]) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}
}  // namespace

float TransientLights::sMainSet[4] = {4.0f, 22.0f, 22.0f, 1.0f};
float TransientLights::sSecondarySet[4] = {6.0f, 32.0f, 0.0f, 1.0f};
float TransientLights::sMainColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
float TransientLights::sSecondaryColour[4] = {0.0f, 1.0f, 0.0f, 1.0f};

TransientLights& TransientLights::Block(int state) {
  static TransientLights blocks[kBlocks];
  // Any state other than 1 selects block 0, so the index cannot leave the array.
  return blocks[state == 1 ? 1 : 0];
}

TransientLights& TransientLights::Get() { return Block(gState); }

void TransientLights::SetCurrentState(int state) { gState = state == 1 ? 1 : 0; }

void TransientLights::ResetAll() {
  for (LightSlot& s : mSlots) s = LightSlot{};
}

// Tags the first n slots that carry no tag yet. A second call with the same tag reserves n more,
// and fewer are tagged when the untagged ones run out; ResetAll frees them again.
void TransientLights::TagSlots(int tag, int n) {
  for (LightSlot& s : mSlots)
    if (n > 0 && s.mTag == -1) {
      s.mTag = tag;
      --n;
    }
}

int TransientLights::FindFree(int tag) {
  int found = -1;
  for (int i = 0; i < kSlots && found < 0; ++i)
    if (!mSlots[i].mActive && mSlots[i].mTag == tag) found = i;
  // A slot borrowed from the reserve keeps its tag of -1, so FindActive does not find it under the
  // requested tag.
  for (int i = 0; i < kSlots && found < 0; ++i)
    if (!mSlots[i].mActive && mSlots[i].mTag == -1) found = i;
  if (found >= 0) Claim(found);
  return found;
}

// Position, radius, colour and intensity remain from the slot's last use, so a caller has to
// follow with Set.
void TransientLights::Claim(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  mSlots[slot].mActive = true;
  mSlots[slot].mAge = 0.0f;
  mSlots[slot].mBehaviour = LB_STATIC;
}

void TransientLights::Release(int slot) {
  // The tag stays, which returns the slot to the pool it was reserved for.
  if (slot >= 0 && slot < kSlots) mSlots[slot].mActive = false;
}

void TransientLights::Set(int slot, const Vec3& position, float radius, uint32_t colour, float intensity) {
  if (slot < 0 || slot >= kSlots) return;
  LightSlot& s = mSlots[slot];
  s.mPosition = position;
  s.mRadius = radius;
  s.mColour = colour;
  s.mIntensity = intensity;
}

void TransientLights::SetBehaviour(int slot, int behaviour) {
  if (slot >= 0 && slot < kSlots) mSlots[slot].mBehaviour = behaviour;
}

int TransientLights::Spawn(const Vec3& position, float size, uint32_t colour) {
  const int slot = FindFree(2);
  if (slot < 0) return -1;
  Set(slot, Vec3(position.x, position.y, position.z + 4.0f * size), 12.0f * size, colour, 1.0f);
  // Set after FindFree, because claiming resets the behaviour to static. A size of 2 gives a flash
  // raised by 8 with a radius of 24.
  mSlots[slot].mBehaviour = LB_FLASH;
  mSlots[slot].mAge = 0.0f;
  return slot;
}

int TransientLights::FindActive(int tag) const {
  for (int i = 0; i < kSlots; ++i)
    if (mSlots[i].mActive && mSlots[i].mTag == tag) return i;
  return -1;
}

bool TransientLights::MoveActive(int tag, float x, float y, float radius) {
  const int slot = FindActive(tag);
  if (slot < 0) return false;
  mSlots[slot].mPosition.x = x;
  mSlots[slot].mPosition.y = y;
  mSlots[slot].mRadius = radius;
  return true;
}

// Structure slots read these values in each Compute, so a new map's look reaches lights that are
// already placed. The copied alpha is not used there.
void TransientLights::SetMapParams(const LookRecord& main, const LookRecord& secondary) {
  const LookRecord* records[2] = {&main, &secondary};
  float* sets[2] = {sMainSet, sSecondarySet};
  float* colours[2] = {sMainColour, sSecondaryColour};
  for (int i = 0; i < 2; ++i) {
    const LookRecord& r = *records[i];
    for (int k = 0; k < 4; ++k) colours[i][k] = r.Colour[k];
    sets[i][LP_HEIGHT] = r.Height;
    sets[i][LP_RADIUS] = r.Radius;
    sets[i][LP_SEP] = r.Sep;
    sets[i][LP_INTENSITY] = r.Intensity;
  }
}

void TransientLights::Compute(const LightFrame& frame, float positions[kSlots][4], float colours[kSlots][4]) {
  const float t = frame.mTime;
  // Swings between 0 and 1.
  const float pulse = 0.5f * std::sin(10.0f * t) + 0.5f;
  for (int i = 0; i < kSlots; ++i) {
    LightSlot& s = mSlots[i];
    Vec3 p = s.mPosition;
    float radius = s.mRadius, intensity = s.mIntensity;
    float c[4];
    ToFloats(s.mColour, c);
    bool flicker = true;
    if (!s.mActive) {
      // A black light with radius 1 keeps the output well defined for an unused slot.
      c[0] = c[1] = c[2] = c[3] = 0.0f;
      radius = 1.0f;
      intensity = 0.0f;
    } else {
      switch (s.mBehaviour) {
        case LB_CITY_CENTRE:
        case LB_CITY_CIRCLING: {
          if (s.mBehaviour == LB_CITY_CENTRE) {
            c[0] = 1.0f, c[1] = 0.76f, c[2] = 0.17f, c[3] = 1.0f;
            radius = 13.58f;
            intensity = 0.71f;
            p = Vec3(frame.mCentre.x, frame.mCentre.y, frame.mCentre.z + 1.94f);
            if (frame.mModeFlag) {
              ToFloats(0xFFFF0000u, c);
              // The pulse moves the intensity between half and all of 0.71.
              intensity *= 0.5f + 0.5f * pulse;
              p.z = frame.mCentre.z + 0.97f;
            }
          } else {
            flicker = false;
            intensity = 0.0f;
            if (frame.mModeFlag) {
              ToFloats(0xFFFF0000u, c);
              radius = 14.44f;
              intensity = 0.54f;
              // Circles the centre at radius 14.61, one turn per 0.63 of the effect clock (2 pi /
              // 10).
              p = Vec3(frame.mCentre.x + 14.61f * std::sin(10.0f * t), frame.mCentre.y + 14.61f * std::cos(10.0f * t),
                       frame.mCentre.z - 2.5f);
            }
          }
          // Without the player flag both city lights are dark. Outside the mode the larger of
          // stars and storm fades the light in: 0.1 gives half intensity, 0.2 or more gives all of
          // it.
          if (!frame.mPlayerFlag12) intensity = 0.0f;
          else if (!frame.mModeFlag) intensity *= std::clamp(5.0f * std::max(frame.mStars, frame.mStorm), 0.0f, 1.0f);
          break;
        }
        case LB_MAIN_STRUCTURE:
        case LB_SECONDARY_STRUCTURE: {
          const bool main = s.mBehaviour == LB_MAIN_STRUCTURE;
          const float* set = main ? sMainSet : sSecondarySet;
          const float* colour = main ? sMainColour : sSecondaryColour;
          radius = set[LP_RADIUS];
          intensity = set[LP_INTENSITY];
          c[0] = colour[0], c[1] = colour[1], c[2] = colour[2], c[3] = 1.0f;
          const float ground = frame.mGroundHeight ? frame.mGroundHeight(p.x, p.y) : 0.0f;
          // Only the local copy is moved, so the slot keeps its own height and the ground is
          // sampled anew each frame.
          p.z = ground + set[LP_HEIGHT];
          break;
        }
        case LB_FLASH:
          s.mAge += frame.mFrameDelta;
          if (s.mAge > 1.0f) s.mActive = false;  // this frame still shows it
          s.mPosition.z += 5.0f * frame.mFrameDelta;
          p = s.mPosition;
          // Quadratic fade, replacing the intensity given to Set: a quarter is left at age 0.5.
          s.mIntensity = (1.0f - s.mAge) * (1.0f - s.mAge);
          intensity = s.mIntensity;
          break;
        default:
          break;
      }
    }
    // A light that does not flicker keeps these values: no offset, and a steady factor k of 3 + 4
    // = 7.
    float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (flicker) {
      const float q = t * 0.25f;
      // The noise is sampled by position as well as time, so lights in different places waver
      // differently.
      f[0] = ValueNoise2D(p.x, 19.0f * q, true) - 0.5f;
      f[1] = ValueNoise2D(p.y, 20.0f * q, true) - 0.5f;
      f[2] = ValueNoise2D(p.x, 17.0f * q, true) - 0.5f;
      f[3] = ValueNoise2D(p.x, 105.0f * q, true);
    }
    positions[i][0] = p.x + 5.0f * f[0];
    positions[i][1] = p.y + 5.0f * f[1];
    positions[i][2] = p.z + 3.0f * f[2];
    // The shader gets the reciprocal; a radius of 0 gives 0 instead of a division by zero.
    positions[i][3] = radius != 0.0f ? 1.0f / radius : 0.0f;
    const float k = 3.0f + 4.0f * f[3];
    colours[i][0] = c[0] * k * intensity;
    colours[i][1] = c[1] * k * intensity;
    colours[i][2] = c[2] * k * intensity;
    // Alpha carries a twentieth of the brightness: with k = 7, intensity 0.54 and c[3] = 1 it is
    // 0.189.
    colours[i][3] = c[3] * k * 0.05f * intensity;
  }
}
