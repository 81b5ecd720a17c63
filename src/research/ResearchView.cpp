/*
 * Decides which tech items a view shows, where they land on the screen and how the mouse pans,
 * hovers, drags and selects them. The views share one state with pan, scale, hover and mouse mode.
 * The filter has to run first, because fitting and hovering look only at items it marked visible;
 * the fit then moves pan and scale, and the update reads the result to follow the mouse. Button
 * events change the mouse mode that the next update acts on, and are ignored unless the last
 * finished frame drew the tree or the map.
 */
#include "research/ResearchView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/DebugOpts.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/ProtoPage.h"
#include "gui/widgets/WidgetDraw.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/SphereMap.h"
#include "research/TechItem.h"

namespace {

// An item with several parents belongs to the subtree of its first one alone, so it is shown and
// dragged with that parent only.
bool IsFirstParent(const TechItem* child, const TechItem* parent) {
  return !child->mParents.empty() && child->mParents[0] == parent;
}

// The root and every child whose first parent is a marked item, recursively;
// with stopAtLocked a locked item is neither marked nor passed through.
template <class Mark> void WalkPrimarySubtree(TechItem* root, bool stopAtLocked, Mark mark) {
  std::vector<TechItem*> todo = {root};
  // Marks by item index stop the walk from looping or visiting an item twice.
  std::vector<uint8_t> seen(GetTechList().size(), 0);
  while (!todo.empty()) {
    TechItem* item = todo.back();
    todo.pop_back();
    if (item->mIndex < 0 || size_t(item->mIndex) >= seen.size() || seen[item->mIndex]) continue;
    if (stopAtLocked && item->mLocked) continue;
    seen[item->mIndex] = 1;
    mark(*item);
    for (TechItem* child : item->mChildren)
      if (IsFirstParent(child, item)) todo.push_back(child);
  }
}

ResearchView DefaultView() {
  ResearchView view;
  view.mRoot = -1;
  view.mEdit = ResearchEditSwitch();
  view.mFilterMode = 0;
  view.mCentre = Vec2{UIScreenSize.w * 0.5f, UIScreenSize.h * 0.5f};
  return view;
}

}  // namespace

ResearchView::ResearchView(int root, const Vec2& origin, const Vec2& size, bool fitRequest)
    : mRoot(root), mEdit(ResearchEditSwitch()), mFitRequest(fitRequest), mOrigin(origin),
      mCentre{origin.x + size.x / 2, origin.y + size.y / 2}, mSize(size) {}

bool ResearchView::TakesInput(const Vec2& mouse) const {
  return mEdit || (mouse.x >= mOrigin.x && mouse.y >= mOrigin.y && mouse.x <= mOrigin.x + mSize.x &&
                   mouse.y <= mOrigin.y + mSize.y);
}

ResearchViewState& GetResearchViewState() {
  static ResearchViewState state = [] {
    ResearchViewState s;
    s.mCurrent = DefaultView();
    return s;
  }();
  return state;
}

void ResetResearchView() {
  ResearchViewState& s = GetResearchViewState();
  s = ResearchViewState{};
  s.mCurrent = DefaultView();
}

bool ResearchEditSwitch() { return DebugOptValue(DBG_EDIT_RES_NODES) != 1; }

Vec2 ResearchTreeToScreen(const Vec2& p) {
  const ResearchViewState& s = GetResearchViewState();
  return Vec2{s.mCentre.x + s.mPan.x + p.x * s.mScale, s.mCentre.y + s.mPan.y + p.y * s.mScale};
}

// Inverse of ResearchTreeToScreen: with centre 400, pan 10 and scale 2, tree 5 is pixel 420, and
// (420 - 10 - 400) / 2 is 5 again.
Vec2 ResearchScreenToTree(const Vec2& q) {
  const ResearchViewState& s = GetResearchViewState();
  return Vec2{(q.x - s.mPan.x - s.mCentre.x) / s.mScale, (q.y - s.mPan.y - s.mCentre.y) / s.mScale};
}

Vec2 TechPosition(int item) {
  const TechItem* t = TechAt(item);
  return t ? Vec2{t->mPX, t->mPY} : Vec2{0, 0};
}

// In the subtree mode a locked item ends mVisible for its branch, while mShown goes on through it.
// Without a root both stay false for the whole list.
void ResearchApplyFilter(const ResearchView& view) {
  std::vector<TechItem*>& list = GetTechList();
  TechItem* root = view.mRoot >= 0 ? TechAt(view.mRoot) : nullptr;
  if (root && view.mFilterMode == 1) {
    for (TechItem* item : list) item->mVisible = item->mShown = item->mCategory == root->mCategory;
    return;
  }
  for (TechItem* item : list) item->mVisible = item->mShown = false;
  if (!root) return;
  WalkPrimarySubtree(root, true, [](TechItem& item) { item.mVisible = true; });
  WalkPrimarySubtree(root, false, [](TechItem& item) { item.mShown = true; });
}

