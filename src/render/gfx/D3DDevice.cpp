/*
 * Defines the process-wide device pointer, null until a device is stored.
 */
#include "render/gfx/D3DDevice.h"

gfx::Device* D3DDevice = nullptr;
