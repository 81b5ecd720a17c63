#include "battle/VOSteer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

VOBody Body(float px, float py, float vx, float vy, float radius = 1.0f) {
  return VOBody{px, py, vx, vy, 0.0f, 0.0f, 0u, radius};
}

struct Neighbours {
  std::vector<VOBody> bodies;
  std::vector<float> weights;  // 1 for a body without one
  size_t next = 0;
  static bool Next(void* context, VOBody& out, float& weight) {
    auto* self = static_cast<Neighbours*>(context);
    if (self->next >= self->bodies.size()) return false;
    if (self->next < self->weights.size()) weight = self->weights[self->next];
    out = self->bodies[self->next++];
    return true;
  }
};

}  // namespace

TEST(VOContactTime, CasesOfTwoMovingCircles) {
  struct Case {
    const char* what;
    VOBody a, b;
    float time;
    bool overlapping;
  };
  const Case cases[] = {
      {"head-on, gap 3 at speed 1", Body(0, 0, 1, 0), Body(5, 0, 0, 0), 3.0f, false},
      {"closing from both sides", Body(0, 0, 1, 0), Body(8, 0, -2, 0), 2.0f, false},
      {"passing clear of each other", Body(0, 0, 1, 0), Body(5, 3, 0, 0), -1.0f, false},
      {"moving apart", Body(0, 0, -1, 0), Body(5, 0, 0, 0), -1.0f, false},
      {"no relative speed", Body(0, 0, 1, 1), Body(5, 0, 1, 1), -1.0f, false},
      {"touching and moving apart", Body(0, 0, -1, 0), Body(2, 0, 0, 0), -1.0f, true},
      {"touching and pressing on", Body(0, 0, 0.5f, 0), Body(2, 0, 0, 0), 1.0f, true},
      {"smaller radii, off-centre", Body(0, 0, 2, 0, 0.5f), Body(6, 0.6f, 0, 0, 0.5f), 2.6f, false},
  };
  for (const Case& c : cases) {
    bool overlapping = false;
    EXPECT_NEAR(VOContactTime(c.a, c.b, overlapping), c.time, 1e-5f) << c.what;
    EXPECT_EQ(overlapping, c.overlapping) << c.what;
  }
}

TEST(VOCandidates, LaidOutOnASpiralBestAheadFirst) {
  VOSpiralTurns = 20;
  VOLayoutCandidates();
  // Candidate i of the spiral lies at radius 2 sqrt(i / 128); the first one
  // (i = 0) is the centre, 2 from the point ahead; the sort puts the
  // nearest to (0, 2) first.
  int centre = -1;
  for (int i = 0; i < kVOCandidateCount; ++i) {
    const Vec2& c = VOCandidates[i];
    EXPECT_LE(std::sqrt(c.x * c.x + c.y * c.y), 2.0f * std::sqrt(127.0f / 128.0f) + 1e-5f);
    if (c.x == 0.0f && c.y == 0.0f) centre = i;
  }
  EXPECT_GE(centre, 0);
  const Vec2& best = VOCandidates[0];
  EXPECT_LT(std::hypot(best.x, best.y - 2.0f), 0.3f);
  const Vec2& worst = VOCandidates[kVOCandidateCount - 1];
  EXPECT_GT(std::hypot(worst.x, worst.y - 2.0f), 3.0f);
}

TEST(VOSteer, AloneItHeadsStraightForTheBestCandidate) {
  VOSpiralTurns = 20;
  VOLayoutCandidates();
  Neighbours none;
  // A blend factor of 40 dt = 1 at dt 0.025 takes the candidate as it is.
  Vec3 velocity(0.0f, 0.0f, 0.7f);
  VOSteer(&none, Vec3(3.0f, 4.0f, 0.0f), velocity, 1.0f, Vec3(3.0f, 14.0f, 0.0f), 0.025f, &Neighbours::Next);
  EXPECT_EQ(velocity.z, 0.0f);
  EXPECT_GT(velocity.y, 1.7f);
  EXPECT_LT(std::fabs(velocity.x), 0.3f);
}

