#pragma once
// The squad bars: during a battle, the player's unit groups down the left
// screen edge (the fireteams first) and the enemy's down the right, each a
// header box over a row entry per unit with its portrait or class icon,
// frame and health, armour and shield bars. They are rebuilt from the
// battle's unit lists every frame and drawn in eight passes: a measuring
// pass that shrinks them to fit, an input pass (hover, the drag's press,
// the rectangles the tutorial points at), then the frames and icons, the
// faces, the bars, the status icons, the header texts and the dragged face.

#include <cstdint>
#include <map>
#include <vector>

#include "core/math/Vec3.h"

class CUnit;
class RActor;
struct TexCorner;

// The group key of a unit: ascending keys are the drawing order.
int32_t FireteamGroupKey(const RActor& unit);

// Layout at scale 1, in pixels.
namespace SquadBarSize {
inline constexpr float kHeaderWidth = 142, kHeaderHeight = 27, kUnitSide = 30, kRowHeight = 39;
inline constexpr float kPlayerHeaderExtra = 41.6f, kFirstRow = 72, kGroupGap = 15;
inline constexpr float kSlide = 155, kHide = 240, kStartScale = 1.2f;
}  // namespace SquadBarSize

// The size factor of a group's unit icons by how many share its row.
float SquadRowFactor(int units, int side);

class FireteamBars {
 public:
  struct Group {
    int fireteam = -1;
    std::vector<RActor*> units;  // null entries are placeholder rows
  };
  // show: how far the battle layer has slid in (0..1).
  explicit FireteamBars(float show) : mShow(show) {}
  // The whole frame: builds the groups, runs the eight passes and updates the
  // drag, the layout and the hovered unit.
  void Draw();
  void BuildGroups();
  const std::map<int32_t, Group>& Groups(int side) const { return mGroups[side]; }
  float Scale() const { return mScale; }
  // One pass over both sides.
  void Pass(int pass);

  // The bars' x at the cursor's height: rows lower on the screen arrive later.
  static float SlideX(float edge, float direction, float show, float y, float hide);
  // How far the bars are slid off their edges by the battle view's hidden
  // HUD: 0 shown, 1 gone (kHide pixels out).
  static float Hidden();
  // The x at which something drawn beside the player's bars with its right
  // edge at x + reach goes with them: it slides as they do and, reaching
  // further out than kHide, leaves the screen when they are gone.
  static float BesideBars(float x, float reach);
  // The texture window of a crew member's face in the face atlas: its
  // tile without the margins, every corner pulled 15 % towards a point a
  // quarter of the tile above its centre. False for a tile outside the atlas.
  static bool FaceWindow(const CUnit& crew, TexCorner& a, TexCorner& b);

 private:
  void DrawSide(int pass, int side);
  void DrawBanner(int side);
  void DrawGroup(int pass, int side, const Group& group);
  void DrawHeader(int pass, const Vec2& position, const Vec2& size, RActor* leader, int fireteam, bool anyAlive);
  void DrawUnit(int pass, const Vec2& position, const Vec2& size, RActor* unit, int fireteam);
  float Slide() const;

  float mShow;
  std::map<int32_t, Group> mGroups[2];
  float mScale = SquadBarSize::kStartScale;
  float mEdge = 0, mDir = 1;
  Vec2 mCursor{0, 0};
};

// A unit's bar row: a frame in UI colour 2 and, while alive, the fill of
// value / maximum (at least 2 pixels) darker at its bottom edge.
void DrawUnitBar(const Vec2& position, const Vec2& size, float d, float value, float maximum, uint32_t colour,
                 int row, bool alive);
