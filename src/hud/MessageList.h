#pragma once
// A short list of marked-up message lines drawn one under another in UI
// colour 5, each line easing in by its own timer (the seconds it has been
// shown): it fades in and slides in from the left over its first half
// second. A line given a head start is shown whole at once. The
// scavenging page passes its expedition log.

#include <string>
#include <vector>

#include "core/math/Vec3.h"

struct MessageListLine {
  std::string text;
  float timer = 0.0f;
};

// How far in a line of this timer is: 0 just added, 1 from half a second.
float MessageLineShown(float timer);

// The lines from the top-left position down, 20 pixels apart.
void DrawMessageList(const std::vector<MessageListLine>& lines, const Vec2& position);
