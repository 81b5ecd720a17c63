/*
 * Lays out and draws a page's strip of slots, and turns pointer input on them into drags and drops
 * that the page carries out. The page supplies a content code per slot; the icon, name, crew art
 * and marks behind it come through function links kept in file-level state, and a piece whose link
 * is null is left out. Slots::Draw sets each slot's scale, place and visibility, which Slot::Draw
 * then builds on. Slot::Draw also renews hitTestable and advances the fades, the flash and the
 * finish animation, so these stand still while a slot is not drawn.
 */
#include "gui/pages/Slots.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

namespace {
// Content codes: kind = code / 1000 (0 tech item, 1 crew member, 2 perk).
int ContentKind(int code) { return code < 0 ? -1 : code / 1000; }
// Code 2013 is kind 2, index 13. The sign test matters in both helpers: plain division would turn
// the empty code -1 into kind 0, a tech item.
int ContentIndex(int code) { return code < 0 ? -1 : code % 1000; }

SlotContentLookup gContentLookup = nullptr;

SlotContentInfo ContentInfo(int code) {
  SlotContentInfo info;
  const int kind = ContentKind(code), index = ContentIndex(code);
  // A failed lookup may have filled part of info, so it is reset to icon -1 and an empty name.
  // With no lookup installed the defaults stand as well.
  if ((kind == 0 || kind == 2) && gContentLookup && !gContentLookup(kind, index, info)) info = SlotContentInfo{};
  return info;
}
}  // namespace

void SetSlotContentLookup(SlotContentLookup lookup) { gContentLookup = lookup; }

namespace {
SlotCrewLinks gCrewLinks;

// The crew index of a slot's content when it is a crew member the links
// know, with the member's job colour; -1 otherwise.
int SlotCrew(int content, uint32_t& jobColour) {
  jobColour = 0;
  // Without the jobColour link no content counts as crew, so portrait, badge, ghost and weapon all
  // stay away even if their own links are set.
  if (ContentKind(content) != 1 || !gCrewLinks.jobColour) return -1;
  const int crew = ContentIndex(content);
  return gCrewLinks.jobColour(crew, jobColour) ? crew : -1;
}
}  // namespace

// Replaces the whole set: a pointer left null in links clears the one installed before.
void SetSlotCrewLinks(const SlotCrewLinks& links) { gCrewLinks = links; }

namespace {
SlotMarkLinks gMarkLinks;

bool WoundedSlot(int slot, bool& untreated) {
  // Cleared first because the range test or a missing link can end the expression before anything
  // writes it.
  untreated = false;
  return slot >= 15 && slot <= 19 && gMarkLinks.wound && gMarkLinks.wound(slot, untreated);
}

// The record holds red, green, blue, alpha, while the packed form is alpha, red, green, blue from
// the top byte down. Values are clamped, then rounded: 0.5 becomes 127.5 and then 128.
uint32_t PackedColour(const float c[4]) {
  const auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}
}  // namespace

void SetSlotMarkLinks(const SlotMarkLinks& links) { gMarkLinks = links; }

int SlotContentIcon(int code) { return ContentInfo(code).icon; }

std::string SlotContentName(int code) { return ContentInfo(code).name; }

// Square up to c = 272, then flattened step by step until c = 456, where k reaches 1: there x is
// 433.2 and y is 387.6.
Vec2 StripScale(float c) {
  const float k = std::clamp((c - 272) / 184, 0.0f, 1.0f);
  return {c * (1 - 0.05f * k), c * (1 - 0.15f * k)};
}

