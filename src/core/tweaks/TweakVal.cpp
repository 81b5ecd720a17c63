/*
 * Gives each kind of tweak its reading, writing and drawing over data the registering code owns;
 * the tweaks hold bare pointers, so that data must outlive them. The base class supplies neutral
 * values for accessors a kind does not override, and its editor drawing picks the slider set
 * through EditorKind. Toggle and key records register themselves on construction and again through
 * Renew, which asks a generation guard whether the registry was cleared since. Activating a toggle
 * flips its record, while a trigger passes its identifier on to Tweaks.
 */
#include "core/tweaks/TweakVal.h"

#include <algorithm>
#include <cstring>

#include "core/math/Colour.h"
#include "core/tweaks/TweakDraw.h"
#include "core/tweaks/Tweaks.h"

using tweakdraw::Box;

// Tweaks calls this before it draws the controls, so the slider set is already switched to the
// selected tweak's kind.
void TweakVal::DrawEditor(const Vec2& p, const Vec2& size) {
  Tweaks::Get().ShowSliders(EditorKind());
  Box(p, Vec2{size.x + 36, size.y}, 0x80000000u);
}

void TweakVal::GetColour(float out[4]) { std::fill(out, out + 4, 0.5f); }

void TweakVal::GetDir(float out[3]) {
  out[0] = 0, out[1] = 0, out[2] = 1;
}

void TweakVal::GetVec4(float out[4]) {
  out[0] = out[1] = out[2] = 0, out[3] = 1;
}

// ---- parameters

TweakParam::TweakParam(std::string name, float* data, const float minimum[4], const float maximum[4],
                       const char* const labels[4], int count)
    : TweakVal(std::move(name)), mData(data), mCount(std::clamp(count, 1, 4)) {
  // All four components are filled whatever the count, because GetRange copies all four. A null
  // array gives the range 0 to 1, and a null label stays empty.
  for (int i = 0; i < 4; ++i) {
    mMin[i] = minimum ? minimum[i] : 0.0f;
    mMax[i] = maximum ? maximum[i] : 1.0f;
    if (labels && labels[i]) mLabels[i] = labels[i];
  }
}

void TweakParam::GetVec4(float out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = i < mCount ? mData[i] : 0.0f;
}

// Only the first mCount floats are written; the memory behind mData is not known to reach further.
void TweakParam::SetVec4(const float in[4]) { std::copy(in, in + mCount, mData); }

void TweakParam::GetRange(float minimum[4], float maximum[4]) {
  std::copy(mMin, mMin + 4, minimum);
  std::copy(mMax, mMax + 4, maximum);
}

void TweakParam::GetLabel(std::string& out, int component) {
  out = component >= 0 && component < 4 ? mLabels[component] : std::string();
}

void TweakParam::DrawInline(const Vec2& p, const Vec2& size) {
  const float h = size.y / 4;
  for (int i = 0; i < mCount; ++i) {
    // The length is the value over the maximum; a zero maximum draws nothing.
    const float f = mMax[i] != 0 ? mData[i] / mMax[i] : 0.0f;
    // In a row 400 wide, a value of 5 with a maximum of 10 gives 0.5 * 0.75 * 400 = 150. The clamp
    // holds the bar between 0 and 300.
    const float length = std::clamp(f, 0.0f, 1.0f) * 0.75f * size.x;
    tweakdraw::Shaded(Vec2{p.x + size.x / 4 + 2, p.y + 2 + i * h}, Vec2{length, h - 2}, 0x40FFFFFFu, 0xFFFFFFFFu);
  }
}

// ---- colours

void TweakCVec4::GetColour(float out[4]) { std::copy(mData, mData + 4, out); }
void TweakCVec4::SetColour(const float in[4]) { std::copy(in, in + 4, mData); }

void TweakCVec4::DrawInline(const Vec2& p, const Vec2& size) {
  const Vec4 c{mData[0], mData[1], mData[2], 1.0f};
  const uint32_t opaque = ColourToARGB(c);
  tweakdraw::Shaded(Vec2{p.x + size.x / 8 + 2, p.y + 2}, Vec2{7 * size.x / 8 - 4, size.y - 4}, opaque & 0x00FFFFFFu,
                    opaque);
}

