/*
 * Builds the seven research pages from one class and keeps them in step with the selected tech.
 * The constructor creates the areas and widgets once, branching between list and tree variants;
 * each Draw then runs Layout, which places them for the current page size and refreshes titles,
 * texts and visibility from the selection. A shared state remembers the tech last shown, so the
 * description is rebuilt when it changes, and carries the request to recentre from OnOpen to the
 * next tree drawing. The soft mask helpers leave the mask switched on, so whoever calls them must
 * switch it off after drawing.
 */
#include "screens/ResearchPages.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "events/StoryDB.h"
#include "events/story/Fragments.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Tabs.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HUD.h"
#include "research/RResearch.h"
#include "research/ResearchDraw.h"
#include "research/ResearchSphere.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"
#include "screens/ListSources.h"
#include "screens/TextSources.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/TimeNudge.h"

namespace {

ResearchPageState gState;

constexpr int kArchivePage = 12, kVaultPage = 14;
constexpr int kResearchFlag = 5;

// Indexed by variant like the titles below. These names are keys into the tech table, so they must
// match its entries, while the titles are only shown.
const char* const kRootNames[5] = {"Science", "Engineering", "Bio", "Chems", "Arcane"};
const char* const kTreeTitles[5] = {"SCIENTIFIC RESEARCH", "MECHANICAL RESEARCH", "BIOLOGICAL RESEARCH",
                                    "CHEMICAL RESEARCH", "ARCANE RESEARCH"};

// Each channel halved and summed.
uint32_t MeanColour(uint32_t a, uint32_t b) { return ((a >> 1) & 0x7f7f7f7fu) + ((b >> 1) & 0x7f7f7f7fu); }

// A pixel span as (near, far, fade, fade) in screen units along one axis.
void SetMaskAxis(const char* name, bool vertical, float nearEdge, float farEdge, float nearFade, float farFade) {
  Vec2 a, b, f0, f1, g1;
  PixelToScreen(a, vertical ? Vec2{0, nearEdge} : Vec2{nearEdge, 0});
  PixelToScreen(b, vertical ? Vec2{0, farEdge} : Vec2{farEdge, 0});
  // A fade is a length, not a place. It is measured from the converted origin, so that any offset
  // in the conversion cancels out.
  PixelToScreen(f0, Vec2{0, 0});
  PixelToScreen(f1, vertical ? Vec2{0, nearFade} : Vec2{nearFade, 0});
  PixelToScreen(g1, vertical ? Vec2{0, farFade} : Vec2{farFade, 0});
  if (vertical) SetEffectVector(name, a.y, b.y, f1.y - f0.y, g1.y - f0.y);
  else SetEffectVector(name, a.x, b.x, f1.x - f0.x, g1.x - f0.x);
}

}  // namespace

ResearchPageState& GetResearchPageState() { return gState; }

int GetSphereRootTech(int variant) {
  if (variant < 0 || variant > 4) return -1;
  return FindTechIndex(kRootNames[variant]);
}

// Finds both winners in one pass. With techs finished on day 3 (new), day 8 (seen) and day 5 (new)
// it returns the one from day 5. It selects nothing itself; OnOpen passes the result on.
int SelectLatestResearch() {
  int newest = -1, latest = -1;
  float newestDay = 0, latestDay = 0;
  for (const TechItem* item : GetTechList()) {
    if (!item->mResearched) continue;
    const float day = item->mResearchedAtDay;
    if (latest < 0 || day > latestDay) latest = item->mIndex, latestDay = day;
    if (item->mNew && (newest < 0 || day > newestDay)) newest = item->mIndex, newestDay = day;
  }
  return newest >= 0 ? newest : latest;
}

void MarkResearchSeen() {
  for (TechItem* item : GetTechList())
    if (item->mResearched) item->mNew = false;
  // The vault's unlocked fragments are read.
  if (StoryDB* story = StoryDB::Get())
    for (const auto& fragment : story->Fragments())
      if (fragment->mUnlocked) fragment->mUnread = false;
  CPlayer& player = CPlayer::Get();
  player.mArchiveSeen = GameCalendar::Get().mDay;
  player.SetDirty();
  // A locked sphere keeps its mark, so it still counts as new when it opens.
  for (int n = 0; n < SphereCount(); ++n)
    if (!ResearchSphere::IsLocked(n)) SphereAt(n)->mNew = false;
}

bool IsResearchOverview() { return !IsResearchTreeState(); }

// A widget at x 100 and 200 wide gets a mask from 88 to 312.
void SetSoftMaskRect(const Vec2& p, const Vec2& s) {
  SetMaskAxis("gSoftMaskX", false, p.x - 12, p.x + s.x + 12, 16, 16);
  SetMaskAxis("gSoftMaskY", true, p.y - 12, p.y + s.y + 12, 16, 16);
  UseSoftMask(true);
}