void ColourFade(float record[4], uint32_t target, float rate) {
  const float t[4] = {float((target >> 16) & 0xFF) / 255, float((target >> 8) & 0xFF) / 255, float(target & 0xFF) / 255,
                      float(target >> 24) / 255};
  // Negative alpha marks a record never set, which is how Slot initialises both of its records.
  if (record[3] < 0) std::copy(t, t + 4, record);
  // Capped at 1 so a long frame lands on the target instead of overshooting. At rate 4 a frame of
  // 0.05 s covers a fifth of the remaining distance.
  const float k = std::min(1.0f, GameClock::FrameDelta() * rate);
  for (int i = 0; i < 4; ++i) record[i] = record[i] * (1 - k) + t[i] * k;
  Gfx::SetColour4f(record[0], record[1], record[2], record[3]);
}

// Level 4 gives slot 14 and "Next Perk at Level 5". Level 9 gives slot 15, which lies outside the
// slots 11 to 14 that Slot::Draw tests, so no hint appears there.
PerkHint PerkSlotHint(int level) {
  static const int kSlot[10] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 5};
  static const int kLevel[10] = {0, 3, 3, 5, 5, 7, 7, 9, 9, 0};
  const int l = std::clamp(level, 0, 9);
  return {10 + kSlot[l], "Next Perk at Level " + std::to_string(kLevel[l])};
}

int SlotContentOf(Slots* strip, int slot) { return strip && strip->mPage ? strip->mPage->SlotContent(slot) : -1; }

// The member defaults are in place before FillSlots runs, so the page can change mFrameStyle and
// mShowLabels while it adds its slots.
Slots::Slots(ProtoPage* page) : UIPanel(nullptr, UIInsets{}), mPage(page) {
  if (mPage) mPage->FillSlots(this);
}

void Slots::AddSlot(float x, float y, const std::string& name, int slot) {
  // The slot copies the frame style now; a later change of mFrameStyle reaches only slots added
  // after it.
  auto* s = new Slot(this, mFrameStyle);
  s->mSlotId = slot;
  // Offsets come in units of 1/400 of the strip scale, measured from the strip's centre: x = 200
  // is stored as 0.5.
  s->mRelative = {x * 0.0025f, y * 0.0025f};
  s->mLabel = name;
  s->mTooltip = {44, slot};
  AddChild(s);
}

void Slots::Draw(const Vec2& position) {
  if (parent)
    SetRect(mInsets.left, mInsets.top, parent->width - mInsets.left - mInsets.right,
            parent->height - mInsets.top - mInsets.bottom);
  (void)position;
  // The tighter side decides the size: 1000 by 600 gives min(800, 570) * 0.95 = 541.5.
  const float c = 0.95f * std::min(0.8f * width, 0.95f * height);
  const Vec2 s = StripScale(c);
  const float y0 = height / 2 - 24;
  const float d = c / 304;
  const float g = d < 2 ? 1.15f * (0.25f * (1 - (d - 1) * (d - 1)) + 0.75f * d) : 1.15f * 1.5f * d;
  for (UIRect* child : children) {
    auto* slot = dynamic_cast<Slot*>(child);
    if (!slot) continue;
    if (slot->mSlotId == kDropSlot) {
      // The drop slot is half size and pinned to the screen, not the strip, so the strip's own
      // position is subtracted to get child coordinates. The scale must be set first, since the
      // place depends on it.
      slot->SetScale(g / 2);
      // Its socket ends at (W - 327, H - 222) of the screen.
      slot->x = float(UIScreenSize.w) - 327 - 32 * slot->mScale - position.x;
      slot->y = float(UIScreenSize.h) - 222 - 64 * slot->mScale - position.y;
    } else {
      slot->SetScale(g);
      slot->x = slot->mRelative.x * s.x + width / 2;
      slot->y = slot->mRelative.y * s.y + y0;
    }
    slot->visible = mPage ? mPage->IsSlotShown(slot->mSlotId) : true;
  }
}

Slot::Slot(Slots* strip, int frameStyle) : UIPanel(nullptr, UIInsets{}), mStrip(strip), mFrameStyle(frameStyle) {
  hitTestable = true;
  SetScale(1.0f);
}

