/*
 * Draws an icon card over the research tree for shown items of the tech list that have an icon.
 * DrawResearchCards builds a fresh ResearchNodeCard for each shown item and calls Init, then Draw.
 * Init must come first, as it stores the item pointer and the screen rectangle that the other
 * methods measure from. Draw goes through label, icon, blueprint marks and then either the timer
 * or the module alert. A card keeps nothing between passes; the progress shown by the timer lives
 * in the TechItem.
 */
#include "research/NodeCards.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/clock/GameClock.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"
#include "strategy/rules/Rule.h"

namespace {


struct LabelEntry {
  int mIcon;
  const char* mText;
};
constexpr float kPi = 3.14159265f;

// Splits at the first blank alone: "Rapid Fire Gun" gives "Rapid" and "Fire Gun". A text without a
// blank leaves the second part empty, which callers take as a single line.
std::pair<std::string, std::string> SplitAtFirstBlank(const std::string& text) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return {text, {}};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

}  // namespace

// The module names are compared before the text is put in upper case, since the match is
// case-sensitive.
std::string ResearchLabelText(std::string text) {
  if (text == "Med. Module") text = "Medical";
  else if (text == "Res. Module") text = "Research";
  else if (text == "Prod. Module") text = "Production";
  text = ToUpper(text);
  // Steps over the hyphen and the blank just inserted, so "A-B" becomes "A- B" and no hyphen is
  // handled twice.
  for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) text.insert(at + 1, " ");
  return text;
}

namespace {

void DrawCentredSprite(int icon, const Vec2& centre, const Vec2& size) {
  HudAtlas::Draw(icon, Vec2{centre.x - size.x / 2, centre.y - size.y / 2}, size);
}

}  // namespace

// Both corners go through the tree-to-screen mapping, so sizes derived from them follow the
// current view. The item is held by pointer and must outlive the card.
void ResearchNodeCard::Init(TechItem& item) {
  mItem = &item;
  mHalfSize = kNodeHalfSize;
  mTopLeft = ResearchTreeToScreen(Vec2{item.mPX - mHalfSize, item.mPY - mHalfSize});
  mBottomRight = ResearchTreeToScreen(Vec2{item.mPX + mHalfSize, item.mPY + mHalfSize});
  mSize = Vec2{mBottomRight.x - mTopLeft.x, mBottomRight.y - mTopLeft.y};
  mCentre = Vec2{(mTopLeft.x + mBottomRight.x) / 2, (mTopLeft.y + mBottomRight.y) / 2};
  mIconSize = Vec2{mSize.x * 0.666f, mSize.y * 0.666f};
  mResearched = item.mResearched;
  mAvailable = item.mAvailable;
  mSelected = GetSelectedTech() == item.mIndex;
}

void ResearchNodeCard::SetShaderColours() {
  const uint32_t body = GetUIColour(mResearched ? 5 : mAvailable ? 3 : 6);
  uint32_t line = GetUIColour(2);
  if (!mResearched && !mAvailable) {
    // Locked items get an outline at half the brightness of their body colour, channel by channel
    // and fully opaque: 0xff804020 becomes 0xff402010.
    const uint32_t dim = GetUIColour(6);
    line = 0xff000000u | (((dim >> 16 & 0xff) / 2) << 16) | (((dim >> 8 & 0xff) / 2) << 8) | ((dim & 0xff) / 2);
  }
  // The packed colour has alpha in the top byte; the array takes red, green, blue, alpha as 0 to
  // 1.
  mShaderColour[0] = float(body >> 16 & 0xff) / 255.0f;
  mShaderColour[1] = float(body >> 8 & 0xff) / 255.0f;
  mShaderColour[2] = float(body & 0xff) / 255.0f;
  mShaderColour[3] = float(body >> 24) / 255.0f;
  SetEffectColour("g_IcoBody", body);
  SetEffectColour("g_IcoLine", line);
}

