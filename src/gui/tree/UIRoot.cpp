#include "gui/tree/UIRoot.h"

#include <new>

#include "gui/text/TextServices.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRouting.h"
#include "imaging/faces/CrewFace.h"
#include "imaging/faces/FaceFactory.h"

namespace {
UIRoot* gUIRoot = nullptr;

bool MouseForText(float& x, float& y) {
  const Vec2 m = GetUIMousePosition();
  x = m.x, y = m.y;
  return true;
}

// Crew tile n of the face atlas as (u0, v0, u1, v1); tiles off the atlas have none.
bool FaceTileForText(int tile, float uv[4]) {
  if (tile < 0 || tile >= kAtlasTiles) return false;
  FaceAtlas::GetTileUV(tile, uv, uv + 2);
  return true;
}

UIRootLinks gLinks;
}  // namespace

void UIRoot::SetLinks(const UIRootLinks& links) { gLinks = links; }

UIRoot::UIRoot() {
  gUIRoot = this;
  mRoot = new (std::nothrow) UIRect;
  TextServices& text = GetTextServices();
  text.mMouse = &MouseForText;
  text.mSetHoveredLink = &SetHoveredLink;
  text.mFaceTileUV = &FaceTileForText;
}

UIRoot::~UIRoot() {
  if (gUIRoot == this) gUIRoot = nullptr;
  delete mRoot;
  mRoot = nullptr;
  TextServices& text = GetTextServices();
  text.mMouse = nullptr;
  text.mSetHoveredLink = nullptr;
  text.mFaceTileUV = nullptr;
}

UIRoot* UIRoot::Get() { return gUIRoot; }

void DrawTree(UIRect* e, float ox, float oy) {
  if (!e->visible) return;
  e->Draw(Vec2{ox + e->x, oy + e->y});
  // Read again: a Draw that moved its element moves the children too.
  const float ax = ox + e->x, ay = oy + e->y;
  for (size_t i = 0; i < e->children.size(); ++i) DrawTree(e->children[i], ax, ay);
  e->DrawOver();
}

void UIRoot::Update() {
  if (gLinks.beforeDraw) gLinks.beforeDraw();
  if (mRoot) DrawTree(mRoot, 0, 0);
  if (gLinks.afterDraw) gLinks.afterDraw();
  if (UIRect* focus = GetClickFocus()) focus->OnHeld();
  if (gLinks.overlay) gLinks.overlay();
  UIModes::Frame();
  // The number key stored by the HUD's key handler would focus the
  // battlefield's actor of that icon here: not built yet.
}
