/*
 * Computes the column and row edges of a page, builds its skinned panels and title rows, and
 * splits quoted text into words. The title frames add their background panels and then go through
 * AddTitlePanel, which returns the title so that the caller can change its label later. The one
 * value kept between calls is the right column width of the last split layout.
 */
#include "gui/pages/PageLayout.h"

#include "gui/tree/UIColours.h"

namespace {
int sVaultRightWidth = 0;

UIPanel* SkinPanel(const char* skin, const UIInsets& insets, int32_t style) {
  auto* p = new UIPanel(skin, insets);
  p->mStyleBits = style;
  return p;
}
}  // namespace

// A page of 1280 by 720 gives x edges 0, 316, 965, 1280 and y edges 0, 91, 126, 513, 720, 406. The
// last y value is a fixed 406, so the y edges are not in ascending order.
PageColumns GetPageColumns(float width, float height, bool split) {
  const int w = int(width), h = int(height);
  PageColumns c{{0, 316, w - 316 + 1, w}, {0, 91, 126, h - 207, h, 126 + 280}};
  if (split) {
    c.x[2] = (w + 316) / 2;
    // For a width of 1280 the split edge is 798 and this stores 370. An unsplit call leaves the
    // stored width as it was.
    sVaultRightWidth = w - c.x[2] - 112;
  }
  return c;
}

int VaultRightColumnWidth() { return sVaultRightWidth; }

UIPanel* MakeSkinPanel(const char* skin, const UIInsets& insets) {
  UIPanel* p = SkinPanel(skin, insets, 3);
  p->mColour2 = 0xff888888u;
  return p;
}
UIPanel* MakeSkinPanel1(const char* skin, const UIInsets& insets) { return SkinPanel(skin, insets, 1); }
UIPanel* MakeSkinPanel2(const char* skin, const UIInsets& insets) { return SkinPanel(skin, insets, 2); }

void AddBlurBackdrop(UIRect& rect) {
  rect.AddChild(MakeSkinPanel("FlatBlur", UIInsets{}));
  rect.AddChild(MakeSkinPanel("FlatDark", UIInsets{}));
}

UIRect* MakeTitleRow(float width, bool expanded, const std::string& label, const UIRect::Command& event) {
  auto* row = new UIRect;
  row->height = 37;
  auto* bar = new UIPanel(nullptr, UIInsets{});
  bar->SetRect(0, 0, width, 29);
  bar->mStyleBits = UIPanel::STYLE_GRADIENT;
  bar->mColour1 = bar->mColour2 = GetUIColour(2);
  bar->hitTestable = true;
  bar->mEvent = event;
  row->AddChild(bar);
  auto* text = new UIPanel(expanded ? "TitleMain" : "HeaderMid", UIInsets{26, 22, 0, 0});
  text->mLabel = label;
  row->AddChild(text);
  auto* marker = new UIPanel(nullptr, UIInsets{});
  marker->SetRect(4, 23, 0, 0);
  marker->mStyleBits = UIPanel::STYLE_SYMBOL;
  // The open state is fixed when the row is built: it picks the label's skin and the marker's
  // symbol and colour, so a flipped group needs a new row.
  marker->mSkinIndex = expanded ? 38 : 37;
  marker->mColour1 = marker->mColour2 = GetUIColour(expanded ? 4 : 3);
  row->AddChild(marker);
  return row;
}

UIPanel* AddTitlePanel(UIRect& rect, const std::string& label, bool raised) {
  const float d = raised ? 3.0f : 0.0f;
  rect.AddChild(MakeSkinPanel1("TitleMainPanel", UIInsets{15, 17 - d, 17, 0}));
  rect.AddChild(MakeSkinPanel1("TitleIco", UIInsets{20, 42 - d, 0, 0}));
  UIPanel* title = MakeSkinPanel1("TitleMain", UIInsets{46, 39 - d, 0, 0});
  title->mLabel = label;
  rect.AddChild(title);
  return title;
}

UIPanel* AddTitleFrame(UIRect& rect, const std::string& label, bool greyed) {
  UIPanel* mid = MakeSkinPanel("CentreMid", UIInsets{6, 8, 6, 10});
  UIPanel* bright = MakeSkinPanel("CentreBright", UIInsets{15, 53, 15, 21});
  if (greyed) {
    mid->mColour1 = bright->mColour1 = 0xffccccccu;
    // Matches the shift of 3 that AddTitlePanel applies when greyed is passed on as raised, so
    // frame and title move up together.
    mid->mInsets.top -= 3, bright->mInsets.top -= 3, bright->mInsets.bottom -= 3;
  }
  rect.AddChild(mid);
  rect.AddChild(bright);
  return AddTitlePanel(rect, label, greyed);
}

UIPanel* AddDarkTitleFrame(UIRect& rect, const std::string& label) {
  UIPanel* mid = MakeSkinPanel("CentreMid", UIInsets{4, 8, 4, 8});
  mid->mColour2 = 0xff444444u;
  rect.AddChild(mid);
  return AddTitlePanel(rect, label, false);
}

// Appends to words without clearing it. A quote ends a word in progress, so ab"c d"e gives ab, c d
// and e, and a pair of quotes with nothing between gives an empty word.
void SplitQuoted(const std::string& text, std::vector<std::string>& words) {
  std::string word;
  bool open = false, quoted = false;
  for (char ch : text) {
    if (quoted) {
      if (ch == '"')
        words.push_back(word), word.clear(), quoted = open = false;
      else
        word += ch;
    } else if (ch == '"') {
      if (open) words.push_back(word), word.clear();
      quoted = open = true;
    } else if (ch == ' ' || ch == '\t') {
      if (open) words.push_back(word), word.clear(), open = false;
    } else {
      word += ch;
      open = true;
    }
  }
  // Keeps a last word that no blank ended, including one whose closing quote never came.
  if (open) words.push_back(word);
}
