/*
 * Shows the collected story fragments as buttons on a map, as rows grouped by a sort order, and as
 * a summary and full text of the selected one. Buttons, rows and reports hold only a fragment
 * index and look the fragment up in the StoryDB when they need it, so a missing database or a bad
 * index gives an empty view. They share one selection, MostRecentFragment, which
 * SelectVaultFragment changes and SelectedVaultFragment reads back. The page's Draw places the map
 * buttons and records their origin, which DrawOver then uses, so Draw has to come first.
 */
#include "screens/VaultPage.h"

#include <algorithm>

#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/story/Fragments.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/HudTextPieces.h"
#include "hud/PulseBox.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "research/NodeCards.h"
#include "strategy/base/Player.h"

namespace {

UIVault* gVault = nullptr;
constexpr const char* kNoneSelected = "Select a Fragment to view in detail.";

const std::vector<std::unique_ptr<Fragment>>* FragmentList() {
  const StoryDB* db = StoryDB::Get();
  return db ? &db->Fragments() : nullptr;
}

// Gives null for a missing database, a negative index or one past the end. Callers rely on this
// and pass -1 for "nothing selected" without a test of their own.
Fragment* FragmentAt(int index) {
  const auto* list = FragmentList();
  if (!list || index < 0 || size_t(index) >= list->size()) return nullptr;
  return (*list)[size_t(index)].get();
}

int FragmentCount() {
  const auto* list = FragmentList();
  return list ? int(list->size()) : 0;
}

// These icons get their own plate on the map, both locked and unlocked, in place of the one the
// other fragments use.
bool IsArtifactIcon(int icon) { return icon == 229 || icon == 261 || icon == 262; }

// A sprite at scale s of the rectangle, centred on it.
void DrawScaled(int sprite, float s, const Vec2& p, float w, float h) {
  // Half of the extra size goes to each side: at s = 1.5 a rectangle 40 wide is drawn 60 wide,
  // starting 10 to the left of p.x.
  HudAtlas::Draw(sprite, Vec2{p.x - (s - 1) * w / 2, p.y - (s - 1) * h / 2}, Vec2{s * w, s * h});
}

void DrawOutlinedIcon(int icon, bool selected, uint32_t alphaMask, const Vec2& at, const Vec2& size) {
  SetEffectColour("g_IcoBody", GetUIColour(3));
  SetEffectColour("g_IcoLine", GetUIColour(2));
  // The mask is ANDed onto the colour, so 0x40ffffff keeps red, green and blue and limits alpha to
  // 0x40, while 0xffffffff changes nothing.
  Gfx::SetColour(GetUIColour(selected ? 5 : 3) & alphaMask);
  DrawIconClip(icon, 0);
  TechniqueScope technique("OutlineGUI");
  HudAtlas::Draw(icon, at, size);
}

// The fragment orders: entries are fragment indices; only collected
// fragments are listed.
class SortableVault : public SortableType<Fragment> {
 public:
  using SortableType::SortableType;
  Fragment* EntryAt(int entry) override {
    Fragment* f = FragmentAt(entry);
    return f && f->mUnlocked ? f : nullptr;
  }
};

class SortableVaultRecent : public SortableVault {
 public:
  SortableVaultRecent() : SortableVault("Recent", 994) {}
  bool LessEntry(Fragment& a, Fragment& b) override {
    // Later unlock days come first, so day 12 goes before day 9. Fragments of the same day fall
    // back to their index, which keeps their order fixed between rebuilds.
    if (a.mUnlockDay != b.mUnlockDay) return a.mUnlockDay > b.mUnlockDay;
    return a.mIndex < b.mIndex;
  }
};

class SortableVaultBook : public SortableVault {
 public:
  SortableVaultBook() : SortableVault("Book", 838) {}
  int GroupCount() override {
    const StoryDB* db = StoryDB::Get();
    return db ? int(db->Groups().size()) : 0;
  }
  std::string GroupLabel(int group) override {
    const StoryDB* db = StoryDB::Get();
    return db && group >= 0 && size_t(group) < db->Groups().size() ? db->Groups()[size_t(group)]->mName : "";
  }
  // The book's place in the book list.
  int GroupOfEntry(Fragment& e) override {
    const StoryDB* db = StoryDB::Get();
    if (!db || !e.mGroup) return -1;
    for (size_t g = 0; g < db->Groups().size(); ++g)
      if (db->Groups()[g].get() == e.mGroup) return int(g);
    return -1;
  }
  bool LessEntry(Fragment& a, Fragment& b) override {
    if (a.mOrder != b.mOrder) return a.mOrder < b.mOrder;
    return a.mIndex < b.mIndex;
  }
};

SortableVaultRecent gRecent;
SortableVaultBook gBook;
// VaultMiniSrc uses mSortIndex as the position in this table, so 0 is "Recent" and 1 is "Book".
// Moving the entries would change the order the list starts with.
Sortable* const kVaultOrders[2] = {&gRecent, &gBook};

VaultSrc gVaultSrc;
VaultMiniSrc gVaultMiniSrc;

void HideRenameButtonOfShownQuad() {
  const HUD* hud = HUD::Get();
  ProtoPage* page = hud ? hud->CurrentScreen() : nullptr;
  if (UILayoutFullscreenQuad* quad = page ? page->AsQuadLayout() : nullptr) quad->mNameButton->visible = false;
}

}  // namespace

