/*
 * Maps each vertex kind to its element table and its size in bytes; both must describe the same
 * struct or a draw misreads its vertices. A value outside the enum gives an empty span and stride
 * 0.
 */
#include "render/engine/VertexDecls.h"

std::span<const gfx::VertexElement> VertexElementsOf(VertexKind kind) {
  switch (kind) {
    case VertexKind::Simp: return kSimpVertElements;
    case VertexKind::Ctn: return kCtnVertElements;
    case VertexKind::Skin: return kSkinVertElements;
    case VertexKind::Puff: return kPuffVertElements;
  }
  return {};
}

int VertexStrideOf(VertexKind kind) {
  switch (kind) {
    case VertexKind::Simp: return int(sizeof(D3D_SIMP_VERT));
    case VertexKind::Ctn: return int(sizeof(D3D_CTN_VERT));
    case VertexKind::Skin: return int(sizeof(D3D_SKIN_VERT));
    case VertexKind::Puff: return int(sizeof(D3D_PUFF_VERT));
  }
  return 0;
}
