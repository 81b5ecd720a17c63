/*
 * Builds, lays out and draws the column along the right edge: squad figures, brief and two buttons
 * above, the location card below. BuildMissionPanels creates the elements and must come first,
 * since LayoutMissionPanels returns at once without them. Each layout places the two areas and has
 * UpdateMissionOptions rewrite both buttons from the selected cell, and UIOption::Draw then turns
 * those fields into colours and text. The squares and cards keep no figures of their own but fetch
 * them again in each Draw.
 */
#include "screens/MissionPanels.h"

#include "events/EventCodes.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIColours.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/MissionButtons.h"
#include "core/math/ScreenCoords.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
#include "screens/IntelHeading.h"
#include "screens/MapPanelTexts.h"
#include "screens/StatusCharts.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/RWorldMap.h"

namespace {

// The panels' style bits: the skin over the element's own rectangle.
constexpr int32_t kPanelStyle = 67;
// Indexed by widget type, 0 to 7, so the crew square and the two gauges take their icons from here
// as well as the job squares.
constexpr int32_t kJobIcons[8] = {102, 41, 42, 42, 875, 103, 104, 70};

void DrawIcon(int icon, float x, float y, float w, float h, uint32_t colour) {
  Gfx::SetColour(colour);
  HudAtlas::Draw(icon, Vec2{x, y}, Vec2{w, h});
}

}  // namespace

UIOption::UIOption() : UIPanel("OptionTextBk", UIInsets{}) {
  // The skin is stretched over the button's rectangle, not drawn at its
  // own size from the button's corner.
  mStyleBits = STYLE_OWN_RECT | STYLE_STRETCH_X | STYLE_STRETCH_Y;
  mStyle = TextStyle(3, -1.0f);
  hitTestable = true;
}

void UIOption::Draw(const Vec2& p) {
  // At rest a normal button uses colour 3 and an explore one 9; a highlighted button uses 4
  // whatever its style. Hovering gives 4 to a plain normal button and 5 to the others.
  int32_t index = mHighlighted ? 4 : mOptionStyle;
  if (hover) index = (mHighlighted || mOptionStyle == 9) ? 5 : 4;
  uint32_t text = GetUIColour(index);
  mColour1 = mColour2 = 0xFFFFFFFFu;
  if (mDimmed) {
    // The mask limits alpha and leaves red, green and blue alone: an alpha of 0xFF becomes 0x66,
    // about 40 percent. It replaces the text colour chosen above, so a dimmed button shows no
    // hover change in its label.
    text = GetUIColour(3) & 0x66FFFFFFu;
    mColour1 = mColour2 = 0x66FFFFFFu;
  }
  UIPanel::Draw(p);  // the skin alone: no label style bits
  // Only an explore button that is neither highlighted nor hovered still has index 9 here and gets
  // a tinted symbol. Otherwise the symbol is white, even on a dimmed button.
  Gfx::SetColour(index == 9 ? GetUIColour(9) : 0xFFFFFFFFu);
  DrawSymbolAt(33, Vec2{p.x + 12, p.y + 23});
  Gfx::SetColour(text);
  DrawTextAt(mLabel, Vec2{p.x + 42, p.y + 19}, mStyle);
}

MissionWidget::MissionWidget(int32_t type) : UIPanel("ResBkSquare", UIInsets{}), mType(type) {
  mStyleBits = kPanelStyle;
  hitTestable = true;
  mColour1 = 0xFFBBFFDDu;
  mColour2 = 0xFFAA6633u;
  mTooltip = Command{36, type};
  // Three wide squares above five narrow ones, 1 pixel inside their cells.
  if (type <= 2) SetRect(type * 276.0f / 3 + 1, 1, 90, 53);
  else SetRect((type - 3) * 276.0f / 5 + 1, 56, 53.2f, 70);
}

