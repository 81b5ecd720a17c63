#pragma once
// The four vertex layouts of shaded draws and their stream-0 element tables.
// The 60-byte and 36-byte layouts live with the static models and builders
// (VertexTypes.h); the skinned and smoke-puff layouts are here. The core
// makes one device declaration per layout.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gfx/Device.h"
#include "platform/xmath/XMath.h"
#include "render/engine/VertexTypes.h"

enum class VertexKind : int { Simp, Ctn, Skin, Puff };
inline constexpr int kVertexKindCount = 4;

// 88 bytes: skinned models and the high-resolution rock meshes. The two
// four-float sets carry the bone indices and weights.
struct D3D_SKIN_VERT {
  xm::Vector3 pos;
  xm::Vector3 normal;
  xm::Vector3 tangent;
  xm::Vector3 binormal;
  float u, v;
  float tex1[4];
  float tex2[4];
};
static_assert(sizeof(D3D_SKIN_VERT) == 88);
static_assert(offsetof(D3D_SKIN_VERT, tangent) == 24 && offsetof(D3D_SKIN_VERT, u) == 48 &&
              offsetof(D3D_SKIN_VERT, tex1) == 56 && offsetof(D3D_SKIN_VERT, tex2) == 72);

// 64 bytes: animated smoke puffs; five packed colours as texture sets 2 to 6.
struct D3D_PUFF_VERT {
  xm::Vector3 pos;
  float tex0[4];
  float tex1[4];
  uint32_t colours[5];  // 0xAARRGGBB
};
static_assert(sizeof(D3D_PUFF_VERT) == 64);
static_assert(offsetof(D3D_PUFF_VERT, tex0) == 12 && offsetof(D3D_PUFF_VERT, tex1) == 28 &&
              offsetof(D3D_PUFF_VERT, colours) == 44);

inline constexpr gfx::VertexElement kSkinVertElements[] = {
    {0, gfx::DeclType::Float3, gfx::DeclUsage::Position},     {12, gfx::DeclType::Float3, gfx::DeclUsage::Normal},
    {24, gfx::DeclType::Float3, gfx::DeclUsage::Tangent},     {36, gfx::DeclType::Float3, gfx::DeclUsage::Binormal},
    {48, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0}, {56, gfx::DeclType::Float4, gfx::DeclUsage::TexCoord, 1},
    {72, gfx::DeclType::Float4, gfx::DeclUsage::TexCoord, 2},
};
inline constexpr gfx::VertexElement kPuffVertElements[] = {
    {0, gfx::DeclType::Float3, gfx::DeclUsage::Position},     {12, gfx::DeclType::Float4, gfx::DeclUsage::TexCoord, 0},
    {28, gfx::DeclType::Float4, gfx::DeclUsage::TexCoord, 1}, {44, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 2},
    {48, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 3}, {52, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 4},
    {56, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 5}, {60, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 6},
};

// The element table and the stride of a layout.
std::span<const gfx::VertexElement> VertexElementsOf(VertexKind kind);
int VertexStrideOf(VertexKind kind);
