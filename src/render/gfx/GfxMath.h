#pragma once
// The vector and matrix types of the drawing layer: the platform's helpers
// (row vectors, p' = p M, translation in elements 12 to 14, left-handed) and
// the game's shared vector and quaternion.

#include "core/math/Quat.h"
#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"
