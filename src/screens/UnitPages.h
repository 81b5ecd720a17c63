#pragma once
// The six pages that deal with one crew member or with a squad: equipment
// (page 2), psi abilities (3), medical (4), perks (5), squad (22) and decoy
// squad (28). The crew list on the left selects the crew member, the right
// list offers what goes into the ring of slots in the centre; a drop on a
// slot writes into the selected crew member's slots or the player's squad
// slot table.

#include <string>

#include "gui/pages/QuadLayout.h"
#include "screens/MissionPanels.h"

class CUnit;
class ComboButtonRole;
class ScrollSrc;
class Slots;
class UISimpleScroll;

class UIUnit : public UILayoutFullscreenQuad {
 public:
  void OnOpen() override;
  bool IsSlotUsable(int slot) override;
  int SlotContent(int slot) override;
  // Equipment, psi and medical: the content goes into the selected crew
  // member; a body part under a procedure (15 to 19) is never emptied here.
  void AssignSlot(int slot, int content) override;
  // The time the procedure in the slot still needs, when it has one.
  void GetSlotState(SlotState& state, int slot) override;
  std::string CentreImage() override;
  void Draw(const Vec2& position) override;

  UISimpleScroll* mRightScroll = nullptr;
  // The auto button and the "Auto-Equip" frame of the psi and equipment
  // pages; null on the others.
  UIRect* mAutoButton = nullptr;
  UIRect* mAutoFrame = nullptr;
  UISimpleScroll* mRoleScroll = nullptr;
  ComboButtonRole* mRole = nullptr;

 protected:
  // The crew list, the right list (none when the source is null) and the
  // info area.
  UIUnit(int pageId, ScrollSrc* right, const std::string& rightTitle);
  void AddAutoEquip();
  // Laid over the picture: the medical page's "Medical" heads, the
  // training, psi and equipment pages' "Loadout" heads.
  virtual const char* HeadsName() const { return "Loadout"; }
};

class UIEquip : public UIUnit {
 public:
  UIEquip();
  bool IsAvailable() override;
  void FillSlots(Slots* strip) override;
};

class UIAbilities : public UIUnit {
 public:
  UIAbilities();
  bool IsAvailable() override;
  void FillSlots(Slots* strip) override;
};

class UIMedical : public UIUnit {
 public:
  UIMedical();
  bool IsAvailable() override;
  void FillSlots(Slots* strip) override;

 protected:
  const char* HeadsName() const override { return "Medical"; }
};

class UITraining : public UIUnit {
 public:
  UITraining();
  bool IsAvailable() override;
  void OnOpen() override;
  void FillSlots(Slots* strip) override;
  // Perk slots may be emptied; the perk counts are taken again.
  void AssignSlot(int slot, int content) override;
  void GetSlotState(SlotState& state, int slot) override;
};

class UISquad : public UIUnit {
 public:
  UISquad();
  bool IsAvailable() override;
  bool IsSlotUsable(int slot) override;
  bool IsSlotShown(int slot) override { return IsSlotUsable(slot); }
  void FillSlots(Slots* strip) override;
  int SlotContent(int slot) override;
  void AssignSlot(int slot, int content) override;
  void GetSlotState(SlotState& state, int slot) override;
  std::string CentreImage() override { return "Heads/Equip.BMP"; }
  void Draw(const Vec2& position) override;
  void Step() override { StepMissionPanels(); }
  virtual std::string SlotAreaTitle() { return "ACTIVE SQUAD"; }

  MissionPanels mMission;

 protected:
  explicit UISquad(int pageId);
};

class UIDecoy : public UISquad {
 public:
  UIDecoy();
  bool IsSlotUsable(int slot) override {
    (void)slot;
    return true;
  }
  void FillSlots(Slots* strip) override;
  std::string SlotAreaTitle() override { return "DECOY SQUAD - SUICIDE MISSION"; }
};

// The squad page's slots: twelve holds in four rows of three, four critter
// slots in a column on the right. The loadouts page uses them too.
void AddSquadSlotLayout(Slots& strip);
// The crew pages' info area: the selected crew member's stats while a crew
// member is the selection (choice 0), the item report of any other
// selection (choice 1). The status and intel pages use it too.
class UISwapper;
int CrewInfoChoice();
UISwapper* AddCrewInfoSwapper(UIRect& area);
// Rebuild the equipment page's stores list.
void MarkStoresDirty();
// The perk slot's content goes in as the training page puts it, for any
// crew member.
void SetUnitPerk(CUnit& unit, int slot, int content);
// Forgets the crew member's description text; with signsRemoved, also marks
// its signs as taken out.
void ClearUnitDescription(CUnit& unit, bool signsRemoved);
// The shown quad page's INFO title: the selected crew member's name (with
// the rename button) or "Info...".
void ShowCrewInfoTitle();
// The equipment page's load line and job kit for a crew member, drawn from
// the page's corner (origin) over a page of the given size.
void DrawLoadLine(const CUnit& unit, const Vec2& origin, float width, float height);
// The word and palette entry of a load against the three limits.
struct LoadWord {
  const char* word;
  int palette;
};
LoadWord LoadWordOf(int load, const int limits[3]);
