/*
 * Keeps the registry of tweaks by name and runs the panel that lists, filters, selects and edits
 * them. Registration only marks the list for a rebuild; the next draw filters the names into the
 * visible rows, lays out the rectangles and draws. Mouse handlers test against the rectangles of
 * that last layout, so they ignore the list until a first draw has happened. A click on a row
 * selects its tweak, and the sliders then read and write it through the forwarding accessors here.
 * The registry owns the tweaks, while the selection, the visible rows and the current drag are
 * plain pointers into it or into the slider list.
 */
#include "core/tweaks/Tweaks.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "core/tweaks/TweakDraw.h"
#include "core/tweaks/TweakSliders.h"
#include "events/EventCodes.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIRouting.h"
#include "platform/framework/Framework.h"
#include "render/gfx/Gfx.h"

// Every space-separated word must occur in the name, case-sensitively, and no word after a minus
// may: "sky -fog" takes "sky.Blue" but not "sky.fogBlue". Empty words, from an empty filter or
// double spaces, are found in any name, and a lone "-" is skipped, so the list does not empty
// while an exclusion is being typed.
bool TweakFilterMatch(const std::string& filter, const std::string& name) {
  size_t start = 0;
  while (start <= filter.size()) {
    size_t end = filter.find(' ', start);
    if (end == std::string::npos) end = filter.size();
    const std::string word = filter.substr(start, end - start);
    if (word.size() > 1 && word[0] == '-') {
      if (name.find(word.substr(1)) != std::string::npos) return false;
    } else if (word != "-" && name.find(word) == std::string::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

void TweakTextControl::SetText(const std::string& text) {
  mText = text;
  Tweaks::Get().FilterList(mText);
}

Tweaks& Tweaks::Get() {
  static Tweaks tweaks;
  return tweaks;
}

Tweaks::Tweaks() { UIMode::Register(this, TWEAK_TOGGLE); }

Tweaks::~Tweaks() = default;

// ---- registration

void Tweaks::AddParam(const char* name, float* values, const float minimum[4], const float maximum[4],
                      const char* label0, const char* label1, const char* label2, const char* label3, int count) {
  const char* const labels[4] = {label0, label1, label2, label3};
  Get().Add(std::make_unique<TweakParam>(name, values, minimum, maximum, labels, count));
}

void Tweaks::AddColour(const char* name, float* rgba) { Get().Add(std::make_unique<TweakCVec4>(name, rgba)); }
void Tweaks::AddDir(const char* name, float* xyz) { Get().Add(std::make_unique<TweakDir>(name, xyz)); }
void Tweaks::AddToggle(const char* name, TweakToggleRec* record) {
  Get().Add(std::make_unique<TweakToggle>(name, record));
}
void Tweaks::AddTrigger(const char* name, TweakKey* key) { Get().Add(std::make_unique<TweakTrigger>(name, key)); }

bool Tweaks::Add(std::unique_ptr<TweakVal> tweak) {
  mRebuild = true;
  const std::string name = tweak->Name();
  // The first tweak under a name stays: a second one with the same name is destroyed and the
  // result is false.
  return mNames.emplace(name, std::move(tweak)).second;
}

void Tweaks::AddPage(PageCallback callback) {
  // The page is stored and then run once straight away, with the last trigger set to -1, so this
  // run is not taken for a key trigger.
  mPages.push_back(callback);
  mLastTrigger = -1;
  callback(1);
}

void Tweaks::FireTrigger(int identifier, int argument) {
  mLastTrigger = identifier;
  // By index: a page may add another page while it runs.
  for (size_t i = 0; i < mPages.size(); ++i) mPages[i](argument);
}

// The selection, the drag and the visible rows point at tweaks and controls destroyed here, so
// they are dropped too. The new generation makes each TweakOnce due again, which lets surviving
// static records register themselves anew.
void Tweaks::Clear() {
  mSelected = nullptr;
  mDragged = nullptr;
  mVisible.clear();
  mScroll = 0;
  mNames.clear();
  mSliders.clear();
  mPages.clear();
  ++sGeneration;
}

// ---- the selected tweak

void Tweaks::GetColour(float out[4]) {
  if (mSelected) mSelected->GetColour(out);
  else std::fill(out, out + 4, 0.5f);
}
void Tweaks::SetColour(const float in[4]) {
  if (mSelected) mSelected->SetColour(in);
}
void Tweaks::GetDir(float out[3]) {
  if (mSelected) mSelected->GetDir(out);
  else out[0] = 0, out[1] = 0, out[2] = 1;
}
void Tweaks::SetDir(const float in[3]) {
  if (mSelected) mSelected->SetDir(in);
}
void Tweaks::GetVec4(float out[4]) {
  if (mSelected) mSelected->GetVec4(out);
  else out[0] = out[1] = out[2] = 0, out[3] = 1;
}
void Tweaks::SetVec4(const float in[4]) {
  if (mSelected) mSelected->SetVec4(in);
}
void Tweaks::GetRange(float minimum[4], float maximum[4]) {
  // With no selection the arrays are left untouched, as they are by a tweak without a range, so
  // the caller should fill them first.
  if (mSelected) mSelected->GetRange(minimum, maximum);
}
void Tweaks::GetLabel(std::string& out, int component) {
  out.clear();
  if (mSelected) mSelected->GetLabel(out, component);
}

// ---- keys

bool Tweaks::AnyKeyMatch(int character, int modifier) {
  // Zero counts as a match, since toggles return 0 and triggers their identifier; only a negative
  // result means unbound.
  for (auto& [name, tweak] : mNames)
    if (tweak->KeyMatch(character, modifier) >= 0) return true;
  return false;
}

std::string Tweaks::KeyBindingsText(int key) {
  std::string text;
  for (auto& [name, tweak] : mNames) {
    if (tweak->KeyMatch(key, 0) >= 0) text += "<#0F0>" + name + "<#>\n";
    if (tweak->KeyMatch(key, 1) >= 0) text += "<#F00>" + name + "<#>\n";
  }
  return text;
}

// ---- the list

TweakVal* Tweaks::Find(const std::string& name) const {
  auto it = mNames.find(name);
  return it == mNames.end() ? nullptr : it->second.get();
}

void Tweaks::FilterList(const std::string& filter) {
  mScroll = 0;
  // The rows are borrowed pointers in the order of mNames, valid until the registry is cleared.
  mVisible.clear();
  for (auto& [name, tweak] : mNames)
    if (TweakFilterMatch(filter, name)) mVisible.push_back(tweak.get());
}

// ---- the panel

Vec2 Tweaks::PanelPosition() { return Vec2{float(UIScreenSize.w / 2), float(UIScreenSize.h - 520)}; }

void Tweaks::Layout(const Vec2& p, const Vec2& size) {
  mFilterPos = Vec2{p.x + 2, p.y + 2};
  mFilterSize = Vec2{size.x - 4, 32};
  const float lineHeight = tweakdraw::LineHeight(0);
  mListPos = Vec2{p.x + 6, mFilterPos.y + 40};
  // The list ends one text line above the panel's lower edge, whatever the panel's height.
  mListSize = Vec2{size.x - 12, p.y + size.y - lineHeight - mListPos.y};
  mLaidOut = true;
}

// Drawing and hit testing share this walk, so a click lands on the row that was drawn there. The
// callback returns true to stop. A row is visited as long as its top is not below the list's
// bottom, so the last one can reach past it. A negative scroll, as set for an empty list, visits
// nothing.
template <class F> void Tweaks::ForEachRow(F row) const {
  if (mScroll < 0) return;
  const float bottom = mListPos.y + mListSize.y;
  float y = mListPos.y;
  for (size_t i = size_t(mScroll); i < mVisible.size() && y <= bottom; ++i, y += kRowHeight)
    if (row(i, Vec2{mListPos.x, y}, Vec2{mListSize.x, kRowHeight})) return;
}

namespace {
bool Inside(const Vec2& m, const Vec2& p, const Vec2& size) {
  // The right and lower edges are excluded, so a point on the border of two adjoining rows belongs
  // to just one.
  return m.x >= p.x && m.x < p.x + size.x && m.y >= p.y && m.y < p.y + size.y;
}
bool ButtonDown(int button) {
  const int vk = button == 1 ? 0x01 : button == 2 ? 0x04 : 0x02;  // VK_LBUTTON, VK_MBUTTON, VK_RBUTTON
  return fw::IsKeyDown(vk);
}
}  // namespace

void Tweaks::Frame() {
  DrawPanel(PanelPosition(), PanelSize());
}

void Tweaks::DrawPanel(const Vec2& p, const Vec2& size) {
  const Vec2 mouse = GetUIMousePosition();
  if (mDragged) {
    // The button is polled each frame, so a drag also ends when its release never reached
    // OnMouseButton; -1 then stands in for the button.
    if (!ButtonDown(mDragButton)) {
      EndDrag(-1);
    } else {
      mDragged->SetMouse(mouse);
      mDragged->Drag();
    }
  }
  // Rebuilding comes before layout and drawing, so tweaks added since the last frame are listed in
  // this one.
  if (mRebuild || (mVisible.empty() && mFilter.mText.empty())) {
    FilterList(mFilter.mText);
    mRebuild = false;
  }
  Layout(p, size);
  tweakdraw::Box(p, size, 0x80000000u);
  tweakdraw::Box(mFilterPos, mFilterSize, 0x80000000u);

  const float lineHeight = tweakdraw::LineHeight(0);
  const CModalMgr* modal = CModalMgr::Get();
  const bool editing = modal && modal->Target() == &mFilter;
  std::string filterText = "S: " + (editing ? modal->Text() : mFilter.mText);
  // The cursor shows for the first quarter of every half second.
  if (editing && std::fmod(GameClock::RealTime(), 0.5) < 0.25) filterText += "|";
  tweakdraw::Text(filterText, Vec2{mFilterPos.x + 6, mFilterPos.y + lineHeight}, 0, 0xFFFFFFFFu);

  const int count = int(mVisible.size());
  // Wheel input is brought into range here: with 10 rows, a scroll of 14 becomes 9. The -1 of an
  // empty list returns to 0 once there are rows.
  mScroll = count == 0 ? -1 : std::clamp(mScroll, 0, count - 1);
  ForEachRow([&](size_t i, Vec2 rp, Vec2 rs) {
    float textX = rp.x;
    if (Inside(mouse, rp, rs)) {
      // The row under the mouse is shifted and enlarged. rp and rs are copies, so the rows after
      // it keep their places.
      rp = Vec2{rp.x + 4, rp.y - 1};
      rs = Vec2{rs.x + 2, rs.y + 2};
      textX += 4;
    }
    TweakVal* tweak = mVisible[i];
    tweakdraw::Box(rp, rs, 0xFF000000u);
    tweak->DrawInline(rp, rs);
    tweakdraw::Text(tweak->Name(), Vec2{textX, rp.y + 0.75f * lineHeight}, 0,
                    tweak == mSelected ? 0xFFFFFF00u : 0xFFFFFFFFu);
    return false;
  });

  if (mSelected) {
    const Vec2 area{p.x, p.y - 160}, areaSize{size.x, 160};
    // Controls are placed in screen coordinates, so a changed screen size rebuilds them.
    if (mSliders.empty() || mSliderScreenW != UIScreenSize.w || mSliderScreenH != UIScreenSize.h) {
      BuildSliders(area, areaSize);
      mSliderScreenW = UIScreenSize.w, mSliderScreenH = UIScreenSize.h;
    }
    // Must precede the loop: it sets which controls are hidden and draws the backdrop they lie on.
    mSelected->DrawEditor(area, areaSize);
    for (auto& control : mSliders)
      if (!control->mHidden) control->Draw();
  }

  // Registered during the first draw, after the rows, so its own row can appear from the next
  // frame on. It has no key and is switched by clicking that row.
  static TweakToggleRec keyboard("tweaks.Keyboard", -1, 0);
  if (keyboard.IsOn()) DrawKeyboard(Vec2{p.x + 4, p.y - 160});
}

void Tweaks::DrawKeyboard(const Vec2& p) {
  static const char kLayout[] = "1234567890\n QWERTYUIOP\n  ASDFGHJKL\n   ZXCVBNM";
  std::string text;
  for (const char* c = kLayout; *c; ++c) {
    const bool plain = AnyKeyMatch(*c, 0), ctrl = AnyKeyMatch(*c, 1);
    if (plain || ctrl) {
      text += MakeTipTagWithArg(23, *c);
      // The red digit marks a Ctrl binding and the green digit a plain one: Ctrl alone gives F00,
      // plain alone 0F0, both FF0.
      text += "<#";
      text += ctrl ? "F" : "0";
      text += plain ? "F" : "0";
      text += "0>";
      text += *c;
      text += "<#><?>";
    } else {
      text += *c;
    }
    text += ' ';
  }
  Gfx::SetColour(0xFF888888u);
  DrawTextWrapped(text, Vec2{p.x, p.y + 22 * 0.75f}, TextStyle(8, 0.0f), UIScreenSize.w);
  Gfx::SetColour(0xFFFFFFFFu);
}

// ---- input

bool Tweaks::OnClickThrough(int button) {
  const Vec2 mouse = GetUIMousePosition();
  CModalMgr* modal = CModalMgr::Get();
  if (mLaidOut && Inside(mouse, mFilterPos, mFilterSize)) {
    if (modal) modal->BeginEdit(&mFilter);
    return true;
  }
  // A click anywhere outside the filter box ends the text edit, even if it then hits no row.
  if (modal && modal->Target()) modal->BeginEdit(nullptr);
  TweakVal* hit = nullptr;
  if (mLaidOut)
    ForEachRow([&](size_t i, Vec2 rp, Vec2 rs) {
      if (!Inside(mouse, rp, rs)) return false;
      hit = mVisible[i];
      return true;
    });
  if (!hit) return false;
  mSelected = hit;
  hit->Activate(button);
  return true;
}

// Hidden controls stay in the list and are skipped; where hit rectangles overlap, the earlier
// control wins.
CSControl* Tweaks::SliderAt(const Vec2& mouse) {
  for (auto& control : mSliders) {
    if (control->mHidden) continue;
    const CSRect r = control->GetHitRect();
    if (mouse.x >= r.x && mouse.x < r.x + r.w && mouse.y >= r.y && mouse.y < r.y + r.h) return control.get();
  }
  return nullptr;
}

// Needs a drag in progress, which both callers check. The control gets the final mouse position
// first, because its EndDrag may set the final value from it.
void Tweaks::EndDrag(int button) {
  mDragged->SetMouse(GetUIMousePosition());
  mDragged->EndDrag(button);
  mDragged = nullptr;
}

bool Tweaks::OnMouseButton(int button, bool released) {
  if (!released) {
    CSControl* control = SliderAt(GetUIMousePosition());
    if (!control) return false;
    mDragged = control;
    // Remembered for DrawPanel, which checks each frame that this button is still held.
    mDragButton = button;
    control->SetMouse(GetUIMousePosition());
    control->BeginDrag();
    return true;
  }
  if (!mDragged) return false;
  EndDrag(button);
  return true;
}

bool Tweaks::OnWheel(int delta) {
  if (!mLaidOut || !Inside(GetUIMousePosition(), mListPos, mListSize)) return false;
  mScroll += delta * kWheelRows;  // clamped when drawn
  return true;
}
