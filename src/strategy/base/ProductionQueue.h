#pragma once
// The base's production queue: the projects the player has ordered, in
// order. Each step the first four receive the staff's work, the first of a
// staff group at its full rate and each further one at 80 % of the one
// before; a recycling project with nothing in stock stalls and lets the
// next entry work in its place. The queue does not own its projects (items
// belong to the tech list, module slots to the player).

#include <cstdint>
#include <vector>

#include "research/TechItem.h"

class SArc;

// What the queue reads of the player's base.
class ProductionBase {
 public:
  virtual ~ProductionBase() = default;
  // Work per day of a staff group: 0 medical staff, 1 engineers.
  virtual float StaffRate(int group) const = 0;
  // The module slot of a slot number; null for none.
  virtual Project* ModuleSlot(int slot) = 0;
};

constexpr int kProductionWindow = 4;
constexpr float kProductionFalloff = 0.8f;

// slot + 1000.
int ProductionCodeOfModule(int slot);
// Below 1000 a tech item, 1000..1999 a module slot, otherwise none.
Project* ProductionItemByCode(int code);

// 0 the medical staff (Robotics, Synthetics, Signs), 1 the engineers.
int ProjectStaffGroup(const Project& project);
// 1 Ability, Robotics, Synthetics, Tactic, Signs; 2 BaseDefense, Module; 3 others.
int ProductionGroupOfType(int type);
// Time for one unit of an item: the scaled production time over 1 + "ProdSpeed".
float ItemDuration(const TechItem& item);
// The same for the item a project makes; 0 without one.
float ProjectDuration(const Project& project);
// The staff group's rate, at least 1.
float ProjectRate(const Project& project);
float ProjectRemaining(const Project& project);
// 0..1 for the pages.
float ProjectProgress(const Project& project);
// Orders (n > 0) or cancels (n < 0) units of the target item: building takes
// the ingredients at once, recycling takes the units out of stock at once.
void ProjectAddUnits(Project& project, int n, bool build);
// Immediate recycling of n units of an item back into its ingredients.
void RecycleFromStock(int techIndex, int n);

class ProductionQueue {
 public:
  ProductionQueue();
  ~ProductionQueue();
  ProductionQueue(const ProductionQueue&) = delete;
  ProductionQueue& operator=(const ProductionQueue&) = delete;
  static ProductionQueue* Get();

  // The player installs itself once it exists; null removes it.
  void SetBase(ProductionBase* base) { mBase = base; }
  ProductionBase* Base() const { return mBase; }

  void Toggle(Project* project, int n, bool build);
  void Tick(float dt);
  // Summed remaining time of the queued projects of a production group.
  float Remaining(int group) const;
  void Serialise(SArc& arc);
  // The saved form: the count, then each entry's production code.
  static void SerialiseCodes(SArc& arc, std::vector<int32_t>& codes);
  std::vector<int32_t> Codes() const;
  // Entries from codes; codes that name no project are dropped.
  void SetCodes(const std::vector<int32_t>& codes);
  // Removes empty entries, keeping the order of the rest.
  void Compact();
  // A new game.
  void Clear() { mProjects.clear(); }

  std::vector<Project*> mProjects;

 private:
  ProductionBase* mBase = nullptr;
};
