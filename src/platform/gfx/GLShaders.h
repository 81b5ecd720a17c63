#pragma once
// GLSL of the OpenGL device: the lines every program shares (the Direct3D
// clip-space conventions and the alpha test) and the built-in program that
// stands in for the fixed-function pipeline.

#include <string>

namespace gfx::glsl {

// An effect's vertex or fragment source with the shared lines around it:
// its main() runs first, then the device's finishing step.
std::string WrapVertex(const std::string& user);
std::string WrapFragment(const std::string& user);

std::string FixedVertex();
std::string FixedFragment();

// Attribute locations, fixed for every program.
enum Attrib : int {
  kPosition = 0,
  kNormal = 1,
  kColour0 = 2,
  kColour1 = 3,
  kTexCoord0 = 4,  // .. 11
  kTangent = 12,
  kBinormal = 13,
  kAttribCount = 14,
};
const char* AttribName(int location);

}  // namespace gfx::glsl