VaultSrc& GetVaultSrc() { return gVaultSrc; }
VaultMiniSrc& GetVaultMiniSrc() { return gVaultMiniSrc; }

// The stored index is checked against the fragment list on each call, so one that no longer fits
// reads as -1.
int SelectedVaultFragment() { return FragmentAt(MostRecentFragment) ? MostRecentFragment : -1; }

// Only an unlocked fragment can become the selection. A locked or unknown index clears the current
// selection instead of leaving it as it was.
void SelectVaultFragment(int index) {
  Fragment* fragment = FragmentAt(index);
  if (fragment && fragment->mUnlocked) {
    MostRecentFragment = index;
    // Viewing a fragment removes its unread mark, which is kept in the fragment itself and drawn
    // by both the map button and the list row.
    fragment->mUnread = false;
    CPlayer::Get().SetDirty();
    if (index == 2) RaiseTutorialTrigger(7);
  } else {
    MostRecentFragment = -1;
  }
  // The text list would otherwise keep the scroll position of the previous fragment. The page may
  // not be built at this point, hence the null tests.
  if (gVault && gVault->mTextList) gVault->mTextList->ResetScroll();
  SetPageDirty();
}

// Turns a fragment's chart position into a rectangle inside the map, whose sides are w and h less
// a tenth of the shorter one. For w = 500 and h = 400, c is 400, the map is 460 by 360, the aspect
// is about 0.28 and a button is 40 wide. A chart x of 0.5 then gives x = 230 - 20 = 210, which
// centres the button.
VaultButtonPlace PlaceVaultButton(const Fragment& fragment, float w, float h, bool arcaneVault) {
  VaultButtonPlace place;
  const int faction = fragment.mGroup ? fragment.mGroup->mFaction : -1;
  // Faction 5 is hidden once the arcane vault is on and faction 0 until it is. Other factions, and
  // fragments without a group (-1), are shown in both cases.
  place.shown = !(faction == 5 && arcaneVault) && !(faction == 0 && !arcaneVault);
  const float c = std::min(w, h);
  const float iw = w - 0.1f * c, ih = h - 0.1f * c;
  const float aspect = iw > ih ? iw / ih - 1 : 0.0f;
  const ChartPoint p = fragment.ChartPosition(aspect);
  place.size = 0.1f * c;
  place.x = iw / 2 + (p.x - 0.5f) * c - place.size / 2;
  place.y = ih / 2 + (p.y - 0.5f) * c - place.size / 2;
  // The button grows by half around the same centre: a 40 wide one at 210 becomes 60 wide at 200,
  // and the middle stays at 230. The group is known to exist here, because without one the faction
  // would be -1.
  if (faction == 1 && fragment.mGroup->mOrderInFaction != 0) {
    place.x -= place.size / 4;
    place.y -= place.size / 4;
    place.size *= 1.5f;
  }
  // The inset comes from the map size and not from the button, so enlarged buttons get the same
  // margin: with c = 400 it is 6, for a 40 wide and a 60 wide button alike.
  place.hitInset = 0.015f * c;
  return place;
}

// ---- the page

