#pragma once
// Process-wide values of the renderer core that drawers read: whether the
// shader path is taken (cleared when the device's pixel shaders are too old)
// and the texture that fixed-function draws bind where a shaded draw would
// set the effect's "g_txScene".

namespace gfx {
class BaseTexture;
}

namespace Gfx {

void SetShaderPath(bool on);
bool IsShaderPath();
void SetFixedFunctionTexture(const gfx::BaseTexture* texture);
const gfx::BaseTexture* GetFixedFunctionTexture();

}  // namespace Gfx
