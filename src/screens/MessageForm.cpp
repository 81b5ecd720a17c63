/*
 * Lays out, animates and draws the event message form in its several types, and moves the message
 * through its pages. Fill loads a message and resets the animation; each frame Draw then places
 * the panels from the skin, advances the reveal and the fades, and opens the fade technique, which
 * DrawOver closes after drawing the text. Type 0 shows its body in a scrolling list, while the
 * others type out pages inside the rectangle that ClickRect gives. Step turns, completes or
 * replays pages, and Settle records on the message how far it has been read. Fill takes the
 * message as an argument, but drawing uses the last message shown.
 */
#include "screens/MessageForm.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/FactionTable.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "events/messages/EventMessage.h"
#include "events/pages/TextPages.h"
#include "events/screen/REvents.h"
#include "app/commands/UIEvents.h"
#include "events/story/SpeakerPortraits.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/BigPanel.h"
#include "hud/EventStack.h"
#include "hud/HudAtlas.h"
#include "hud/MessagePage.h"
#include "hud/TitleEffects.h"
#include "hud/TopBar.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "platform/gfx/Effect.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

constexpr float kLinePitch = 24.0f;
constexpr float kRowPitch = 39.0f;

// Indexed by the form's panel enum, so the order must follow it. A null entry has no skin
// rectangle, and PlaceFromSkin then leaves that panel where it is.
const char* const kNames[UIMessageForm::kPanelCount] = {
    "TitleSide", "TitleTop", "Name", "TitleMainCaps", "TitleIco", "TitleMainPanel", "TitleSideFooter", "LilIco",
    "Date", nullptr, "OptionPanel", "OptionPanel", "OptionPanel", "OptionTextBk", "OptionTextBk", "OptionTextBk",
    "Option1", "Option1", "Option1", "OptionIco", "OptionIco", "OptionIco", nullptr, nullptr, nullptr, nullptr};

// The starter skin's rectangles of the form's panels, for a panel list that
// lacks one (or is not loaded, as on the null device).
struct SkinBox {
  const char* name;
  float x0, y0, x1, y1;
};
// Coordinates share one panel space and are used relative to "BackdropO": "Name" at 300, 800 less
// 260, 490 lands at 40, 310 inside the form.
constexpr SkinBox kDefaultBoxes[] = {
    {"BackdropO", 260, 490, 1000, 1000},     {"Backdrop", 280, 560, 980, 980},
    {"TitleTop", 300, 505, 960, 525},        {"TitleSide", 300, 530, 960, 556},
    {"TitleMainCaps", 500, 580, 960, 600},   {"PortraitOuter", 300, 580, 480, 780},
    {"Portrait", 310, 590, 470, 770},        {"Name", 300, 800, 480, 820},
    {"OptionPanel", 500, 840, 960, 880},     {"OptionPanelOrange", 500, 890, 960, 930},
    {"OptionTextBk", 540, 846, 950, 874},    {"OptionIco", 508, 846, 536, 874},
    {"Option1", 550, 852, 940, 870},         {"TitleSideFooter", 300, 944, 960, 970},
    {"LilIco", 306, 946, 326, 968},          {"Date", 860, 950, 950, 966},
    {"BackdropOL", 40, 740, 240, 1000},      {"BackdropL", 52, 790, 228, 988},
    {"PortraitOuterL", 60, 800, 220, 980},   {"PortraitL", 70, 810, 210, 970},
    {"TitleIco", 548, 52, 580, 84},          {"TitleMainPanel", 540, 40, 860, 100},
};

// A skin panel's rectangle in panel space; false when neither the skin nor
// the defaults have it.
bool SkinRect(const char* name, float& x0, float& y0, float& x1, float& y1) {
  if (!name) return false;
  GUIRenderer& gui = GUIRenderer::Get();
  if (const int i = gui.FindPanel(name); i >= 0) {
    const int32_t* b = gui.Panel(i)->bounds;
    x0 = float(b[0]), y0 = float(b[1]), x1 = float(b[2]), y1 = float(b[3]);
    // An empty or inverted skin rectangle is passed over in favour of the defaults.
    if (x1 > x0 && y1 > y0) return true;
  }
  for (const SkinBox& box : kDefaultBoxes)
    if (std::string(box.name) == name) {
      x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
      return true;
    }
  return false;
}

