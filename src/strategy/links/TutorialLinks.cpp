#include "strategy/links/TutorialLinks.h"

namespace {
TutorialLinks gLinks;
}  // namespace

void SetTutorialLinks(const TutorialLinks& links) { gLinks = links; }
const TutorialLinks& GetTutorialLinks() { return gLinks; }
