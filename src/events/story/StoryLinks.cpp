/*
 * Keeps one set of hooks into the screens; the wrapper calls skip a hook that is unset.
 */
#include "events/story/StoryLinks.h"

namespace {
StoryLinks gLinks;
}  // namespace

// Replaces the whole set, so a hook left null in the new one is cleared.
void SetStoryLinks(const StoryLinks& links) { gLinks = links; }
const StoryLinks& GetStoryLinks() { return gLinks; }

void StoryShowScreen(int index) {
  if (gLinks.showScreen) gLinks.showScreen(index);
}

int StoryScreenIndex() { return gLinks.screenIndex ? gLinks.screenIndex() : 0; }

void StoryRaiseTutorial(int trigger) {
  if (gLinks.raiseTutorial) gLinks.raiseTutorial(trigger);
}
