#pragma once
// Whether a key (a virtual-key code) is down, from the platform framework's
// key state.

#include "platform/framework/Framework.h"

inline bool IsKeyDown(int virtualKey) { return fw::IsKeyDown(virtualKey); }
