/*
 * Releases a rigged mesh's buffers, on destruction too, and tells whether there is anything to
 * draw.
 */
#include "models/rig/Rig.h"

#include "render/gfx/MeshBuffer.h"

RiggedMesh::RiggedMesh() = default;
RiggedMesh::~RiggedMesh() { Release(); }

void RiggedMesh::Release() {
  if (mesh) mesh->Release();
  mesh.reset();
}

bool RiggedMesh::HasMesh() const { return mesh && mesh->mVertexBuffer && mesh->mIndexBuffer && mesh->mIndexCount > 0; }
