#pragma once
// What the sky drawers read of the subsystems around the renderer: the
// campaign calendar's day count, the current weather record, the current
// environment preset's band colour and cloud texture name, which arena is
// current, the camera eye and the built-in ball models. The owners write
// these values as they change (the calendar when a day passes, the weather
// bank when it picks a record, the arena when it loads a preset, the camera
// every frame, the renderer core when it loads its models); the drawers only
// read them, so a drawer never reaches into another subsystem.

#include <string>

#include "core/math/Vec3.h"

class MeshBuffer;

struct WeatherRecord {
  Vec4 colour[2] = {{0.5f, 0.5f, 0.5f, 1.0f}, {0.2f, 0.2f, 0.3f, 1.0f}};
  float skyValue = 1.0f;   // 0 to 1
  float cloudFade = 0.0f;  // 0 draws the first cloud texture only, 1 the second only
};

// The cloud layer's height above the ground; the horizon glow sits lower as
// the eye climbs above it.
inline constexpr float kCloudLayerHeight = 4.0f;

// Built-in model slots the sky draws.
enum SkyModelSlot : int { SKY_BALL_MID = 0, SKY_STAR_BALL = 3 };

struct SkyInputs {
  float calendarDay = 0.0f;  // days since the campaign began
  WeatherRecord weather;
  Vec4 bandColour = {1.0f, 1.0f, 1.0f, 1.0f};  // environment preset's band colour
  std::string cloudTexture;                     // environment preset's cloud texture name
  int arenaIndex = 0;                           // 1 while the 3D views' arena is current
  Vec3 eye = {0.0f, 0.0f, 0.0f};                // camera eye in world space
  // The vertex and index buffers of a built-in model slot; null (or a null
  // function) while the model is absent. The renderer core's models unless
  // replaced.
  const MeshBuffer* (*builtinMesh)(int slot) = CoreBuiltinMesh;

  static const MeshBuffer* CoreBuiltinMesh(int slot);
};

SkyInputs& GetSkyInputs();