void MissionWidget::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  const SquadStats stats = GatherSquadStats();
  const int32_t value = MissionWidgetValue(mType, stats);
  const float x = p.x, y = p.y + (mType <= 2 ? 4.0f : -4.0f);
  // This colour serves the plain number squares only; the gauges below return before it is used. A
  // count of 0 takes colour 6, the one that also marks the unfilled part of a gauge.
  const uint32_t valueColour = GetUIColour(value == 0 ? 6 : 5);
  const float right = x + width - 8;
  if (mType == 1 || mType == 2) {
    // The three layers of the gauge blend over each other.
    Gfx::Enable(Gfx::GFX_BLEND);
    Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
    const int icon = kJobIcons[mType];
    // The black copy sits 2 pixels lower than the coloured one, so it must be drawn first to show
    // as a shadow beneath it.
    DrawIcon(icon, x + 4, y + 4, 42, 42, 0xFF000000u);
    DrawIcon(icon, x + 4, y + 2, 42, 42, GetUIColour(3));
    // The unfilled top part in the unavailable colour over the gauge.
    const float v = value / 100.0f, f = (1 - v) * 0.12284483f + v * 0.94181037f;
    Gfx::SetColour(GetUIColour(6));
    // The percentage is mapped to 0.123..0.942 of the icon before the overlay is cut. At 50, f is
    // about 0.532 and the top 0.468 is covered; at 0 the cover is 0.877 and at 100 still 0.058.
    DrawSpriteTopFraction(icon, Vec2{x + 4, y + 2}, Vec2{42, 42}, 1 - f);
    Gfx::SetColour(GetUIColour(3));
    DrawTextRight(std::to_string(value) + "%", Vec2{right, y + 40}, TextStyle(4, 17.0f));
    return;
  }
  DrawIcon(kJobIcons[mType], x + 2, y + 4, 36, 36, GetUIColour(3));
  Gfx::SetColour(valueColour);
  if (mType == 0) {
    DrawTextRight(std::to_string(value), Vec2{right, y + 24}, TextStyle(4, 34.0f));
    Gfx::SetColour(GetUIColour(3));
    DrawTextRight("/" + std::to_string(stats.mMaximum), Vec2{right, y + 40}, TextStyle(4, 17.0f));
  } else {
    DrawTextRight(std::to_string(value), Vec2{right, y + 66}, TextStyle(4, 34.0f));
  }
}

MapStats::MapStats(bool missionMode) : UIPanel(nullptr, UIInsets{20, 56, 20, 20}), mMissionMode(missionMode) {
  if (mMissionMode)
    for (int32_t type = 0; type < 8; ++type) AddChild(new MissionWidget(type));
}

void MapStats::Draw(const Vec2& p) {
  // The card follows its parent's size on each draw, so LayoutMissionPanels never places it. A
  // parent 315 wide leaves 315 - 20 - 20 = 275.
  if (parent)
    SetRect(mInsets.left, mInsets.top, parent->width - mInsets.left - mInsets.right,
            parent->height - mInsets.top - mInsets.bottom);
  const TextStyle body(0, -1.0f);
  if (mMissionMode) {
    const TextStyle font3(3, -1.0f);
    Gfx::SetColour(GetUIColour(kPanelTextColour));
    // The lower row of squares ends at 56 + 70 = 126, so an offset of 137 plus the font size keeps
    // the brief clear of them.
    DrawTextAt(MissionBriefPanel(), Vec2{p.x, p.y + 137 + font3.GetSize()}, font3);
    return;
  }
  std::string text;
  int32_t faction = -1, icon = -1;
  std::string label;
  const HUD* hud = HUD::Get();
  // Without a HUD the test fails and the ordinary location text is used.
  if (hud && hud->CurrentScreenIndex() == kDecoyScreen) {
    faction = 5, icon = 995, label = "Decoy Mission";
    text = DecoyCardText();
  } else {
    text = LocationText(&faction, &icon, &label);
  }
  (void)icon;  // the heading draws the faction's emblem, not the card's icon
  // The faction's name below the title band, which reaches 23 pixels into
  // the card; the lines step by the body font's line height and stop at the
  // card's foot.
  constexpr float kHeadingTop = 30, kTextTop = 76, kFoot = 6;
  // The faction starts at -1, so the heading is left out unless the decoy branch or LocationText
  // sets one.
  if (faction >= 0) DrawIntelHeading(Vec2{p.x + 4, p.y + kHeadingTop}, faction, label);
  Gfx::SetColour(GetUIColour(kPanelTextColour));
  // The text switches are shared with other drawing code, so the line spacing is saved here and
  // put back after the wrapped text. An early return added in between would leak the changed
  // spacing.
  TextSwitches& switches = GetTextSwitches();
  const float spacing = switches.mLineSpacing;
  switches.mLineSpacing = 1.0f;
  const float first = kTextTop + body.GetSize();
  DrawTextWrappedSpaced(text, Vec2{p.x + 4, p.y + first}, body, static_cast<int>(width - 4),
                        static_cast<int>(height - first - kFoot));
  switches.mLineSpacing = spacing;
}

