/*
 * Keeps one set of cutscene callbacks and guards each call through it.
 */
#include "strategy/links/CutsceneLinks.h"

namespace {
CutsceneLinks gLinks;
}  // namespace

// Replaces the whole set by copy, so the caller's struct need not live on. Setting a default-made
// one removes the links, since its pointers are all null.
void SetCutsceneLinks(const CutsceneLinks& links) { gLinks = links; }
const CutsceneLinks& GetCutsceneLinks() { return gLinks; }

void LinkStartCutscene(int id) {
  if (gLinks.start) gLinks.start(id);
}
void LinkSetCutsceneFlags(int flags) {
  if (gLinks.setFlags) gLinks.setFlags(flags);
}
void LinkAdvanceCutscene(float gameDelta, float frameDelta) {
  if (gLinks.advance) gLinks.advance(gameDelta, frameDelta);
}
void LinkSkipCutscene() {
  if (gLinks.skip) gLinks.skip();
}
void LinkCutsceneSkipTick(float frameDelta) {
  if (gLinks.skipTick) gLinks.skipTick(frameDelta);
}
void LinkClearCutsceneSkipTimer() {
  if (gLinks.clearSkipTimer) gLinks.clearSkipTimer();
}
// The null test comes first, so an unset query answers false without a call.
bool LinkCutsceneCurrent() { return gLinks.current && gLinks.current(); }
bool LinkCutscenePlaying() { return gLinks.playing && gLinks.playing(); }
bool LinkCutsceneBlocking() { return gLinks.blocking && gLinks.blocking(); }