uint32_t WithAlpha(uint32_t colour, int alpha) { return (colour & 0x00ffffffu) | (uint32_t(alpha) << 24); }

// A text's width in UI pixels in a font at a size (0 or below: the font's own).
float TextWidthPixels(const std::string& text, int font, float size) {
  TextStyle style(font, size);
  style.UpdateScale();
  // Measured widths are in units of half the screen height, hence the factor; WrapMessageText
  // makes the opposite conversion.
  return MeasureTextWidth(text, style) * float(UIScreenSize.h) * 0.5f;
}

EventMessage* LastMessageShown() { return LastMessage().message; }

Vec2 AbsolutePosition(const UIRect& rect) {
  Vec2 p{rect.x, rect.y};
  for (const UIRect* q = rect.parent; q; q = q->parent) p.x += q->x, p.y += q->y;
  return p;
}

bool IsNoIcon(int icon) { return icon < 0 || icon == 226 || icon == 227; }

std::string ChoiceText(const EventMessage& m, int i) {
  const int icon = m.Icon(i);
  // Without an icon the label stands alone, with no leading space, so an empty label stays empty
  // and LayoutRows keeps its row hidden.
  if (IsNoIcon(icon)) return m.ChoiceLabel(i);
  return MakeSmallIconTag(icon) + " " + m.ChoiceLabel(i);
}

}  // namespace

// ---- the page buttons

IcoButton::IcoButton(int32_t code, int32_t argument, int icon) : mEvent{code, argument}, mIcon(icon) {
  width = height = 32;
  hitTestable = true;
}

void IcoButton::OnClick(int button) { PostUIEvent(UIEvent{mEvent.code, mEvent.argument}, button); }

void IcoButton::Draw(const Vec2& p) {
  if (mIcon == -1) return;
  // A hovered button grows by 4 pixels on each side about its centre and returns before the
  // bobbing below.
  if (hover) {
    Gfx::SetColour(GetUIColour(4));
    HudAtlas::Draw(mIcon, Vec2{p.x - 4, p.y - 4}, Vec2{width + 8, height + 8});
    return;
  }
  float y = p.y;
  // Only the drawn position bobs, by up to 3 pixels; the button's own rectangle stays still under
  // the pointer.
  if (mEvent.code == EVENT_NEXT_PAGE) y += 3.0f * std::sin(8.0f * float(GameClock::RealTime()));
  Gfx::SetColour(GetUIColour(3));
  HudAtlas::Draw(mIcon, Vec2{p.x, y}, Vec2{width, height});
}

// ---- the form

UIMessageForm::UIMessageForm(int type) : UIPanel(nullptr, UIInsets{}), mType(type) {
  mMain = new UIRect;
  AddChild(mMain);
  const bool large = type != 0;
  // Types 4 and 6 get no backdrop or portrait, so later code has to test these pointers for null.
  if (type <= 5 && type != 4) {
    mBackdrop = new UIPanel(large ? "BackdropOL" : "BackdropO", UIInsets{});
    mBackdropInner = new UIPanel(large ? "BackdropL" : "Backdrop", UIInsets{});
    UIPanel* outer = new UIPanel(large ? "PortraitOuterL" : "PortraitOuter", UIInsets{});
    mPortrait = new UIPanel(large ? "PortraitL" : "Portrait", UIInsets{});
    for (UIPanel* p : {mBackdrop, mBackdropInner, outer, mPortrait}) {
      p->mStyleBits |= STYLE_OWN_RECT;
      mMain->AddChild(p);
    }
    // The outer portrait frame has no field of its own; it is kept here so that Draw can place it
    // each frame.
    mPanels[kPortraitOuter] = outer;
  }
  if (HasSide())
    for (int i = kTitleSide; i <= kDate; ++i) AddSkin(i, kNames[i]);
  if (HasRows())
    for (int r = 0; r < kRows; ++r) {
      UIPanel* row = AddSkin(kOptionPanel + r, "OptionPanel");
      // Only the row's panel takes clicks. Its event carries the row number as the choice, while
      // the backing, label and icon are just drawn over it.
      row->hitTestable = true;
      row->mEvent = Command{EVENT_CHOICE, r};
      AddSkin(kOptionTextBk + r, "OptionTextBk");
      AddSkin(kOption + r, "Option1");
      AddSkin(kOptionIco + r, "OptionIco");
      // Hidden until the layout fades them in.
      for (int i : {kOptionPanel, kOptionTextBk, kOption, kOptionIco}) mPanels[i + r]->visible = false;
    }
  if (type == 0) {
    mBodyList = new InterfaceScrollingText;
    mMain->AddChild(mBodyList);
  }
  if (type >= 1) {
    mPanels[kClickPanel] = new UIPanel(nullptr, UIInsets{});
    // The panel and the full-screen area below post argument 1 with the next-page event, where the
    // arrow buttons post 0.
    mPanels[kClickPanel]->mEvent = Command{EVENT_NEXT_PAGE, 1};
    // Types 1 and 2 turn the page by a click on the text; from type 3 up the full-screen panel
    // takes over.
    mPanels[kClickPanel]->hitTestable = type <= 2;
    AddChild(mPanels[kClickPanel]);
  }
  if (type >= 3) {
    // The whole screen turns the page.
    mFullScreen = new UIPanel(nullptr, UIInsets{});
    mFullScreen->mEvent = Command{EVENT_NEXT_PAGE, 1};
    mFullScreen->hitTestable = true;
    AddChild(mFullScreen);
  }
  if (type == 1 || type == 2) {
    mPageButtons[0] = new IcoButton(EVENT_PREV_PAGE, 0, 16);
    mPageButtons[1] = new IcoButton(EVENT_NEXT_PAGE, 0, 15);
    mPageButtons[2] = new IcoButton(EVENT_REPLAY, 0, 17);
    for (IcoButton* b : mPageButtons) AddChild(b);
  }
}

