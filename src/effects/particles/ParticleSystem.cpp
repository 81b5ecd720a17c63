/*
 * Moves particle records through their life: pushed at the head of a kind's list, advanced by that
 * kind's rule in Update, and handed back to ParticlePool when they expire or are cleared. The kind
 * table is file-level state reached through static methods, so the lists outlive the
 * ParticleSystem object, which supplies only the textures and rules.
 */
#include "effects/particles/ParticleSystem.h"

#include "core/data/DebugOpts.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticlePool.h"
#include "render/textures/Texturehandler.h"

namespace {

ParticleKind gKinds[PK_COUNT];
ParticleSystem* gSystem = nullptr;

}  // namespace

const char* const ParticleSystem::kTextureNames[PK_COUNT] = {
    "Out/Fluid/Billow/Anim.BMP", "Particles/Smoke.BMP", "Particles/Cloud.BMP",
    "Particles/SmokeGlow.BMP",   "Particles/Smash.BMP", "Particles/Pow.BMP",
    "Particles/Cloud.BMP",       "Particles/Spark.BMP", "Particles/Sick.BMP",
};

ParticleSystem::ParticleSystem() {
  gSystem = this;
  // The order of the loads fixes the texture ids; the two cloud kinds share one.
  for (int kind : {0, 1, 3, 2, 6, 4, 5, 7, 8}) {
    gKinds[kind].textureId = LoadTexture(kTextureNames[kind]);
    gKinds[kind].reserved = 0;
  }
  // InitKinds nulls these rules, so it has to run before construction; afterwards both kinds would
  // fall back to Integrate.
  gKinds[PK_BILLOW].rule = &Particle::IntegratePuff;
  gKinds[PK_SMASH].rule = &Particle::AgeOnly;
}

ParticleSystem::~ParticleSystem() {
  if (gSystem == this) gSystem = nullptr;
}

ParticleSystem* ParticleSystem::Get() { return gSystem; }

bool ParticleSystem::IsActive() { return IsDebugOpt(DBG_UPDATE_PARTICLES) && !ParticleLinked::HeadlessSimulation(); }

ParticleKind& ParticleSystem::Kind(int kind) { return gKinds[kind]; }

void ParticleSystem::Push(int kind, Particle* p) {
  p->next = gKinds[kind].head;
  gKinds[kind].head = p;
}

int ParticleSystem::Count(int kind) {
  int n = 0;
  for (const Particle* p = gKinds[kind].head; p; p = p->next) ++n;
  return n;
}

void ParticleSystem::InitKinds() {
  for (ParticleKind& kind : gKinds) {
    // The head is dropped without a Release, so a list that still holds particles needs ClearAll
    // first.
    kind.head = nullptr;
    kind.rule = nullptr;
  }
}

void ParticleSystem::Update(float dt) {
  if (!IsActive()) return;
  for (ParticleKind& kind : gKinds) UpdateKind(kind, dt);
}

void ParticleSystem::UpdateKind(ParticleKind& kind, float dt) {
  const ParticleRule rule = kind.rule ? kind.rule : &Particle::Integrate;
  // Holds the address of whichever pointer leads to p, so the head and inner records unlink alike.
  // Unlinking comes before Release, which puts the record on the free list.
  Particle** link = &kind.head;
  while (Particle* p = *link) {
    rule(*p, dt);
    if (p->lifetime <= p->age) {
      *link = p->next;
      ParticlePool::Release(p);
    } else {
      link = &p->next;
    }
  }
}

void ParticleSystem::ClearAll() {
  for (ParticleKind& kind : gKinds) ClearKind(kind);
}

void ParticleSystem::ClearKind(ParticleKind& kind) {
  Particle* p = kind.head;
  while (p) {
    // Read before Release, which relinks the record.
    Particle* next = p->next;
    ParticlePool::Release(p);
    p = next;
  }
  kind.head = nullptr;
}