void ResearchNodeCard::Draw() {
  TechItem& item = *mItem;
  // An item without an icon draws nothing at all, not even its label when selected.
  if (item.mIcon <= 0) return;
  if (mSelected && IsResearchTreeState()) DrawLabel();
  SetShaderColours();
  const bool current = item.IsCurrentProject();
  const uint32_t colour = GetUIColour(current ? 5 : 4);
  // Drives the selected card's clip inset, which shrinks as the scale grows: 1.5 up to scale 1.5,
  // 0.75 at 3.5 and 0 from 5.5 on.
  const float scale = GetResearchViewState().mScale;
  // Every card sets the clip: the selected one's inset would otherwise cut the next icons.
  DrawIconClip(item.mIcon, mSelected ? 1.5f * std::clamp((5.5f - scale) * 0.25f, 0.0f, 1.0f) : 0.0f);
  Gfx::SetColour(colour);
  {
    // The inner block ends the technique scope before the blueprint marks, timer or alert are
    // drawn.
    TechniqueScope technique(mSelected ? "OutlineGUI" : "IconGUI");
    HudAtlas::Draw(item.mIcon, mTopLeft, mSize);
  }
  if (item.mBlueprint != 0.0f && !mResearched) {
    const Vec2 b{mTopLeft.x - 0.75f * mIconSize.x, mTopLeft.y - 0.75f * mIconSize.y};
    // Marks are placed at b minus k times this step, so a larger k moves to the right and to a
    // smaller y. Both parts use the icon's width.
    const Vec2 v{-0.1f * mIconSize.x, 0.2f * mIconSize.x};
    auto mark = [&](float k, uint32_t tint) {
      Gfx::SetColour(tint);
      HudAtlas::Draw(46, Vec2{b.x - k * v.x, b.y - k * v.y}, mIconSize);
    };
    // More blueprint means more marks: three above 0.75, two above 0.3, else one. The last drawn
    // is the brightest, so 0.5 gives a grey mark and then a white one.
    if (item.mBlueprint > 0.75f) {
      mark(0, 0xff888888u), mark(0.75f, 0xffbbbbbbu), mark(1.5f, 0xffffffffu);
    } else if (item.mBlueprint > 0.3f) {
      mark(0, 0xffbbbbbbu), mark(1, 0xffffffffu);
    } else {
      mark(0, 0xffffffffu);
    }
  }
  // Timer and alert share the same place by the card's corner, so the current project returns
  // before the alert.
  if (current) {
    DrawProjectTimer();
    return;
  }
  if (item.NeedsModuleAlert()) DrawModuleAlert();
}

void ResearchNodeCard::DrawProjectTimer() {
  TechItem& item = *mItem;
  // The shown progress climbs by at most one frame's time per draw and never passes the real
  // progress; if the real value falls, it drops at once.
  item.mDisplayedProgress = std::min(item.mDisplayedProgress + GameClock::FrameDelta(), item.mResearchProgress);
  Gfx::SetColour(GetUIColour(5));
  const Vec2 at{mCentre.x + 0.7f * mSize.x - mIconSize.x / 2, mCentre.y + 0.7f * mSize.y - mIconSize.y / 2};
  DrawStatBarCurved(at, item.RemainingDays(), mSize.x * 0.47f / 41.052612f);
}

void ResearchNodeCard::DrawModuleAlert() {
  const Vec2 c{mCentre.x + 0.7f * mSize.x, mCentre.y + 0.7f * mSize.y};
  const Vec2 corner{c.x - mIconSize.x / 2, c.y - mIconSize.y / 2};
  Gfx::SetColour(GetUIColour(4));
  HudAtlas::Draw(359, corner, mIconSize);
  // The hit test uses the rectangle just drawn, edges included.
  const Vec2 m = GetUIMousePosition();
  if (m.x >= corner.x && m.y >= corner.y && m.x <= corner.x + mIconSize.x && m.y <= corner.y + mIconSize.y)
    RequestTooltip(25, mItem->mIndex);
}