UIPanel* UIMessageForm::AddSkin(int index, const char* skin) {
  auto* panel = new UIPanel(skin, UIInsets{});
  panel->mStyleBits |= STYLE_OWN_RECT;
  mPanels[index] = panel;
  mMain->AddChild(panel);
  return panel;
}

// Gives the panel its skin rectangle relative to the origin of "BackdropO", which is the origin of
// mMain. This also undoes the offsets LayoutRows added to position and height in the last frame,
// so it has to run before they are added again. If a rectangle is missing, the panel keeps its old
// one.
void UIMessageForm::PlaceFromSkin(UIRect* panel, const char* skin) {
  float bx0, by0, bx1, by1, x0, y0, x1, y1;
  if (!panel || !SkinRect("BackdropO", bx0, by0, bx1, by1) || !SkinRect(skin, x0, y0, x1, y1)) return;
  panel->SetRect(x0 - bx0, y0 - by0, x1 - x0, y1 - y0);
}

void UIMessageForm::Fill(EventMessage& m) {
  mFade = mShown = mOptionFade = 0;
  mRevealed = false;
  // The negative start delays the first character: at the 150 characters a second of Draw, 38 take
  // about a quarter of a second.
  mReveal = -38;
  mBodyPages.clear();
  mClosingPages.clear();
  // The pages are split again from the new body at the first BodyPages call.
  mPagesMade = false;
  mBody = m.Body();
  mClosing = m.Extra();
  mSpeaker = m.Speaker();
  auto label = [&](int i, const std::string& text) {
    // Forms of some types lack some of the panels, so labels without a panel are dropped.
    if (mPanels[i]) mPanels[i]->mLabel = text;
  };
  label(kTitleSide, m.Title());
  label(kTitleTop, m.Tag());
  label(kName, PortraitSpeakerName(m.Speaker()));
  label(kTitleMainCaps, ToUpper(m.SpeakerName()));
  label(kDate, GameCalendar::Get().DateText(m.mDueDay));
  for (int r = 0; r < kRows; ++r) {
    // Rows beyond the message's choices get an empty label, which is what keeps LayoutRows from
    // showing them.
    label(kOption + r, r < m.ChoiceCount() ? ChoiceText(m, r) : "");
    for (int i : {kOptionPanel, kOptionTextBk, kOption, kOptionIco})
      if (mPanels[i + r]) mPanels[i + r]->visible = false;
  }
  RelayoutBody();
  mFaction = -1;
  if (mType == kFormCutsceneFinal && m.Form() == kFormCutsceneFinal) {
    // The closing message's title names the side and its banner line.
    const ResultBannerTexts texts = SplitBannerCaption(m.Title());
    mBannerFaction = texts.faction;
    mBannerLine = texts.line;
    // The faction is looked up from the name as the title spells it, before upper-casing changes
    // it for display.
    mFaction = FactionFromName(mBannerFaction);
    mBannerFaction = ToUpper(mBannerFaction);
    mBannerLine = ToUpper(mBannerLine);
  }
}

