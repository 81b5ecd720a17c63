#include "gui/tree/UIRoot.h"

#include <new>

#include "cutscenes/TutorialMgr.h"
#include "gui/pages/ComboButton.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/text/TextServices.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRouting.h"
#include "imaging/faces/CrewFace.h"
#include "imaging/faces/FaceFactory.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewFaces.h"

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

// Members whose face changed get their atlas tile recomposed, portrait drawn or not.
void RefreshFaceTiles() {
  for (CUnit* unit : CPlayer::Get().mCrew) {
    if (!unit || !unit->mFaceTile) continue;
    CrewFace face = CrewFaceOf(*unit);
    PrepareRandom(face, nullptr);
    KeepFaceTile(*unit, face);
  }
}
}  // namespace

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
  RefreshFaceTiles();
  UpdatePageHeader();
  if (mRoot) DrawTree(mRoot, 0, 0);
  ResetComboListCount();
  if (UIRect* focus = GetClickFocus()) focus->OnHeld();
  if (TutorialMgr* tutorial = TutorialMgr::Get()) tutorial->UpdateOverlay();
  UIModes::Frame();
  // The number key stored by the HUD's key handler would focus the
  // battlefield's actor of that icon here: not built yet.
}