void ResearchNodeCard::DrawLabel() {
  const TechItem& item = *mItem;
  const float s = mSize.x;
  // Labels of unresearched items use smaller name text and a tighter line gap.
  const float y = mResearched ? 1.0f : 0.65f;
  const float scale = GetResearchViewState().mScale;
  Gfx::SetColour(GetUIColour(mResearched ? 4 : 3));
  const TextStyle nameStyle(12, 9 * scale * y);
  const float y0 = mCentre.y - (mResearched ? 1.4f : 1.7f) * s;
  const auto [first, second] = SplitAtFirstBlank(item.DisplayName());
  if (second.empty()) {
    DrawTextCentred(first, Vec2{mCentre.x, y0}, nameStyle);
  } else {
    // Two lines sit evenly around y0: with s = 100 on an unresearched item each is 0.3 * 100 *
    // 0.65 = 19.5 away.
    DrawTextCentred(first, Vec2{mCentre.x, y0 - 0.3f * s * y}, nameStyle);
    DrawTextCentred(second, Vec2{mCentre.x, y0 + 0.3f * s * y}, nameStyle);
  }

  std::vector<std::pair<int, std::string>> entries;
  // An icon already listed is skipped, so flags sharing one appear once, under the first text
  // added.
  auto add = [&](int icon, const std::string& text) {
    for (const auto& e : entries)
      if (e.first == icon) return;
    entries.emplace_back(icon, text);
  };
  const int kind = item.KindIcon();
  if (kind == 104) {
    const std::string category = item.CategoryText();
    add(item.GetCategoryIcon(), category.empty() ? std::string("Unknown") : category);
  } else {
    add(kind, item.GetCategoryName());
  }
  // Flags and sign kinds stay hidden until the item is researched.
  if (mResearched) {
    for (int bit = 0; bit < TF_COUNT; ++bit)
      if (item.HasFlag(bit) && TechFlagIcon(bit) != -1) add(TechFlagIcon(bit), TechFlagDisplayName(bit));
    if (item.mType == TT_SIGNS) {
      static const LabelEntry kSigns[] = {{961, "Psi"}, {550, "Health"}, {1003, "Heavy"},
                                          {514, "Energy"}, {709, "Stealth"}, {1002, "Light"}};
      // Start offsets into kSigns, with one extra as the end of the last range. mPrimary 2 covers
      // entries 2 and 3, "Heavy" and "Energy"; the check up to 4 keeps the + 1 lookup inside the
      // array.
      static const int kFirst[6] = {0, 1, 2, 4, 5, 6};
      if (item.mPrimary >= 0 && item.mPrimary <= 4)
        for (int k = kFirst[item.mPrimary]; k < kFirst[item.mPrimary + 1]; ++k) add(kSigns[k].mIcon, kSigns[k].mText);
    }
  }
  const int n = int(entries.size());
  const TextStyle textStyle(4, 3 * scale);
  for (int k = 0; k < n; ++k) {
    // Entries are 30 degrees apart and centred on the node. Three of them get e = 30, 0 and -30
    // degrees, running left to right with the middle one at the largest y, 1.485 s from the
    // centre.
    const float e = -(float(k) - float(n - 1) / 2) * kPi / 6;
    const Vec2 at{mCentre.x + 1.35f * s * (-1.5f * std::sin(e)), mCentre.y + 1.35f * s * (std::cos(e) + 0.1f)};
    // An entry without a valid icon keeps its place in the arc and shows its text alone.
    if (entries[k].first >= 1) {
      Gfx::SetColour(GetUIColour(1));
      DrawCentredSprite(entries[k].first, at, mIconSize);
    }
    Gfx::SetColour(GetUIColour(3));
    const auto [top, bottom] = SplitAtFirstBlank(ResearchLabelText(entries[k].second));
    const Vec2 textAt{at.x, at.y + 0.75f * mIconSize.y};
    DrawTextCentred(top, textAt, textStyle);
    if (!bottom.empty()) DrawTextCentred(bottom, Vec2{textAt.x, textAt.y + 0.2f * s}, textStyle);
  }
}

void DrawResearchCards() {
  Gfx::SetColour(0xffffffffu);
  for (TechItem* item : GetTechList()) {
    if (!item->mShown) continue;
    ResearchNodeCard card;
    card.Init(*item);
    card.Draw();
  }
}
