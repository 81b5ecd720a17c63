#pragma once
// The item lists of the equipment, squad, medical, module and ship pages:
// researched items grouped by item type under collapsible headings, the
// production lists leaving out what the base cannot take another of. All
// item lists share one expanded flag per item type (GetListGroups).

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gui/pages/SimpleScroll.h"

class TechItem;

class ItemSrc : public ScrollSrc {
 public:
  // Negative slot kinds are skipped; none means every item.
  explicit ItemSrc(std::initializer_list<int> slotKinds);
  void MakeRows(InterfaceScrollList& list) override;
  virtual int HelpCode() const { return 69; }
  virtual bool IsExcluded(int type, int tech) const {
    (void)type, (void)tech;
    return false;
  }
  // Whether an item passes the list's tests for item type t.
  bool Passes(const TechItem& item, int type) const;

  std::vector<int32_t> mSlotKinds;
  uint8_t mInStockOnly = 0;
};

class ProdSrc : public ItemSrc {
 public:
  using ItemSrc::ItemSrc;
  int HelpCode() const override { return 28; }
  // A unique vehicle upgrade already fitted, a module already standing (or a
  // unique ring module already in the ring), "Quarters" while the four
  // quarters modules are all taken.
  bool IsExcluded(int type, int tech) const override;
};

// The item type headings' names, types 0..16 ("" outside).
const char* ItemTypeHeading(int type);

// The shared item lists.
ItemSrc& GetSquadItemList();  // drones and creatures, after the squad list
ItemSrc& GetAllItemList();
ItemSrc& GetEquipItemList();  // weapons, armour, crew equipment
ProdSrc& GetMedicalProdList();
ProdSrc& GetCoreProdList();
ProdSrc& GetRingProdList();
ProdSrc& GetDefenceProdList();
ProdSrc& GetSlot72ProdList();
ProdSrc& GetShipProdList();
ProdSrc& GetHoldProdList();
void MarkItemSourcesDirty();
