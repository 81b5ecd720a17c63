/*
 * Keeps the installed editor functions; without an active function the editor counts as off.
 */
#include "battle/view/AnimEditorLinks.h"

namespace {
AnimEditorLinks gLinks;
}

void SetAnimEditorLinks(const AnimEditorLinks& links) { gLinks = links; }
const AnimEditorLinks& GetAnimEditorLinks() { return gLinks; }
bool AnimEditorActive() { return gLinks.active && gLinks.active(); }
