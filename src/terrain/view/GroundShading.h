#pragma once
// The battle's scene pass: the moving cloud shadows and the ground's rumple
// bound for the ground shader at the game's play time, then the scene drawn
// under the view and projection of the frame. A simulated battle is not
// shown: the pass clears to light grey and draws nothing.

#include <functional>

namespace GroundShading {

// The clear colour of a simulated battle's frame.
inline constexpr float kSimulationGrey = 0.8f;

void Render(bool simulating, double playSeconds, const std::function<void()>& drawScene);

}  // namespace GroundShading
