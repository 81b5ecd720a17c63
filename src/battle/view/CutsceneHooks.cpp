/*
 * Forwards the arena's questions to function pointers kept in one file-wide copy of the links.
 * Each pointer is tested on its own, so a partly filled set works, and arguments passed by
 * reference stay as they were when their link is null.
 */
#include "battle/view/CutsceneHooks.h"

namespace {
CutsceneHookLinks gLinks;
}  // namespace

void SetCutsceneHookLinks(const CutsceneHookLinks& links) { gLinks = links; }
const CutsceneHookLinks& GetCutsceneHookLinks() { return gLinks; }

bool CutsceneRendersScene() { return gLinks.renderScene && gLinks.renderScene(); }
void CutscenePreRender() {
  if (gLinks.preRender) gLinks.preRender();
}
void CutscenePostRender() {
  if (gLinks.postRender) gLinks.postRender();
}
void CutsceneAdjustStructureAngle(float& degrees) {
  if (gLinks.adjustStructureAngle) gLinks.adjustStructureAngle(degrees);
}
// Null means true here, the reverse of CutsceneRendersScene.
bool CutsceneShowsLander() { return !gLinks.showsLander || gLinks.showsLander(); }
void CutscenePlaceLander(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) {
  if (gLinks.placeLander) gLinks.placeLander(offset, rotation, scale, flag);
}
void CutsceneAdjustDrift(Vec3& drift) {
  if (gLinks.adjustDrift) gLinks.adjustDrift(drift);
}
float CutsceneTrailScale() { return gLinks.trailScale ? gLinks.trailScale() : 1.0f; }
