// The map effects: streaks that shrink to their end over half a second,
// particles stepped by their old velocity and retired below zero life,
// splatter attempts outside the unit ball, markers released by their
// creator, and the fire list drawn additively without fog.

#include <memory>
#include <vector>

#include "EffectsFixture.h"
#include "effects/mapfx/MapEffects.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

// Starts and ends each test with no map effects, since MapEffects is one shared object whose lists
// would otherwise carry over. The particle world is set up before the clearing and torn down after
// it. Tests add effects, move time on with Update and read the lists back; the drawing test also
// records each finished batch in sBatches, which is static so that a hook without captures can
// reach it.
class MapFx : public ParticleWorld {
 protected:
  struct Batch {
    int vertices;
    uint32_t destBlend, fogColour;
  };
  static inline std::vector<Batch> sBatches;

  void SetUp() override {
    ParticleWorld::SetUp();
    Clear();
  }
  void TearDown() override {
    Clear();
    ParticleWorld::TearDown();
  }
  static void Clear() {
    MapEffects& fx = MapEffects::Get();
    // Time does not remove these two: a marker waits for its creator's release and a segment never
    // expires, so ageing alone would leave them behind.
    fx.ClearMarkers();
    fx.ClearSegments();
    // Everything else runs out within 10 s.
    for (int i = 0; i < 10; ++i) fx.Update(1.0f);
  }
};

TEST_F(MapFx, AStreakShrinksToItsEndInHalfASecondThenGoes) {
  MapEffects& fx = MapEffects::Get();
  fx.AddStreak(Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(1, 0, 0));
  ASSERT_EQ(fx.Streaks().size(), 1u);
  EXPECT_FLOAT_EQ(fx.Streaks().front().Tail().x, 0.0f) << "whole at age 0";
  fx.Update(0.25f);
  // The tail runs from start to end over 0.5 s, so at half that time it has covered 5 of the 10
  // units.
  EXPECT_FLOAT_EQ(fx.Streaks().front().Tail().x, 5.0f);
  // 0.25 + 0.25 is exactly 0.5 in floating point, so this really tests the limit itself and not a
  // value just beside it.
  fx.Update(0.25f);
  ASSERT_EQ(fx.Streaks().size(), 1u) << "at 0.5 s it is not yet older than 0.5";
  EXPECT_FLOAT_EQ(fx.Streaks().front().Tail().x, 10.0f);
  fx.Update(0.01f);
  EXPECT_TRUE(fx.Streaks().empty());
  // Segments sit 0.05 above their points and never expire.
  fx.AddSegment(Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(0, 1, 0));
  fx.Update(100.0f);
  ASSERT_EQ(fx.Segments().size(), 1u);
  // Only z is raised, from 3 to 3.05.
  EXPECT_FLOAT_EQ(fx.Segments().front().mA.z, 3.05f);
}

TEST_F(MapFx, ParticlesMoveByTheirOldVelocityAndGoBelowZeroLife) {
  MapEffects& fx = MapEffects::Get();
  fx.AddSplatterFountain(Vec3(0, 0, 10));
  ASSERT_FALSE(fx.Particles(MapEffects::SPLATTER).empty());
  // A copy, not a reference, because Update changes the particle and the old velocity is needed
  // for the comparison.
  const MapParticle first = fx.Particles(MapEffects::SPLATTER).front();
  EXPECT_FLOAT_EQ(first.mLife, 1.5f);
  EXPECT_FLOAT_EQ(first.mAcceleration.z, -9.8f);
  // The random part of the velocity is never below -1, so the added lift of 1 keeps z from going
  // negative.
  EXPECT_GE(first.mVelocity.z, 0.0f) << "a fountain lifts by 1";
  fx.Update(0.5f);
  const MapParticle& moved = fx.Particles(MapEffects::SPLATTER).front();
  // The position moves before the velocity changes. Using the new velocity would put the particle
  // 0.5 x 4.9 = 2.45 lower.
  EXPECT_FLOAT_EQ(moved.mPosition.z, 10.0f + 0.5f * first.mVelocity.z);
  EXPECT_FLOAT_EQ(moved.mVelocity.z, first.mVelocity.z - 4.9f);
  // Life is 1.0 of 1.5 s, and 255 x 2 / 3 = 170. The size is mixed by the same fraction, one third
  // of the way from birth to death size.
  EXPECT_EQ(moved.Alpha(), 170) << "two thirds of its life left";
  EXPECT_FLOAT_EQ(moved.Size(), moved.mSizeDeath / 3.0f + 2.0f * moved.mSizeBirth / 3.0f);
  // 1.5 - 0.5 - 1.0 is exactly 0 in floating point, so this hits the boundary: a particle goes
  // only once its life is negative.
  fx.Update(1.0f);
  EXPECT_FALSE(fx.Particles(MapEffects::SPLATTER).empty()) << "life exactly 0 stays";
  fx.Update(0.01f);
  EXPECT_TRUE(fx.Particles(MapEffects::SPLATTER).empty());
}

