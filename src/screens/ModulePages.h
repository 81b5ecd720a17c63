#pragma once
// The module pages of the big panel: the core, ring, defence and ship pages.
// Every slot of their strips is a module slot of the player state; the left
// list offers what stands, the right list the plans. Dropping a plan or a
// module on a slot builds or moves it, dropping a module on the remove slot
// takes it out.

#include <string>

#include "gui/pages/QuadLayout.h"

class RModule;
class ScrollSrc;

class UIModule : public UILayoutFullscreenQuad {
 public:
  int SlotContent(int slot) override;
  // Orders the new module's build through the player state, which refunds
  // the old one and refreshes the pages.
  void AssignSlot(int slot, int content) override;
  void GetSlotState(SlotState& state, int slot) override;
  // The department whose advisor heads the page: engineering (4), the
  // defence page's 3.
  int SelectionKind() override { return 4; }
  void Draw(const Vec2& position) override;

 protected:
  UIModule() = default;
  // The lists, the strip and the item report; called by each page's own
  // constructor so that the strip asks that page for its slots.
  void Construct(int pageId, ScrollSrc* left, const char* leftTitle, ScrollSrc* right, const char* rightTitle,
                 const char* centreTitle);
};

class UICore : public UIModule {
 public:
  static constexpr int kPageId = 6;
  UICore();
  bool IsAvailable() override;
  void FillSlots(Slots* strip) override;
  std::string CentreImage() override { return "Heads/Core.BMP"; }
};

class UIRing : public UIModule {
 public:
  static constexpr int kPageId = 7;
  UIRing();
  bool IsAvailable() override;
  void FillSlots(Slots* strip) override;
  // The outer ring shows once the player has it (flag 14).
  bool IsSlotShown(int slot) override;
  std::string CentreImage() override;
};

class UIDefense : public UIModule {
 public:
  static constexpr int kPageId = 8;
  UIDefense();
  bool IsAvailable() override;
  void FillSlots(Slots* strip) override;
  int SelectionKind() override { return 3; }
};

class UIShip : public UIModule {
 public:
  static constexpr int kPageId = 24;
  UIShip();
  bool IsAvailable() override;
  void FillSlots(Slots* strip) override;
  // Hardpoints and equipment open with the hull and the lander upgrades.
  bool IsSlotUsable(int slot) override;
};

// The module slot record at the SEL_MODULE index; null when none is chosen.
RModule* GetSelectedModule();
// A module page for a page id (6, 7, 8, 24); null for any other id.
UIModule* MakeModulePage(int pageId);
