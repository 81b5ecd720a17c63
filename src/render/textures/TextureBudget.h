#pragma once
// One budget for the pixels of every loaded texture. A picture's texture is
// charged once its size is known (after halving to the size limit) and
// refunded when the texture goes; a picture that would pass the budget is
// not loaded and is named on the standard error. With the per-picture limit
// of the readers (ImageLimits.h) this bounds what pictures from mods can
// take, however many of them there are.

#include <cstdint>
#include <string>

// Several times what the game's own textures hold at once (about 130 MB
// on the title menu), and room for a dozen pictures of the largest size.
inline constexpr int64_t kDefaultTextureBudget = int64_t{1} << 30;

// The bytes of a texture of that size: 4 a pixel, a third more for the
// mip chain.
int64_t TextureBytes(int64_t width, int64_t height);
// Charges the texture; false (nothing charged) when it would pass the budget.
bool ChargeTextureBudget(const std::string& name, int64_t bytes);
void RefundTextureBudget(int64_t bytes);
int64_t TextureBudgetUsed();
// The budget (kDefaultTextureBudget until set); what is charged stays.
void SetTextureBudget(int64_t bytes);
int64_t GetTextureBudget();