UIVault::UIVault() {
  gVault = this;
  mPageId = kSlot;
  mFragmentList = AddScroll(0, &gVaultMiniSrc, "Fragments");
  mTextList = AddScroll(2, &gVaultSrc, "Text");
  mTextList->mInsets = UIInsets{44, 65, 42, 27};
  mTextList->SetListEvent(Command{VAULTSCROLL, 0});
  mTextList->mList->mScrollSpeed = 0.5f;
  mCentreTitle->mLabel = "Collection";
  mReport = new VaultReport;
  mInfoArea->AddChild(mReport);
  mInfoTitle->mLabel = "Fragment Summary";
  mRightTitle->mLabel = "Details";
  mCollection = new UIRect;
  mCentreImage->AddChild(mCollection);
}

UIVault::~UIVault() {
  // Another page may have registered itself since, and its pointer must survive the destruction of
  // this one.
  if (gVault == this) gVault = nullptr;
}

UIVault* UIVault::Get() { return gVault; }

bool UIVault::IsAvailable() { return CPlayer::Get().IsFlag(2); }

void UIVault::Draw(const Vec2& position) {
  UILayoutFullscreenQuad::Draw(position);
  // This width stays in the shared text switches until DrawOver sets it back to -1, so the two
  // calls belong together.
  GetTextSwitches().mBarWidth = VaultRightColumnWidth();
  // The centre area's corners (22, 58) and (W - 20, H - 38), as a child of the centre image.
  const float ox = mCentreArea->x - mCentreImage->x, oy = mCentreArea->y - mCentreImage->y;
  // The margins taken off are the sums of the corner offsets: 22 + 20 = 42 across and 58 + 38 = 96
  // down.
  const float w = mCentreArea->width - 42, h = mCentreArea->height - 96;
  // The buttons are made on the first draw that finds fragments. While the count is 0 the map
  // stays empty and the next draw tries again.
  if (mCollection->children.empty())
    for (int i = 0; i < FragmentCount(); ++i) mCollection->AddChild(new UIVaultButton(i));
  const float c = std::min(w, h);
  // The inset of 0.05 c on each side gives the same reduced size that PlaceVaultButton works with.
  // Change one and the buttons shift against the map.
  mCollection->SetRect(ox + 22 + 0.05f * c, oy + 58 + 0.05f * c, w - 0.1f * c, h - 0.1f * c);
  const bool arcane = CPlayer::Get().IsFlag(20);
  for (UIRect* child : mCollection->children) {
    // The cast holds because only UIVaultButton objects are added to mCollection.
    auto* button = static_cast<UIVaultButton*>(child);
    const Fragment* fragment = FragmentAt(button->FragmentIndex());
    if (!fragment) {
      button->visible = false;
      continue;
    }
    const VaultButtonPlace place = PlaceVaultButton(*fragment, w, h, arcane);
    button->visible = place.shown;
    button->SetRect(place.x, place.y, place.size, place.size);
    const float k = place.hitInset;
    button->hitBox[0] = k, button->hitBox[1] = k;
    button->hitBox[2] = place.size - k, button->hitBox[3] = place.size - k;
  }
  // Rectangles are relative to their parent, so the page position and both offsets are summed here
  // for DrawOver, which is given no position.
  mCollectionOrigin = Vec2{position.x + mCentreImage->x + mCollection->x, position.y + mCentreImage->y + mCollection->y};
}

// Draws the selected button a second time, so that its glow, which reaches well past its own
// rectangle, lies over neighbouring buttons.
void UIVault::DrawOver() {
  const int selected = SelectedVaultFragment();
  for (UIRect* child : mCollection->children) {
    auto* button = static_cast<UIVaultButton*>(child);
    if (button->FragmentIndex() != selected || !button->visible) continue;
    button->Draw(Vec2{mCollectionOrigin.x + button->x, mCollectionOrigin.y + button->y});
  }
  UILayoutFullscreenQuad::DrawOver();
  GetTextSwitches().mBarWidth = -1;
}

// ---- the map's buttons

UIVaultButton::UIVaultButton(int fragment) : UIPanel(nullptr, UIInsets{}) {
  // A starting size only; UIVault::Draw sets the real rectangle and hit box.
  SetRect(0, 0, 32, 32);
  mEvent = Command{TAP_VAULT, fragment};
  mTooltip = Command{33, fragment};
  hitTestable = true;
  mStyleBits = 0x43;
  mColour1 = mColour2 = GetUIColour(2);
}

