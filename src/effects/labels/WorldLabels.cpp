/*
 * Keeps the battle's short-lived labels in two lists, ages them and works out how each one looks
 * at its age. Labels enter through Add, which fixes their random drift once; Step then advances
 * their age and removes the expired ones, and PoseOf derives offset and alpha from the age alone.
 * List 1 is drawn by the 2D overlay and list 0 by Draw3D. The latest object constructed is the one
 * Get returns.
 */
#include "effects/labels/WorldLabels.h"

#include <algorithm>

#include "effects/labels/LabelOverlay.h"
#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"
#include "render/screen/ScreenDraw.h"

#include "app/clock/GameClock.h"

namespace {
WorldLabels* gLabels = nullptr;
bool gSimulating = false;

float CrtUnit() { return static_cast<float>(os::CRand()) / static_cast<float>(os::CRAND_MAX); }
}  // namespace

WorldLabels::WorldLabels() { gLabels = this; }

WorldLabels::~WorldLabels() {
  // An older object destroyed after a newer one was made must not unregister the newer one.
  if (gLabels == this) gLabels = nullptr;
}

WorldLabels* WorldLabels::Get() { return gLabels; }
void WorldLabels::SetSimulating(bool simulating) { gSimulating = simulating; }
bool WorldLabels::Simulating() { return gSimulating; }

void WorldLabels::Add(int list, const Vec3& anchor, const std::string& text, uint8_t sized, int kind,
                      uint32_t colour) {
  if (gSimulating) return;
  WorldLabel label;
  label.mText = text;
  label.mAnchor = anchor;
  label.mSized = sized;
  label.mKind = kind;
  label.mColour = colour;
  // The first draw gives the rise, the second the sideways drift.
  label.mJitterY = CrtUnit();
  label.mJitterX = CrtUnit() * 2.0f - 1.0f;
  // Kind 2 rises straight, but its two random draws are still taken, so every kind advances the
  // generator equally.
  if (kind == 2) label.mJitterX = label.mJitterY = 0.0f;
  PushBack(list, label);
}

void WorldLabels::AddFlat(float x, float y, const std::string& text, int kind, uint32_t colour) {
  if (gSimulating) return;
  Add(1, Vec3(x, y, 1.0f), text, 1, kind, colour);
}

void WorldLabels::AddWorld(const Vec3& anchor, const std::string& text, uint8_t sized) {
  Add(0, anchor, text, sized, 0, 0xFFFFFFFFu);
}

// Any index other than 1 means list 0. The simulation check is in Add, so a direct call here adds
// even during a simulation.
void WorldLabels::PushBack(int list, const WorldLabel& label) { mLists[list == 1 ? 1 : 0].push_back(label); }

// The frame's own delta is ignored; labels follow the effect clock.
void WorldLabels::Update(float) { Step(GameClock::EffectDelta(), GameClock::SpeedLevel()); }

void WorldLabels::Step(float dt, int speedLevel) {
  if (speedLevel < 2) Clear();
  for (std::list<WorldLabel>& list : mLists) {
    for (WorldLabel& label : list) label.mAge += dt;
    // A label exactly at its life stays for one more draw, at phase 1 and alpha 0.
    list.remove_if([](const WorldLabel& label) { return label.mAge > label.Life(); });
  }
}

void WorldLabels::Clear() {
  mLists[0].clear();
  mLists[1].clear();
}

void WorldLabels::Draw() const {
  int viewport[4] = {0, 0, 0, 0};
  Gfx::GetViewport(Gfx::GFX_VIEWPORT, viewport);
  LabelOverlay::Draw(viewport[2], viewport[3]);
}

void WorldLabels::Draw3D() const {
  for (const WorldLabel& label : mLists[0]) {
    const float t = label.Phase();
    const float t2 = t * t;
    Gfx::SetColour((uint32_t(std::clamp(int(255.0f * (1.0f - t2 * t2)), 0, 255)) << 24) | 0xFFFFFFu);
    const Vec3 at(label.mAnchor.x, label.mAnchor.y, label.mAnchor.z + t2 / 2.0f);
    DrawWorldLabel(at, label.mText.c_str(), label.mSized != 0);
  }
}

LabelPose PoseOf(const WorldLabel& label) {
  LabelPose pose;
  const float t = label.Phase();
  const float t2 = t * t;
  // The fourth power holds the text nearly opaque and fades it late: at half its life alpha is
  // still 239.
  pose.mAlpha = static_cast<int>(255.0f * (1.0f - t2 * t2));
  switch (label.mKind) {
    case 1:
      // Projected 1.5 above the ground point; rises one step and slows to a stop.
      pose.mGroundAnchor = true;
      pose.mAnchorLift = 1.5f;
      pose.mDy = 1.0f - (1.0f - t) * (1.0f - t);
      pose.mFont = 8;
      break;
    case 2:
      // The armour-break text stands over the unit and rises as it fades,
      // drawn like a long label so that the player sees the armour go.
      pose.mDy = 1.0f - (1.0f - t) * (1.0f - t);
      pose.mFont = 8;
      break;
    default: {
      // A small arc drifting sideways, in half steps.
      const float k = 0.5f + 1.5f * label.mJitterY;
      pose.mDx = 0.5f * t * label.mJitterX;
      pose.mDy = k * t - 0.6f * t2;
      pose.mFont = 3;
      break;
    }
  }
  return pose;
}

// Rounds down, never to the nearest: 1240 becomes 1000, 130 becomes 125, 37 becomes 35. Values of
// 10 or less, negatives included, stay as they are.
void RoundDisplayNumber(int& n) {
  if (n > 1000) n -= n % 250;
  else if (n > 100) n -= n % 25;
  else if (n > 10) n -= n % 5;
}
