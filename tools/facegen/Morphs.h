#pragma once
// The face control grid ("Randoms/maleGrid.obj") and its poses: the two
// bind poses and the 21 morphs, each an analytic deformation of the bind
// grid, written with the game's own morph writer.

#include <string>

namespace facegen {

bool WriteGridAndMorphs(const std::string& outDir);

}  // namespace facegen
