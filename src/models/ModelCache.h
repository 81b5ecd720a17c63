#pragma once
// The cache of finished static models: with the debug option "CACHE_MODELS"
// on, every model the static loading pipeline builds is written to
// "Cache/mdl/" + registry name + ".mdl" and read back on later runs instead
// of being built again.
//
// Layout, little-endian, packed:
//   "MODL\0", vertex count, primitive count, index count, stride (int32 each),
//   tip (3 floats), vertex count x 60 bytes of D3D_SIMP_VERT,
//   index count x uint32, bounds min (3 floats), bounds max (3 floats), "MODL\0".
// The file is read through the packages and written to the disk only.
//
// The reader refuses a file whose tags differ, whose counts do not match each
// other, whose stride is not 60, or whose counts need more bytes than the
// file holds, before it allocates anything; a refused file is as good as
// none and the model is built from its source.

#include <string>

class CSModel;
class SArc;

std::string ModelCachePath(const std::string& name);

// Writes the cache file of a finished model (creating its folders); false
// when the model has no mesh or the file could not be written whole.
bool WriteModelCache(const std::string& name, CSModel& model);

// The registered model of that name filled from its cache file, or null
// when there is no usable cache file.
CSModel* QuickLoadModel(const std::string& name);

// The two directions of the file over an archive. Reading fills the model's
// mesh (device buffers made) and box, or leaves the model untouched and
// returns false.
bool SaveModelCache(SArc& arc, CSModel& model);
bool LoadModelCache(SArc& arc, CSModel& model);