// Paints from back to front: panel, glow, plate, selection mark, icon, unread pulse. A locked
// fragment gets a dark mark after the panel and stops there, so its icon is not revealed.
void UIVaultButton::Draw(const Vec2& p) {
  const Fragment* fragment = FragmentAt(FragmentIndex());
  if (!fragment) return;
  UIPanel::Draw(p);
  const float w = width, h = height;
  const int icon = fragment->Icon();
  if (!fragment->mUnlocked) {
    if (IsArtifactIcon(icon)) {
      Gfx::SetColour(0x55000000u);
      DrawScaled(200, 1.5f, p, w, h);
    } else {
      Gfx::SetColour(0x66000000u);
      // Starting at the far corner with negative sizes covers the button's own rectangle, drawn
      // from the opposite corner.
      HudAtlas::Draw(976, Vec2{p.x + w, p.y + h}, Vec2{-w, -h});
    }
    return;
  }
  const bool selected = fragment->mIndex == SelectedVaultFragment();
  if (selected || hover) {
    // Hover takes precedence over selection in the choice of colour.
    Gfx::SetColour(GetUIColour(hover ? 5 : 4));
    DrawScaled(1, 1.8f, p, w, h);
    DrawScaled(1, 2.6f, p, w, h);
  }
  if (IsArtifactIcon(icon)) {
    if (selected) {
      Gfx::SetColour(GetUIColour(4));
      DrawScaled(198, 1.2f, p, w, h);
    }
    Gfx::SetColour(GetUIColour(selected ? 3 : 7));
    DrawScaled(199, 1.5f, p, w, h);
  } else {
    if (selected) {
      Gfx::SetColour(GetUIColour(4));
      // Centred across but set low: a 40 pixel button gets a 48 pixel plate that reaches 2 above
      // it and 6 below.
      HudAtlas::Draw(13, Vec2{p.x - 0.1f * w, p.y - 0.05f * h}, Vec2{1.2f * w, 1.2f * h});
    }
    Gfx::SetColour(GetUIColour(2));
    DrawScaled(13, 1.0f, p, w, h);
  }
  if (selected) {
    Gfx::SetColour(GetUIColour(5));
    DrawScaled(1, 1.4f, p, w, h);
  }
  DrawOutlinedIcon(icon == 229 ? 228 : icon, selected, 0xffffffffu, Vec2{p.x + 0.1f * w, p.y + 0.1f * h},
                   Vec2{0.8f * w, 0.8f * h});
  if (fragment->mUnread) DrawPulseBox(Vec2{p.x + 0.45f * w, p.y + 0.45f * h}, 0.5f * w, 0.5f * h, true);
}

// ---- the fragment list's rows

UIListVault::UIListVault(int fragment) : mKey(fragment) {
  height = 64;
  hitTestable = true;
}

bool UIListVault::IsSelectedRow() const { return mKey == SelectedVaultFragment(); }

std::string UIListVault::RowLabel() const {
  const Fragment* f = FragmentAt(mKey);
  return f ? f->mHeading : "";
}

void UIListVault::OnPress(int) { SelectVaultFragment(mKey); }

UIRect::Command UIListVault::GetEvent() { return Command{VAULTLIST, mKey}; }

void UIListVault::Draw(const Vec2& p) {
  const Fragment* fragment = FragmentAt(mKey);
  if (!fragment) return;
  const bool selected = IsSelectedRow();
  // Screens: the common row drawing of the list rows (its plate, hover and
  // selection marks) takes the place of this plate and label;
  Gfx::SetColour(selected ? (GetUIColour(4) & 0x40ffffffu) : hover ? 0x20ffffffu : 0x10ffffffu);
  // The plate stops 4 pixels short of the row height, which leaves a gap between neighbouring
  // rows.
  FillRect(Vec2{p.x, p.y}, Vec2{width, height - 4});
  Gfx::SetColour(GetUIColour(selected ? 4 : 5));
  DrawTextAt(RowLabel(), Vec2{p.x + 59, p.y + 24}, TextStyle(3, -1.0f));
  // True while this row holds the click focus but the pointer is off it; the icon then fades.
  const bool pressedAway = GetClickFocus() == this && !hover;
  DrawOutlinedIcon(fragment->Icon(), selected, pressedAway ? 0x40ffffffu : 0xffffffffu, Vec2{p.x + 1, p.y + 2},
                   Vec2{48, 48});
  // Only the part from the first bracket on is shown, so "Letters (2)" gives "(2)". A grouping
  // without a bracket adds no second line.
  const size_t open = fragment->mGrouping.find('(');
  if (open != std::string::npos) {
    Gfx::SetColour(GetUIColour(7));
    DrawTextAt("<i1>" + fragment->mGrouping.substr(open) + "<i0>", Vec2{p.x + 59, p.y + 41}, TextStyle(3, -1.0f));
  }
  if (fragment->mUnread) DrawCornerMark(Vec2{p.x, p.y}, Vec2{width, height});
}