void UIMessageForm::RelayoutBody() {
  if (!mBodyList) return;
  mBodyList->mText = mBody;
  mBodyList->Relayout();
}

// Splits the body and the closing text together on first use and keeps both until the next Fill.
// Both lists depend on this call, so mClosingPages must not be read before it.
const TextPageList& UIMessageForm::BodyPages() {
  if (!mPagesMade) {
    mPagesMade = true;
    SplitTextPages(mBodyPages, mBody);
    if (!mClosing.empty()) SplitTextPages(mClosingPages, mClosing);
  }
  return mBodyPages;
}

const TextPageList& UIMessageForm::ClosingPages() {
  // Called for its side effect: it makes the closing pages if they aren't there yet.
  BodyPages();
  return mClosingPages;
}

// A reviewed message shows the first page of its closing text if it has one, otherwise its current
// body page. A page number outside the body gives null, which callers must handle.
const TextPage* UIMessageForm::ShownPage(const EventMessage& m) {
  const TextPageList& body = BodyPages();
  if (m.mReviewed && !mClosingPages.empty()) return &mClosingPages.front();
  if (m.mPage < 0 || size_t(m.mPage) >= body.size()) return nullptr;
  return &body[size_t(m.mPage)];
}

// Counts the characters a line shows, with tags counting nothing: a line of "Hi" between two
// colour tags gives 2. A "<" that is never closed counts as an ordinary character. RevealLine
// skips tags by the same rule, and the two must stay in step or the reveal would drift from line
// to line.
int UIMessageForm::CountChars(const std::string& line) {
  int n = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '<') {
      const size_t close = line.find('>', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    ++n;
  }
  return n;
}

// Returns the part of the line the reveal has reached. Tags are copied whole and cost nothing, and
// characters within kFadeChars of the front each get their own colour tag with a rising alpha; one
// lying half that distance behind the front gets 127. A reveal of zero or less shows no character.
std::string UIMessageForm::RevealLine(const std::string& line, float reveal) {
  std::string out;
  int n = 0;
  bool tinted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '<') {
      const size_t close = line.find('>', i);
      if (close != std::string::npos) {
        out += line.substr(i, close - i + 1);
        i = close;
        continue;
      }
    }
    const float ahead = reveal - float(n);
    if (ahead <= 0) break;
    if (ahead < kFadeChars) {
      const int alpha = std::clamp(int(ahead / kFadeChars * 255.0f), 0, 255);
      out += MakeColourTag(WithAlpha(GetUIColour(2), alpha));
      tinted = true;
    }
    out += line[i];
    ++n;
  }
  // One closing tag ends the tint, and only if a tint was opened.
  if (tinted) out += "<#>";
  return out;
}

bool UIMessageForm::Revealed(const EventMessage& m) {
  if (mType == 0) return true;
  const TextPage* page = ShownPage(m);
  int total = 0;
  if (page)
    for (const std::string& line : *page) total += CountChars(line);
  // The front has to run kFadeChars past the last character, so that it has reached full opacity
  // before the page counts as revealed. Without a page the total is 0.
  return mReveal - kFadeChars >= float(total);
}

// Staggers the rows: k is the number of labelled rows up to this one. With k 1, row 0 starts at a
// fade of 0.5 and has alpha 128 at 1.0; with k 2, row 1 starts only at 1.0 and has 128 at 1.25. At
// 1.5 a labelled row with no gap before it is full.
int UIMessageForm::RowAlpha(float fade, int k, int row) {
  return std::clamp(int(((fade - 0.5f) * float(k) - float(row)) * 256.0f), 0, 255);
}

bool UIMessageForm::RowShown(int row) const {
  const UIPanel* panel = row >= 0 && row < kRows ? mPanels[kOptionPanel + row] : nullptr;
  return panel && panel->visible;
}

