/*
 * Resets bunker nodes to a blank hidden room and turns their state into display names. GetName
 * reads kind, state and furnished in that order, and the same content number means either a
 * room-name draw or a tech index depending on furnished. The obstacle table and room names are
 * fixed arrays, so indices are brought into range before use.
 */
#include "worldmap/scavenging/ScavNode.h"

#include "platform/os/CRand.h"
#include "worldmap/scavenging/ScavLinks.h"

namespace {

const char* const kRoomNames[19] = {
    "Empty Room",   "Abandoned Room",    "Disused Room", "Bare Room",    "Deserted Room",   "Ruins",  "Cafeteria",
    "Storage Locker", "Common Room",     "Prison",       "Execution Chamber", "Furnace Room", "Office", "Chapel",
    "Kitchen",      "Nursery",           "Recreation Room", "Drug Den",  "Torture Chamber"};

struct ObstacleRow {
  int32_t sprite;
  const char* name;
};
const ObstacleRow kObstacles[5] = {
    {96, "Cave-In"}, {97, "Mechanical Lock"}, {98, "Vault Door"}, {99, "Electronic Lock"}, {100, "Cybernetic Gate"}};

// Kinds outside 0 to 4 fall back to row 0, so the sprite and name lookups stay inside the table.
int32_t ObstacleRowOf(int32_t kind) { return kind < 0 || kind > 4 ? 0 : kind; }

}  // namespace

int32_t ObstacleSprite(int32_t kind) { return kObstacles[ObstacleRowOf(kind)].sprite; }
const char* ObstacleName(int32_t kind) { return kObstacles[ObstacleRowOf(kind)].name; }
// A draw of 45 gives 45 % 19 = 7, "Storage Locker"; a negative draw is negated first because %
// would keep its sign.
const char* ScavRoomName(int32_t draw) { return kRoomNames[(draw < 0 ? -draw : draw) % 19]; }

void ScavNode::Init() {
  neighbours.clear();
  outline.clear();
  loot.clear();
  menuBox = ScavBox{};
  for (ScavBox& box : optionBoxes) box = ScavBox{};
  marker = ScavMarker{};
  kind = SN_ROOM;
  state = SN_HIDDEN;
  flash = 0.0f;
  obstacleKind = 0;
  opened = jammed = marked = false;
  parent = nullptr;
  rankPercent = 0;
  lootWeight = 0.0f;
  depth = -1.0f;
  // The room-name draw; a room holds a tech item only once it is furnished
  // or labelled by its loot, so a draw of 0 names no item.
  content = os::CRand() % 1000;
  furnished = false;
}

void ScavNode::InitRect(int32_t l, int32_t t, int32_t r, int32_t b) {
  Init();
  rect = ScavRect{l, t, r, b};
}

std::string ScavNode::GetName() const {
  if (kind == SN_CORRIDOR) return "ScavNode";
  // Tested before the state, so an obstacle gives its name even while unexplored.
  if (kind == SN_OBSTACLE) return ObstacleName(obstacleKind);
  if (state < SN_EXPLORED) return "Unexplored";
  if (!furnished) return ScavRoomName(content);
  return ScavLinks::Get().TechName(content);
}
