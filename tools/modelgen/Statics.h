#pragma once
// Static meshes of the model sets and the OBJ props.

#include "modelgen/Geom.h"

namespace gen {

GMesh Tree(int i);
GMesh RockMesh(unsigned seed, V3 size, int swatch, float roughness);
GMesh Gun(int kind);
GMesh Blade(int kind);
GMesh Armour(int level);
GMesh Chest(bool lid);
GMesh Door(bool frame);
GMesh Switch(bool handle);
GMesh Cliff(int kind);

}  // namespace gen
