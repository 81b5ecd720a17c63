#pragma once
// The stack of shader techniques. Drawers push a technique of the one effect
// by name, draw, and pop it; whatever ran before is applied again. Only pass
// 0 of a technique ever runs.

namespace gfx {
class Effect;
class VertexDecl;
}  // namespace gfx

namespace Gfx {

inline constexpr int kTechniqueStackSize = 3;

// The renderer core hands over its effect (null while none is loaded) and
// its D3D_CTN_VERT declaration.
void SetEffect(gfx::Effect* effect);
gfx::Effect* GetEffect();
void SetCtnVertexDecl(const gfx::VertexDecl* decl);

// The name must stay alive while it is on the stack.
void PushTechnique(const char* name);
void PopTechnique();
// Stops the top technique for a stretch of fixed-function drawing; the stack
// is kept.
void SuspendTechnique();
// Applies the top again, with the matrices current now.
void ResumeTechnique();
// Uploads "g_mWVP", sets the vertex format, selects the technique and
// begins its pass 0.
void ApplyTechnique(const char* name);
void EndTechnique();
int GetTechniqueDepth();
// The name on top of the stack, null when it is empty.
const char* GetTopTechnique();

}  // namespace Gfx

// Pushes in its constructor and pops in its destructor.
class TechniqueScope {
 public:
  explicit TechniqueScope(const char* name);
  ~TechniqueScope();
  TechniqueScope(const TechniqueScope&) = delete;
  TechniqueScope& operator=(const TechniqueScope&) = delete;
};
