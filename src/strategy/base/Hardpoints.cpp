/*
 * Keeps the module and upgrades fitted to each of the base's 16 hardpoints in one shared instance.
 * A hardpoint has no loadout until SetModule gives it one, and AddUpgrade and RemoveUpgrade do
 * nothing before that. Modules and upgrades are held as indices into registry categories, and
 * their names are looked up on request. The upgrade counts and choices refer to the hardpoint in
 * mSelected.
 */
#include "strategy/base/Hardpoints.h"

#include "core/data/CDatum.h"

namespace {
constexpr int kHardpointCount = 16;

std::string RecordName(int category, int i) {
  const CDatum* record = CDatumRegistry::Get().CategoryRecord(category, i);
  return record ? record->mName : std::string();
}
}  // namespace

Hardpoints& Hardpoints::Get() {
  static Hardpoints instance;
  return instance;
}

Hardpoints::Hardpoints() : mHardpoints(kHardpointCount) {
  for (int i = 0; i < kHardpointCount; ++i) mHardpoints[i].mName = "Hardpoint: " + std::to_string(i);
}

int Hardpoints::ModuleChoices() const { return CDatumRegistry::Get().CategoryCount(CDC_BASE_MODULES); }

Hardpoints::Loadout* Hardpoints::LoadoutAt(int hardpoint) {
  // Null covers both a bad index and an empty hardpoint, so callers need only one test.
  if (hardpoint < 0 || hardpoint >= Count()) return nullptr;
  return mHardpoints[hardpoint].mLoadout.get();
}

const Hardpoints::Loadout* Hardpoints::SelectedLoadout() const {
  if (mSelected < 0 || mSelected >= Count()) return nullptr;
  return mHardpoints[mSelected].mLoadout.get();
}

void Hardpoints::SetModule(int hardpoint, int module) {
  if (hardpoint < 0 || hardpoint >= Count()) return;
  // A fresh loadout replaces the old one, so setting a module, even the same one again, leaves the
  // hardpoint without upgrades.
  auto loadout = std::make_unique<Loadout>();
  loadout->mModule = module;
  mHardpoints[hardpoint].mLoadout = std::move(loadout);
}

void Hardpoints::AddUpgrade(int hardpoint, int upgrade) {
  if (Loadout* loadout = LoadoutAt(hardpoint)) loadout->mUpgrades.push_back(new int32_t(upgrade));
}

void Hardpoints::RemoveUpgrade(int hardpoint, int k) {
  Loadout* loadout = LoadoutAt(hardpoint);
  if (!loadout || k < 0 || k >= static_cast<int>(loadout->mUpgrades.size())) return;
  // The list holds raw pointers made in AddUpgrade and erase drops only the pointer, so the value
  // is deleted first. Later upgrades move down one position.
  delete loadout->mUpgrades[k];
  loadout->mUpgrades.erase(loadout->mUpgrades.begin() + k);
}

int Hardpoints::UpgradeCount() const {
  const Loadout* loadout = SelectedLoadout();
  return loadout ? static_cast<int>(loadout->mUpgrades.size()) : 0;
}

int Hardpoints::UpgradeChoices() const {
  const Loadout* loadout = SelectedLoadout();
  if (!loadout) return 0;
  const CDatumRegistry& registry = CDatumRegistry::Get();
  int n = 0;
  // An upgrade fits when its parent is the index of the selected module.
  for (int i = 0; i < registry.CategoryCount(CDC_MODULE_UPGRADES); ++i)
    if (registry.CategoryRecord(CDC_MODULE_UPGRADES, i)->mParent == loadout->mModule) ++n;
  return n;
}

int Hardpoints::UpgradeChoice(int n) const {
  const Loadout* loadout = SelectedLoadout();
  if (!loadout || n < 0) return -1;
  const CDatumRegistry& registry = CDatumRegistry::Get();
  // The countdown of n runs only on matching records, because the parent test comes first. With
  // parents 2, 5, 2 and module 2, choice 1 returns index 2; an n past the last match returns -1.
  for (int i = 0; i < registry.CategoryCount(CDC_MODULE_UPGRADES); ++i)
    if (registry.CategoryRecord(CDC_MODULE_UPGRADES, i)->mParent == loadout->mModule && n-- == 0) return i;
  return -1;
}

std::string Hardpoints::SelectedUpgradeName(int k) const {
  const Loadout* loadout = SelectedLoadout();
  if (!loadout) return "No Module";
  // Here k is a position among the fitted upgrades, not a choice number as in UpgradeChoice.
  if (k < 0 || k >= static_cast<int>(loadout->mUpgrades.size())) return std::string();
  return UpgradeName(*loadout->mUpgrades[k]);
}

std::string Hardpoints::ModuleName(int i) { return RecordName(CDC_BASE_MODULES, i); }
std::string Hardpoints::UpgradeName(int i) { return RecordName(CDC_MODULE_UPGRADES, i); }

std::string Hardpoints::Label(int i) const {
  if (i < 0 || i >= Count()) return std::string();
  const Hardpoint& hardpoint = mHardpoints[i];
  const std::string text = hardpoint.mLoadout ? LoadoutModuleName(*hardpoint.mLoadout) : hardpoint.mName;
  return i == mSelected ? "<#ED7>" + text + "<#>" : text;
}
