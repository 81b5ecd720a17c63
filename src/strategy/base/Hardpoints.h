#pragma once
// The base's hardpoint loadout: sixteen hardpoints, each carrying at most one
// base module (a "BASE_MODULES" record) and a list of that module's upgrades
// ("MODULE_UPGRADES" records). The base screen's module commands edit it; it
// is not saved and lives until the process ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Deletes every element in order, then empties the vector, keeping its storage.
template <class T>
void DeleteAllPointers(std::vector<T*>& pointers) {
  for (T* p : pointers) delete p;
  pointers.clear();
}

class Hardpoints {
 public:
  struct Loadout {
    Loadout() = default;
    Loadout(const Loadout&) = delete;
    Loadout& operator=(const Loadout&) = delete;
    ~Loadout() { DeleteAllPointers(mUpgrades); }
    int32_t mModule = -1;               // index into "BASE_MODULES"
    std::vector<int32_t*> mUpgrades;    // owned indices into "MODULE_UPGRADES"
    int32_t mSpare = 0;
  };
  struct Hardpoint {
    std::string mName;
    std::unique_ptr<Loadout> mLoadout;  // null while empty
  };

  static Hardpoints& Get();
  Hardpoints();

  int Count() const { return static_cast<int>(mHardpoints.size()); }
  int ModuleChoices() const;

  void SetModule(int hardpoint, int module);
  void AddUpgrade(int hardpoint, int upgrade);
  void RemoveUpgrade(int hardpoint, int k);

  // Of the selected hardpoint.
  int UpgradeCount() const;
  int UpgradeChoices() const;
  int UpgradeChoice(int n) const;
  std::string SelectedUpgradeName(int k) const;

  static std::string ModuleName(int i);
  static std::string UpgradeName(int i);
  static std::string LoadoutModuleName(const Loadout& loadout) { return ModuleName(loadout.mModule); }
  // The module's name, else the hardpoint's own; the selected one in colour.
  std::string Label(int i) const;

  // The base screen's list-index conversions: the list shows every choice.
  static int ModuleListIndex(int n) { return n; }
  static int UpgradeListIndex(int n) { return n; }
  static int HardpointListIndex(int n) { return n; }

  std::vector<Hardpoint> mHardpoints;
  int32_t mSelected = -1;
  int32_t mSpare = -1;

 private:
  const Loadout* SelectedLoadout() const;
  Loadout* LoadoutAt(int hardpoint);
};
