#pragma once
// A battle unit's rigged model from the model table: the slot of its model
// kind, an empty slot of kinds 21..40 standing in with its stand-by slot's
// mesh, and the unit's textures bound for the draw.

#include <cstdint>
#include <string>

class ActorVisual;
class Rig;
struct RiggedMesh;

// The rigged slot the kind draws with; -1 for a kind below 0 or when
// neither the slot nor its stand-by holds a mesh.
int32_t ActorModelSlot(int32_t kind);
// False when the visual has no model kind or no slot has a mesh; else the
// mesh and rig, with "g_txScene" and "g_txSceneNM" set to the unit's
// textures. A texture file that is missing gives the blank swatch strip
// the generated models are painted through.
bool GetActorModel(const ActorVisual& visual, RiggedMesh*& mesh, Rig*& rig);
// The same for a model kind with the two texture names given.
bool GetKindModel(int32_t kind, const std::string& diffuse, const std::string& normal, RiggedMesh*& mesh, Rig*& rig);