void SetSoftMaskBand(const Vec2& p, const Vec2& s, float top, float bottom) {
  SetMaskAxis("gSoftMaskX", false, p.x - 12, p.x + s.x + 12, 32, 32);
  // The lower fade shrinks to the room left above the limit: a widget ending at 390 with the limit
  // at 400 fades over 10 pixels. It stays between 1 and 16, even when the widget runs past the
  // limit.
  const float fade = std::clamp(bottom - p.y - s.y, 1.0f, 16.0f);
  SetMaskAxis("gSoftMaskY", true, std::max(top, p.y) - 12, std::min(bottom, p.y + s.y + 16) + 1.5f, 32, fade);
  UseSoftMask(true);
}

void UINodes::Draw(const Vec2& p) {
  SetSoftMaskRect(p, Vec2{width, height});
  ResearchView view(mRoot, p, Vec2{width, height}, gState.mResetView);
  DrawResearchTree(view);
  UseSoftMask(false);
  // Cleared after the view was built with it, so one request recentres one drawing and later
  // frames keep the player's pan.
  gState.mResetView = false;
}

// Negative variants are the lists. A tree variant must lie within 0..4, because it indexes
// kTreeTitles directly.
UILayoutResearch::UILayoutResearch(int v) : mVariant(v), mList(v < 0), mSpheres(v == -2) {
  mPageId = PageIdOf(v);
  // The lists have no root and store their variant here. A tree's root may be -1 at this point;
  // Layout looks it up again.
  mRoot = mList ? v : GetSphereRootTech(v);
  mSphere = mList ? 0 : v;
  AddChild(mHeaderArea = new UIRect);
  AddChild(mBackdropArea = new UIRect);
  AddChild(mColumnTop = new UIRect);
  AddChild(mInfoBox = new UIRect);
  AddChild(mDescBox = new UIRect);
  AddChild(mCentreArea = new UIRect);
  mTabs = new UITabs;
  AddChild(mTabs);
  if (mList) {
    AddChild(mLeftArea = new UIRect);
    mLeftTitle = AddTitleFrame(*mLeftArea, mSpheres ? "SPHERES" : "ARCHIVES", false);
  }
  AddBlurBackdrop(*mBackdropArea);
  BuildInfoPanels();
  mCentreTitle = AddDarkTitleFrame(*mCentreArea, mList ? "Research" : kTreeTitles[v]);
  // Either mNode with its backdrop or mNodes is created and the other stays null, so Layout checks
  // mList before using them.
  if (mList) {
    mNodeBackdrop = new UIImage;
    mNodeBackdrop->mColour = 0xff52ac90u;
    mNodeBackdrop->mImage = "Heads/Equip.BMP";
    mCentreArea->AddChild(mNodeBackdrop);
    mCentreArea->AddChild(mNode = new UINode);
  } else {
    mCentreArea->AddChild(mNodes = new UINodes(mRoot));
  }
  mInfoText = new InterfaceLeftAlignedText;
  mInfoText->mStyle = TextStyle(0, 0.0f, true);
  mInfoText->mColour = GetUIColour(5);
  mInfoText->SetRect(32, 71, 300, 0);
  mInfoBox->AddChild(mInfoText);
  mDescScroll = new UISimpleScroll;
  mDescScroll->mInsets = UIInsets{24, 8, 22, 27};
  mDescScroll->mSource = &GetResSrc();
  mDescBox->AddChild(mDescScroll);
  GetResSrc().mRebuild = 1;
  if (mList) AddListScroll();
  BuildHeader();
}

void UILayoutResearch::BuildInfoPanels() {
  mColumnTop->AddChild(MakeSkinPanel("CentreMid", UIInsets{6, 8, 6, 10}));
  UIPanel* info = MakeSkinPanel("CentreBright", UIInsets{15, 53, 15, 8});
  // The upper panel ends in the mean of its two colours and the lower one begins with it, so the
  // two boxes meet in one shade.
  const uint32_t mean = MeanColour(info->mColour1, info->mColour2);
  info->mColour2 = mean;
  info->AddChild(new UIPanelInfo);
  mInfoBox->AddChild(info);
  UIPanel* desc = MakeSkinPanel("CentreBright", UIInsets{15, 0, 15, 21});
  desc->mColour1 = mean;
  desc->AddChild(mPurchase = new UIPanelPurchase);
  mDescBox->AddChild(desc);
  mInfoTitle = AddTitlePanel(*mColumnTop, "ITEM", false);
}

