#pragma once
// The geometric build steps the model table runs on a rigged mesh before it
// goes to the device (mirror across x = 0, eight copies about z, a quarter
// turn about a pivot), installed for one slot by a scoped settings object.

#include <cstdint>
#include <vector>

#include "models/rig/Rig.h"
#include "platform/xmath/XMath.h"

using BuildStep = void (*)(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);

// Installs itself as the current settings and RunBuildSteps as the
// post-build function; on destruction uninstalls both and empties the
// step list.
class BuildCallbackSettings {
 public:
  BuildCallbackSettings();
  virtual ~BuildCallbackSettings();
  BuildCallbackSettings(const BuildCallbackSettings&) = delete;
  BuildCallbackSettings& operator=(const BuildCallbackSettings&) = delete;

  virtual void PreBuild(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);
  virtual void PostBuild(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);

  // Appends a step to the process-wide list.
  static void AddStep(BuildStep step);
  static const std::vector<BuildStep>& Steps();
};

// Mirror when asked, then eight copies about z when count > 1 (count only
// switches the copies on).
class Spin : public BuildCallbackSettings {
 public:
  Spin(int count, bool mirror);
};

// The settings object's PreBuild, every step in order, then PostBuild.
void RunBuildSteps(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);

// Copies 1 .. copies - 1 of the n vertices and c indices of copy 0.
void DuplicateMesh(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices, int copies);
// Vertices k n .. k n + n - 1: positions by M, directions by M without its
// translation.
void TransformCopy(std::vector<SkinVertex>& vertices, size_t k, size_t n, const xm::Matrix& m);

void MirrorStep(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);
void SpinStep(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);
void PivotStep(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);
