#pragma once
// A clean particle world for each test: an empty pool and empty kind lists,
// a particle system made (so the kinds have their rules), the default debug
// options, the links at their defaults but for a light counter, seeded random
// streams, the built-in puff types, and a scratch working folder whose loose
// files answer PakFOpen.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "app/clock/GameClock.h"
#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "core/math/Random.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/puffs/PuffTypes.h"
#include "platform/os/CRand.h"
#include "support/ScratchFolder.h"

struct SpawnedLight {
  Vec3 position;
  float size;
  uint32_t colour;
};

class ParticleWorld : public ::testing::Test {
 protected:
  static inline std::vector<SpawnedLight> sLights;

  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("effects"));
    mOldFallback = PakManager::sDiskFallback;
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = true;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    ParticleSystem::ClearAll();
    ParticlePool::FreeAllBlocks();
    ParticlePool::SetBlockLimit(ParticlePool::kMaxBlocks);
    ParticleSystem::InitKinds();
    mSystem = std::make_unique<ParticleSystem>();
    ParticleLinks links;
    links.spawnLight = [](const Vec3& p, float size, uint32_t colour) { sLights.push_back({p, size, colour}); };
    SetParticleLinks(links);
    sLights.clear();
    SeedFxRand(1);
    os::CSRand(1);
    InitPuffTypes();
    GameClock::SetSpeedLevel(1);
  }

  void TearDown() override {
    ParticleSystem::ClearAll();
    mSystem.reset();
    SetParticleLinks(ParticleLinks{});
    sLights.clear();
    GameClock::SetSpeedLevel(1);
    mScratch.Remove();
    PakManager::sDiskFallback = mOldFallback;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    InitPuffTypes();
  }

  static void SetDebugOptions(const char* text) {
    std::ofstream("DebugOpts.txt") << text;
    LoadDebugOpts();
  }

  // The particles of a kind in list order (newest first).
  static std::vector<Particle*> List(int kind) {
    std::vector<Particle*> out;
    for (Particle* p = ParticleSystem::Kind(kind).head; p; p = p->next) out.push_back(p);
    return out;
  }
  // In spawn order (oldest first).
  static std::vector<Particle*> Spawned(int kind) {
    std::vector<Particle*> out = List(kind);
    return std::vector<Particle*>(out.rbegin(), out.rend());
  }

  // A particle of the kind with every field set, pushed at the head.
  static Particle* Add(int kind, float lifetime, Vec3 position = Vec3(0, 0, 0), Vec3 velocity = Vec3(0, 0, 0),
                       Vec3 acceleration = Vec3(0, 0, 0)) {
    Particle* p = ParticlePool::Acquire();
    p->lifetime = lifetime;
    p->position = position;
    p->velocity = velocity;
    p->acceleration = acceleration;
    p->startSize = 1.0f;
    p->endSize = 2.0f;
    p->startColour = 0xFFFFFFFFu;
    p->endColour = 0xFF000000u;
    p->spin = 0.0f;
    ParticleSystem::Push(kind, p);
    return p;
  }

  testsupport::ScratchFolder mScratch;
  bool mOldFallback = false;
  std::unique_ptr<ParticleSystem> mSystem;
};