// An area of 810 by 132 pixels about the middle of the form, shared by the click panel, the page
// buttons and the text plate. On a 1920 by 1080 form it runs from 585, 504 to 1395, 636; type 2
// has it 39 lower, like its option rows.
void UIMessageForm::ClickRect(float& x0, float& y0, float& x1, float& y1) const {
  const float w = width, h = height, v = mType == 2 ? -39.0f : 0.0f;
  x0 = w / 2 - 375, y0 = h / 2 - 36 - v, x1 = w / 2 + 435, y1 = h / 2 + 96 - v;
}

void UIMessageForm::LayoutRows(float dt, EventMessage* m) {
  // Rows shown up to and with each row, their alpha from the option fade.
  int k = 0, shown = 0;
  float tx0, ty0, tx1, ty1;
  const bool rowSkin = SkinRect("OptionPanel", tx0, ty0, tx1, ty1);
  (void)rowSkin;
  for (int r = 0; r < kRows; ++r) {
    UIPanel* row = mPanels[kOptionPanel + r];
    UIPanel* bk = mPanels[kOptionTextBk + r];
    UIPanel* text = mPanels[kOption + r];
    UIPanel* ico = mPanels[kOptionIco + r];
    // A row's four panels are made together, so testing the first covers the rest.
    if (!row) continue;
    const bool labelled = !text->mLabel.empty();
    if (labelled) ++k;
    const int alpha = labelled ? RowAlpha(mOptionFade, k, r) : 0;
    const bool visible = labelled && alpha > 0;
    // Rows stand one pitch apart, and type 2 moves all of them down by the same 39 pixels as its
    // click area.
    const float drop = float(r) * kRowPitch + (mType == 2 ? 39.0f : 0.0f);
    PlaceFromSkin(row, "OptionPanel");
    PlaceFromSkin(bk, "OptionTextBk");
    PlaceFromSkin(text, "Option1");
    PlaceFromSkin(ico, "OptionIco");
    for (UIPanel* p : {row, bk, text, ico}) {
      p->y += drop;
      p->visible = visible;
    }
    // Hidden rows are placed but not counted, so they don't add to the height of the form.
    if (!visible) continue;
    ++shown;
    row->mSkinName = row->hover ? "OptionPanelOrange" : "OptionPanel";
    row->mSkinIndex = -1;
    const uint32_t tint = WithAlpha(0xffffffffu, alpha);
    row->mColour1 = row->mColour2 = bk->mColour1 = bk->mColour2 = ico->mColour1 = ico->mColour2 = tint;
    text->mColour1 = text->mColour2 = WithAlpha(GetUIColour(row->hover ? 4 : 3), alpha);
    // The text's backing fitted to the label: narrower than 320 pixels pulls
    // its right edge in, wider pushes it out by at most 42.
    const float w = TextWidthPixels(text->mLabel, 3, -1.0f);
    // A label 300 pixels wide narrows the backing by 20.5; one of 400 is 80 over, is held to 42
    // and widens it by 41.5.
    bk->width -= 0.5f - std::min(std::trunc(w - 320.0f), 42.0f);
    bk->width = std::max(bk->width, 8.0f);
    // Types 1 and 2 take clicks 160 pixels beside their rows. (Not 80
    // above them too: the rows stand 39 apart under the text, and a taller
    // area would take clicks meant for the row above or for the page.)
    if (mType == 1 || mType == 2) {
      float* box = row->hitBox;
      box[0] = -160, box[1] = 0, box[2] = row->width + 160, box[3] = row->height;
    }
    // The label's text stands on its line, inside the row.
    text->y += text->height;
  }
  (void)dt;
  (void)m;
  // The body grows with the rows shown.
  const float g = std::clamp(mOptionFade, 0.0f, 1.0f), s = 3 * g * g - 2 * g * g * g;
  // The skin is drawn for two rows, so with the fade complete no rows shrink the form by 78
  // pixels, two leave it as it is and three add 39. The smoothed option fade eases the change.
  const float grow = (s * float(shown) - 2.0f) * kRowPitch;
  if (mBackdrop) mBackdrop->height += grow;
  if (mBackdropInner) mBackdropInner->height += grow;
  for (int i : {int(kTitleSideFooter), int(kLilIco), int(kDate)})
    if (mPanels[i]) mPanels[i]->y += grow;
  if (mBodyList) mBodyList->height += grow;
}

