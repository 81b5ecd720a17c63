#pragma once
// The static loading pipeline for a model file name ending in ".obj": the
// registered model of that name, else its cache file (with "CACHE_MODELS"
// on), else a new registry entry built from its source and finished: axes
// turned from the file's (x, y, z) to the game's (z, x, y) (or the winding
// swapped, by the model table's setting), v flipped when asked, normals,
// bounds and tangent frames built, the tip found, and the cache written.
// Sub-models of an FBX scene, which keep their axes, wait for the FBX
// reader: while a scene is current the entry is built without a mesh.

#include <string>

#include "platform/xmath/XMath.h"

class CSModel;

// Null for an empty name or when the registry has no core to live in.
CSModel* LoadStaticModel(const std::string& name, bool flipV);

// The steps after the build, exposed for the callers that reload a model in
// place: turn or swap, flip, normals, tip.
void FinishStaticModel(CSModel& model, bool flipV);

// The matrix of the axis turn (x, y, z) -> (z, x, y) of OBJ models.
const xm::Matrix& ObjAxisTurn();
