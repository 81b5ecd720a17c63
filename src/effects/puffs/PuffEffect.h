#pragma once
// The fluid sprite generator: a developer tool inside the game that makes
// the billow animation of the puffs. A small particle simulation of a
// rolling smoke ball (the Billow style) or of drifting wisps (Whisp) runs
// while the debug option _EDIT_FLUID is off (not 1); the tool shows its
// particles in a 256-pixel box at the top left, a capture progress band and
// a preview of the edited puff type, whose keyframes it exposes as tweaks.
// The top bar's frame step calls Update; the developer commands FLUID_INIT,
// FLUID_CAPTURE, FLUID_SAVE and FLUID_LOAD drive it.
//
// A capture renders one frame a frame into its files under "Out/Fluid/"
// (FluidFrames.h); FLUID_FILTER packs them into the animation atlas
// "Out/Fluid/Billow/Anim.BMP" (FluidFilters.h). The atlas the game ships is
// this same capture and filter run without the editor (RunCapture, then
// Filter), made at build time by tools/puffgen.

#include <vector>

#include "core/math/Vec3.h"

// Ten floats; Billow and Whisp read them differently (see PuffEffect.cpp).
struct FluidParticle {
  float f[10];

  Vec3 Position() const { return Vec3(f[0], f[1], f[2]); }
  void SetPosition(const Vec3& p) { f[0] = p.x, f[1] = p.y, f[2] = p.z; }
  // Field 9: the Billow loop's phase, the Whisp particle's life fraction.
  float& Phase() { return f[9]; }

  static void Spawn(FluidParticle& p, float x);
};

enum class FluidStyleKind : int { Whisp = 0, Billow = 1 };

// The built-in settings: the Billow style, whole captures.
inline constexpr FluidStyleKind kFluidStyle = FluidStyleKind::Billow;
inline constexpr bool kSingleFrame = false;
// 1 with SingleFrame, else 512.
inline constexpr int FrameCount() { return kSingleFrame ? 1 : 512; }

// Debug option _EDIT_FLUID is not 1.
bool IsFluidEditorOn();

Vec3 WobbleOffset(float x);
Vec3 RandomBlobPoint(float x);

class PuffEffect {
 public:
  static PuffEffect& Get();

  // Time back to 0; 128 Billow particles (Whisp: 79,998 with many, else
  // 799) spawned along x = i / n; the puff files read again.
  void Reset(bool many);
  void StartCapture() { mCaptureFrame = 0; }
  // One editor frame: nothing unless the editor is on.
  void Update();
  // A whole capture without the editor: the editor frame's step and frame
  // render for frames 0 .. FrameCount - 1, whatever the debug option says.
  // The Billow balls follow from the time alone, so with more than one
  // thread the frames are shared out, each worker with its own copy of the
  // particles; the files are the same as one thread writes. The workers
  // only write files (a read's loose-file lookup is for one thread only).
  void RunCapture(int threads = 1);
  void Step(float dt);
  // The Billow step: every particle on its loop at `time`.
  static void PlaceBillowParticles(std::vector<FluidParticle>& particles, float time);
  // The puff files (the seven types), read or written.
  int LoadOrSavePuffs(bool load);
  // Renders the particles into the frame's images and writes them
  // (FluidFrames.cpp); the generator passes its capture frame and 256 x 256.
  void RenderFrame(int frame, int w, int h);
  static void RenderFrameOf(const std::vector<FluidParticle>& particles, float time, int frame, int w, int h);
  // The style's filter pipeline over the captured frames (FluidFilters.cpp).
  void Filter();

  float Time() const { return mTime; }
  int CaptureFrame() const { return mCaptureFrame; }
  std::vector<FluidParticle>& Particles() { return mParticles; }

 private:
  PuffEffect();
  void DrawEditor();
  // Renders the capture frame and moves on; idle again after the last.
  void AdvanceCapture();

  float mTime = 0.0f;
  std::vector<FluidParticle> mParticles;
  int mCaptureFrame = -1;
  Vec2 mPreviewCentre{0.0f, 0.0f};
  float mPreviewScale = 1.0f;
};