void ResearchFit(ResearchView& view, float frameDelta) {
  float* b = view.mBounds;
  for (const TechItem* item : GetTechList()) {
    if (!item->mVisible) continue;
    b[0] = std::min(b[0], item->mPX), b[1] = std::min(b[1], item->mPY);
    b[2] = std::max(b[2], item->mPX), b[3] = std::max(b[3], item->mPY);
  }
  ResearchViewState& s = GetResearchViewState();
  if (b[0] <= b[2]) {
    const float side = std::max(b[2] - b[0], b[3] - b[1]);
    // Small trees are padded to a longer side of about 248 units: a side of 100 gives l = 50 and m
    // = 74, so 100 + 148. From 200 on the margin is 24. It also keeps the scale from dividing by
    // zero when a single item is visible.
    const int l = std::max(0, (200 - int(std::fmin(side, 1e9f))) / 2);
    const float m = float(int(float(l) + 24));
    b[0] -= m, b[1] -= m, b[2] += m, b[3] += m;
    if (view.mFitRequest) {
      const float scale = std::min(view.mSize.x / (b[2] - b[0]), view.mSize.y / (b[3] - b[1]));
      const Vec2 pan{-(b[0] + b[2]) / 2 * scale, -(b[1] + b[3]) / 2 * scale};
      // Fitting the same root again glides to the target; a new root jumps there and cancels a
      // glide under way.
      if (view.mRoot == s.mLastFittedRoot) {
        s.mGlide[0] = pan.x - s.mPan.x, s.mGlide[1] = pan.y - s.mPan.y, s.mGlide[2] = scale - s.mScale;
      } else {
        s.mPan = pan, s.mScale = scale;
        s.mGlide[0] = s.mGlide[1] = s.mGlide[2] = 0;
        s.mLastFittedRoot = view.mRoot;
      }
    }
  }
  // Each step moves a part k and leaves 1 - k: at a delta of 0.05 a glide of 100 moves by 10 and
  // keeps 90.
  const float k = 2 * frameDelta;
  s.mPan.x += k * s.mGlide[0], s.mPan.y += k * s.mGlide[1], s.mScale += k * s.mGlide[2];
  for (float& v : s.mGlide) v *= 1 - k;
}

void ResearchUpdate(const ResearchView& view, const Vec2& mouse) {
  ResearchViewState& s = GetResearchViewState();
  s.mCurrent = view;
  if (s.mMouseMode == kMousePan) {
    const Vec2 grabbed = ResearchTreeToScreen(s.mAnchor);
    s.mPan.x -= grabbed.x - mouse.x, s.mPan.y -= grabbed.y - mouse.y;
    s.mAnchor = ResearchScreenToTree(mouse);
  }
  const TechItem* hovered = TechAt(s.mHovered);
  if (!hovered || !hovered->mVisible) s.mHovered = -1;
  if (s.mHovered >= 0 && !view.mEdit) RequestTooltip(24, s.mHovered);
  if (s.mMouseMode == kMouseDragNode) {
    if (TechItem* dragged = TechAt(s.mDragged)) {
      const Vec2 to = ResearchScreenToTree(mouse);
      // Taken once before the walk, since the walk moves the dragged item itself first.
      const float dx = to.x - dragged->mPX, dy = to.y - dragged->mPY;
      WalkPrimarySubtree(dragged, false, [&](TechItem& item) { item.mPX += dx, item.mPY += dy; });
    }
  }
  // Panning and dragging above go on outside the view; just the hover search stops, leaving the
  // last hover.
  if (!view.TakesInput(mouse)) return;
  int best = -1;
  float bestDistance = 16 * s.mScale;
  for (const TechItem* item : GetTechList()) {
    if (!item->mVisible) continue;
    const Vec2 p = ResearchTreeToScreen(Vec2{item->mPX, item->mPY});
    float d = std::fabs(p.x - mouse.x) + std::fabs(p.y - mouse.y);
    // The small handicap lets another item at the same distance win, so items lying on one spot
    // take turns from update to update.
    if (item->mIndex == s.mHovered) d += 0.01f;
    if (d < bestDistance) best = item->mIndex, bestDistance = d;
  }
  s.mHovered = best;
}

void ResearchMouseButton(int button, bool released, const Vec2& mouse) {
  ResearchViewState& s = GetResearchViewState();
  if (!s.mActive || !s.mCurrent.TakesInput(mouse)) return;
  SphereMapClick(button, released);
  if (button == 4) {
    if (!released) {
      s.mMouseMode = kMousePan;
      s.mAnchor = ResearchScreenToTree(mouse);
    } else {
      s.mMouseMode = kMouseIdle;
      if (s.mHovered >= 0) SelectTech(s.mHovered);
    }
    return;
  }
  if (released) {
    if (s.mCurrent.mEdit) {
      s.mMouseMode = kMouseIdle;
      s.mDragged = -1;
      // Items still at x 0 are stacked in a column: y 16, 28, 40 and so on.
      float y = 16;
      for (TechItem* item : GetTechList())
        if (item->mPX == 0.0f) item->mPY = y, y += 12;
    } else {
      if (s.mHovered >= 0) SelectTech(s.mHovered);
      SetPageDirty();
    }
  } else if (s.mCurrent.mEdit && s.mMouseMode == kMouseIdle) {
    s.mDragged = s.mHovered;
    if (TechAt(s.mDragged)) s.mMouseMode = kMouseDragNode;
  }
}

void ResearchEndFrame() {
  ResearchViewState& s = GetResearchViewState();
  s.mActive = s.mDrawnThisFrame;
  s.mDrawnThisFrame = false;
  // The research mode hears its commands only while its screen shows.
  if (RResearch* research = RResearch::Get()) research->mActive = s.mActive;
}
