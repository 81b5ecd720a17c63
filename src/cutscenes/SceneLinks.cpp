/*
 * Keeps one copy of the shell's callbacks; each may be null, so callers test before calling.
 */
#include "cutscenes/SceneLinks.h"

namespace {
SceneLinks gLinks;
}  // namespace

void SetSceneLinks(const SceneLinks& links) { gLinks = links; }
const SceneLinks& GetSceneLinks() { return gLinks; }

int SceneRigShot() { return gLinks.rigShot ? gLinks.rigShot() : -1; }
void SceneSetRigShot(int shot) {
  if (gLinks.setRigShot) gLinks.setRigShot(shot);
}