// Runs one frame in a fixed order: size, skin rectangles, title shift, fades, then LayoutRows,
// whose offsets build on the fresh rectangles. It leaves the fade technique pushed on return, so
// each Draw needs its DrawOver.
void UIMessageForm::Draw(const Vec2& position) {
  EventMessage* m = LastMessageShown();
  const float dt = GameClock::RealFrameDelta();
  if (parent) SetRect(0, 0, parent->width, parent->height);
  mReveal += dt * 150.0f;
  // The main rectangle at the size of "BackdropO", centred; every panel at
  // its skin rectangle less that of "BackdropO".
  float bx0 = 0, by0 = 0, bx1 = 740, by1 = 510;
  SkinRect("BackdropO", bx0, by0, bx1, by1);
  const float mw = bx1 - bx0, mh = by1 - by0;
  float top = (height - mh) / 2 - (mType == 0 ? 20.0f : 0.0f);
  // From type 3 up the form moves to the lower part of the screen: at a height of 1080 and a form
  // height of 510 the top goes from 285 to 635.
  if (mType >= 3) top += height / 2 - 190;
  mMain->SetRect((width - mw) / 2, top, mw, mh);
  if (mBackdrop) PlaceFromSkin(mBackdrop, mBackdrop->mSkinName);
  if (mBackdropInner) PlaceFromSkin(mBackdropInner, mBackdropInner->mSkinName);
  if (mPanels[kPortraitOuter]) PlaceFromSkin(mPanels[kPortraitOuter], mPanels[kPortraitOuter]->mSkinName);
  if (mPortrait) PlaceFromSkin(mPortrait, mPortrait->mSkinName);
  for (int i = kTitleSide; i <= kDate; ++i) PlaceFromSkin(mPanels[i], kNames[i]);
  if (mPanels[kTitleMainCaps]) mPanels[kTitleMainCaps]->visible = mType == 0 || mType == 2;
  if (mPanels[kDate]) mPanels[kDate]->visible = mType == 0;
  if (mBodyList) {
    float x0, y0, x1, y1;
    // Starts 200 pixels in from the backdrop's left edge, to the right of the portrait. The
    // default boxes give a list at 220, 120 that is 480 wide.
    if (SkinRect("Backdrop", x0, y0, x1, y1)) mBodyList->SetRect(x0 - bx0 + 200, y0 - by0 + 50, x1 - x0 - 220, 220);
  }
  // The side title's panels follow the title's width; types 3 and 6 hide
  // the title.
  if (mPanels[kTitleSide] && (mType == 3 || mType == 6)) mPanels[kTitleSide]->visible = false;
  // The shift is the title's own width in pixels. In the default boxes the bar stands at 40 and is
  // 660 wide in a form of 740, so a title of 200 pixels moves it only to 80.
  const float shift = SideTitleShift(mType, mPanels[kTitleSide] ? mPanels[kTitleSide]->mLabel : std::string());
  // Never beyond the form's backdrop: this skin's title bar spans nearly
  // all of it, and a long title would push the bar and its footer off it.
  for (int i : {int(kTitleSide), int(kTitleSideFooter), int(kLilIco)})
    if (UIPanel* panel = mPanels[i]) panel->x = std::min(panel->x + shift, std::max(panel->x, mw - panel->width));
  // Real time drives the fade, which completes in half a second.
  mFade = std::clamp(mFade + 2 * dt, 0.0f, 1.0f);
  mShown += dt;
  const bool revealed = m && Revealed(*m);
  mRevealed = revealed;
  if (mPageButtons[0] && m) {
    const int last = int(BodyPages().size()) - 1;
    // The back and replay buttons share the top right corner. One needs a message that isn't
    // reviewed and the other a reviewed one, so they don't show together.
    mPageButtons[0]->visible = !m->mReviewed && m->mPage >= 1 && revealed;
    mPageButtons[1]->visible = !m->mReviewed && m->mPage < last && revealed;
    mPageButtons[2]->visible = m->mReviewed;
  }
  const bool onLast = m && (mType == 0 || m->mPage >= int(BodyPages().size()) - 1);
  // The choices appear once the last page, or a reviewed message, is fully revealed. The target is
  // 1.5 rather than 1 because RowAlpha needs that much to bring the last row to full opacity.
  const float target = revealed && (onLast || (m && m->mReviewed)) ? 1.5f : 0.0f;
  // At 4 a second the rows take 0.375 seconds to come in or go; the limit stops a long frame from
  // overshooting the target.
  if (mOptionFade < target) mOptionFade = std::min(target, mOptionFade + 4 * dt);
  else mOptionFade = std::max(target, mOptionFade - 4 * dt);
  LayoutRows(dt, m);
  float x0, y0, x1, y1;
  ClickRect(x0, y0, x1, y1);
  if (UIPanel* click = mPanels[kClickPanel]) {
    click->SetRect(x0, y0, x1 - x0, y1 - y0);
  }
  if (mFullScreen) mFullScreen->SetRect(0, 0, width, height);
  // The form and its panels fade in through the shader until DrawOver.
  Gfx::PushTechnique("FadeUI");
  // Tells DrawOver that there is a technique to pop, so that a DrawOver without a Draw before it
  // doesn't unbalance the stack.
  mFadeOpen = true;
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetFloat("gUIFader", FormFader(mFade));
  if (mPageButtons[0]) {
    mPageButtons[0]->SetRect(x1 - 38, y0 + 6, 32, 32);
    mPageButtons[1]->SetRect(x1 - 38, y1 - 38, 32, 32);
    mPageButtons[2]->SetRect(x1 - 38, y0 + 6, 32, 32);
  }
  (void)position;
}

