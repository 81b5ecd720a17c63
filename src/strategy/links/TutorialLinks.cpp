/*
 * Keeps one copy of the tutorial callbacks, each null until set, and checks them before raising a
 * trigger.
 */
#include "strategy/links/TutorialLinks.h"

namespace {
TutorialLinks gLinks;
}  // namespace

void SetTutorialLinks(const TutorialLinks& links) { gLinks = links; }
const TutorialLinks& GetTutorialLinks() { return gLinks; }

void RaiseTutorialTriggerOnce(int id) {
  const TutorialLinks& links = GetTutorialLinks();
  if (!links.enabled || !links.enabled() || !links.raiseTrigger) return;
  // Without triggerSeen the trigger counts as not passed.
  if (links.triggerSeen && links.triggerSeen(id)) return;
  links.raiseTrigger(id);
}
