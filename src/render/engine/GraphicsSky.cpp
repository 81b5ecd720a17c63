// The core's sky drawers and star and beam batches: plain forwards, so callers
// reach every drawer through the one renderer object.
#include "render/engine/Graphics.h"
#include "render/sky/Sky.h"
#include "render/sky/StarBatch.h"

// None of the forwards in this group reads or changes a member of the renderer object, so a call
// here does the same as calling the Sky function directly.
void CGraphics::BeginCameraCentred() { Sky::BeginCameraCentred(); }
void CGraphics::EndCameraCentred() { Sky::EndCameraCentred(); }
void CGraphics::RenderStarDome(float alpha) { Sky::RenderStarDome(alpha); }
void CGraphics::RenderSkyDome() { Sky::RenderSkyDome(); }
void CGraphics::RenderMoons(bool planetStyle) { Sky::RenderMoons(planetStyle); }
void CGraphics::DrawMoonQuad(const Vec3& position, float size, float dimming, bool planetStyle) {
  Sky::DrawMoonQuad(position, size, dimming, planetStyle);
}
void CGraphics::RenderSkyBox(int bandTexture, int capTexture) { Sky::RenderSkyBox(bandTexture, capTexture); }
void CGraphics::RenderHexOutline(const Vec3& centre, float radius, uint32_t colour) {
  Sky::RenderHexOutline(centre, radius, colour);
}
void CGraphics::RenderHorizonGlow(float alpha) { Sky::RenderHorizonGlow(alpha); }
void CGraphics::RenderSkyBand(int textureId, bool fadedTop, float alpha) {
  Sky::RenderSkyBand(textureId, fadedTop, alpha);
}
// The four floats in the middle are matched by position alone, so a swapped pair would still
// compile. Keep the order the same here and in Sky::RenderWeatherRing.
void CGraphics::RenderWeatherRing(int textureId, float repeats, float vExtent, float height, float vOffset,
                                  uint32_t colour) {
  Sky::RenderWeatherRing(textureId, repeats, vExtent, height, vOffset, colour);
}
// The adds and the renders all reach the batches through StarBeamBatches::Get(); nothing is kept
// in this object. The batch's bool goes back unchanged, so a caller that ignores it loses the
// batch's answer.
bool CGraphics::AddStar(const StarRecord& star) { return StarBeamBatches::Get().AddStar(star); }
bool CGraphics::AddBeam(const BeamRecord& beam) { return StarBeamBatches::Get().AddBeam(beam); }
void CGraphics::RenderStars() { StarBeamBatches::Get().RenderStars(); }
void CGraphics::RenderBeams() { StarBeamBatches::Get().RenderBeams(); }
