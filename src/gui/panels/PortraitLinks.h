#pragma once
// What the portrait pass asks of the crew above the framework: the member at
// a place of the crew list and the texture of its own composed face. The
// shell installs the links at start-up (app/shell/LayerLinks.cpp); without
// them the crew list is empty.

#include <cstdint>

struct PortraitMember {
  int32_t id = 0;  // the member's face atlas tile
  float deadBlend = 0.0f;
  float cryoBlend = 0.0f;
  bool dead = false;
};

struct PortraitLinks {
  // False when no member sits at the place.
  bool (*member)(int index, PortraitMember& out) = nullptr;
  // Composes the member's own face (a member sits there): its texture id.
  int (*ownFace)(int index) = nullptr;
};
void SetPortraitLinks(const PortraitLinks& links);
