/*
 * Draws a dialog's controls and turns mouse input into control changes. MouseDown captures the
 * control under the pointer, MouseMove feeds the captured one while it is held, and MouseUp clicks
 * it if the pointer is still over it. A control that changes climbs its parent chain to find its
 * dialog and reports through Notify to the callback. An open drop-down list lives in the dialog,
 * not in the control tree, so it is hit-tested before the controls and drawn after them. Positions
 * are absolute UI pixels, converted to screen coordinates as vertices are emitted.
 */
#include "gui/widgets/DialogControls.h"

#include <algorithm>
#include <cmath>

#include "core/math/ScreenCoords.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

namespace {

// The colours of the game's menus: teal text and frames on dark wells,
// orange under the mouse, headings in the palette's cream.
constexpr uint32_t kText = 0xFF51AB92u;          // UI palette entry 3
constexpr uint32_t kHeading = 0xFFEAF5BBu;       // entry 5
constexpr uint32_t kTextDisabled = 0xFF55645Bu;
constexpr uint32_t kFrame = 0xFF51AB92u;
constexpr uint32_t kWell = 0xB0000000u;
constexpr uint32_t kHighlight = 0xFFFC9A37u;     // entry 4
constexpr uint32_t kListBack = 0xF818130Fu;      // entry 2, nearly opaque

// The colour is set before the vertex, so vertices of one primitive can differ in colour and blend
// between them.
void ScreenVertex(float x, float y, uint32_t colour) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::SetColour(colour);
  Gfx::Vertex2(s.x, s.y);
}

// A rectangle with a colour at each corner, untextured.
void FillGradient(const Vec2& p, const Vec2& s, const uint32_t corner[4]) {
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  TechniqueScope technique("UITexMaskedFlat");
  Gfx::Begin(Gfx::GFX_TRIANGLE_STRIP);
  // Corners are stored top left, top right, bottom left, bottom right. A strip needs them in
  // zigzag order, hence 0, 2, 1, 3; in stored order the two triangles would not cover the
  // rectangle.
  ScreenVertex(p.x, p.y, corner[0]);
  ScreenVertex(p.x, p.y + s.y, corner[2]);
  ScreenVertex(p.x + s.x, p.y, corner[1]);
  ScreenVertex(p.x + s.x, p.y + s.y, corner[3]);
  Gfx::End();
}

void Outline(const Vec2& p, const Vec2& s, uint32_t colour) {
  // The top and bottom lines take the full width, and the sides start one pixel in at both ends.
  // No corner pixel is drawn twice, which would show as a darker dot with a translucent colour.
  FillSolid(p, Vec2{s.x, 1}, colour);
  FillSolid(Vec2{p.x, p.y + s.y - 1}, Vec2{s.x, 1}, colour);
  FillSolid(Vec2{p.x, p.y + 1}, Vec2{1, s.y - 2}, colour);
  FillSolid(Vec2{p.x + s.x - 1, p.y + 1}, Vec2{1, s.y - 2}, colour);
}

// A downward triangle centred on (x, y), for the drop-down's button.
void DownArrow(float x, float y, float half, uint32_t colour) {
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  TechniqueScope technique("UITexMaskedFlat");
  Gfx::Begin(Gfx::GFX_TRIANGLES);
  ScreenVertex(x - half, y - half / 2, colour);
  ScreenVertex(x + half, y - half / 2, colour);
  ScreenVertex(x, y + half / 2, colour);
  Gfx::End();
}

// Text whose top edge is at y: the text calls place the bottom of the line.
void TextTopAt(const std::string& text, float x, float y, TextStyle style, uint32_t colour) {
  Gfx::SetColour(colour);
  // The bottom of the line is taken as 85% of the font size below the top, floored to a whole
  // pixel: y 10 with size 15 gives 22.75, so 22.
  DrawTextAt(text, Vec2{x, std::floor(y + style.GetSize() * 0.85f)}, style);
}

// The text baseline that centres a line in a row of height h.
float CentredTop(float y, float h, const TextStyle& style) { return y + (h - style.GetSize()) / 2; }

// A control outside a dialog still gets a usable style, the same one a new dialog has as its font
// 0.
TextStyle FontOf(const UIRect* control, int index) {
  UIDialog* dialog = DialogOf(control);
  return dialog ? dialog->Font(index) : TextStyle(0, 15.0f, true);
}

