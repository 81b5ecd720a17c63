#pragma once
// The framework's device callbacks: what each device event tells the
// renderer and the views.

#include "platform/framework/Framework.h"

// False (the framework then reports it and ends the program) when there is
// no device or no back buffer to draw to.
bool OnDeviceCreated(gfx::Device* device, const fw::BackBufferDesc& backBuffer);
bool OnDeviceReset(gfx::Device* device, const fw::BackBufferDesc& backBuffer);
void OnDeviceLost();
void OnDeviceDestroyed();