TEST_F(MapFx, SplatterAttemptsOutsideTheUnitBallAddNothing) {
  MapEffects& fx = MapEffects::Get();
  size_t total = 0;
  int shortBursts = 0;
  for (int i = 0; i < 20; ++i) {
    const size_t before = fx.Particles(MapEffects::SPLATTER).size();
    fx.AddSplatterBurst(Vec3(0, 0, 0));
    // Nothing is updated between bursts, so the list only grows and the difference is what this
    // burst added.
    const size_t added = fx.Particles(MapEffects::SPLATTER).size() - before;
    EXPECT_LE(added, 10u);
    // Adds 1 when at least one of the ten attempts was dropped. A point in the cube falls inside
    // the ball with a chance of about 0.52, so 20 full bursts in a row are practically impossible.
    shortBursts += added < 10u;
    total += added;
  }
  for (const MapParticle& p : fx.Particles(MapEffects::SPLATTER)) {
    EXPECT_LE(p.mVelocity.x * p.mVelocity.x + p.mVelocity.y * p.mVelocity.y + p.mVelocity.z * p.mVelocity.z, 1.0f);
    EXPECT_FLOAT_EQ(p.mSizeDeath, 2.0f * p.mSizeBirth);
    EXPECT_GE(p.mSizeBirth, 0.15f);
    EXPECT_LE(p.mSizeBirth, 0.25f);
  }
  EXPECT_GT(shortBursts, 0) << "about half the cube lies outside the ball";
  EXPECT_GT(total, 0u);
  // A blast: twelve fire and twelve smoke particles; a flame two and one.
  fx.AddBlast(Vec3(0, 0, 0), Vec3(1, 0, 0), 1.0f);
  fx.AddFlame(Vec3(0, 0, 0), Vec3(0, 0, 1), 2.0f);
  // 12 from the blast and 2 from the flame; the smoke is 12 and 1.
  EXPECT_EQ(fx.Particles(MapEffects::FIRE).size(), 14u);
  EXPECT_EQ(fx.Particles(MapEffects::SMOKE).size(), 13u);
  // New particles go to the back of the list, so the last one is the flame's: 0.1 x its scale of 2
  // = 0.2.
  EXPECT_FLOAT_EQ(fx.Particles(MapEffects::FIRE).back().mSizeBirth, 0.2f) << "a flame's fire starts at 0.1 x";
}

TEST_F(MapFx, MarkersGoOnTheUpdateAfterTheirCreatorReleasesThem) {
  MapEffects& fx = MapEffects::Get();
  MapMarker* a = fx.AddMarker(Vec3(1, 1, 1), Vec3(1, 0, 0));
  fx.AddMarker(Vec3(2, 2, 2), Vec3(0, 1, 0));
  EXPECT_EQ(a->mAlive, 1);
  // The creator only clears the flag. The marker stays listed until the next Update takes it out,
  // and the pointer should not be used after that.
  a->mAlive = 0;
  EXPECT_EQ(fx.Markers().size(), 2u);
  // A step of no length is enough, since removal depends on the flag and not on time.
  fx.Update(0.0f);
  ASSERT_EQ(fx.Markers().size(), 1u);
  EXPECT_FLOAT_EQ(fx.Markers().front()->mPosition.x, 2.0f);
}

TEST_F(MapFx, FireDrawsAdditivelyWithoutFogAndTheOthersBlend) {
  auto device = std::make_unique<gfx::NullDevice>(320, 240);
  D3DDevice = device.get();
  sBatches.clear();
  // The states are read as each batch ends, because Render puts them back afterwards and a later
  // look would show only the restored values.
  Gfx::SetEndHook([] {
    sBatches.push_back({Gfx::GetBatchCount(), D3DDevice->GetRenderState(gfx::RenderState::DestBlend),
                        D3DDevice->GetRenderState(gfx::RenderState::FogColour)});
    return 0;
  });
  // A fog colour that is neither black nor a likely default, so that both the switch to black and
  // the return can be seen.
  D3DDevice->SetRenderState(gfx::RenderState::FogColour, 0xFF336699u);
  MapEffects& fx = MapEffects::Get();
  fx.AddBlast(Vec3(0, 0, 0), Vec3(1, 0, 0), 1.0f);
  fx.AddMarker(Vec3(0, 0, 0), Vec3(1, 1, 1));
  fx.Render();
  // Taken off before the checks so that no later drawing adds to sBatches.
  Gfx::SetEndHook(nullptr);
  // Smoke, then fire, then the marker.
  ASSERT_EQ(sBatches.size(), 3u);
  EXPECT_EQ(sBatches[0].destBlend, uint32_t(gfx::Blend::InvSrcAlpha));
  EXPECT_EQ(sBatches[0].fogColour, 0xFF336699u);
  EXPECT_EQ(sBatches[1].destBlend, uint32_t(gfx::Blend::One));
  // Only the colour bits are compared. With additive blending, black fog makes distant fire fade
  // to nothing, where coloured fog would add its own tint to the scene.
  EXPECT_EQ(sBatches[1].fogColour & 0xFFFFFFu, 0u) << "black fog";
  // The blast's twelve fire particles share one batch, each a quad of two triangles: 72 vertices.
  EXPECT_EQ(sBatches[1].vertices, 12 * 6);
  EXPECT_EQ(D3DDevice->GetRenderState(gfx::RenderState::FogColour), 0xFF336699u) << "the fog colour comes back";
  EXPECT_EQ(D3DDevice->GetRenderState(gfx::RenderState::DepthWrite), 1u);
  D3DDevice = nullptr;
}

}  // namespace
