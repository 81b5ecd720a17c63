// The portrait pass: every "Poly" panel with the Portrait flag is drawn
// again inside "ImgGUI", its atlas slices masking a face: a fixed portrait
// of the icon sheet when the open page names one directly.

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/Desaturation.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

void GUIRenderer::PortraitPass() {
  if (mSoloPanel && !(mSoloPanel->flags & PANEL_PORTRAIT_PASS)) return;
  ProtoPage* page = CurrentPage();
  if (!page) return;
  bool direct = false;
  int kind = -1, index = GetSelectionState().mUnit;
  page->GetSelection(direct, index, kind);
  // Player: a crew member's face (CrewFaceOf of the member at index in CPlayer's
  // crew list, bound with ApplyFaceBase, its face-tile flag kept with KeepFaceTile)
  // is drawn here; until then only direct portraits have a face.
  if (!direct || index < 0) return;
  Texturehandler* th = Texturehandler::Get();
  gfx::Effect* fx = Gfx::GetEffect();
  if (!th || !fx) return;
  TechniqueScope technique("ImgGUI");
  fx->SetTexture("g_txScene", mAtlas.get());
  fx->SetTexture("g_txScene2", th->GetTexture(th->gettextureid(TEX_ICONS)));
  for (const auto& pp : mPanels) {
    const GuiPanel& p = *pp;
    if (p.type != PANEL_POLY || !(p.flags & PANEL_PORTRAIT_PASS) || !IsDrawn(p) || p.points.empty()) continue;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const PanelPoint& q : p.points) {
      x0 = std::min(x0, float(q.x)), y0 = std::min(y0, float(q.y));
      x1 = std::max(x1, float(q.x)), y1 = std::max(y1, float(q.y));
    }
    const float w = x1 - x0 + 4, h = y1 - y0 + 4;
    const float side = std::max(w, h) * 2.0f / float(std::max(1, int(UIScreenSize.h)));
    const Vec2 corner = mSoloPanel ? mTarget1 : Vec2{mOrigin.x + x0 - 2, mOrigin.y + y0 - 2};
    const DesatState desat = BeginDesaturation(0, true, 0, Vec2{0, 0}, Vec2{1, 1});
    SetPortraitCellOffset(index, side, corner);
    fx->CommitChanges();
    if (mTargetElement) mTargetElement->mColour1 = mTargetElement->mColour2 = 0xFFFFFFFFu;
    BeginSlicePass();
    DrawPanelSlices(p);
    EndSlicePass();
    EndDesaturation(desat);
  }
  if (D3DDevice) D3DDevice->SetFilters(0, gfx::Filter::Linear);
}
