#pragma once
// The two vertex layouts that static models, the render queue and the batch
// builders share, and the process-wide declarations that describe them to
// the device. The renderer core creates the declarations (from the element
// tables below) and hands them over; builders and the queue read them here.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gfx/Device.h"
#include "platform/xmath/XMath.h"

// 60 bytes: static models and the large batch builders.
struct D3D_SIMP_VERT {
  xm::Vector3 pos;
  float u, v;
  uint32_t colour;  // 0xAARRGGBB
  xm::Vector3 normal;
  xm::Vector3 tangent;
  xm::Vector3 binormal;
};
static_assert(sizeof(D3D_SIMP_VERT) == 60);
static_assert(offsetof(D3D_SIMP_VERT, u) == 12 && offsetof(D3D_SIMP_VERT, colour) == 20);
static_assert(offsetof(D3D_SIMP_VERT, normal) == 24 && offsetof(D3D_SIMP_VERT, tangent) == 36 &&
              offsetof(D3D_SIMP_VERT, binormal) == 48);

// 36 bytes: the small batch builders, star and beam batches, pass quads.
struct D3D_CTN_VERT {
  xm::Vector3 pos;
  xm::Vector3 normal;
  uint32_t colour;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(D3D_CTN_VERT) == 36);
static_assert(offsetof(D3D_CTN_VERT, normal) == 12 && offsetof(D3D_CTN_VERT, colour) == 24 &&
              offsetof(D3D_CTN_VERT, u) == 28);

inline constexpr gfx::VertexElement kSimpVertElements[] = {
    {0, gfx::DeclType::Float3, gfx::DeclUsage::Position},  {12, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord},
    {20, gfx::DeclType::Colour, gfx::DeclUsage::Colour},   {24, gfx::DeclType::Float3, gfx::DeclUsage::Normal},
    {36, gfx::DeclType::Float3, gfx::DeclUsage::Tangent},  {48, gfx::DeclType::Float3, gfx::DeclUsage::Binormal},
};
inline constexpr gfx::VertexElement kCtnVertElements[] = {
    {0, gfx::DeclType::Float3, gfx::DeclUsage::Position},
    {12, gfx::DeclType::Float3, gfx::DeclUsage::Normal},
    {24, gfx::DeclType::Colour, gfx::DeclUsage::Colour},
    {28, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord},
};

// Set by the core when it creates or releases its declarations (null while
// there are none; draws then keep whatever declaration the device has).
void SetSimpVertexDecl(const gfx::VertexDecl* decl);
void SetCtnVertexDecl(const gfx::VertexDecl* decl);
const gfx::VertexDecl* GetSimpVertexDecl();
const gfx::VertexDecl* GetCtnVertexDecl();
// The smoke puffs' 64-byte declaration, likewise.
void SetPuffVertexDecl(const gfx::VertexDecl* decl);
const gfx::VertexDecl* GetPuffVertexDecl();