void UILayoutResearch::AddListScroll() {
  auto* scroll = new UISimpleScroll;
  scroll->mInsets = UIInsets{24, 65, 22, 27};
  // The cast gives both branches the common base type, which the conditional operator needs.
  ScrollSrc* source = mSpheres ? static_cast<ScrollSrc*>(&GetSphereList()) : &GetArchiveList();
  scroll->mSource = source;
  source->mRebuild = 1;
  mLeftArea->AddChild(mListScroll = scroll);
}

bool UILayoutResearch::IsAvailable() { return CPlayer::Get().IsFlag(kResearchFlag); }

// Without the research flag it leads on to the vault page and returns before touching the
// selection or the visit stamps.
void UILayoutResearch::OnOpen() {
  HUD* hud = HUD::Get();
  if (!IsAvailable()) {
    if (hud) hud->ShowScreen(HUD::kFirstPage + kVaultPage);
    return;
  }
  gState.mResetView = true;
  SetPageDirty();
  if (hud && hud->CurrentScreenIndex() == HUD::kFirstPage + kArchivePage) SelectTech(SelectLatestResearch());
  CPlayer& player = CPlayer::Get();
  // The previous visit must be saved here, since Layout overwrites mArchiveSeen on each frame the
  // archive is drawn.
  if (mVariant == -1) player.mArchiveSeenPrevious = player.mArchiveSeen;
  RequestStateRefresh();
}

void UILayoutResearch::Draw(const Vec2& position) {
  (void)position;
  Layout();
}

void UILayoutResearch::Layout() {
  CPlayer& player = CPlayer::Get();
  if (mVariant == -1) {
    player.mArchiveSeen = GameCalendar::Get().mDay;
    // Looking at a new tech in the archive is enough to clear its mark; the player is marked dirty
    // just for that change.
    if (TechItem* selected = TechAt(GetSelectedTech()); selected && selected->mNew) {
      selected->mNew = false;
      player.SetDirty();
    }
  } else if (mSpheres && GetSelectedTech() < 0) {
    // With nothing selected, the spheres page falls back to the next project of the selected
    // sphere. If there is none, the selection stays empty.
    if (const int current = ResearchSphere::FindNextProject(GetSelectedSphere()); current >= 0) SelectTech(current);
  }

  const PageColumns g = GetPageColumns(width, height, false);
  // At a width of 1280 a list page has its list at 0..316, the centre at 316..965 and the
  // information column at 965..1280.
  const int W = g.x[3], H = g.y[4];
  mHeaderArea->SetFromCorners(0, 0, W, 91);
  mTabs->SetFromCorners(0, 91, W, 126);
  mBackdropArea->SetFromCorners(0, 126, W, H);
  mColumnTop->SetFromCorners(W - 315, 127, W, H + 1);
  if (mList) {
    mLeftArea->SetFromCorners(0, 127, 316, H + 1);
    mCentreArea->SetFromCorners(316, 127, W - 315, H - 2);
  } else {
    mCentreArea->SetFromCorners(3, 127, W - 315, H - 2);
    mNodes->mRoot = mRoot = GetSphereRootTech(mVariant);
    mNodes->SetRect(15, 56, mCentreArea->width - 29, mCentreArea->height - 76);
  }
  ArrangeTabGroups(*mTabs);
  mInfoBox->SetFromCorners(W - 315, 127, W, 406);
  mDescBox->SetFromCorners(W - 315, 406, W, H + 1);

  const int tech = GetSelectedTech();
  // With no valid selection the previous texts and visibility stay. Otherwise the description and
  // the purchase panel, which share one box, take turns: researched techs show the first, the
  // others the second.
  if (const TechItem* item = TechAt(tech)) {
    const ResearchSphere* sphere = SphereAt(item->mSphere);
    mCentreTitle->mLabel = sphere ? sphere->mName : ResearchCategoryName(item->mCategory);
    mInfoText->mText = item->InfoText();
    mDescScroll->visible = item->mResearched;
    mPurchase->visible = !item->mResearched;
  }
  // The shared marker limits the rebuild to frames where the selection has changed.
  if (tech != gState.mLastShownTech) {
    gState.mLastShownTech = tech;
    GetResSrc().mRebuild = 1;
  }
  mInfoTitle->mLabel = "INFO";
  if (mList) {
    const float w = mCentreArea->width, h = mCentreArea->height;
    // The largest square that fits under a 42 pixel title strip with 4 pixels of margin. A centre
    // area of 649 by 500 gives t 225 and the middle (324, 271), so the image covers 99..549 by
    // 46..496.
    const int t = static_cast<int>((std::min(w, h - 42) - 8) / 2);
    const int cx = static_cast<int>(w / 2), cy = static_cast<int>(h / 2 + 21);
    mNodeBackdrop->SetFromCorners(cx - t, cy - t, cx + t, cy + t);
    mNodeBackdrop->mImage = "Heads/Equip.BMP";
    mNode->SetRect(0, 0, w, h);
  }
}
