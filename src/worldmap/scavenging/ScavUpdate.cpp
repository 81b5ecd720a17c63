// The expedition's frame step, its mouse input over the bunker view, the
// prompt for the node under the cursor, and the view transform they share.

#include <algorithm>
#include <cmath>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "worldmap/scavenging/RScav.h"

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The larger of the x and y gaps from p to the box, 0 inside.
float BoxGap(const ScavBox& box, Vec2 p) {
  const float gx = std::max({box.minX - p.x, p.x - box.maxX, 0.0f});
  const float gy = std::max({box.minY - p.y, p.y - box.maxY, 0.0f});
  return std::max(gx, gy);
}

}  // namespace

void RScav::Update(float dt) {
  // A NaN, infinite or negative step counts as no time, and the cap of 1 keeps the blend for
  // mTimeShown below from overshooting its target.
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  dt = std::min(dt, 1.0f);
  if (mAuto) {
    mAutoTimer += dt;
    if (mAutoTimer > 0.1f) {
      // The timer restarts from zero and drops the remainder, so automatic play takes at most one
      // action per frame, however long the frame was.
      mAutoTimer = 0.0f;
      UseAction(BestAction());
    }
  }
  mTimeLeft = std::max(mTimeLeft, 0.0f);
  // The shown time closes a fraction dt of its gap to the real one: from 100 towards 50 with dt
  // 0.1 it becomes 95.
  mTimeShown = (1.0f - dt) * mTimeShown + dt * mTimeLeft;
  for (auto& node : mNodes)
    if (node->flash > 0.0f) node->flash = std::max(node->flash - dt, 0.0f);
  for (ScavMessage& m : mLog) m.timer += dt;

  // Once departure begins the loot flies much faster, so the icons hurry home: at an exit timer of
  // 0.5 the step is 60 times dt.
  const float step = mExitTimer > 0.0f ? dt * (mExitTimer * 100.0f + 10.0f) : dt;
  for (auto it = mFlyOuts.begin(); it != mFlyOuts.end();) {
    ScavFlyOut& fly = *it;
    // The speed factor starts at 0.1 and reaches its cap of 1 after about 1.34 units of elapsed
    // time. It is taken before elapsed is advanced.
    const float s = std::clamp(fly.elapsed * fly.elapsed * 0.5f + 0.1f, 0.0f, 1.0f);
    fly.elapsed += step;
    const float h = fly.elapsed - fly.delay;
    float advance = 0.0f;
    // Nothing moves until elapsed has passed the delay by more than travelled; after that just the
    // newly gained part counts as movement for this frame.
    if (h > fly.travelled) {
      advance = h - fly.travelled;
      fly.travelled = h;
    }
    float distance = advance * s * 5.0f * kCell;
    bool gone = false;
    // Each stretch ends at a node; a route is at most as long as the list.
    for (size_t hops = 0; distance > 0.0f && hops <= mNodes.size() + 2; ++hops) {
      if (!fly.target) {
        gone = true;
        break;
      }
      const Vec2 goal = fly.target->centre;
      const float gap = Distance(fly.position, goal);
      // Since distance is above zero here, a gap larger than it is also above zero, which keeps
      // the division below valid.
      if (gap > distance) {
        fly.position = Lerp(fly.position, goal, distance / gap);
        break;
      }
      fly.position = goal;
      distance -= gap;
      ScavNode* next = fly.target->parent;
      // A room that itself has a parent is skipped in favour of that parent, so the icon does not
      // detour through its centre. A room without a parent stays a target and ends the route.
      if (next && next->kind == SN_ROOM && next->parent) next = next->parent;
      fly.target = next;
      if (!next) gone = true;
    }
    it = gone ? mFlyOuts.erase(it) : std::next(it);
  }

  // Arrival and departure: the exit timer rises from -1 to 0 as the vehicle
  // lands, and once the exit is asked for on to 1, when the squad leaves
  // with its loot. This runs in the frame step, drawn or not.
  if (mRunning) {
    // At 0.4 per second the arrival from -1 to 0 takes 2.5 seconds, and the departure from 0 to 1
    // takes the same.
    mExitTimer += 0.4f * dt;
    if (!mExitRequested) mExitTimer = std::min(mExitTimer, 0.0f);
    else if (mExitTimer >= 1.0f) Depart();
  }
}

