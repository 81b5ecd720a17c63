#pragma once
// Clip playback: a clip is a range of the rig's baked frames (6 a second at
// speed 1). A track plays one clip, cross-fades over one second of game
// time to another when asked, and poses the rig from the keys.

#include <cstdint>

class Rig;

inline constexpr float kClipFramesPerSecond = 6.0f;

struct AnimClip {
  int32_t start = 0;
  int32_t end = 0;
  float position = 0;  // frames since start
  float speed = 0;
  bool Same(const AnimClip& o) const { return start == o.start && end == o.end; }
};

class AnimTrack {
 public:
  // Only the clip's start and end are taken.
  void SetClip(const AnimClip& clip, float speed);
  // gameDelta: this frame's game time step in seconds (0 while paused).
  void Update(float gameDelta);
  // Samples the clip (or the fade) into every bone, then Rig::UpdatePalette.
  void ApplyToRig(Rig& rig) const;
  // The fade's smoothstep weight of the incoming clip.
  float BlendWeight() const { return (3 - 2 * t) * t * t; }

  AnimClip current{-1, -1, 0, 0};  // start -1: no clip yet, the rest pose
  AnimClip next;
  bool blending = false;
  float t = 0;

 private:
  void StartFade(const AnimClip& clip, float speed);
};
