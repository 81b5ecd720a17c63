#pragma once
// The research tree's view: one record per drawing request (the last drawn
// is the current view) and one shared view state, the transforms between
// tree units and pixels, which items a view shows, the fit with its glide,
// hovering, panning and the developers' node dragging.

#include <cstdint>

#include "core/math/Vec3.h"

struct ResearchView {
  int32_t mRoot = -1;  // -1 and -2 show nothing
  bool mEdit = false;  // node editing; the view then takes input anywhere
  bool mFitRequest = false;
  int32_t mFilterMode = 1;  // 1 the root's category, else its primary subtree
  float mBounds[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  Vec2 mOrigin{0, 0};
  Vec2 mCentre{0, 0};
  Vec2 mSize{0, 0};

  ResearchView() = default;
  ResearchView(int root, const Vec2& origin, const Vec2& size, bool fitRequest);
  // Editing, or the mouse inside the view rectangle.
  bool TakesInput(const Vec2& mouse) const;
};

enum ResearchMouseMode : int32_t { kMouseIdle = 0, kMouseDragNode = 2, kMousePan = 5 };

struct ResearchViewState {
  float mScale = 1.0f;  // pixels per tree unit
  Vec2 mPan{0, 0};
  Vec2 mCentre{0, 0};
  float mGlide[3] = {0, 0, 0};  // pan x, pan y, scale
  int32_t mLastFittedRoot = -1;
  int32_t mMouseMode = kMouseIdle;
  Vec2 mAnchor{0, 0};  // tree units
  int32_t mHovered = -1;
  int32_t mDragged = -1;
  ResearchView mCurrent;
  bool mDrawnThisFrame = false;
  bool mActive = false;
};
inline constexpr float kNodeHalfSize = 8.0f;

ResearchViewState& GetResearchViewState();
// Back to the state of a fresh start (the default view current).
void ResetResearchView();
// Whether node editing is allowed (the debug option).
bool ResearchEditSwitch();

Vec2 ResearchTreeToScreen(const Vec2& p);
Vec2 ResearchScreenToTree(const Vec2& q);
Vec2 TechPosition(int item);

void ResearchApplyFilter(const ResearchView& view);
// Bounds of the visible items with their margin, the fit request, then one
// step of the glide over the frame delta.
void ResearchFit(ResearchView& view, float frameDelta);
// Current view, panning, tooltip, dragging and hover for the mouse position.
void ResearchUpdate(const ResearchView& view, const Vec2& mouse);
// The mouse press or release of the research mode; the sphere map sees it first.
void ResearchMouseButton(int button, bool released, const Vec2& mouse);
// At the end of the frame's rendering: whether the tree or the map was drawn.
void ResearchEndFrame();
