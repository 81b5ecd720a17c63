/*
 * Builds the crew status page and the cryo page derived from it. The constructors create the
 * widgets once, and each Draw places them from the current layout. The biography source is shared
 * state: its mShown is compared with the selected crew member, and a difference sets mRebuild.
 * UICryo::Draw runs the status page's Draw first, then sets its button's place, label and
 * visibility.
 */
#include "screens/StatusPages.h"

#include "events/EventCodes.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/ScrollList.h"
#include "research/TechItem.h"
#include "screens/ItemReport.h"
#include "screens/ListSources.h"
#include "screens/MissionPanels.h"
#include "screens/PageSelect.h"
#include "screens/PageWidgets.h"
#include "screens/TextSources.h"
#include "screens/UnitPages.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"

namespace {

constexpr float kTabsBottom = 126, kStatusHeight = 280;

UIPanel* PortraitPanel(const char* skin, const UIInsets& insets, int32_t style, uint32_t colour) {
  auto* panel = new UIPanel(skin, insets);
  panel->mStyleBits = style;
  panel->mColour1 = panel->mColour2 = colour;
  return panel;
}

}  // namespace

// Equal current and target states mean no change is under way, so the label offers an action.
// Otherwise it names the running change, with the verb taken from the state being left.
std::string CryoButtonLabel(const CUnit& unit) {
  const bool dead = unit.mState == CS_DEAD, cryo = unit.mState == CS_CRYO;
  if (unit.mState == unit.mTargetState) {
    // The empty label is what makes UICryo::Draw hide the button.
    if (dead) return IsMorgueReanimatorDone() ? "Resurrect with Nanotech" : "";
    return cryo ? "Revive from Cryo Sleep" : "Return to Cryo Sleep";
  }
  const char* verb = dead ? "Resurrect" : cryo ? "Revive" : "Cryo Sleep";
  // The factor and the truncation keep a transition of 1.0 at 99%; 0.5 reads 49%.
  return std::string(verb) + "... " + std::to_string(static_cast<int>(unit.mTransition * 99.9f)) + "%";
}

UIStatus::UIStatus(ScrollSrc* source) {
  mPageId = kPageId;
  mList = AddScroll(0, source, "CREW");
  mCentreTitle->mLabel = "PORTRAIT";
  // The backdrop's insets are 3 smaller on each side than those of the portrait panel added after
  // it, which leaves a rim around the portrait.
  mCentreArea->AddChild(PortraitPanel("MainPortraitBack", UIInsets{19, 52, 16, 22}, 0x100, GetUIColour(2)));
  mCentreArea->AddChild(PortraitPanel("MainPortrait", UIInsets{22, 55, 19, 25}, 0x180, 0xFF000000u));
  // The statistics, or the report of a chosen item.
  AddCrewInfoSwapper(*mInfoArea);
  // Hidden but still needed: Draw takes the position of the two replacement areas from mRightArea.
  mRightArea->visible = false;
  mRightTitle->visible = false;

  AddChild(mStatusArea = new UIRect);
  AddChild(mAboutArea = new UIRect);
  mStatusTitle = AddTitleFrame(*mStatusArea, "CREW STATUS", false);
  mAboutTitle = AddTitleFrame(*mAboutArea, "ABOUT", false);
  mStatusArea->AddChild(mCrewStats = new CrewStats);
  auto* about = new UISimpleScroll;
  about->mInsets = UIInsets{24, 65, 6, 19};
  about->mSource = &GetUnitBioSrc();
  about->mSource->mRebuild = 1;
  about->mBar->visible = false;
  mAboutArea->AddChild(about);
  mAbout = about;
  for (int t = 0; t < 9; ++t) mStatusArea->AddChild(new StatusWidget(t));
}

bool UIStatus::IsAvailable() {
  // The live crew rather than the base totals, which wait for the next
  // recount: a crew member just woken opens the page at once.
  for (const CUnit* unit : CPlayer::Get().mCrew)
    if (unit && unit->mState == CS_AWAKE) return true;
  return false;
}

void UIStatus::OnOpen() {
  const int index = GetPageSelection().mIndex[SEL_UNIT];
  SelectEntry(index == -1 ? SEL_NONE : SEL_UNIT, index);
  AutoEquip::Get().Run(true, true);
  GetPageSelection().mChanged = true;
  // Clearing the shown member makes the next Draw rebuild the biography, even if the same crew
  // member is still selected.
  GetUnitBioSrc().mShown = nullptr;
}

void UIStatus::Draw(const Vec2& position) {
  UILayoutFullscreenQuad::Draw(position);
  // Here w is the column's right edge, not its width, because SetFromCorners takes corners.
  const int right = static_cast<int>(mRightArea->x), w = static_cast<int>(mRightArea->x + mRightArea->width);
  // The split lies at 126 + 280 = 406: CREW STATUS ends there and ABOUT takes the rest of the page
  // height.
  const int top = static_cast<int>(kTabsBottom), split = static_cast<int>(kTabsBottom + kStatusHeight);
  mStatusArea->SetFromCorners(right, top + 1, w, split);
  mAboutArea->SetFromCorners(right, split, w, static_cast<int>(height));
  // Another crew member chosen: the biography is laid out again.
  if (CPlayer::Get().SelectedUnit() != GetUnitBioSrc().mShown) mAbout->mSource->mRebuild = 1;
}

UICryo::UICryo(ScrollSrc* source) : UIStatus(source) {
  // Replaces the id that the base constructor has just set.
  mPageId = kPageId;
  mCryoButton = new UIOption;
  mCryoButton->mEvent = Command{CRYO_THAW, -1};
  mCentreImage->AddChild(mCryoButton);
}

bool UICryo::IsAvailable() { return CPlayer::Get().IsFlag(1); }

// Does not call the base version, so opening this page neither reselects the entry nor runs
// AutoEquip.
void UICryo::OnOpen() { SnapshotUnitStates(); }

void UICryo::Draw(const Vec2& position) {
  UIStatus::Draw(position);
  UIOption& b = *mCryoButton;
  const float w = mRightArea->width - 60, h = 28;
  const float iw = mCentreImage->width, ih = mCentreImage->height;
  // Centred across the image, with the top 56 above its lower edge; at 28 high that leaves 28
  // below the button.
  b.SetRect((iw - w) / 2, ih - (48 + 8), w, h);
  // The click area is the whole centre image.
  b.hitBox[0] = -b.x;
  // The box is relative to the button's corner, so it has to follow SetRect. With an image 400
  // wide and b.x at 100, it runs from -100 to 300.
  b.hitBox[1] = -b.y;
  b.hitBox[2] = iw - b.x;
  b.hitBox[3] = ih - b.y;
  const CUnit* unit = GetPageSelection().mIndex[SEL_UNIT] >= 0 ? GetSelectedUnit() : nullptr;
  b.mLabel = unit ? CryoButtonLabel(*unit) : "";
  b.visible = !b.mLabel.empty();
}