// Without a dialog above the control the event is dropped.
void Tell(UIRect* control, int event, int id) {
  if (UIDialog* dialog = DialogOf(control)) dialog->Notify(event, id, control);
}

}  // namespace

// The walk starts at the control itself, so a dialog passed in returns itself, and null returns
// null.
UIDialog* DialogOf(const UIRect* control) {
  for (const UIRect* e = control; e; e = e->parent)
    if (auto* dialog = dynamic_cast<const UIDialog*>(e)) return const_cast<UIDialog*>(dialog);
  return nullptr;
}

// ---- static

void UIDialogStatic::Draw(const Vec2& p) {
  if (mText.empty()) return;
  // Disabled wins over the heading colour, so a disabled heading is greyed too.
  TextTopAt(mText, p.x, p.y, FontOf(this, mFont), !mEnabled ? kTextDisabled : mFont == 1 ? kHeading : kText);
}

// ---- button

UIDialogButton::UIDialogButton(const std::string& label) : UIButton(label, Command{-1, -1}) {}

void UIDialogButton::Draw(const Vec2& p) {
  const bool lit = hover && mEnabled;
  // The game's slanted plate, kept inside the button so neighbours never overlap.
  const Vec2 at{p.x, p.y + 2};
  // The bar is narrowed by its own height to leave room for the slant: a 200 by 30 button gets a
  // bar of 174 by 26.
  const Vec2 size{width - (height - 4), height - 4};
  // The menus' plate: a shadow, then the dark bar, darker under the mouse.
  DrawSlantedBar(lit ? 0xCC000000u : 0x88000000u, lit ? 0xCC000000u : 0x88000000u, Vec2{at.x + 2, at.y + 2}, size);
  DrawSlantedBar(lit ? 0x8F111111u : 0x5A222222u, lit ? 0x48000000u : 0x48111111u, at, size);
  const TextStyle style = FontOf(this, mFont);
  Gfx::SetColour(!mEnabled ? kTextDisabled : lit ? kHighlight : kText);
  // The text is centred on the whole button rather than on the narrower bar, with the same 0.85
  // line offset as TextTopAt.
  DrawTextCentred(mLabel, Vec2{p.x + width / 2, std::floor(CentredTop(p.y, height, style) + style.GetSize() * 0.85f)},
                  style);
}

void UIDialogButton::OnClick(int) {
  if (mEnabled) Tell(this, DIALOG_BUTTON_CLICKED, mId);
}

// ---- check box and radio button

UICheckBox::UICheckBox() { hitTestable = true; }

void UICheckBox::DrawMark(const Vec2& p, bool round) {
  // The box is at most 16 pixels and is centred vertically, so a taller control only gains
  // clickable area.
  const float box = std::min(height, 16.0f);
  const Vec2 at{p.x, std::floor(p.y + (height - box) / 2)};
  const uint32_t frame = !mEnabled ? kTextDisabled : hover ? kHighlight : kFrame;
  FillSolid(at, Vec2{box, box}, kWell);
  if (round) {
    // A diamond reads as the one-of-a-group mark next to the square ticks.
    const float c = box / 2;
    Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
    Gfx::Disable(Gfx::GFX_TEXTURE_2D);
    TechniqueScope technique("UITexMaskedFlat");
    Gfx::Begin(Gfx::GFX_TRIANGLE_STRIP);
    // Unchecked, the radius is 0 and all four vertices meet in one point, so nothing is filled.
    // Checked in a 16 pixel box, c is 8 and r is 4, leaving the same 4 pixel inset as the square
    // tick.
    const float r = mChecked ? c - 4 : 0;
    ScreenVertex(at.x + c, at.y + c - r, frame);
    ScreenVertex(at.x + c - r, at.y + c, frame);
    ScreenVertex(at.x + c + r, at.y + c, frame);
    ScreenVertex(at.x + c, at.y + c + r, frame);
    Gfx::End();
  } else if (mChecked) {
    FillSolid(Vec2{at.x + 4, at.y + 4}, Vec2{box - 8, box - 8}, frame);
  }
  Outline(at, Vec2{box, box}, frame);
  const TextStyle style = FontOf(this, mFont);
  TextTopAt(mText, p.x + box + 8, CentredTop(p.y, height, style), style,
            !mEnabled ? kTextDisabled : hover ? kHighlight : kText);
}