void TweakCVec4::DrawEditor(const Vec2& p, const Vec2& size) {
  TweakVal::DrawEditor(p, size);
  const Vec2 swatch{size.x / 8 - 4, size.y / 2 - 4};
  Box(Vec2{p.x + 2, p.y + 2}, swatch, ColourToARGB(Vec4{mData[0], mData[1], mData[2], 1.0f}));
  // The alpha byte is repeated in red, green and blue to show it as an opaque grey: 0x80 gives
  // 0xFF808080.
  const uint32_t alpha = ColourToARGB(Vec4{0, 0, 0, mData[3]}) >> 24;
  Box(Vec2{p.x + size.x / 8 + 2, p.y + 2}, swatch, 0xFF000000u | alpha << 16 | alpha << 8 | alpha);
}

// ---- directions

void TweakDir::GetDir(float out[3]) { std::copy(mData, mData + 3, out); }
void TweakDir::SetDir(const float in[3]) { std::copy(in, in + 3, mData); }

// ---- toggles

bool TweakOnce::Due() {
  if (mGeneration == Tweaks::Generation()) return false;
  // Stored before the caller registers, so further calls in the same generation return false.
  mGeneration = Tweaks::Generation();
  return true;
}

TweakToggleRec::TweakToggleRec(const char* name, int32_t k, int32_t o) : key(k), on(o), mName(name) { Renew(); }

void TweakToggleRec::Renew() {
  if (mOnce.Due()) Tweaks::AddToggle(mName.c_str(), this);
}

int TweakToggle::KeyMatch(int key, int modifier) { return key == mRecord->key && modifier == 0 ? 0 : -1; }

// Swaps 0 and 1, so the record's on has to hold one of these two.
void TweakToggle::Activate(int) { mRecord->on = 1 - mRecord->on; }

void TweakToggle::DrawInline(const Vec2& p, const Vec2& size) {
  const float baseline = p.y + 0.75f * tweakdraw::LineHeight(1);
  const bool on = mRecord->IsOn();
  tweakdraw::Text(on ? "ON" : "OFF", Vec2{p.x + size.x - 104, baseline}, 1, on ? 0xFFFFFFFFu : 0x80FFFFFFu);
  if (mRecord->key >= 0) {
    const std::string key(1, char(mRecord->key));
    tweakdraw::TextRight(on ? "Not " + key : key, Vec2{p.x + size.x - 4, baseline}, 1, 0xFFFFFFFFu);
  }
}

// ---- triggers

namespace {
// Starting at 1 keeps trigger identifiers apart from the 0 that a toggle's KeyMatch returns.
int32_t gNextKeyIdentifier = 1;
}

TweakKey::TweakKey(const char* name, const char* keyText) : mName(name) {
  const size_t n = keyText ? std::strlen(keyText) : 0;
  if (n == 1) key = static_cast<unsigned char>(keyText[0]);
  if (n >= 2) key = static_cast<unsigned char>(keyText[1]), modifier = 1;
  // Matching compares exact codes, so 'q' (113) is stored as 'Q' (81), the form the drawn keyboard
  // asks for.
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  identifier = gNextKeyIdentifier++;
  Renew();
}

void TweakKey::Renew() {
  if (mOnce.Due()) Tweaks::AddTrigger(mName.c_str(), this);
}

int TweakTrigger::KeyMatch(int key, int modifier) {
  return key == mKey->key && modifier == mKey->modifier ? mKey->identifier : -1;
}

void TweakTrigger::Activate(int button) { Tweaks::Get().FireTrigger(mKey->identifier, button); }

void TweakTrigger::DrawInline(const Vec2& p, const Vec2& size) {
  if (mKey->key <= 0) return;  // key 0 is no key
  const std::string text = (mKey->modifier ? "Ctrl+" : "") + std::string(1, char(mKey->key));
  tweakdraw::TextRight(text, Vec2{p.x + size.x - 4, p.y + 0.75f * tweakdraw::LineHeight(1)}, 1, 0xFF8888FFu);
}