// The loot is granted before the collected list is emptied. Clearing mRunning keeps the next frame
// step from departing a second time.
void RScav::Depart() {
  GrantLoot();
  mCollected.clear();
  RebuildCollectedText();
  ScavLinks::Get().EndBattle();
  mExitRequested = false;
  mRunning = false;
}

// Ends the run without granting loot or ending the battle, unlike Depart; when nothing is running
// it does nothing.
void RScav::Abandon() {
  if (!mRunning) return;
  ClearBunker();
  RebuildCollectedText();
  mExitRequested = false;
  mRunning = false;
}

bool RScav::OnMouseButton(int button, bool released) {
  if (!mActive || !CursorInView()) return false;
  const Vec2 map = ScreenToMap(mInput.cursor);
  if (button == 4) {
    if (!released) {
      // The map point under the cursor is stored, not the pixel; DrawBunkerView then pans so that
      // this point stays under the cursor while the mode is 5.
      mInput.dragAnchor = map;
      mInput.dragMode = 5;
    } else {
      mInput.dragMode = 0;
    }
  }
  // The hook is asked after the drag state has been updated, so panning still works while it takes
  // over the clicks.
  if (mInput.clickHook) {
    mInput.clickHook(map, released, button);
    return false;
  }
  if (released && (button == 1 || (button == 4 && mInput.hovered >= 0))) {
    if (mView.fullScreen) {
      if (mInput.dragMode == 2) mInput.dragMode = 0;
      mInput.pressed = -1;
    } else {
      mInput.clicked = mInput.hovered;
      ScavLinks::Get().MarkPageDirty();
      ScavNode* node = HoveredNode();
      // UpdateHover leaves hoveredOption at 0 unless the cursor lies in another option's box, so a
      // click on the marker itself asks for the first option.
      const int32_t method = OptionAt(mInput.hoveredOption);
      if (node && method >= 0) UseMethod(method, node);
    }
  } else if (released && mView.fullScreen && mInput.dragMode == 0) {
    mInput.pressed = mInput.hovered;
    if (mInput.pressed >= 0) mInput.dragMode = 2;
  }
  return false;
}

bool RScav::OnWheel(int delta) {
  if (!mActive || !CursorInView() || delta == 0) return false;
  const Vec2 before = ScreenToMap(mInput.cursor);
  if (delta > 0) mScale /= 1.1f;
  else mScale *= 1.1f;
  if (mView.clampZoom) mScale = std::clamp(mScale, kMinScale, kMaxScale);
  // The pan absorbs the shift caused by the new scale, so the map point under the cursor stays
  // put. With no pan or origin, cursor 100 and scale 0.2, the point is 500; at 0.2 / 1.1 it would
  // land on 90.9, so the pan grows by 9.1.
  const Vec2 after = MapToScreen(before);
  mPan = {mPan.x + mInput.cursor.x - after.x, mPan.y + mInput.cursor.y - after.y};
  return true;
}

void RScav::RoomPrompt(std::string& text, std::string& title) const {
  const ScavNode* node = HoveredNode();
  // An opened obstacle no longer blocks the way, so it gets the same neutral prompt as empty
  // ground.
  if (node && node->kind == SN_OBSTACLE && node->opened) node = nullptr;
  if (!node) {
    title = "ROOM...";
    text.clear();
    return;
  }
  title = MarkupTitle(ToUpper(node->GetName()));
  text = UIColourTag(3) + "<i1>";
  if (node->kind == SN_OBSTACLE) {
    if (node->jammed) text += node->obstacleKind < 3 ? "Lock Jammed" : "Device in Lockdown";
    else text += "Route Blocked.";
  } else if (node->state >= SN_EXPLORED) {
    text += node->loot.empty() ? "Nothing to Scavenge." : "Search Room?";
  } else {
    text += "Explore Room?";
    if (node->loot.size() >= 2 && mCharges[SM_SONAR] >= 1)
      text += "\n\r" + MakeSmallIconTag(360) + " Sonar: Tagged for Search";
  }
  text += "<i0><#>";
}

