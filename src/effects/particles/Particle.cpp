#include "effects/particles/Particle.h"

#include "effects/particles/ParticleLinks.h"
#include "platform/os/CRand.h"

namespace {

// The offsets of the 16 cells of the cloud-puff sheet ("Particles/Cloud.BMP",
// 8 cells a row): the first two rows, each cell an eighth of the width and a
// quarter of the height.
void CloudCellOffset(int cell, float& u, float& v) {
  u = float(cell % 8) * 0.125f;
  v = float(cell / 8) * 0.25f;
}

}  // namespace

void Particle::Integrate(Particle& p, float dt) {
  p.position.x += p.velocity.x * dt;
  p.position.y += p.velocity.y * dt;
  p.position.z += p.velocity.z * dt;
  p.age += dt;
  p.velocity.x += p.acceleration.x * dt;
  p.velocity.y += p.acceleration.y * dt;
  p.velocity.z += p.acceleration.z * dt;
  if (ParticleLinked::CellTypeAt(p.position) == 4) p.age += 4.0f * dt;
}

void Particle::IntegratePuff(Particle& p, float dt) {
  p.age += dt;
  if (p.PuffType() == 1) return;
  p.position.x += p.velocity.x * dt;
  p.position.y += p.velocity.y * dt;
  p.position.z += p.velocity.z * dt;
  p.velocity.x += p.acceleration.x * dt;
  p.velocity.y += p.acceleration.y * dt;
  p.velocity.z += p.acceleration.z * dt;
}

void Particle::AgeOnly(Particle& p, float dt) { p.age += dt; }

void Particle::SetCloudCell(int i) {
  const int cell = ((i % 16) + 16) % 16;
  CloudCellOffset(cell, uMin, vMin);
  uMax = uMin + 0.125f;
  vMax = vMin + 0.25f;
}

void Particle::ScatterUV() {
  uMin = float(os::CRand()) * 20.0f / 32767.0f;
  vMin = float(os::CRand()) * 20.0f / 32767.0f;
}
