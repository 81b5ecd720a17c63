#pragma once
// One null device per process, installed as the game's device with the
// static models' vertex declaration, as the renderer core sets them up.

#include <memory>

#include "platform/gfx/NullDevice.h"
#include "render/engine/VertexDecls.h"
#include "render/gfx/D3DDevice.h"

inline gfx::NullDevice& FuzzNullDevice() {
  static gfx::NullDevice device(640, 480);
  static const std::unique_ptr<gfx::VertexDecl> simp = [] {
    D3DDevice = &device;
    auto decl = device.CreateVertexDecl(VertexElementsOf(VertexKind::Simp));
    SetSimpVertexDecl(decl.get());
    return decl;
  }();
  return device;
}
