#pragma once
// The strip of slots over the centre picture of a page, and the slot: a
// socket that shows what its page puts in it and takes part in dragging
// contents between slots, list rows and the page background.

#include <string>

#include "gui/tree/UIPanel.h"

class ProtoPage;

class Slots : public UIPanel {
 public:
  // Asks the page for its slots.
  explicit Slots(ProtoPage* page);
  void Draw(const Vec2& position) override;
  void AddSlot(float x, float y, const std::string& name, int slot);

  ProtoPage* mPage;
  int mFrameStyle = 0;
  bool mShowLabels = true;
};

class Slot : public UIPanel {
 public:
  Slot(Slots* strip, int frameStyle);
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  void OnPress(int button) override;
  void OnHeld() override;
  Command GetEvent() override { return {244, mSlotId}; }
  void SetScale(float scale);

  Slots* mStrip;
  int mSlotId = -1;
  Vec2 mRelative{0, 0};
  float mFlashTime = 0.5f;
  int mFrameStyle;
  float mFinishTime = 1.0f;
  float mScale = 1.0f;
  float mFrameColour[4] = {0, 0, 0, -1};
  float mLabelColour[4] = {0, 0, 0, -1};
};

// (x, y) factors of the strip for a base size c.
Vec2 StripScale(float c);
// Fades the record towards the target at rate per second and makes it the
// drawing colour; a record never set takes the target at once.
void ColourFade(float record[4], uint32_t target, float rate);
int SlotContentOf(Slots* strip, int slot);
// The icon and the name of a slot's content code: a tech item's or a perk's;
// -1 and empty for a crew member or an unknown index.
struct SlotContentInfo {
  int icon = -1;
  std::string name;
};
// Looks up a tech item (kind 0) or a perk (kind 2) by index; false when
// there is none. The items and perks sit above the framework, so the shell
// installs the lookup at start-up (app/shell/LayerLinks.cpp).
using SlotContentLookup = bool (*)(int kind, int index, SlotContentInfo& out);
void SetSlotContentLookup(SlotContentLookup lookup);
// A crew member in a slot (content kind 1), as the strategy screens draw
// it; the crew sits above the framework, so the shell installs these at
// start-up (app/shell/LayerLinks.cpp). jobColour gives the member's job
// colour (0 for no job) and is false when the crew index names nobody.
struct SlotCrewLinks {
  bool (*jobColour)(int crew, uint32_t& colour) = nullptr;
  void (*portrait)(int crew, const Vec2& topLeft, float size) = nullptr;
  void (*badge)(int crew, const Vec2& topLeft, float side) = nullptr;
  // The ghost under the pointer while the member is dragged out of a slot.
  void (*dragGhost)(int crew) = nullptr;
};
void SetSlotCrewLinks(const SlotCrewLinks& links);
// The marks a slot draws over its socket, from the crew and the base, which
// sit above the framework; the shell installs them at start-up
// (app/shell/LayerLinks.cpp).
struct SlotMarkLinks {
  // Whether body-part slot 15..19 is crippled on the selected crew member;
  // untreated when that member's slot holds nothing.
  bool (*wound)(int slot, bool& untreated) = nullptr;
  // The icon of the weapon crew member n carries, -1 for none.
  int (*crewWeapon)(int crew) = nullptr;
  // A module slot's mark: 1 its level digit (level out), 2 being built, 0 none.
  int (*module)(int slot, int& level) = nullptr;
  // The selected crew member's level, unlocked ability slots and psi value;
  // false without one.
  bool (*member)(int& level, int& abilitySlots, int& psi) = nullptr;
};
void SetSlotMarkLinks(const SlotMarkLinks& links);
int SlotContentIcon(int code);
std::string SlotContentName(int code);
// The perk slot that tells a member of this level when the next perk comes,
// and its text; levels outside the table's 0 to 9 use its nearest end.
struct PerkHint {
  int slot;
  std::string text;
};
PerkHint PerkSlotHint(int level);