// ---- the summary

void VaultReport::Draw(const Vec2& p) {
  const Fragment* fragment = FragmentAt(SelectedVaultFragment());
  const HUD* hud = HUD::Get();
  ProtoPage* page = hud ? hud->CurrentScreen() : nullptr;
  // The titles belong to the page on screen, so they are set through it on each draw and follow
  // the selection without a separate update.
  if (UILayoutFullscreenQuad* quad = page ? page->AsQuadLayout() : nullptr) {
    quad->mInfoTitle->mLabel = fragment ? VaultItemName(*fragment) : "Fragment Summary";
    quad->mNameButton->visible = false;
  }
  const std::string text = fragment ? fragment->mKeyPoint : kNoneSelected;
  const float areaWidth = parent ? parent->width : 0.0f;
  // Below the area's title plate (78 pixels deep), light on the dark area.
  Gfx::SetColour(GetUIColour(5));
  // The global text scale is 1.0 while it draws, then back to the dense 0.75.
  GetTextSwitches().mLineSpacing = 1.0f;
  // The wrap width leaves 30 pixels free on both sides: an area 400 wide wraps at 340.
  DrawTextWrapped(text, Vec2{p.x + 30, p.y + 104}, TextStyle(10, 20.0f), int(areaWidth - 60));
  SetSmallTextScale();
}

// ---- the sources

void VaultSrc::MakeRows(InterfaceScrollList& list) {
  TextSrc::MakeRows(list);
  // The rows exist only after the base class has made them, so the extra quarter of height is
  // applied afterwards.
  for (UIRect* row : list.children) row->height *= 1.25f;
}

int VaultSrc::Width() { return VaultRightColumnWidth(); }

std::string VaultSrc::Text() {
  mTextStyle = MakeNarrowTextStyle();
  const Fragment* fragment = FragmentAt(SelectedVaultFragment());
  // With nothing selected, the text column shows the same prompt as the summary.
  if (!fragment) return kNoneSelected;
  return "<|1><b1>" + UIColourTag(4) + ToUpper(fragment->mHeading) + "<b0><#>\r\n" +
         MakeColourTag(GetUIColour(2) & 0x88ffffffu) + "<|3><#>" + UIColourTag(3) + fragment->mGrouping + "<#>\r\n" +
         fragment->mText;
}

VaultMiniSrc::VaultMiniSrc() {
  mSortIndex = 1;
  mSortOrders = SortOrderList{kVaultOrders, 2};
}

void VaultMiniSrc::Refresh() { HideRenameButtonOfShownQuad(); }

void VaultMiniSrc::MakeRows(InterfaceScrollList& list) {
  // The clamp keeps an index outside the table usable: -1 becomes 0 and 5 becomes 1.
  Sortable& order = *mSortOrders.orders[std::clamp(mSortIndex, 0, mSortOrders.count - 1)];
  // A list that has no width yet gets rows 260 wide.
  const float w = list.width > 0 ? list.width : 260.0f;
  list.mRowHeight = 0;  // title rows and fragment rows keep their own heights
  // The callback adds a group's title row first and then its fragments in sorted order. The
  // entries are fragment indices, which become the row keys used for selection.
  BuildSortedGroups(order, FragmentCount(), [&](int group, const std::vector<int>& entries) {
    // Screens: the group's open flag of the vault bit set (TAP_VAULTGROUP)
    // folds the group; every group is shown open until the flags exist;
    list.AddChild(MakeTitleRow(w, true, order.GroupLabel(group), UIRect::Command{TAP_VAULTGROUP, group}));
    for (int entry : entries) {
      auto* row = new UIListVault(entry);
      row->width = w;
      list.AddChild(row);
    }
  });
}
