/*
 * Keeps three declaration pointers in file-local variables that start as null. The setters store
 * the bare pointer, so it must be replaced or nulled before its declaration goes away.
 */
#include "render/engine/VertexTypes.h"

namespace {
const gfx::VertexDecl* gSimpDecl = nullptr;
const gfx::VertexDecl* gCtnDecl = nullptr;
const gfx::VertexDecl* gPuffDecl = nullptr;
}  // namespace

void SetSimpVertexDecl(const gfx::VertexDecl* decl) { gSimpDecl = decl; }
void SetCtnVertexDecl(const gfx::VertexDecl* decl) { gCtnDecl = decl; }
const gfx::VertexDecl* GetSimpVertexDecl() { return gSimpDecl; }
const gfx::VertexDecl* GetCtnVertexDecl() { return gCtnDecl; }
void SetPuffVertexDecl(const gfx::VertexDecl* decl) { gPuffDecl = decl; }
const gfx::VertexDecl* GetPuffVertexDecl() { return gPuffDecl; }