void UICheckBox::Draw(const Vec2& p) { DrawMark(p, false); }

// Notifies even when the value does not change. ChangeEvent is virtual, so a radio button reports
// its own event through this same path.
void UICheckBox::SetChecked(bool checked, bool notify) {
  mChecked = checked;
  if (notify) Tell(this, ChangeEvent(), mId);
}

void UICheckBox::OnClick(int) {
  if (mEnabled) SetChecked(!mChecked, true);
}

void UIRadioButton::Draw(const Vec2& p) { DrawMark(p, true); }

void UIRadioButton::Check(bool notify) {
  // Siblings of the same group are cleared directly rather than through SetChecked, so the
  // callback hears one event, for the button that became checked. A group only spans children of
  // one parent.
  if (parent)
    for (UIRect* sibling : parent->children)
      if (auto* radio = dynamic_cast<UIRadioButton*>(sibling); radio && radio != this && radio->mGroup == mGroup)
        radio->mChecked = false;
  SetChecked(true, notify);
}

void UIRadioButton::OnClick(int) {
  if (mEnabled) Check(true);
}

// ---- slider

UISlider::UISlider(int minimum, int maximum) : mMin(minimum), mMax(std::max(minimum, maximum)), mValue(minimum) {
  // The maximum is raised to at least the minimum, so (10, 5) becomes the range 10 to 10 and the
  // clamp in SetValue has ordered bounds. ControlAt skips controls that are not hitTestable, so
  // without this flag the slider would get no mouse.
  hitTestable = true;
}

void UISlider::Draw(const Vec2& p) {
  const float knob = 10;
  // The knob's left edge travels the width less the knob, which keeps the knob inside the control
  // at both ends.
  const float track = std::max(1.0f, width - knob);
  // An empty range would divide by zero, so its knob stays at the left.
  const float t = mMax > mMin ? float(mValue - mMin) / float(mMax - mMin) : 0;
  const float mid = std::floor(p.y + height / 2);
  const uint32_t frame = !mEnabled ? kTextDisabled : hover ? kHighlight : kFrame;
  FillSolid(Vec2{p.x, mid - 3}, Vec2{width, 6}, kWell);
  // The filled part runs to about the middle of the knob, and the mask lowers the frame colour's
  // alpha from 0xFF to 0xB0.
  FillSolid(Vec2{p.x + 1, mid - 2}, Vec2{std::floor(knob / 2 + track * t), 4}, frame & 0xB0FFFFFFu);
  Outline(Vec2{p.x, mid - 3}, Vec2{width, 6}, frame);
  FillSolid(Vec2{std::floor(p.x + track * t), p.y}, Vec2{knob, height}, frame);
}

void UISlider::ValueFromMouse() {
  UIDialog* dialog = DialogOf(this);
  if (!dialog || !mEnabled) return;
  const float knob = 10;
  const float track = std::max(1.0f, width - knob);
  // The inverse of the mapping in Draw, taking the pointer as the knob's centre. With width 110
  // and range 0 to 100 the track is 100, so a pointer 55 pixels in gives (55 - 5) / 100 = 0.5 and
  // the value 50. The knob and track sizes must match those in Draw.
  const float t = std::clamp((dialog->Mouse().x - dialog->PositionOf(this).x - knob / 2) / track, 0.0f, 1.0f);
  SetValue(mMin + int(std::lround(t * float(mMax - mMin))), true);
}

// The value jumps to the pointer on the press and follows it while held, so the release has
// nothing left to do.
void UISlider::OnPress(int) { ValueFromMouse(); }
void UISlider::OnHeld() { ValueFromMouse(); }

void UISlider::SetValue(int value, bool notify) {
  value = std::clamp(value, mMin, mMax);
  // An unchanged value returns before the event, so dragging within one step does not call the
  // callback repeatedly.
  if (value == mValue) return;
  mValue = value;
  if (notify) Tell(this, DIALOG_SLIDER_CHANGED, mId);
}

// ---- drop-down list

UIDropDown::UIDropDown() { hitTestable = true; }

void UIDropDown::AddItem(const std::string& text, int64_t data) {
  mItems.push_back({text, data});
  // The first item added becomes the selection, without an event.
  if (mSelected < 0) mSelected = 0;
}

void UIDropDown::RemoveAll() {
  mItems.clear();
  // Back to -1 so that the next AddItem selects the first new item.
  mSelected = -1;
}

