#pragma once
// Helpers the sky drawers share (not for other callers).

#include <cstdint>

#include "render/gfx/MeshBuffer.h"

namespace Sky::detail {

// The texture id in a fixed slot of the texture handler; -1 without one.
int SlotTexture(int slot);
void SetFader(float fade);
// "g_mWVP" from the stacks as they are now.
void SetWorldViewProj();
// The buffers of a built-in model slot when both exist, else null.
const MeshBuffer* BuiltinMesh(int slot);
// The model's indexed triangles read as position plus one texture coordinate.
void DrawMeshPositionTex(const MeshBuffer& mesh);
// View stack: push, then zero the translation, so the sky turns with the
// camera but never comes nearer. The world stack is selected afterwards.
void PushCentredView();
void PopView();
// World stack selected: push, load identity.
void PushIdentityWorld();
void PopWorld();
// Source alpha over one minus source alpha, blending on.
void StandardBlend();
// Packs a float colour, truncating each channel, with the alpha given.
uint32_t PackRGB(float r, float g, float b, float alpha);

}  // namespace Sky::detail
