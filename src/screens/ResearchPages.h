#pragma once
// The research tab's pages: the tech trees of the five research spheres
// (one page each), the list of spheres with the selected sphere's projects
// and the archive of finished research, all with the information column on
// the right that describes the selected tech. One class builds the seven
// pages; its variant chooses which (-2 spheres, -1 archive, 0..4 a tree).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vec3.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIPanel.h"

class InterfaceLeftAlignedText;
class UISimpleScroll;
class UILayoutResearch;

// ---- state shared by every research page
struct ResearchPageState {
  // Asks the next tree drawing to recentre; raised by opening a research
  // page and by new research, cleared once a tree was drawn.
  bool mResetView = true;
  // The selected tech the description list was last refreshed for.
  int mLastShownTech = -1;
};
ResearchPageState& GetResearchPageState();
// After this many seconds the detail widget's buttons stop animating.
inline constexpr float kNodeFadeTime = 10.0f;

// The root tech of sphere variant 0..4 ("Science", "Engineering", "Bio",
// "Chems", "Arcane"); -1 when no tech has that name or outside 0..4.
int GetSphereRootTech(int variant);
// The tech with the latest research time among those marked new, else the
// latest researched overall; ties keep the lower index; -1 for none.
int SelectLatestResearch();
// Clears the new marks of the researched techs and the open spheres and
// stamps the archive visit.
void MarkResearchSeen();
// True while the detail widget shows the sphere overview (view mode 0).
bool IsResearchOverview();
// Drawing fades out outside the rectangle grown by 12 pixels, over 16
// pixels, and the soft-mask technique goes on.
void SetSoftMaskRect(const Vec2& position, const Vec2& size);
// As the rectangle horizontally, with a 32 pixel fade; vertically between
// the limits given.
void SetSoftMaskBand(const Vec2& position, const Vec2& size, float top, float bottom);

// ---- the detail widget's button rows
// The place of one sphere button; slot 0 is the sphere's own button.
struct NodeButtonPlace {
  bool mVisible = false;
  Vec2 mTarget{0, 0};  // top-left corner before the animation
  int mTech = -1;
};
struct NodeRowLayout {
  int mFirstRow = 0, mSecondRow = 0;
  float mSpacing = 0, mStart = 0;
  std::array<NodeButtonPlace, 20> mButtons;
};
// The rows of a sphere with these projects in a widget of this width.
NodeRowLayout LayoutNodeRows(const std::vector<int>& projects, float width);
// A button's centre moved from the middle towards its target at time t.
Vec2 AnimateNodeCentre(const Vec2& target, float middle, float t);

// The value column of the purchase panel's cost row 0..4 from the cost
// breakdown (complexity, scavenged data, speciality bonus, research bonus,
// net complexity): rows 0 and 4 the grouped number and the complexity icon,
// the others a percentage of the complexity (0 when it is 0).
std::string PurchaseRowValue(int row, const int32_t breakdown[5]);

// The ring around the project a sphere is researching, for a button's
// centre Q, half size S and growth k: its box's top-left corner, its scale
// of the 64 pixel sprite and its turn (radians, the real-time clock).
struct ResearchRing {
  Vec2 topLeft;
  float scale = 1, angle = 0;
};
ResearchRing PlaceResearchRing(const Vec2& centre, const Vec2& half, float k, float time);

class ResViewButton : public UIPanel {
 public:
  explicit ResViewButton(int index);
  void Draw(const Vec2& position) override;
  int mIndex;
};

class ResSphereButton : public UIPanel {
 public:
  ResSphereButton();
  void Draw(const Vec2& position) override;
  int mTech = -1;
  int mSphere = -1;
};

// The list variants' detail widget: the view buttons, the selected tech's
// sphere with its projects in two rows, and under them the sphere overview
// or the tree around the selected tech.
class UINode : public UIRect {
 public:
  UINode();
  void Layout();
  void Draw(const Vec2& position) override;
  void DrawBackdrop(const Vec2& position);

  std::array<ResViewButton*, 3> mViewButtons{};
  std::array<ResSphereButton*, 20> mSphereButtons{};
  float mBox[4] = {0, 0, 0, 0};
  int mShownSphere = -1;
  float mTimer = 0;
  int mAppearance = 0;
};

// A sphere variant's tree widget. The page sets its root every layout, so
// that a tech table loaded after the pages were built still shows.
class UINodes : public UIRect {
 public:
  explicit UINodes(int root) : mRoot(root) {}
  void Draw(const Vec2& position) override;
  int mRoot;
};

class UIPanelInfo : public UIPanel {
 public:
  UIPanelInfo();
  void Draw(const Vec2& position) override;
};

class UIPanelPurchase : public UIPanel {
 public:
  UIPanelPurchase();
  void Draw(const Vec2& position) override;
};

// The research page variant of a page id (11 -> -2, 12 -> -1, 15..19 ->
// 0..4); kNoResearchVariant for other pages.
inline constexpr int kNoResearchVariant = -100;
inline int ResearchVariantOf(int pageId) {
  if (pageId == 11 || pageId == 12) return pageId - 13;
  return pageId >= 15 && pageId <= 19 ? pageId - 15 : kNoResearchVariant;
}

class UILayoutResearch : public ProtoPage {
 public:
  // Page ids 11 (spheres) and 12 (archive), 15..19 the trees.
  static int PageIdOf(int variant) { return variant == -2 ? 11 : variant == -1 ? 12 : 15 + variant; }

  explicit UILayoutResearch(int variant);
  void Draw(const Vec2& position) override;
  void Layout();
  bool IsAvailable() override;
  void OnOpen() override;
  int SelectionKind() override { return 5; }
  void BuildInfoPanels();
  void AddListScroll();

  int mVariant;
  int mSphere = 0;
  int mRoot = -1;
  bool mList = false, mSpheres = false;
  UIRect *mBackdropArea = nullptr, *mColumnTop = nullptr, *mInfoBox = nullptr, *mDescBox = nullptr;
  UIRect *mCentreArea = nullptr, *mLeftArea = nullptr;
  UIPanel *mLeftTitle = nullptr, *mCentreTitle = nullptr, *mInfoTitle = nullptr;
  UINodes* mNodes = nullptr;
  UINode* mNode = nullptr;
  UIImage* mNodeBackdrop = nullptr;
  InterfaceLeftAlignedText* mInfoText = nullptr;
  UIPanelPurchase* mPurchase = nullptr;
  UISimpleScroll* mDescScroll = nullptr;
  UISimpleScroll* mListScroll = nullptr;
};
