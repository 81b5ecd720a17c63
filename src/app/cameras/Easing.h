#pragma once
// The easing curves of the camera pans, which the time bar's drop-in uses
// too, and the blends of camera matrices that the base pan and the
// cutscenes' camera paths share: plain arithmetic with no state, below every
// layer that eases.

#include "platform/xmath/XMath.h"

// Clamped to [0, 1], then 3x^2 - 2x^3.
float SmoothStep(float x);
// value = a value + (1 - a) goal per component, a = 0.95^(60 w).
void ExpSmooth(float w, xm::Vector3& value, const xm::Vector3& goal);

// A camera world matrix (rows right, up, look, eye) from a look axis and an
// eye: right = normalise(look x +z), up = normalise(right x look), the
// fourth column (0, 0, 0, 1). World up is +z and the camera never rolls.
xm::Matrix CameraKey(const xm::Vector3& look, const xm::Vector3& eye);
// The looks of two camera matrices blended by t and normalised, their eyes
// blended by u, the frame rebuilt as CameraKey builds it. Factors outside
// 0..1 carry on beyond either matrix.
xm::Matrix BlendCameraMatrix(const xm::Matrix& a, const xm::Matrix& b, float t, float u);
// Three camera keys along t in 0..1: the blend of Blend(k0, k1, 1 - (1 - t)^2)
// and Blend(k1, k2, t^2) by SmoothStep(t), each Blend a BlendCameraMatrix
// with the same factor twice; passes through k0 at 0 and k2 at 1.
xm::Matrix CameraCurve3(float t, const xm::Matrix (&keys)[3]);
