#pragma once
// The developers' group-steering test: the walking units' sampling steering
// rule (battle/VOSteer.h) run on a handful of circles in a 32 x 32 field,
// drawn with the candidate points of the last body steered, the bodies'
// velocities, the collision cone between the first two and the walls. A UI
// mode that the event CT_TOGGLE_MOTION_TEST (96) switches on and off; while
// on it steps and draws every frame. A click in the world grows the
// candidates' spiral by a turn and sends body 0 towards the point; a right
// click scatters 30 bodies to cross the field past a wall.

#include <cstdint>
#include <string>

#include "battle/VOSteer.h"
#include "gui/tree/UIMode.h"

constexpr int kTestBodyLimit = 30;
constexpr int kTestWallLimit = 4;

struct TestWall {
  float x0, y0, x1, y1;
};

// The test's bodies and walls; only the first counts take part.
extern VOBody TestBodies[kTestBodyLimit];
extern int32_t TestBodyCount;
extern TestWall TestWalls[kTestWallLimit];
extern int32_t TestWallCount;

class MotorTest : public UIMode {
 public:
  static MotorTest& Get();

  // Joins the UI modes at 96 (its toggle) and lays the candidates out.
  static void Open();
  // 30 bodies at random on the left edge heading for the right edge, and a
  // wall from (16, 15) to (16, 17).
  static void Reset();
  // One simulation step of every body.
  static void Step(float dt);
  // One 0.02 s step per 0.1 s of game time.
  static void Tick();
  // The seconds of game time gathered toward the next step, and in all.
  static float Accumulated();
  static float TotalTime();

  // A click over the world: button 4 resets; any other grows the spiral by
  // a turn and aims body 0 at the point (button 2 first marks body 0's
  // candidates against body 1).
  void OnWorldClick(int button);
  // Ticks the simulation and draws the field.
  void Render();

  // The mode's slots: a world click never taken, no title, and the frame
  // rendering while the test is on.
  bool OnClickThrough(int button) override {
    OnWorldClick(button);
    return false;
  }
  std::string DebugText() override { return {}; }
  void Frame() override {
    if (mActive) Render();
  }

  // The world point under a UI pixel, and back, for the screen's present
  // size: the field spans (180, 120) to (width - 16, height - 16).
  static Vec2 PixelToWorld(const Vec2& pixel);
  static Vec2 WorldToPixel(const Vec2& world);

 private:
  MotorTest() = default;
  static void Draw();
};