bool UIDropDown::ContainsText(const std::string& text) const {
  return std::any_of(mItems.begin(), mItems.end(), [&](const Item& item) { return item.text == text; });
}

// The first match wins. The -1 for no match is refused by Select, so SelectData with unknown data
// keeps the old selection.
int UIDropDown::IndexOfData(int64_t data) const {
  for (size_t i = 0; i < mItems.size(); ++i)
    if (mItems[i].data == data) return int(i);
  return -1;
}

bool UIDropDown::Select(int index) {
  if (index < 0 || index >= int(mItems.size())) return false;
  mSelected = index;
  return true;
}

// The pointer goes into the item vector, so adding or removing items can invalidate it.
const UIDropDown::Item* UIDropDown::SelectedItem() const {
  return mSelected >= 0 && mSelected < int(mItems.size()) ? &mItems[size_t(mSelected)] : nullptr;
}

void UIDropDown::Draw(const Vec2& p) {
  UIDialog* dialog = DialogOf(this);
  // MouseMove clears hover on every child while a list is open, so the box needs this test to stay
  // highlighted.
  const bool open = dialog && dialog->OpenList() == this;
  const uint32_t frame = !mEnabled ? kTextDisabled : hover || open ? kHighlight : kFrame;
  FillSolid(p, Vec2{width, height}, kWell);
  Outline(p, Vec2{width, height}, frame);
  FillSolid(Vec2{p.x + width - height, p.y + 1}, Vec2{1, height - 2}, frame);
  DownArrow(p.x + width - height / 2, p.y + height / 2, 5, frame);
  if (const Item* item = SelectedItem()) {
    const TextStyle style = FontOf(this, mFont);
    TextTopAt(item->text, p.x + 6, CentredTop(p.y, height, style), style, mEnabled ? kText : kTextDisabled);
  }
}

void UIDropDown::OnClick(int) {
  UIDialog* dialog = DialogOf(this);
  // DrawList reads at least one row, so a click does not open a list without items.
  if (!dialog || !mEnabled || mItems.empty()) return;
  dialog->SetOpenList(dialog->OpenList() == this ? nullptr : this);
}

int UIDropDown::RowAt(const Vec2& point, const Vec2& p) const {
  const float row = height;
  // Only whole rows that fit in mDropHeight are shown, but at least one: 10 items of height 20 in
  // 120 pixels give 6 rows. Later items can be neither seen nor picked. DrawList must compute the
  // same count, or clicks and drawn rows would disagree.
  const int shown = std::max(1, std::min(int(mItems.size()), int(mDropHeight / row)));
  if (point.x < p.x || point.x >= p.x + width) return -1;
  const float top = p.y + height;
  if (point.y < top || point.y >= top + row * float(shown)) return -1;
  // With the box at y 100 and height 20 the list starts at 120, so a point at y 165 gives 45 / 20,
  // row 2.
  return int((point.y - top) / row);
}

void UIDropDown::DrawList(const Vec2& p) {
  const float row = height;
  const int shown = std::max(1, std::min(int(mItems.size()), int(mDropHeight / row)));
  const Vec2 top{p.x, p.y + height};
  FillSolid(top, Vec2{width, row * float(shown)}, kListBack);
  UIDialog* dialog = DialogOf(this);
  const int under = dialog ? RowAt(dialog->Mouse(), p) : -1;
  const TextStyle style = FontOf(this, mFont);
  for (int i = 0; i < shown; ++i) {
    const float y = top.y + row * float(i);
    // Inset by a pixel on each side to stay clear of the outline.
    if (i == under) FillSolid(Vec2{top.x + 1, y}, Vec2{width - 2, row}, 0x40FC9A37u);
    TextTopAt(mItems[size_t(i)].text, top.x + 6, CentredTop(y, row, style), style,
              i == mSelected ? kHighlight : kText);
  }
  Outline(top, Vec2{width, row * float(shown)}, kHighlight);
}

// ---- dialog

UIDialog::UIDialog() {
  mFonts[0] = TextStyle(0, 15.0f, true);
  mFonts[1] = TextStyle(10, 28.0f, true);
}

void UIDialog::Notify(int event, int id, UIRect* control) {
  if (mCallback) mCallback(event, id, control);
}

