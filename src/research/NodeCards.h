#pragma once
// The cards over the research tree's node frames: each shown item's icon
// under the icon shader (outlined when selected), its blueprint marks, the
// curved timer of the project being researched and the alert of a
// researched module still to be built; the selected item's label of name and
// an arc of small icons when the research page shows its tree.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "gui/widgets/WidgetDraw.h"  // DrawIconClip

class TechItem;

struct ResearchNodeCard {
  TechItem* mItem = nullptr;
  Vec2 mTopLeft{0, 0}, mBottomRight{0, 0}, mSize{0, 0}, mCentre{0, 0}, mIconSize{0, 0};
  float mShaderColour[4] = {1, 1, 1, 1};
  float mHalfSize = 8.0f;
  bool mResearched = false, mAvailable = false, mSelected = false;

  void Init(TechItem& item);
  void Draw();
  void SetShaderColours();
  void DrawLabel();
  void DrawProjectTimer();
  void DrawModuleAlert();
};

// Every shown item's card, in list order.
void DrawResearchCards();
// A label text under the selected node: the module kinds shortened, upper
// case, a blank after every hyphen (the first blank splits it in two lines).
std::string ResearchLabelText(std::string text);
