#pragma once
// The spawner family: one object per recipe, each filling one kind, reached
// through its class's Instance (made on first use, kept to program exit).
// RunSpawner tests that the particle system is active; the recipes do not.

#include "core/math/Vec3.h"

struct ParticleKind;

class CParticleSpawn {
 public:
  virtual ~CParticleSpawn() = default;
  virtual void Spawn(const Vec3& position, const Vec3& direction) = 0;
};

// Calls the spawner when the particle system is active.
void RunSpawner(CParticleSpawn& spawner, const Vec3& position, const Vec3& direction);

// 0, 1 or 2 grey puffs along d.
class CSmokeSpawn : public CParticleSpawn {
 public:
  static CSmokeSpawn& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CSmokeSpawn(ParticleKind* kind) : mKind(kind) {}
  ParticleKind* mKind;
};

// Now and then one puff, its grey by how squarely d faces the origin.
class CSmokeSpawnInd : public CSmokeSpawn {
 public:
  static CSmokeSpawnInd& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CSmokeSpawnInd(ParticleKind* kind) : CSmokeSpawn(kind) {}
};

// 16..79 sparks along d and up to 7 big ones.
class CSparkSpawn : public CParticleSpawn {
 public:
  static CSparkSpawn& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CSparkSpawn(ParticleKind* kind) : mKind(kind) {}
  ParticleKind* mKind;
};

// Up to 159 scattered sparks, now and then a big one.
class CSparkSpawnInd : public CSparkSpawn {
 public:
  static CSparkSpawnInd& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CSparkSpawnInd(ParticleKind* kind) : CSparkSpawn(kind) {}
};

// Now and then one sick-green puff.
class CSmokeSpawnSick : public CParticleSpawn {
 public:
  static CSmokeSpawnSick& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CSmokeSpawnSick(ParticleKind* kind) : mKind(kind) {}
  ParticleKind* mKind;
};

// Two rings of 48..59 black puffs.
class CDestroySpawn : public CParticleSpawn {
 public:
  static CDestroySpawn& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CDestroySpawn(ParticleKind* kind) : mKind(kind) {}
  ParticleKind* mKind;
};

// One ring of 6..11 brown puffs.
class CDestroySpawnSml : public CParticleSpawn {
 public:
  static CDestroySpawnSml& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CDestroySpawnSml(ParticleKind* kind) : mKind(kind) {}
  ParticleKind* mKind;
};

// A rising three-turn spiral of 64..127 sparks, then a shower.
class CUpgradeSpawn : public CParticleSpawn {
 public:
  static CUpgradeSpawn& Instance();
  void Spawn(const Vec3& position, const Vec3& direction) override;

 protected:
  explicit CUpgradeSpawn(ParticleKind* kind) : mKind(kind) {}
  ParticleKind* mKind;
};
