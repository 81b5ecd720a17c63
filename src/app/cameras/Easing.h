#pragma once
// The easing curves of the camera pans, which the time bar's drop-in uses
// too: plain arithmetic with no state, below every layer that eases.

#include "platform/xmath/XMath.h"

// Clamped to [0, 1], then 3x^2 - 2x^3.
float SmoothStep(float x);
// value = a value + (1 - a) goal per component, a = 0.95^(60 w).
void ExpSmooth(float w, xm::Vector3& value, const xm::Vector3& goal);
