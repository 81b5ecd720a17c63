#include "render/gfx/Technique.h"

#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace Gfx {

namespace {

struct TechniqueStack {
  const char* names[kTechniqueStackSize] = {};
  int depth = 0;
  // Pushes beyond the three slots: applied and counted so that their pops
  // stay paired, but not stored; popping one applies the third slot again.
  int overflow = 0;
  bool running = false;                // a pass of ours is open on the effect
};

TechniqueStack gStack;
gfx::Effect* gEffect = nullptr;
const gfx::VertexDecl* gCtnDecl = nullptr;

}  // namespace

void SetEffect(gfx::Effect* effect) {
  gEffect = effect;
  gStack.running = false;
}

gfx::Effect* GetEffect() { return gEffect; }
void SetCtnVertexDecl(const gfx::VertexDecl* decl) { gCtnDecl = decl; }

void ApplyTechnique(const char* name) {
  if (!gEffect) return;
  gEffect->SetMatrix("g_mWVP", &GetWorldViewProj().m[0][0]);
  if (gCtnDecl) D3DDevice->SetVertexDecl(gCtnDecl);
  // The immediate vertex takes the declaration's place.
  D3DDevice->SetFvf(kVertexFormat);
  if (!gEffect->SetTechnique(name)) {
    // The effect lacks it (and says so once): rather than run whatever
    // technique was selected before, this stretch draws fixed-function.
    D3DDevice->UseFixedFunction();
    return;
  }
  gEffect->Begin();
  gEffect->BeginPass(0);
  gStack.running = true;
}

void EndTechnique() {
  if (!gEffect || !gStack.running) return;
  if (gEffect->InPass()) gEffect->EndPass();
  gEffect->End();
  gStack.running = false;
}

void PushTechnique(const char* name) {
  if (gStack.depth > 0) EndTechnique();
  if (gStack.depth < kTechniqueStackSize) {
    gStack.names[gStack.depth++] = name;
  } else {
    ++gStack.overflow;
  }
  ApplyTechnique(name);
  SetShaderActive(true);
}

void PopTechnique() {
  if (gStack.depth == 0) return;  // unpaired pop: nothing runs, nothing to undo
  EndTechnique();
  if (gStack.overflow > 0)
    --gStack.overflow;
  else
    --gStack.depth;
  if (gStack.depth > 0) {
    ApplyTechnique(gStack.names[gStack.depth - 1]);
  } else {
    SetShaderActive(false);
  }
}

void SuspendTechnique() {
  if (gStack.depth == 0) return;
  SetShaderActive(false);
  EndTechnique();
}

void ResumeTechnique() {
  if (gStack.depth == 0) return;
  SetShaderActive(true);
  ApplyTechnique(gStack.names[gStack.depth - 1]);
}

int GetTechniqueDepth() { return gStack.depth + gStack.overflow; }

const char* GetTopTechnique() { return gStack.depth > 0 ? gStack.names[gStack.depth - 1] : nullptr; }

}  // namespace Gfx

TechniqueScope::TechniqueScope(const char* name) { Gfx::PushTechnique(name); }
TechniqueScope::~TechniqueScope() { Gfx::PopTechnique(); }
