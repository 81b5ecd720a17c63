#pragma once
// The blur of the finished frame: the frame is copied, shrunk to a quarter
// with its bright parts kept, blurred by pairs of Gaussian passes and, while
// a flash is running, blended back over the screen.

#include "core/math/Vec3.h"
#include "render/engine/VertexTypes.h"

namespace gfx {
class BaseTexture;
class Texture;
}  // namespace gfx

namespace PostProcess {

inline constexpr const char* kExtractTechnique = "RenderPostExtractBlur";
inline constexpr const char* kVerticalTechnique = "RenderPostGaussianVBlur";
inline constexpr const char* kHorizontalTechnique = "RenderPostGaussianHBlur";
inline constexpr const char* kCombineTechnique = "RenderPostCombineBlur";
inline constexpr const char* kBlurParameter = "gPostBlur";

// "gPostBlur": x and w set by the frame renderer's tweaks, z the blur
// amount, w the flash strength of the combine pass. (1, 1, 0.6, 1) at start.
Vec4& PostBlur();
// Battle effects raise it to show the blur; every blurred frame lowers it by
// half the frame step, below 0 too.
float& Flash();

// Vertical-and-horizontal pass pairs for a blur amount: one above 0.5, two
// above 0.75.
int GaussianPairs(float amount);

void RenderBlur();
void DrawPass(const gfx::Texture* source, gfx::Texture* target, const char* technique);
void DrawCombine(const gfx::Texture* source, const char* technique);
// The full-screen strip in clip space, for a blur pass or (moved by a pixel
// against the back buffer) for the combine pass.
void FillPassQuad(D3D_CTN_VERT quad[4], bool combine);

}  // namespace PostProcess

// A texture over the whole screen or over one quarter (bit 0 of the index
// picks the right half, bit 1 the top half); nothing in the game calls them.
void DrawTargetFullScreen(const gfx::BaseTexture* texture);
void DrawTargetQuarter(int quarter, const gfx::BaseTexture* texture);