void UIMessageForm::DrawOver() {
  // Drawn while the technique is still pushed, so that the text fades in with its panels.
  DrawText();
  if (!mFadeOpen) return;
  mFadeOpen = false;
  // The fader goes back to full before the pop, or a later user of the technique could inherit a
  // half-faded value.
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetFloat("gUIFader", 1.0f);
  Gfx::PopTechnique();
  // The closing message's banner after the fade.
  if (mType == 6 && LastMessageShown()) {
    const FactionRow* row = FactionTable::Row(mFaction);
    // Without a table row for the faction the banner falls back to a palette colour and icon -1.
    const uint32_t colour = row ? (row->mColour | 0xFF000000u) : GetUIColour(4);
    DrawResultBanner(mShown, colour, row ? row->mIcon : -1, mBannerFaction, mBannerLine);
  }
}

void UIMessageForm::DrawText() {
  EventMessage* m = LastMessageShown();
  if (!m) return;
  const Vec2 p = AbsolutePosition(*this);
  if (mPortrait && mPortrait->visible && mSpeaker >= 0) {
    const Vec2 at{p.x + mMain->x + mPortrait->x, p.y + mMain->y + mPortrait->y};
    // The portrait is drawn as the largest square that fits the panel, centred in it.
    const float side = std::min(mPortrait->width, mPortrait->height);
    EventStack::DrawSpeakerPortrait(mSpeaker, at.x + (mPortrait->width - side) / 2, at.y + (mPortrait->height - side) / 2, side,
                        WithAlpha(0xffffffffu, int(mFade * 255)));
  }
  // Type 0 shows its body through the scrolling list, so only its portrait is drawn here.
  if (mType == 0) return;
  float x0, y0, x1, y1;
  ClickRect(x0, y0, x1, y1);
  const TextStyle body(9, 20.0f);
  const TextPage* page = ShownPage(*m);
  // The text's plate: the lines are dark (palette 2) on the form's light paper.
  if (mType != 6) {
    // On the icon sheet's solid texel, so that the fade technique fades it
    // too (no sheet without a device: the plain rectangle then).
    const Vec2 at{p.x + x0, p.y + y0}, size{x1 - x0, y1 - y0};
    const uint32_t paper = WithAlpha(GetUIColour(5), 0xE0);
    if (Texturehandler::Get()) {
      FillSolid(at, size, paper);
    } else {
      Gfx::SetColour(paper);
      FillRect(at, size);
    }
  }
  float before = 0;
  if (page && mType != 6)
    for (size_t i = 0; i < page->size(); ++i) {
      // The reveal runs on from line to line: with 50 characters revealed and a first line of 40,
      // the second line shows 10.
      std::string line = RevealLine((*page)[i], mReveal - before);
      if (mType == 4 || mType == 5) line = "<i1>" + line + "<i0>";
      Gfx::SetColour(GetUIColour(2));
      DrawTextAt(line, Vec2{p.x + x0 + 16, p.y + y0 + 24 + kLinePitch * float(i)}, body);
      before += float(CountChars((*page)[i]));
    }
  // The same type and time conditions as in Step, so the prompt appears when a further step closes
  // the page. Types 1 and 2 have page buttons instead.
  if (mRevealed && mType > 2 && (mType != 6 || mShown >= 3.0f)) {
    const std::string prompt = "<#FFF>" + MakeTipIconTag(11) + "<#> <i1>Continue<i0>";
    Gfx::SetColour(GetUIColour(mType == 6 ? 3 : 2));
    DrawTextRight(prompt, Vec2{p.x + x1 - 16, p.y + y1 - 16}, mType == 6 ? TextStyle(4, 20.0f) : body);
  }
}

