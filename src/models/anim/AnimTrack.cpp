#include "models/anim/AnimTrack.h"

#include <cmath>

#include "models/rig/Rig.h"

void AnimTrack::StartFade(const AnimClip& clip, float speed) {
  next.start = clip.start;
  next.end = clip.end;
  // The incoming clip starts at the outgoing one's frame offset.
  next.position = current.position;
  next.speed = speed;
  t = 0;
  blending = true;
}

void AnimTrack::SetClip(const AnimClip& clip, float speed) {
  if (blending) {
    if (clip.Same(current)) {
      // Back toward the outgoing clip from the same mix.
      current.speed = speed;
      std::swap(current, next);
      t = 1 - t;
    } else if (clip.Same(next)) {
      next.speed = speed;
    } else {
      current = next;
      StartFade(clip, speed);
    }
    return;
  }
  if (clip.Same(current)) {
    current.speed = speed;
    return;
  }
  StartFade(clip, speed);
}

namespace {

void Advance(AnimClip& clip, float step) {
  if (clip.start == clip.end)
    clip.position = 0;
  else
    clip.position = std::fmod(clip.position + step, float(clip.end - clip.start));
}

}  // namespace

void AnimTrack::Update(float dt) {
  if (blending) {
    t += dt;
    if (t >= 1) {
      t = 0;
      current = next;
      blending = false;
    }
  }
  const float speed = blending ? (1 - t) * current.speed + t * next.speed : current.speed;
  const float step = speed * dt * kClipFramesPerSecond;
  Advance(current, step);
  Advance(next, step);
}

void AnimTrack::ApplyToRig(Rig& rig) const {
  const int32_t f = int32_t(current.position);
  const float fraction = current.position - float(f);
  if (!blending) {
    for (Bone& b : rig.bones) b.Sample(current.start + f, fraction);
  } else {
    const int32_t g = int32_t(next.position);
    const float fractionB = next.position - float(g);
    const float w = BlendWeight();
    for (Bone& b : rig.bones) b.SampleBlend(current.start + f, fraction, next.start + g, fractionB, w);
  }
  rig.UpdatePalette();
}

void Rig::ApplyAim(float a, float b, float c) {
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone& bone = bones[i];
    xm::Matrix r;
    QuatToMatrix(bone.restRotation, r);
    if (i == 2) r = r * xm::RotationZ(c);
    if (i == 3) r = r * xm::RotationX(a - c);
    if (i == 4) r = r * xm::RotationY(b);
    const xm::Vector3& p = bone.restTranslation;
    bone.local = r * xm::Translation(p.x, p.y, p.z);
  }
  UpdatePalette();
}
