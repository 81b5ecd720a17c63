// Which view the frame draws: the scene view, reached through the link the
// shell installs, or (while arena 1 is current) the strategy screens' 3D
// unit view.

#include "battle/ArenaSceneLinks.h"
#include "battle/RArena.h"

void RArena::RouteViewDraw() {
  // The 3D unit view draws here while arena 1 is current, once that view
  // exists.
  if (CurrentIndex() == 1) return;
  if (const auto draw = GetArenaSceneLinks().drawSceneView) draw();
}
