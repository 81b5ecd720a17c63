#pragma once
// The battle's one particle system. Every particle belongs to one of nine
// fixed kinds (Particle.h); a kind fixes its texture, the rule that advances
// it and how it is drawn. Spawn functions write particles straight into the
// kind lists (newest at the head); the battle's frame step advances and
// retires them; the effect pass and the arena's draw pass draw them. The
// kind table and the pool are program-wide; the object, made by the
// renderer's start-up and deleted at its shut-down, marks that the kinds'
// textures are loaded.

#include "effects/particles/Particle.h"

struct ParticleKind {
  int textureId = -1;  // Texturehandler id
  uint32_t reserved = 0;
  Particle* head = nullptr;      // newest first; null = empty
  ParticleRule rule = nullptr;   // null = Particle::Integrate
};

class ParticleSystem {
 public:
  // The texture files of the kinds, by kind.
  static const char* const kTextureNames[PK_COUNT];

  // Stores itself as the program-wide system and loads the kinds' textures.
  ParticleSystem();
  // Clears the program-wide pointer; the particles stay in their lists.
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // Null before construction and after destruction.
  static ParticleSystem* Get();
  // Debug option UPDATE_PARTICLES is on and the current arena runs no
  // headless simulation. Nothing is spawned, moved or retired otherwise.
  static bool IsActive();

  // The kind table (index PK_*).
  static ParticleKind& Kind(int kind);
  // Pushes a particle at the head of a kind's list.
  static void Push(int kind, Particle* p);
  // Particles in a kind's list.
  static int Count(int kind);
  // Empties every list, and the rules, as at program start.
  static void InitKinds();

  // One frame: every kind in order, when active.
  void Update(float dt);
  static void UpdateKind(ParticleKind& kind, float dt);
  // Returns every particle to the pool (kinds 0..8, each list from its head).
  static void ClearAll();
  static void ClearKind(ParticleKind& kind);

  // ---- drawing (ParticleDraw.cpp); none changes a particle
  // Pass 0: Smoke, SmokeGlow, Smash; any other pass: Pow, CloudCell, Spark,
  // Sick. The caller has set the technique, depth states and matrices.
  static void DrawSprites(int pass);
  // The SmokyCloud kind through the technique "Smoky"; leaves depth writes
  // as it found them.
  static void DrawSmoky();
  // The Billow kind, back to front, through the puff billboards.
  static void DrawPuffs();
};