// Every index other than 1 means font 0, the same mapping as in Font.
void UIDialog::SetFont(int index, int font, float size) { mFonts[index == 1 ? 1 : 0] = TextStyle(font, size, true); }

void UIDialog::SetBackground(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight) {
  mBackground[0] = topLeft, mBackground[1] = topRight, mBackground[2] = bottomLeft, mBackground[3] = bottomRight;
}

UIRect* UIDialog::Control(int id) const {
  // Only direct children are searched. The cast goes sideways from UIRect to the control state, so
  // a child without that state is skipped.
  for (UIRect* child : children)
    if (auto* state = dynamic_cast<DialogControlState*>(child); state && state->mId == id) return child;
  return nullptr;
}

void UIDialog::SetVisible(int id, bool shown) {
  if (UIRect* control = Control(id)) control->visible = shown;
}

void UIDialog::SetEnabled(int id, bool enabled) {
  // The cast of a null pointer is null, so an unknown number does nothing.
  if (auto* state = dynamic_cast<DialogControlState*>(Control(id))) state->mEnabled = enabled;
}

// Sums the offsets of the control and all its ancestors, the dialog included: a control at (20,
// 30) in a dialog at (100, 50) is at (120, 80).
Vec2 UIDialog::PositionOf(const UIRect* control) const {
  Vec2 at{0, 0};
  for (const UIRect* e = control; e; e = e->parent) at.x += e->x, at.y += e->y;
  return at;
}

UIRect* UIDialog::ControlAt(const Vec2& point) const {
  // Searched from the last child back, so the later of two overlapping controls gets the mouse.
  // Hidden and disabled ones are passed over, letting a control beneath them be hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    UIRect* child = *it;
    auto* state = dynamic_cast<DialogControlState*>(child);
    if (!child->visible || !child->hitTestable || !state || !state->mEnabled) continue;
    if (PointInRect(point, PositionOf(child), *child)) return child;
  }
  return nullptr;
}

bool UIDialog::MouseMove(float x, float y) {
  mMouse = {x, y};
  UIRect* under = mOpenList ? nullptr : ControlAt(mMouse);
  // While a control is captured no other one lights up, and it lights up itself only with the
  // pointer over it.
  for (UIRect* child : children) child->hover = child == under && (!mCapture || mCapture == child);
  // Called wherever the pointer is, so a slider keeps following after the pointer leaves it.
  if (mCapture) mCapture->OnHeld();
  return true;
}

bool UIDialog::MouseDown(float x, float y) {
  MouseMove(x, y);
  if (UIDropDown* list = mOpenList) {
    const int row = list->RowAt(mMouse, PositionOf(list));
    // Any press closes the list, whether on a row or not. It is closed before Notify, so the
    // callback already sees no open list and may open another.
    mOpenList = nullptr;
    if (row >= 0) {
      list->Select(row);
      Notify(DIALOG_SELECTION_CHANGED, list->mId, list);
    }
    // A press on the list's own box closes it without opening it again.
    mCapture = nullptr;
    return true;
  }
  mCapture = ControlAt(mMouse);
  if (mCapture) mCapture->OnPress(1);
  return true;
}

bool UIDialog::MouseUp(float x, float y) {
  MouseMove(x, y);
  // MouseMove ran with the capture still set, so a slider has taken the final position. The
  // capture is cleared before OnClick runs.
  UIRect* pressed = mCapture;
  mCapture = nullptr;
  // The control is looked up again: releasing elsewhere cancels the click, as does the control
  // having been hidden or disabled since the press.
  if (pressed && pressed == ControlAt(mMouse)) pressed->OnClick(1);
  return true;
}

void UIDialog::Draw(const Vec2& p) {
  // The shift leaves the combined alpha bits, so the background is skipped only when all four
  // corners are fully transparent, as they are by default.
  if ((mBackground[0] | mBackground[1] | mBackground[2] | mBackground[3]) >> 24)
    FillGradient(Vec2{p.x - mMargin, p.y - mMargin}, Vec2{width + 2 * mMargin, height + 2 * mMargin}, mBackground);
}

void UIDialog::Render() {
  DrawTree(this, 0, 0);
  // The list is placed with PositionOf, as in MouseDown, so the row drawn under the pointer is the
  // row picked.
  if (mOpenList && mOpenList->visible) mOpenList->DrawList(PositionOf(mOpenList));
}