// A slot's origin is the middle of its top edge, so the box reaches equally left and right but
// only downwards. At scale 1.15 it spans -36.8 to 36.8 across and 0 to 73.6 down.
void Slot::SetScale(float scale) {
  mScale = scale;
  hitBox[0] = -32 * scale, hitBox[1] = 0, hitBox[2] = 32 * scale, hitBox[3] = 64 * scale;
}

// Starts a drag from this slot, or gives up the click focus when its content may not be dragged.
// OnHeld and Draw both read that focus to tell which slot is being dragged from.
void Slot::OnPress(int button) {
  if (CanDragFromSlot(mSlotId))
    SetDragItem(DRAGSLOT, mSlotId);
  else
    ForgetClickFocus(this);
  // Ends a drag that carries no content, such as one from an empty slot. It has to run before the
  // button 4 branch, so that branch never forwards an empty drag.
  if (DraggedSlotContent() < 0) SetDragItem(-1, -1);
  if (button == 4) {
    int kind, id;
    GetDragItem(kind, id);
    if (kind >= 0) ForwardDragToPage(kind, id);
    SetDragItem(-1, -1);
  }
  StoreSelection(SEL_SLOT, mSlotId);
}

// The receiving end of a drag. Kinds below 1 are left untouched; any other drag is cleared here
// whether or not the slot accepted it.
void Slot::OnClick(int button) {
  (void)button;
  int kind, id;
  GetDragItem(kind, id);
  if (kind < 1) return;
  if (CanPlaceInSlot(mSlotId, DraggedSlotContent(), kind == DRAGSLOT) && mStrip && mStrip->mPage)
    mStrip->mPage->DropOnSlot(mSlotId, kind, id);
  SetDragItem(-1, -1);
}

// Draws what follows the pointer, and only for the slot holding the click focus: crew through the
// dragGhost link, tech items and perks by their icon.
void Slot::OnHeld() {
  ProtoPage* page = mStrip ? mStrip->mPage : nullptr;
  if (!page || !page->IsSlotUsable(mSlotId) || GetClickFocus() != this) return;
  const int content = page->SlotContent(mSlotId);
  uint32_t jobColour;
  if (const int crew = SlotCrew(content, jobColour); crew >= 0 && gCrewLinks.dragGhost) gCrewLinks.dragGhost(crew);
  if (ContentKind(content) == 0 || ContentKind(content) == 2) DrawDragIcon(SlotContentIcon(content));
}