void BuildMissionPanels(MissionPanels& panels, ProtoPage& page) {
  panels.mMissionArea = new UIRect;
  panels.mLocationArea = new UIRect;
  page.AddChild(panels.mMissionArea);
  page.AddChild(panels.mLocationArea);
  panels.mMissionTitle = AddTitleFrame(*panels.mMissionArea, "MISSION", false);
  panels.mLocationTitle = AddTitleFrame(*panels.mLocationArea, "LOCATION", false);
  // No pointer to either card is kept, because they size themselves from the area they are added
  // to.
  panels.mMissionArea->AddChild(new MapStats(true));
  panels.mLocationArea->AddChild(new MapStats(false));
  panels.mOption1 = new UIOption;
  panels.mOption2 = new UIOption;
  panels.mMissionArea->AddChild(panels.mOption1);
  panels.mMissionArea->AddChild(panels.mOption2);
}

void LayoutMissionPanels(MissionPanels& panels, float width, float height) {
  if (!panels.mMissionArea) return;
  // The column is 315 pixels wide and both areas meet at H - 207. On a 1280 by 720 page x2 is 965,
  // the mission area runs from 127 to 513 and the location area from 513 to 721.
  const int W = static_cast<int>(width), H = static_cast<int>(height), x2 = W - 315;
  panels.mMissionArea->SetFromCorners(x2, 127, W, H - 207);
  panels.mLocationArea->SetFromCorners(x2, H - 207, W, H + 1);
  const float w = panels.mLocationArea->width - 60, h = panels.mMissionArea->height;
  // Default stacked layout: option 2 is a half-width button 34 pixels above the full-width option
  // 1. With w at 255 it starts at 151.5.
  panels.mOption2->SetRect(w / 2 + 24, h - 90, w / 2, 28);
  panels.mOption1->SetRect(24, h - 56, w, 28);
  // The call is needed on every layout, not just for its result: it also refreshes the buttons'
  // visibility, labels and events. When true, both move to the same row; with w at 255, option 1
  // starts at 24 and option 2 at 177.
  if (UpdateMissionOptions(*panels.mOption1, *panels.mOption2)) {
    panels.mOption2->SetRect(0.6f * w + 24, h - 56, 0.45f * w, 28);
    panels.mOption1->SetRect(24, h - 56, 0.666f * w, 28);
  }
}

void StepMissionPanels() {
  // The lander follows the focus encounter: the running first mission's, or
  // the selected cell's when it is reached without a flight.
  RWorldMap::Get().FocusStoryStart();
}

bool UpdateMissionOptions(UIOption& option1, UIOption& option2) {
  int32_t flags = 0;
  UIEvent event{-1, -1};
  std::string label;
  // Flags start at 0, so both buttons stay hidden unless Describe sets the bits for them. A hidden
  // button keeps its previous label and event.
  MissionActions::Describe(GetSelectedCell(), flags, event, &label);
  option1.visible = (flags & MissionActions::kShown) != 0;
  if (option1.visible) {
    option1.mEvent = UIRect::Command{event.code, event.parameter};
    option1.mDimmed = false;
    option1.mOptionStyle = 3;
    if (event.code == LAUNCHER_EXPLORE) {
      // Style 9 is what makes UIOption::Draw pick the explore colours.
      label = MakeIconTag(361) + " " + label;
      option1.mOptionStyle = 9;
    }
    // Added after the explore icon and also in front, so when both apply this icon is the
    // leftmost.
    if (flags & MissionActions::kAnimIcon) label = MakeIconTag(364) + " " + label;
    if (flags & MissionActions::kGreyed) label += "    " + MakeColourTag(0x44FF0000u) + MakeIconTag(356) + "<#>";
    option1.mLabel = label;
    option1.mHighlighted = (flags & MissionActions::kHighlight) != 0;
    // Greying changes the look and the label; the event stored above stays in place.
    option1.mDimmed = (flags & MissionActions::kGreyed) != 0;
  }
  option2.visible = (flags & MissionActions::kCancel) != 0;
  if (option2.visible) {
    option2.mEvent = UIRect::Command{LAUNCHER_GOTO, -1};
    option2.mLabel = "Cancel";
    option2.mOptionStyle = 3;
    option2.mHighlighted = option2.mDimmed = false;
  }
  return (flags & MissionActions::kEmphasis) != 0;
}
