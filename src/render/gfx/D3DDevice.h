#pragma once
// The one graphics device of the process. The shell stores it when the device
// is created and clears it when it is destroyed; the drawing layer, the
// textures and the buffers make every device call through it.

#include "platform/gfx/Device.h"

extern gfx::Device* D3DDevice;
