/*
 * Constant initialisers, so these defaults hold before any dynamic initialisation runs.
 */
#include "models/StaticModelSettings.h"

namespace StaticModelSettings {

FbxScene* sCurrentScene = nullptr;
bool sWindingSwap = false;
bool sSeamSmoothing = false;
bool sFrameFlip = false;

}  // namespace StaticModelSettings
