// The portrait pass: every "Poly" panel with the Portrait flag is drawn
// again inside "ImgGUI", its atlas slices masking a face: a fixed portrait
// of the icon sheet when the open page names one directly (three of them
// cross-faded for the animated portrait), else the crew member at the
// page's selection, from the face atlas or, for targets that ask for it,
// from the member's own composed portrait; dead and frozen members are
// desaturated, tinted and frosted.

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/panels/PortraitCrossFade.h"
#include "gui/panels/PortraitLinks.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/Desaturation.h"
#include "gui/widgets/WidgetDraw.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceTexture.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

constexpr uint32_t kOwnFaceStyle = 0x80;

Vec2 Screen(float x, float y) {
  Vec2 out;
  PixelToScreen(out, Vec2{x, y});
  return out;
}

// "g_UVOfs" for a face texture whose top row is v = 1 (textures are uploaded
// bottom row first) mapped onto a square of the given side with its top-left
// corner at (x, y) in screen units: the offset names the square's bottom
// edge, so v runs from 1 at the top to 0 at the bottom without wrapping.
void SetFaceOffset(float x, float y, float side) { SetEffectVector("g_UVOfs", x, y - side, side, side); }

uint32_t WhiteWithAlpha(float alpha) {
  return (uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
}

}  // namespace

namespace {
PortraitLinks gPortraitLinks;
}  // namespace

void SetPortraitLinks(const PortraitLinks& links) { gPortraitLinks = links; }

void GUIRenderer::PortraitPass() {
  if (mSoloPanel && !(mSoloPanel->flags & PANEL_PORTRAIT_PASS)) return;
  ProtoPage* page = CurrentPage();
  if (!page) return;
  bool direct = false;
  int kind = -1, index = SelectedIndex(SEL_UNIT);
  page->GetSelection(direct, index, kind);
  // Not direct: a position in the crew list; outside it there is no face.
  PortraitMember found;
  const bool hasMember = !direct && gPortraitLinks.member && gPortraitLinks.member(index, found);
  const PortraitMember* member = hasMember ? &found : nullptr;
  if (!direct && !member) return;
  if (direct && index < 0) return;
  Texturehandler* th = Texturehandler::Get();
  gfx::Effect* fx = Gfx::GetEffect();
  if (!th || !fx) return;
  const bool ownFace = member && (mTargetStyle & kOwnFaceStyle);
  TechniqueScope technique("ImgGUI");
  fx->SetTexture("g_txScene", mAtlas.get());
  const float desat = member ? member->deadBlend : 0.0f;
  const float frost = member ? member->cryoBlend : 0.0f;
  const float zoom = member && member->dead ? 0.0f : frost;
  const int animated = gAnimatedPortraitCell;
  const bool crossFade = direct && mTargetElement && animated >= 0 && index >= animated && index <= animated + 2;
  gfx::Texture* face = nullptr;
  bool faceBound = false;
  for (const auto& pp : mPanels) {
    const GuiPanel& p = *pp;
    if (p.type != PANEL_POLY || !(p.flags & PANEL_PORTRAIT_PASS) || !IsDrawn(p) || p.points.empty()) continue;
    if (!faceBound) {
      faceBound = true;
      if (direct) {
        face = th->GetTexture(th->gettextureid(TEX_ICONS));
      } else if (ownFace) {
        // Composed through the portrait service when it is not there yet.
        face = th->GetTexture(gPortraitLinks.ownFace ? gPortraitLinks.ownFace(index)
                                                     : th->gettextureid(TEX_FACE_ATLAS));
      } else {
        face = th->GetTexture(th->gettextureid(TEX_FACE_ATLAS));
      }
    }
    fx->SetTexture("g_txScene2", face);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const PanelPoint& q : p.points) {
      x0 = std::min(x0, float(q.x)), y0 = std::min(y0, float(q.y));
      x1 = std::max(x1, float(q.x)), y1 = std::max(y1, float(q.y));
    }
    const float w = x1 - x0 + 4, h = y1 - y0 + 4;
    const float pixel = 2.0f / float(std::max(1, int(UIScreenSize.h)));
    const float side = std::max(w, h) * pixel;
    const Vec2 corner = mSoloPanel ? mTarget1 : Vec2{mOrigin.x + x0 - 2, mOrigin.y + y0 - 2};
    const DesatState desatState = BeginDesaturation(desat, true, frost, Vec2{0, 0}, Vec2{1, 1});
    if (direct) {
      SetPortraitCellOffset(index, side, corner);
    } else if (ownFace) {
      const int32_t* b = p.bounds;
      const Vec2 d{mTarget2.x - mTarget1.x, mTarget2.y - mTarget1.y};
      const Vec2 e{d.x - float(b[2] - b[0]) - 2, d.y - float(b[3] - b[1]) - 1};
      const float k = std::trunc(std::min(e.x, e.y));
      const float c = e.x > k ? (e.x - k) / 2 : 0.0f;
      const float s = 2.0f * std::min(d.x + 4, d.y + 4) / float(std::max(1, int(UIScreenSize.h)));
      const Vec2 q = mSoloPanel ? Screen(mTarget1.x - 2 + c, mTarget1.y - 2) : Screen(corner.x, corner.y);
      SetFaceZoom(zoom, q.x, q.y, s);
      const float t = s * frost * frost * 0.1f;
      SetFaceOffset(q.x + t / 2, q.y - t / 2, s - t);
    } else {
      const Vec2 q = Screen(corner.x, corner.y);
      SetFaceZoom(zoom, q.x, q.y, side);
      // One tile pitch fills the face square, so the atlas spans 1024 / pitch
      // squares and each texel is side / pitch screen units; the atlas's
      // corner lies the tile's corner (cx, cy) texels up and left of the square.
      const float m = 1024.0f / float(kTilePitch) * side;
      const float step = side / float(kTilePitch);
      const float cx = float((member->id % kAtlasColumns) * kTilePitch);
      const float cy = float((member->id / kAtlasColumns) * kTilePitch);
      const Vec2 nudged = Screen(corner.x - 1.4f, corner.y - 1.4f);
      SetFaceOffset(nudged.x - cx * step, nudged.y + cy * step, m);
    }
    if (mTargetElement) mTargetElement->mColour1 = mTargetElement->mColour2 = 0xFFFFFFFFu;
    float top[3] = {1, 1, 1}, bottom[3] = {1, 1, 1};
    if (crossFade) {
      GameClock::NoteAnimation();
      PortraitCrossFade(GameClock::RealTime(), top, bottom);
    }
    const int layers = crossFade ? 3 : 1;
    for (int layer = 0; layer < layers; ++layer) {
      if (crossFade) {
        mTargetElement->mColour1 = WhiteWithAlpha(top[layer]);
        mTargetElement->mColour2 = WhiteWithAlpha(bottom[layer]);
        SetPortraitCellOffset(animated + layer, side, corner);
      }
      fx->CommitChanges();
      BeginSlicePass();
      DrawPanelSlices(p);
      EndSlicePass();
    }
    EndDesaturation(desatState);
  }
  if (D3DDevice) D3DDevice->SetFilters(0, gfx::Filter::Linear);
}
