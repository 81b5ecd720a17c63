#pragma once
// A small effect system of its own, apart from the battle's particles:
// fading line streaks, coloured segments, three lists of textured billboard
// particles (splatter, smoke, fire) and marker sprites, with textures from
// "Map/". The renderer's frame step updates it; its drawing runs only from
// the world-effects pass, which nothing in the game runs, and nothing adds
// effects to it, so in play its lists stay empty.

#include <cstdint>
#include <list>
#include <memory>

#include "core/math/Vec3.h"

struct MapStreak {
  float mAge = 0.0f;
  Vec3 mStart, mEnd;
  Vec3 mColour;
  bool Expired() const { return mAge > 0.5f; }
  // The streak's tail point: it shrinks from the start to the end over 0.5 s.
  Vec3 Tail() const;
};

struct MapSegment {
  Vec3 mA, mB;
  Vec3 mColour;
};

struct MapParticle {
  float mLife = 0.0f, mStartLife = 0.0f;
  Vec3 mPosition, mVelocity, mAcceleration;
  float mSizeBirth = 0.0f, mSizeDeath = 0.0f;
  float mAngle = 0.0f;
  uint32_t mColour = 0xFFFFFFFFu;
  // life / start life, the alpha byte and the size it draws with.
  int Alpha() const;
  float Size() const;
};

struct MapMarker {
  uint8_t mAlive = 1;
  Vec3 mPosition;
  Vec3 mColour;
};

// The acceleration of splatter.
inline const Vec3 kMapEffectsGravity(0.0f, 0.0f, -9.8f);

class MapEffects {
 public:
  enum List : int { SPLATTER = 0, SMOKE = 1, FIRE = 2 };

  static MapEffects& Get();
  ~MapEffects();

  // dt is the game clock's game step.
  void Update(float dt);
  // The caller has turned fog and depth writes off.
  void Render();

  void AddStreak(const Vec3& start, const Vec3& end, const Vec3& colour);
  void AddSegment(const Vec3& a, const Vec3& b, const Vec3& colour);
  // The creator keeps the marker and releases it by clearing mAlive.
  MapMarker* AddMarker(const Vec3& position, const Vec3& colour);
  void AddSplatter(const Vec3& o);
  void AddSplatterBurst(const Vec3& o);
  void AddSplatterFountain(const Vec3& o);
  void AddFlame(const Vec3& o, const Vec3& d, float x);
  void AddBlast(const Vec3& o, const Vec3& d, float x);
  void ClearMarkers();
  void ClearSegments();

  const std::list<MapStreak>& Streaks() const { return mStreaks; }
  const std::list<MapSegment>& Segments() const { return mSegments; }
  const std::list<MapParticle>& Particles(int list) const { return mParticles[list < 0 || list > 2 ? 0 : list]; }
  const std::list<MapMarker*>& Markers() const { return mMarkers; }

 private:
  MapEffects() = default;
  // One splatter attempt with the size range and the extra lift.
  void Splatter(const Vec3& o, float sLow, float sHigh, bool burstSizes, const Vec3& lift);

  std::list<MapStreak> mStreaks;
  std::list<MapSegment> mSegments;
  std::list<MapParticle> mParticles[3];
  std::list<MapMarker*> mMarkers;
};
