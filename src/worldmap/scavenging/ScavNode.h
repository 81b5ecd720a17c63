#pragma once
// One node of a scavenging bunker: a room (the entry shaft is one), a
// corridor cell or an obstacle on a corridor, with its cells, its neighbours,
// its exploration state, its loot and the outline it is drawn with.

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vec3.h"
#include "worldmap/scavenging/Loot.h"

enum ScavNodeKind : int32_t { SN_ROOM = 0, SN_CORRIDOR = 1, SN_OBSTACLE = 3 };
enum ScavNodeState : int32_t { SN_HIDDEN = 0, SN_KNOWN = 1, SN_EXPLORED = 2, SN_SEARCHED = 3 };

struct ScavBox {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  bool Contains(Vec2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

// The obstacle marker and its animation (0 static, 1 opening, 2 failure wobble).
struct ScavMarker {
  Vec2 position{};
  float width = 0.0f, height = 0.0f;
  int32_t sprite = 0;
  uint32_t colour = 0;
  float timer = 0.5f;
  int32_t animation = 0;
};

struct ScavRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

class ScavNode {
 public:
  // Clears the node and draws its random room-name number (one draw).
  void Init();
  void InitRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // "ScavNode" for corridors, the obstacle's name, "Unexplored" for a room
  // not yet explored, else its room name or its tech item's name.
  std::string GetName() const;
  bool IsRoom() const { return kind == SN_ROOM; }
  bool IsObstacle() const { return kind == SN_OBSTACLE; }
  bool IsClosedObstacle() const { return kind == SN_OBSTACLE && !opened; }
  // The content names a tech item (a furnished room or a room labelled by
  // its loot); otherwise it is a random room-name number.
  bool HasTechContent() const { return furnished; }
  Vec2 CellCentre() const {
    return {(static_cast<float>(rect.left + rect.right)) * 0.5f, static_cast<float>(rect.top + rect.bottom) * 0.5f};
  }

  char tag[4] = {'S', 'N', 'd', 0};
  ScavRect rect;
  std::vector<ScavNode*> neighbours;
  int32_t kind = SN_ROOM;
  int32_t state = SN_HIDDEN;
  float flash = 0.0f;
  int32_t obstacleKind = 0;
  bool opened = false;
  bool jammed = false;
  bool upper = false;
  // With furnished, a tech item index; otherwise the room-name draw 0..999.
  int32_t content = 0;
  bool furnished = false;
  float lootWeight = 0.0f;
  float depth = -1.0f;
  Vec2 centre{};
  ScavBox bounds;
  float rank = 0.0f;
  int32_t rankPercent = 0;
  bool marked = false;
  ScavBox menuBox;
  ScavBox optionBoxes[3];
  std::vector<Vec2> outline;
  LootList loot;
  ScavNode* parent = nullptr;
  ScavMarker marker;
};

// The obstacle table: sprite (also its mini icon) and name of kinds 0..4.
int32_t ObstacleSprite(int32_t kind);
const char* ObstacleName(int32_t kind);
// The room name of a room-name draw (its value modulo 19).
const char* ScavRoomName(int32_t draw);