TEST(VOSteer, ANeighbourAheadTurnsItAside) {
  VOSpiralTurns = 20;
  VOLayoutCandidates();
  Neighbours ahead;
  ahead.bodies.push_back(Body(4.5f, 0.0f, 0.0f, 0.0f));
  Vec3 velocity(0.0f, 0.0f, 0.0f);
  const Vec3 position(0.0f, 0.0f, 0.0f);
  VOSteer(&ahead, position, velocity, 1.0f, Vec3(20.0f, 0.0f, 0.0f), 0.025f, &Neighbours::Next);
  // The unhindered choice, 1.8 straight ahead, meets the neighbour after
  // 1.4 s; the chosen displacement still moves forward but avoids it for 2 s.
  EXPECT_GT(velocity.x, 0.0f);
  EXPECT_GT(std::fabs(velocity.x - 1.8027756f) + std::fabs(velocity.y), 0.1f);
  bool overlapping = false;
  const float t = VOContactTime(Body(0, 0, velocity.x, velocity.y), ahead.bodies[0], overlapping);
  EXPECT_TRUE(t < 0.0f || t > 2.0f) << t;
}

TEST(VOSteer, OverlappingNeighboursPushItAway) {
  VOSpiralTurns = 20;
  VOLayoutCandidates();
  // Two neighbours overlap the body from the left and from behind; with a
  // slow step the overlap term dominates and pushes right and forward.
  Neighbours close;
  close.bodies.push_back(Body(-0.5f, 0.0f, 0.0f, 0.0f));
  close.bodies.push_back(Body(0.0f, -1.2f, 0.0f, 0.0f));
  Vec3 velocity(0.0f, 0.0f, 0.0f);
  VOSteer(&close, Vec3(0.0f, 0.0f, 0.0f), velocity, 1.0f, Vec3(0.0f, 10.0f, 0.0f), 0.001f, &Neighbours::Next);
  // v = (ahead + push) x 4 dt, then blended 4% toward the best candidate.
  EXPECT_GT(velocity.x, 0.0f);
  EXPECT_GT(velocity.y, 0.0f);
}

TEST(VOSteer, AnOverlappingNeighbourPushesByItsWeight) {
  VOSpiralTurns = 20;
  VOLayoutCandidates();
  // One neighbour overlapping from the left: its push of 0.25 x weight to the
  // right enters the velocity as push x 4 dt, then keeps (1 - 40 dt) of it in
  // the blend toward the candidate, which the weight does not move.
  auto steer = [](float weight) {
    Neighbours close;
    close.bodies.push_back(Body(-0.5f, 0.0f, 0.0f, 0.0f));
    close.weights.push_back(weight);
    Vec3 velocity(0.0f, 0.0f, 0.0f);
    VOSteer(&close, Vec3(0.0f, 0.0f, 0.0f), velocity, 1.0f, Vec3(0.0f, 10.0f, 0.0f), 0.001f, &Neighbours::Next);
    return velocity.x;
  };
  const float dt = 0.001f;
  EXPECT_NEAR(steer(1.0f) - steer(0.5f), 0.25f * 0.5f * 4.0f * dt * (1.0f - 40.0f * dt), 1e-6f);
  EXPECT_NEAR(steer(1.0f) - steer(0.0f), 0.25f * 4.0f * dt * (1.0f - 40.0f * dt), 1e-6f);
}

TEST(VOSteerToCandidate, SnapsSidestepsAndStops) {
  VOSpiralTurns = 20;
  VOLayoutCandidates();
  struct Case {
    const char* what;
    VOBody body;
    bool strikeAll;
    float vx, vy;
  };
  // Body at (1, 1) facing +y: its side axis is +x.
  VOBody fast = Body(1, 1, 0, 3);
  fast.tx = 1;
  fast.ty = 5;
  VOBody slowAllStruck = Body(1, 1, 1, 1);
  slowAllStruck.tx = 1;
  slowAllStruck.ty = 5;
  VOBody onTarget = Body(2, 2, 0.5f, -0.25f);
  onTarget.tx = 2;
  onTarget.ty = 2;
  const Case cases[] = {
      // Best free candidate within the current speed: taken as it is.
      {"faster than the candidate", fast, false, VOCandidates[0].x, VOCandidates[0].y},
      // All struck out: a sidestep of 0.25 along the side axis.
      {"every candidate struck out", slowAllStruck, true, 0.25f, 0.0f},
      // No forward direction: candidates collapse, the sidestep is zero too.
      {"standing on its target", onTarget, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    VOBody body = c.body;
    VOSetFrame(body);
    if (c.strikeAll)
      for (auto& s : VOCandidateState) s = 2;
    VOSteerToCandidate(body, 0.01f);
    EXPECT_NEAR(body.vx, c.vx, 1e-5f) << c.what;
    EXPECT_NEAR(body.vy, c.vy, 1e-5f) << c.what;
  }
}
