#pragma once
// The loadouts page (big panel page 23, tab group "Mission"): the list of
// the six loadout slots "A" to "F", the selected slot previewed on the live
// squad, the Save and Restore buttons, the strip of the sixteen squad slots
// titled "Stored Loadout", and the map page's mission and location panels.
// Opening the page records the squad in "REVERT"; leaving it, to another
// page or by closing the big panel, puts the active slot back.

#include <string>

#include "gui/pages/QuadLayout.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/widgets/UIButton.h"
#include "screens/MissionPanels.h"

class LoadoutSlot;

// The Save (SAVE_LOADOUT) or Restore (RESTORE_LOADOUT) button, 100 x 64.
class LoadoutButton : public UIButton {
 public:
  LoadoutButton(const std::string& label, int32_t code);
  void Draw(const Vec2& position) override;
  bool IsSave() const;
};

class UILoadouts : public UILayoutFullscreenQuad {
 public:
  static constexpr int kPageId = 23;
  static UILoadouts* Create();

  bool IsAvailable() override;
  void OnOpen() override;
  void OnClose() override;
  // Closing the big panel over the page ends the visit as leaving it does.
  void OnPanelClosed() override { OnClose(); }
  void Draw(const Vec2& position) override;
  void Step() override { StepMissionPanels(); }
  bool IsSlotUsable(int slot) override;
  bool IsSlotShown(int slot) override { return IsSlotUsable(slot); }
  void FillSlots(Slots* strip) override;
  int SlotContent(int slot) override;
  void GetSlotState(SlotState& state, int slot) override;
  std::string CentreImage() override { return "Heads/Equip.BMP"; }
  int SelectionKind() override { return 3; }

  MissionPanels mMission;
  LoadoutButton* mSave = nullptr;
  LoadoutButton* mRestore = nullptr;

 private:
  UILoadouts();
};

// One row of the list: loadout slot mSlot.
class UIListLoadouts : public UIPanel {
 public:
  explicit UIListLoadouts(int slot);
  void Draw(const Vec2& position) override;
  void OnPress(int button) override;
  bool IsSelectedRow() const;
  std::string RowLabel() const;
  uint32_t LabelColour() const;

  int32_t mSlot;
};

// The page's list: the "Loadouts" title row, then one row per player slot
// (every slot but "REVERT") while the group is open.
class LoadoutsSrc : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
};
LoadoutsSrc& GetLoadoutsSrc();
// The "Loadouts" group's open flag (open at start; the page tap handler
// flips it).
bool LoadoutsGroupOpen();

// A panel of this family with nothing of its own to draw, built from a
// panel name and insets; the page does not make one.
class SquadStats : public UIPanel {
 public:
  SquadStats(const char* skin, const UIInsets& insets) : UIPanel(skin, insets) {}
  void Draw(const Vec2& position) override { (void)position; }
};

// The loadout slot selected on the page (page selection kind 10 while it is
// the kind selected last), null when none or outside the slots.
LoadoutSlot* SelectedLoadout();
// The page's events: TAP_LOADOUTS, SAVE_LOADOUT and RESTORE_LOADOUT are
// taken (true); TAP_LOADOUTSGROUP marks the list for rebuilding and goes on
// to the page tap handler (false), as does any other code.
bool HandleLoadoutEvent(int32_t code, int32_t argument, int32_t button);