// Eases the linear fade in and out: 0.25 gives about 0.156, 0.5 stays 0.5, and the ends stay 0 and
// 1.
float UIMessageForm::FormFader(float fade) {
  const float f = std::clamp(fade, 0.0f, 1.0f);
  return 3 * f * f - 2 * f * f * f;
}

float UIMessageForm::SideTitleShift(int type, const std::string& title) {
  // These types hide the side title, so the shift is a fixed one and no text is measured.
  if (type == 3 || type == 6) return -7.0f;
  return TextWidthPixels(title, 12, 45.0f);
}

// Records reading progress on the message, and does nothing until the current page is fully
// revealed. The message counts as resolved once its last page has been shown.
void UIMessageForm::Settle(EventMessage& m) const {
  // Revealed may split the pages on first use, which changes the form's cached lists, so the const
  // has to be cast away.
  auto* self = const_cast<UIMessageForm*>(this);
  if (!self->Revealed(m)) return;
  m.mFurthestPage = std::max(m.mFurthestPage, m.mPage);
  // The long form's body is one list, read whole: it is on its last page.
  if (mType == 0 || m.mPage >= int(self->BodyPages().size()) - 1) m.mResolved = true;
}

// Moves through the message: -2 replays from the start, -1 goes back, and other values go forward.
// A forward step on a page still typing only completes it; the next one turns the page.
void UIMessageForm::Step(int s, EventMessage* m) {
  if (!m) return;
  // At least 1, so that n - 1 is a valid upper bound for the clamps even when the body has no
  // pages.
  const int n = std::max(1, int(BodyPages().size()));
  if (s == -2) {
    m->mPage = 0;
    m->mReviewed = false;
    mReveal = 0;
    mRevealed = false;
    // Forgetting the furthest page makes the pages type out again as the replay reaches them.
    m->mFurthestPage = -1;
    return;
  }
  if (s == -1) {
    m->mPage = std::clamp(m->mPage - 1, 0, n - 1);
    // A value far beyond a page's length shows the page at once instead of typing it again.
    mReveal = 10000;
    mRevealed = true;
    Settle(*m);
    return;
  }
  if (Revealed(*m)) {
    // Has to come before the page changes: it raises the furthest page to the current one, against
    // which the next page is compared.
    Settle(*m);
    if (m->mPage < n - 1) {
      m->mPage = std::clamp(m->mPage + 1, 0, n - 1);
      // Only a page not reached before types out. With the furthest page at 2, going from 1 to 2
      // keeps the reveal, while going from 2 to 3 starts it at 0.
      if (m->mFurthestPage < m->mPage) {
        mReveal = 0;
        mRevealed = false;
      }
    } else if (mType > 2 && (mType != 6 || mShown >= 3.0f)) {
      // Only types above 2 close by stepping past the last page, and type 6 only after it has been
      // up for 3 seconds.
      ClosePage(-1);
    }
    return;
  }
  mReveal = 10000;
  mRevealed = true;
  Settle(*m);
}

// Appends the wrapped lines without clearing the list first. An empty text adds one empty line, so
// the caller gets at least that.
void WrapMessageText(std::vector<std::string>& lines, const std::string& text) {
  if (text.empty()) {
    lines.emplace_back();
    return;
  }
  // The font and size DrawText uses for the pages, so that lines are measured as they will be
  // drawn.
  TextStyle style(9, 20.0f);
  style.UpdateScale();
  // Turns 743 pixels into units of half the screen height: 1486 / 1080 is about 1.376. The floor
  // of 1 guards against dividing by zero.
  const float width = 743.0f * 2.0f / static_cast<float>(std::max(1, UIScreenSize.h));
  DrawWrappedText(text, Vec2{0, 0}, style, width, [&](const std::string& line, Vec2&, const TextStyle&) {
    lines.push_back(line);
    return 0;
  });
}