void Slot::Draw(const Vec2& p) {
  ProtoPage* page = mStrip ? mStrip->mPage : nullptr;
  if (!page) return;
  const float s = mScale, w = 64 * s;
  // Snapped to half pixels: p.x = 100.7 at scale 1 gives 68.7, cut to 68 and drawn from 68.5.
  const Vec2 o{float(int(p.x - 32 * s)) + 0.5f, float(int(p.y)) + 0.5f};
  const bool usable = page->IsSlotUsable(mSlotId);
  hitTestable = usable;
  TextStyle text(4, TextStyle(4, -1.0f).GetSize() * s);
  // Texts drawn on usable and unusable slots alike.
  if (!usable && page->mPageId + 15 == 37 && mSlotId == 89) {
    Gfx::SetColour(GetUIColour(7));
    DrawTextCentred("Upgrade Lander for up to 12 Squad + 4 Aux", Vec2{float(UIScreenSize.w) / 2, o.y + 58 * s}, text);
  }
  int memberLevel = 0, abilitySlots = 0, psi = 0;
  // Slots 7 to 10 are ability slots, 11 to 14 perk slots. With two ability slots unlocked, slot 9
  // shows Psi 100 (2 * 25 + 50); with four, 7 + 4 = 11 is past the range and nothing shows.
  if (mSlotId >= 7 && mSlotId <= 14 && gMarkLinks.member && gMarkLinks.member(memberLevel, abilitySlots, psi)) {
    Gfx::SetColour(GetUIColour(3));
    // When the member's next perk comes, on the slot it will fill.
    if (mSlotId >= 11 && PerkSlotHint(memberLevel).slot == mSlotId)
      DrawTextAt(PerkSlotHint(memberLevel).text, Vec2{o.x + 72 * s, o.y + 58 * s}, text);
    // What the next ability slot takes, on that slot; the psi skill over the first.
    if (mSlotId <= 10 && mSlotId == 7 + abilitySlots)
      DrawTextAt(MakeIconTag(1001) + UIColourTag(4) + " Psi<#> " + UIColourTag(5) + std::to_string(abilitySlots * 25 + 50) +
                     "<#>",
                 Vec2{o.x - 6 * s, o.y + 42 * s}, text);
    if (mSlotId == 7) DrawTextAt("Current Psi Skill: " + std::to_string(psi), Vec2{o.x, o.y - 32 * s}, text);
  }
  // Everything below, including the fades and timers, runs for usable slots only.
  if (!usable) return;
  int kind, id;
  GetDragItem(kind, id);
  const bool dragging = GetClickFocus() && kind >= 0;
  const bool accepts = dragging && CanPlaceInSlot(mSlotId, DraggedSlotContent(), kind == DRAGSLOT);
  const bool hot = accepts && hover;
  const int content = page->SlotContent(mSlotId);
  SlotState state;
  page->GetSlotState(state, mSlotId);
  bool outline = state.mOutline;
  if (dragging && !accepts) outline = false;
  // Dims the content of the slot being dragged from. The tint is ANDed, not multiplied: alpha FF
  // becomes 40, but an alpha without that bit would become 0.
  const uint32_t tint = GetClickFocus() == this ? 0x40FFFFFFu : 0xFFFFFFFFu;
  const bool drop = mSlotId == kDropSlot;
  if (drop) outline = dragging;
  bool untreated = false;
  const bool wounded = WoundedSlot(mSlotId, untreated);

  // A crew member: the socket takes its job colour at once.
  uint32_t occupied = GetUIColour(3), jobColour;
  const int crew = SlotCrew(content, jobColour);
  if (crew >= 0 && jobColour) {
    occupied = jobColour;
    // Writing the record directly skips the fade. At rest the target below is this same colour, so
    // the fade then leaves it unchanged.
    mFrameColour[0] = float((occupied >> 16) & 0xFF) / 255, mFrameColour[1] = float((occupied >> 8) & 0xFF) / 255;
    mFrameColour[2] = float(occupied & 0xFF) / 255, mFrameColour[3] = float(occupied >> 24) / 255;
  }

  // The socket frame.
  uint32_t target = GetUIColour(1);
  float rate = 2;
  if (!dragging) {
    rate = 4;
    if (state.mOccupied || content >= 0) target = occupied;
  } else if (!hot && !accepts) {
    target = GetUIColour(6);
  } else if (accepts) {
    target = 0xFFFFFFFFu;
  }
  ColourFade(mFrameColour, target, rate);
  // Overrides the colour ColourFade has just set, without touching the record, so the fade carries
  // on when the pointer leaves.
  if (hot) Gfx::SetColour(GetUIColour(4));
  if (!drop) DrawHudSprite(192 + 3 * mFrameStyle, o, Vec2{w, w});
  // The portrait over the socket's sprite, whose face is opaque, inside its
  // rim.
  if (crew >= 0 && gCrewLinks.portrait) {
    // For a 64 pixel socket the portrait is 57.6 wide and starts 3.88 right of and 3.38 below the
    // socket's corner.
    const float inset = 0.05f * 0.9f * w;
    gCrewLinks.portrait(crew, Vec2{o.x + 1 + inset, o.y + 0.5f + inset}, 0.9f * w);
  }
  if (crew >= 0 && gCrewLinks.badge) {
    const float inset = 0.05f * 0.9f * w - w / 32;
    gCrewLinks.badge(crew, Vec2{o.x + inset, o.y + inset - 0.5f}, 0.9f * w * 16 / 41);
  }
  // The inner pattern; a crew member's portrait or a wound shows instead.
  Gfx::SetColour(GetUIColour(1));
  if (!drop && crew < 0 && !wounded) DrawHudSprite(194 + 3 * mFrameStyle, o, Vec2{w, w});

  // The assignment flash.
  if (mFlashTime < 0.5f) {
    // Eases out: a quarter second in, u is already 0.75 and the size 96 * s. The alpha polynomial
    // is 0 at both u = 0 and u = 1 and peaks near 255 around u = 0.2, hence the clamp.
    const float u = 1 - (1 - 2 * mFlashTime) * (1 - 2 * mFlashTime);
    const float size = 96 * s * (u + 0.25f);
    const float a = 255 * 5.95f *
                    (2 * u - 8 * u * u + 13 * std::pow(u, 3.0f) - 11 * std::pow(u, 4.0f) + 5 * std::pow(u, 5.0f) -
                     std::pow(u, 6.0f));
    const uint32_t alpha = uint32_t(std::clamp(std::lround(a), 0L, 255L));
    // The atlas region (0, 256)-(128, 384): the 2 x 2 cells from sprite 128.
    Gfx::SetColour((alpha << 24) | 0xFFFFFFu);
    const Vec2 corner{p.x - size / 2, p.y + 32 * s - size / 2};
    const Vec2 half{size / 2, size / 2};
    for (int k = 0; k < 4; ++k)
      DrawHudSprite(128 + (k % 2) + 32 * (k / 2), Vec2{corner.x + half.x * float(k % 2), corner.y + half.y * float(k / 2)},
                    half);
    mFlashTime += GameClock::FrameDelta();
  }

  // The content icon.
  int icon = -1;
  // The drop slot shows one fixed icon for any content. Crew content has icon -1 elsewhere, so
  // only its portrait is drawn.
  if (content >= 0) icon = drop ? 881 : SlotContentIcon(content);
  if (icon >= 0) {
    SetEffectColour("g_IcoBody", GetUIColour(3));
    SetEffectColour("g_IcoLine", GetUIColour(2));
    TechniqueScope technique(outline ? "OutlineGUI" : "IconGUI");
    Gfx::SetColour(GetUIColour(5) & tint);
    DrawHudSprite(icon, o, Vec2{w, w});
  }

  // A base module's level digit, or the mark of one being built.
  int level = 0;
  const int mark = mSlotId >= 21 && mSlotId <= 58 && gMarkLinks.module ? gMarkLinks.module(mSlotId, level) : 0;
  constexpr float ka = 0.6594827f, kb = 0.0043103695f, kc = 0.27370688f;
  if (mark == 1) {
    Gfx::SetColour(GetUIColour(5) & tint);
    DrawHudSprite(384 + level, Vec2{o.x + ka * w, o.y + kb * w}, Vec2{kc * w, kc * w});
  } else if (mark == 2) {
    Gfx::SetColour(GetUIColour(4));
    // Half as large again as the digit and moved back by a quarter of the digit's size, which
    // keeps both on the same centre.
    DrawHudSprite(103, Vec2{o.x + ka * w - kc * w / 4, o.y + kb * w - kc * w / 4}, Vec2{1.5f * kc * w, 1.5f * kc * w});
  }

  // The wound of a crippled body part nothing is being fitted to: large on
  // an empty socket, in the corner of a filled one.
  if (wounded && untreated) {
    // On an empty socket the mark is centred, 0.2 + 0.6 + 0.2 of the width; on a filled one it
    // covers the lower right quarter.
    const Vec2 at = content < 0 ? Vec2{o.x + 0.2f * w, o.y + 0.2f * w} : Vec2{o.x + 0.5f * w, o.y + 0.5f * w};
    const float size = content < 0 ? 0.6f * w : 32 * s;
    Gfx::SetColour(GetUIColour(9));
    DrawHudSprite(356, at, Vec2{size, size});
    Gfx::SetColour(0xFFFFFFFFu);
    DrawHudSprite(365, Vec2{at.x + size * 14 / 28, at.y + size * 12 / 28}, Vec2{size * 18 / 28, size * 18 / 28});
  }

  // Group titles and the label line.
  const char* group = mSlotId == 78   ? "Crew"
                      : mSlotId == 90 ? "Auxiliary"
                      : mSlotId == 67 ? "Upgrades"
                      : mSlotId == 59 ? "Hold"
                      : mSlotId == 58 ? "Landing Craft"
                                      : nullptr;
  if (group) {
    Gfx::SetColour(GetUIColour(3));
    DrawTextAt(group, Vec2{o.x + 4 * s, o.y - 11 * s}, text);
  }
  if (mStrip->mShowLabels || mSlotId == 58) {
    // An accepting slot is always bright; otherwise the label dims when the slot is empty or a
    // drag is under way. A wound overrides both.
    uint32_t labelTarget = (content < 0 && !accepts) || (dragging && !accepts) ? GetUIColour(3) : GetUIColour(5);
    if (wounded) labelTarget = GetUIColour(9);
    ColourFade(mLabelColour, labelTarget, rate);
    if (hot) Gfx::SetColour(GetUIColour(4));
    // Hides the outer kind, which is the drag kind; from here to the end of the block it means the
    // content kind.
    const int kind = ContentKind(content);
    const std::string label = kind == 0 || kind == 2 ? SlotContentName(content) : mLabel;
    const bool perk = mSlotId >= 11 && mSlotId <= 14;
    DrawTextAt(label, perk ? Vec2{o.x + 72 * s, o.y + 58 * s} : Vec2{o.x + 17 * s, o.y + 77 * s}, text);
  }

  // A crew member's weapon over the portrait's corner, in the socket's
  // colour; not while the member is dragged out nor on a wounded slot.
  if (crew >= 0 && gMarkLinks.crewWeapon && GetClickFocus() != this && !wounded) {
    if (const int weapon = gMarkLinks.crewWeapon(crew); weapon >= 0) {
      SetEffectColour("g_IcoBody", GetUIColour(5));
      SetEffectColour("g_IcoLine", GetUIColour(2));
      TechniqueScope technique("OutlineGUI");
      // Takes the fading record, so the weapon follows the frame's fade but not the hover colour.
      Gfx::SetColour(PackedColour(mFrameColour));
      DrawHudSprite(weapon, Vec2{o.x + 36 * s, o.y + 36 * s}, Vec2{32 * s, 32 * s});
    }
  }

  // The progress ring and the finish animation.
  Gfx::SetColour(GetUIColour(3));
  const float dt = GameClock::FrameDelta();
  if (state.mProgress > 1e-9f) {
    DrawStatBarCurved(Vec2{o.x + 36 * s, o.y + 36 * s}, state.mProgress, 0.47f * s);
    // Arms the finish animation. The first frame without progress finds 0 here, starts the flash
    // and plays for one second, however the progress came to end; 1 or more is idle.
    mFinishTime = 0;
  } else if (mFinishTime >= 0 && mFinishTime < 1) {
    if (mFinishTime == 0) mFlashTime = 0;
    mFinishTime += dt;
    const float t = mFinishTime;
    // Fades while the ring sinks: at t = 0.5 alpha is 191 and the drop 4 * s. The step is added
    // after the range test, so t can pass 1 and the max keeps alpha from going negative.
    Gfx::SetColour((uint32_t(std::max(0.0f, 1 - t * t) * 255) << 24) | (GetUIColour(3) & 0xFFFFFFu));
    DrawStatBarCurved(Vec2{o.x + 36 * s, o.y + 36 * s + 16 * t * t * s}, 0, 0.47f * s);
  } else if (hover && content >= 0 && !CanDragFromSlot(mSlotId) && !dragging) {
    DrawHudSprite(1001, Vec2{o.x + 42 * s, o.y + 42 * s}, Vec2{24 * s, 24 * s});
  }
}
