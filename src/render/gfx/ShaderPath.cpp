/*
 * Holds two process-wide values: the shader path flag, which starts on, and a texture pointer, not
 * owned, which starts null.
 */
#include "render/gfx/ShaderPath.h"

namespace Gfx {

namespace {
bool gShaderPath = true;
const gfx::BaseTexture* gFixedFunctionTexture = nullptr;
}  // namespace

void SetShaderPath(bool on) { gShaderPath = on; }
bool IsShaderPath() { return gShaderPath; }
void SetFixedFunctionTexture(const gfx::BaseTexture* texture) { gFixedFunctionTexture = texture; }
const gfx::BaseTexture* GetFixedFunctionTexture() { return gFixedFunctionTexture; }

}  // namespace Gfx
