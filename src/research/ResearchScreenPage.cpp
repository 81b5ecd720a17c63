#include "research/ResearchScreenPage.h"

#include "gui/pages/Tabs.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "research/NodeCards.h"
#include "research/RResearch.h"
#include "research/ResearchDraw.h"
#include "research/ResearchView.h"
#include "research/SphereMap.h"
#include "research/TechItem.h"

namespace {
const char* const kBranchRoots[5] = {"Science", "Engineering", "Bio", "Chems", "Arcane"};
}

int ResearchScreenPage::TreeRoot() {
  const TechItem* selected = TechAt(GetSelectedTech());
  const int branch = selected && selected->mBranch >= 0 && selected->mBranch < 5 ? selected->mBranch : 0;
  return FindTechIndex(kBranchRoots[branch]);
}

ResearchScreenPage::ResearchScreenPage() {
  mHeaderArea = new UIRect;
  AddChild(mHeaderArea);
  mTabs = new UITabs;
  AddChild(mTabs);
  BuildHeader();
}

void ResearchScreenPage::OnOpen() { mFitRequest = true; }

void ResearchScreenPage::Draw(const Vec2& position) {
  // The header band and the group's tabs above, the tree and the side panel
  // below the tabs' row.
  const int W = static_cast<int>(width);
  mHeaderArea->SetFromCorners(0, 0, W, 91);
  mTabs->SetFromCorners(0, 91, W, 126);
  ArrangeTabGroups(*mTabs);
  const float top = kContentTop;
  const int root = TreeRoot();
  if (root != mShownRoot) mFitRequest = true, mShownRoot = root;
  const float side = width * 0.36f;
  const Vec2 treeOrigin{position.x + side + 8, position.y + top};
  ResearchView view(root, treeOrigin, Vec2{width - side - 24, height - top - 24}, mFitRequest);
  DrawResearchTree(view);
  mFitRequest = false;

  const Vec2 panel{position.x + 72, position.y + top};
  const Vec2 panelSize{side - 72, height - top - 24};
  FillSolid(panel, panelSize, 0xcc0b0f14u);
  if (IsResearchTreeState()) {
    const int item = GetSelectedTech();
    const Vec2 previewSize{panelSize.x, panelSize.y * 0.45f};
    // The preview takes over the shared scale and pan; the tree keeps its own.
    ResearchViewState& state = GetResearchViewState();
    const float scale = state.mScale;
    const Vec2 pan = state.mPan, centre = state.mCentre;
    DrawResearchPreview(item, panel, previewSize);
    state.mScale = scale, state.mPan = pan, state.mCentre = centre;
    state.mCurrent = view;
    ResearchApplyFilter(view);
    if (const TechItem* selected = TechAt(item)) {
      Gfx::SetColour(0xffffffffu);
      DrawTextWrapped(selected->InfoText(), Vec2{panel.x + 8, panel.y + previewSize.y + 24}, TextStyle(0, 0.0f),
                      int(panelSize.x - 16));
    }
  } else {
    GetResearchViewState().mDrawnThisFrame = true;
    DrawSphereMap(panel, panelSize);
  }
  // Over the side panel its own empty view is current, so the sphere map's
  // clicks reach the research mode and the tree's hover is let go.
  const ResearchView sideView(-1, panel, panelSize, false);
  if (!view.mEdit && sideView.TakesInput(GetUIMousePosition())) {
    GetResearchViewState().mCurrent = sideView;
    GetResearchViewState().mHovered = -1;
  }
}