void RScav::UpdateHover(Vec2 map) {
  const int32_t previous = mInput.hovered;
  mInput.hoveredOption = 0;
  int32_t best = -1;
  // The reach is 32 map units beyond a node's bounds; on equal gaps the earlier node in the list
  // wins.
  float bestGap = 32.0f;
  for (size_t i = 0; i < mNodes.size(); ++i) {
    const ScavNode& n = *mNodes[i];
    if (n.kind == SN_CORRIDOR || n.opened || n.state == SN_HIDDEN) continue;
    const float gap = BoxGap(n.bounds, map);
    if (gap < bestGap) {
      bestGap = gap;
      best = static_cast<int32_t>(i);
    }
  }
  // The option menu hangs below its obstacle, outside the node's bounds, so the obstacle keeps the
  // hover while the cursor is near the menu. The box is in screen pixels and was stored by the
  // last draw. The index is checked first, as the node list may have shrunk since.
  if (previous >= 0 && previous < static_cast<int32_t>(mNodes.size())) {
    const ScavNode& n = *mNodes[previous];
    if (n.IsClosedObstacle() && n.state != SN_HIDDEN) {
      const Vec2 screen = MapToScreen(map);
      if (BoxGap(n.menuBox, screen) < 32.0f) {
        best = previous;
        for (int32_t k = 0; k < 3; ++k)
          if (n.optionBoxes[k].Contains(screen)) mInput.hoveredOption = k;
      }
    }
  }
  mInput.hovered = best;
}

Vec2 RScav::MapToScreen(Vec2 p) const {
  return {mView.origin.x + mPan.x + p.x * mScale, mView.origin.y + mPan.y + p.y * mScale};
}

Vec2 RScav::ScreenToMap(Vec2 p) const {
  // A zero scale is replaced by 1 to avoid dividing by zero; otherwise this exactly undoes
  // MapToScreen.
  const float s = mScale != 0.0f ? mScale : 1.0f;
  return {(p.x - mPan.x - mView.origin.x) / s, (p.y - mPan.y - mView.origin.y) / s};
}

void RScav::SetView(ScavViewRecord& view, Vec2 boundsMin, Vec2 boundsMax) {
  mView = view;
  mView.boundsMin = boundsMin;
  mView.boundsMax = boundsMax;
  if (!view.fit) return;
  const float w = std::max(boundsMax.x - boundsMin.x, 1.0f), h = std::max(boundsMax.y - boundsMin.y, 1.0f);
  // The tighter axis decides, capped at 0.25: bounds of 4000 by 2000 in a view of 800 by 600 give
  // min(0.3, 0.2) = 0.2.
  mScale = std::min(std::min(view.size.y / h, view.size.x / w), 0.25f);
  if (!(mScale > 0.0f)) mScale = kMinScale;
  // With this pan the middle of the bounds maps onto the view's origin.
  mPan = {-(boundsMin.x + boundsMax.x) * 0.5f * mScale, -(boundsMin.y + boundsMax.y) * 0.5f * mScale};
  // Cleared in the caller's record as well as in the copy; otherwise the next frame would fit
  // again and undo the user's pan and zoom.
  view.fit = false;
  mView.fit = false;
}

void RScav::FitView(ScavViewRecord& view) {
  ScavBox box;
  for (const auto& node : mNodes) {
    box.minX = std::min(box.minX, node->bounds.minX), box.minY = std::min(box.minY, node->bounds.minY);
    box.maxX = std::max(box.maxX, node->bounds.maxX), box.maxY = std::max(box.maxY, node->bounds.maxY);
  }
  // Without nodes the box would keep its inverted start values, so the full grid stands in.
  if (mNodes.empty()) box = {0.0f, 0.0f, kWidth * kCell, kHeight * kCell};
  view.fit = view.fit || mRefit;
  mRefit = false;
  // The margin is widest at the top, where the vehicle and the storm timer bar are drawn above the
  // surface.
  SetView(view, {box.minX - 192.0f, box.minY - 672.0f}, {box.maxX + 192.0f, box.maxY + 96.0f});
}

// Registers the test and answers from the last draw, so a new test gives false until
// DrawBunkerView has found a matching icon; out is then left untouched.
bool RScav::HighlightQuery(NodeTest test, ScavBox& out) {
  mHighlightTest = test;
  if (!test || mHighlightFoundFor != test) return false;
  out = mHighlightRect;
  return true;
}

bool RScav::CursorInView() const {
  if (mView.fullScreen) return true;
  const Vec2 c = mInput.cursor;
  return c.x >= mView.position.x && c.y >= mView.position.y && c.x <= mView.position.x + mView.size.x &&
         c.y <= mView.position.y + mView.size.y;
}
