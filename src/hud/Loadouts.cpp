/*
 * Records the player's equipment setup as lists of code and value pairs and plays them back onto
 * the live game. A slot has four sections: excluded items, squad slots, crew and fireteam orders.
 * Within the last three, a select pair names the target of the pairs after it, so pair order
 * carries meaning. Apply runs the sections in that order because dressing the crew depends on who
 * is in the squad. The collection owns the slots, keeps one for the state before a preview, and
 * writes them to or reads them from an archive.
 */
#include "hud/Loadouts.h"

#include <algorithm>

#include "core/files/SArc.h"
#include "gui/pages/PageSelection.h"
#include "research/TechItem.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/rules/RuleLinks.h"

namespace {

constexpr const char* kSlotNames[kLoadoutSlots] = {"A", "B", "C", "D", "E", "F", "REVERT"};
// Slots 78 to 89 take crew, 90 to 93 are the auxiliary ones.
constexpr int kFirstSlot = 78, kLastCrewSlot = 89, kLastSlot = 93;
constexpr int kEquipSlots = 11;  // 0..6 equipment, 7..10 limited items
constexpr int kUnitSlots = 15;   // and 11..14 perks, captured but never applied
// What a loaded slot may hold beyond the stored counts the format fixes: no
// section of a campaign comes near this many pairs.
constexpr int32_t kMaxPairs = 1 << 16;
// The smallest stored slot: an empty name, the index and three counts.
constexpr size_t kMinSlotBytes = 16;

CPlayer& Player() { return CPlayer::Get(); }

// The crew member with this id and its place in the crew list.
CUnit* CrewById(int32_t id, int* position = nullptr) {
  // A linear search by id, since a list position changes when the crew does. The position is
  // written only on a match.
  const CPlayer& player = Player();
  for (int i = 0; i < player.CrewCount(); ++i)
    if (player.mCrew[static_cast<size_t>(i)]->mId == id) {
      if (position) *position = i;
      return player.mCrew[static_cast<size_t>(i)];
    }
  return nullptr;
}

// Only batch items can run out; for the others the stock figure is ignored.
bool OutOfStock(const TechItem& item) { return item.mBatch && item.mStock < 1.0f; }

// Section 1 names crew members by id: the live code (kind 1, list position)
// becomes (kind 1, id) and back.
int32_t StoredContent(int32_t live) {
  const ItemRef ref = ItemRef::Decode(live);
  if (ref.mKind != IK_CREW) return live;
  const CUnit* unit = Player().Unit(ref.mIndex);
  // An id outside 0..999 cannot be stored, and the -1 makes CaptureSection leave the slot out.
  return unit && unit->mId >= 0 && unit->mId < 1000 ? ItemRef::Encode(IK_CREW, unit->mId) : -1;
}

// The live content for a stored one, -1 when it names nothing there is now
// or nothing a squad slot may take now.
int32_t LiveContent(int slot, int32_t stored) {
  const ItemRef ref = ItemRef::Decode(stored);
  if (ref.mKind == IK_CREW) {
    int position = -1;
    const CUnit* unit = CrewById(ref.mIndex, &position);
    // Crew who have left, cannot deploy now, or would land in an auxiliary slot are dropped, and
    // the squad slot stays empty.
    if (!unit || slot > kLastCrewSlot || !unit->CanDeploy()) return -1;
    return ItemRef::Encode(IK_CREW, position);
  }
  if (ref.mKind == IK_ITEM) {
    const TechItem* item = TechAt(ref.mIndex);
    return item && !OutOfStock(*item) ? stored : -1;
  }
  // Perks never sit in a squad slot; the other kinds only in the auxiliary ones.
  return ref.mKind > IK_PERK && slot > kLastCrewSlot ? stored : -1;
}

// Gives the live orders, so writing through the pointer changes them at once. Null for a bad index
// or when there are no battle links.
int32_t* FireteamRecord(int fireteam) {
  if (fireteam < 0 || fireteam >= kLoadoutFireteams) return nullptr;
  const BattleLinks* battle = BattleLinks::Get();
  return battle ? battle->FireteamOrders(fireteam) : nullptr;
}

// Appends to the list without clearing it; Capture empties each section first.
void CaptureSection(int k, std::vector<LoadoutPair>& out) {
  CPlayer& player = Player();
  switch (k) {
    case 0: {
      const std::vector<TechItem*>& items = GetTechList();
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->mEquipMark) out.push_back({kLoadoutExcluded, static_cast<int32_t>(i)});
      break;
    }
    case 1:
      for (int s = kFirstSlot; s <= kLastSlot; ++s) {
        const int32_t c = StoredContent(player.SquadSlotContent(s));
        // Select and content are written together, so an empty squad slot leaves no pairs.
        // ApplySquad empties every slot beforehand to match.
        if (c >= 0) out.push_back({kLoadoutSelect, s}), out.push_back({kLoadoutContent, c});
      }
      break;
    case 2:
      for (const CUnit* unit : player.mCrew) {
        out.push_back({kLoadoutSelect, unit->mId});
        out.push_back({kLoadoutJob, unit->mJob});
        out.push_back({kLoadoutRole, unit->mRole});
        out.push_back({kLoadoutFireteam, unit->mFireteam});
        out.push_back({kLoadoutAutoEquip, unit->mAutoEquip ? 1 : 0});
        // Here the code is the slot number itself, 0 to 14, so the kLoadout codes used for crew
        // must stay outside that range or ApplyCrew would confuse the two.
        for (int n = 0; n < kUnitSlots; ++n)
          if (const int32_t x = unit->mSlots[n].mContent; x >= 0) out.push_back({n, x});
      }
      break;
    case 3:
      for (int f = 0; f < kLoadoutFireteams; ++f) {
        const int32_t* record = FireteamRecord(f);
        if (!record) continue;
        out.push_back({kLoadoutSelect, f});
        for (int w = 0; w < kLoadoutFireteamWords; ++w) out.push_back({w, record[w]});
      }
      break;
    default: break;
  }
}

void ApplyExcluded(const std::vector<LoadoutPair>& pairs) {
  // All marks are cleared first, since the section lists only the marked items.
  for (TechItem* item : GetTechList())
    if (item) item->mEquipMark = false;
  for (const LoadoutPair& p : pairs)
    if (p.code == kLoadoutExcluded)
      if (TechItem* item = TechAt(p.value)) item->mEquipMark = true;
}

void ApplySquad(const std::vector<LoadoutPair>& pairs) {
  CPlayer& player = Player();
  for (int s = kFirstSlot; s <= kLastSlot; ++s) player.SetSquadSlot(s, -1);
  for (CUnit* unit : player.mCrew) unit->mDeployed = false;
  int slot = -1;
  for (const LoadoutPair& p : pairs) {
    if (p.code == kLoadoutSelect) {
      // A slot number out of range turns into -1, which makes the content pairs after it go unused
      // until the next valid select.
      slot = p.value >= kFirstSlot && p.value <= kLastSlot ? p.value : -1;
    } else if (p.code == kLoadoutContent && slot >= 0) {
      const int32_t c = LiveContent(slot, p.value);
      if (c >= 0) player.SetSquadSlot(slot, c);
    }
  }
}

// Pass 0 dresses the crew members in the squad, pass 1 the others, so the
// squad takes stock-limited items first.
void ApplyCrew(const std::vector<LoadoutPair>& pairs) {
  CPlayer& player = Player();
  // Slots 0 to 10 are emptied for the whole crew before anyone is dressed, including members the
  // loadout does not mention. Perk slots 11 to 14 stay as they are.
  for (CUnit* unit : player.mCrew)
    for (int n = 0; n < kEquipSlots; ++n) unit->ClearSlot(n);
  for (int pass = 0; pass < 2; ++pass) {
    CUnit* unit = nullptr;
    for (const LoadoutPair& p : pairs) {
      if (p.code == kLoadoutSelect) {
        unit = CrewById(p.value);
        // Pass 0 keeps only deployed members and pass 1 only the rest. A null unit, from this test
        // or an unknown id, skips every pair up to the next select.
        if (unit && unit->mDeployed != (pass == 0)) unit = nullptr;
        continue;
      }
      if (!unit) continue;
      switch (p.code) {
        case kLoadoutJob:
          // A value out of range leaves the member's present job in place; role and fireteam work
          // the same way.
          if (p.value >= JOB_NONE && p.value < JOB_COUNT) unit->mJob = p.value;
          break;
        case kLoadoutRole:
          if (p.value >= 0 && p.value < kRoleCount) unit->mRole = p.value;
          break;
        case kLoadoutFireteam:
          if (p.value >= 0 && p.value < kLoadoutFireteams) unit->mFireteam = p.value;
          break;
        case kLoadoutAutoEquip: unit->mAutoEquip = p.value != 0; break;
        default: ApplyEquipPair(*unit, p.code, p.value); break;
      }
    }
  }
}

void ApplyFireteams(const std::vector<LoadoutPair>& pairs) {
  int32_t* record = nullptr;
  for (const LoadoutPair& p : pairs) {
    // A select without a record sets null, so the words that follow are skipped instead of landing
    // in the previous fireteam.
    if (p.code == kLoadoutSelect) record = FireteamRecord(p.value);
    else if (record && p.code >= 0 && p.code < kLoadoutFireteamWords) record[p.code] = p.value;
  }
}

}  // namespace

// ---- slot

void LoadoutSlot::Clear() {
  // Name and index survive; only the recorded content and the summary go.
  for (auto& section : sections) section.clear();
  for (int32_t& entry : summary) entry = kSummaryLocked;
}

void LoadoutSlot::Capture(LoadoutCollection& owner) {
  // Capturing also makes this the active slot, which BeginPreview relies on.
  owner.SetActive(index);
  for (int k = 0; k < kLoadoutSections; ++k) {
    sections[k].clear();
    CaptureSection(k, sections[k]);
  }
  RefreshSummary();
}

void LoadoutSlot::Apply() const {
  ApplyExcluded(sections[0]);
  ApplySquad(sections[1]);
  ApplyCrew(sections[2]);
  ApplyFireteams(sections[3]);
  // Runs after all four sections, so it sees the restored exclusion marks, squad, roles and
  // auto-equip flags.
  AutoEquip::Get().Run(true, true);
  Player().SetDirty();
}

// Reads the live squad, not the recorded pairs, so it is right only straight after a capture.
// Entry k stands for squad slot 78 + k and holds a job for crew, otherwise the item's index.
void LoadoutSlot::RefreshSummary() {
  const CPlayer& player = Player();
  for (int k = 0; k < kLoadoutSummary; ++k) {
    const int s = kFirstSlot + k;
    if (!player.IsSlotUnlocked(s)) {
      summary[k] = kSummaryLocked;
      continue;
    }
    const ItemRef ref = ItemRef::Decode(player.SquadSlotContent(s));
    if (ref.mIndex < 0) summary[k] = kSummaryEmpty;
    else if (ref.mKind == IK_CREW) summary[k] = player.Unit(ref.mIndex) ? player.Unit(ref.mIndex)->mJob : kSummaryEmpty;
    else summary[k] = ref.mIndex;
  }
}

LoadoutPair LoadoutSlot::PairAt(int section, int i) const {
  if (section < 0 || section >= kLoadoutSections || i < 0 || i >= static_cast<int>(sections[section].size()))
    return {};
  return sections[section][static_cast<size_t>(i)];
}

void LoadoutSlot::Serialise(SArc& arc) {
  arc.SerialiseString(name);
  arc.SerialiseInt(index);
  SerialiseIntVector(arc, summary, kLoadoutSummary, kLoadoutSummary);
  int32_t count = kLoadoutSections;
  // The count is capped at the size of the sections array, which the loop below indexes.
  if (!arc.SerialiseCount(count, kLoadoutSections, 4)) return;
  for (int k = 0; k < count; ++k) {
    std::vector<LoadoutPair>& pairs = sections[k];
    int32_t n = static_cast<int32_t>(pairs.size());
    if (!arc.SerialiseCount(n, kMaxPairs, sizeof(int32_t) * 2)) return;
    // Sized before the loop, so the same loop can read into the pairs or write them out.
    if (arc.IsLoading()) pairs.assign(static_cast<size_t>(n), LoadoutPair{});
    for (LoadoutPair& p : pairs) {
      arc.SerialiseInt(p.code);
      arc.SerialiseInt(p.value);
    }
  }
}

// ---- collection

LoadoutCollection::LoadoutCollection() {
  for (int i = 0; i < kLoadoutSlots; ++i) {
    auto slot = std::make_unique<LoadoutSlot>();
    slot->name = kSlotNames[i];
    slot->index = i;
    mSlots.push_back(std::move(slot));
  }
}

// The slots are held by unique_ptr, so copying has to go through the assignment, which clones each
// one.
LoadoutCollection::LoadoutCollection(const LoadoutCollection& other) { *this = other; }

LoadoutCollection& LoadoutCollection::operator=(const LoadoutCollection& other) {
  // Needed because clearing mSlots would otherwise destroy the slots about to be copied.
  if (this == &other) return *this;
  mSlots.clear();
  for (const auto& slot : other.mSlots) mSlots.push_back(std::make_unique<LoadoutSlot>(*slot));
  mActive = other.mActive;
  mPreviewing = other.mPreviewing;
  return *this;
}

LoadoutSlot* LoadoutCollection::Slot(int i) {
  return i >= 0 && i < SlotCount() ? mSlots[static_cast<size_t>(i)].get() : nullptr;
}
const LoadoutSlot* LoadoutCollection::Slot(int i) const {
  return i >= 0 && i < SlotCount() ? mSlots[static_cast<size_t>(i)].get() : nullptr;
}

void LoadoutCollection::SetActive(int i) {
  // An index without a slot leaves the active one unchanged.
  if (Slot(i)) mActive = i;
}

void LoadoutCollection::ClearAll() {
  for (auto& slot : mSlots) slot->Clear();
}

// Auto-equip runs before the capture, so the kept state already includes its changes. The capture
// makes the revert slot active, and applying the selected slot does not alter that: ApplyActive
// puts the old state back unless SetActive has chosen another slot in between.
void LoadoutCollection::BeginPreview() {
  AutoEquip::Get().Run(true, true);
  if (LoadoutSlot* revert = Slot(RevertIndex())) revert->Capture(*this);
  const int selected = SelectedIndex(kSelLoadout);
  // Falls back to slot 0 when no loadout is selected or the selection is the revert slot or
  // beyond, which is not offered for preview.
  if (SelectedIfKind(kSelLoadout) < 0 || selected >= RevertIndex()) StoreSelection(kSelLoadout, 0);
  if (const LoadoutSlot* slot = Slot(SelectedIndex(kSelLoadout))) slot->Apply();
  mPreviewing = true;
}

void LoadoutCollection::ApplyActive() {
  if (const LoadoutSlot* slot = ActiveSlot()) slot->Apply();
  mPreviewing = false;
}

void LoadoutCollection::Serialise(SArc& arc) {
  int32_t n = SlotCount();
  // A rejected count returns before anything is cleared, so the present slots remain.
  if (!arc.SerialiseCount(n, kLoadoutSlots, kMinSlotBytes)) return;
  if (arc.IsLoading()) {
    mSlots.clear();
    for (int i = 0; i < n; ++i) mSlots.push_back(std::make_unique<LoadoutSlot>());
    mPreviewing = false;
  }
  // Stops at the first archive failure; slots not reached stay as newly made when loading.
  for (int i = 0; i < n && !arc.Failed(); ++i) {
    LoadoutSlot& slot = *mSlots[static_cast<size_t>(i)];
    slot.Serialise(arc);
    // A slot's index is its place, whatever the file says.
    if (arc.IsLoading()) slot.index = i;
  }
  // The active index is not part of the archive, and a file with fewer slots can leave it pointing
  // past the end.
  if (arc.IsLoading() && !Slot(mActive)) mActive = 0;
}

LoadoutCollection& PlayerLoadouts() { return CPlayer::Get().mLoadouts; }

// ---- helpers

void SerialiseIntVector(SArc& arc, int32_t* values, int32_t n, int32_t limit) {
  int32_t count = n;
  // Capped at n, so a stored count cannot run past the caller's array. When fewer values are
  // stored, the remaining ones keep what they had.
  if (!arc.SerialiseCount(count, std::min(n, limit), 4)) return;
  for (int32_t i = 0; i < count; ++i) arc.SerialiseInt(values[i]);
}

void ApplyEquipPair(CUnit& crew, int32_t n, int32_t item) {
  // Refuses perk slots 11 to 14, which a capture records but Apply must not touch.
  if (n < 0 || n >= kEquipSlots) return;
  const ItemRef ref = ItemRef::Decode(item);
  const TechItem* tech = ref.mKind == IK_ITEM ? TechAt(ref.mIndex) : nullptr;
  if (!tech) return;
  // The stock test covers only the slots below kFirstLimitedSlot; limited slots go to PutInSlot
  // without it.
  if (n < kFirstLimitedSlot && OutOfStock(*tech)) return;
  crew.PutInSlot(n, item);
}

// Keyed by crew id, so the records still match after the crew list changes order.
void CapturePerks(std::vector<PerkRecord>& records) {
  records.clear();
  for (const CUnit* unit : Player().mCrew) {
    PerkRecord record;
    record.crewId = unit->mId;
    for (int k = 0; k < 4; ++k) record.perks[k] = unit->mSlots[kFirstPerkSlot + k].mContent;
    records.push_back(record);
  }
}

void RestorePerks(const std::vector<PerkRecord>& records) {
  for (const PerkRecord& record : records) {
    CUnit* unit = CrewById(record.crewId);
    if (!unit) continue;
    for (int k = 0; k < 4; ++k) {
      CrewSlot& slot = unit->mSlots[kFirstPerkSlot + k];
      const int32_t r = record.perks[k];
      // Fills only empty perk slots and skips empty records, so a perk gained since the capture is
      // never replaced.
      if (slot.mContent >= 0 || r < 0) continue;
      bool held = false;
      // Looks through all four live slots each time: a perk recorded for slot 11 that now sits in
      // slot 12 is not given twice.
      for (int j = 0; j < 4; ++j) held = held || unit->mSlots[kFirstPerkSlot + j].mContent == r;
      if (!held) unit->PutInSlot(kFirstPerkSlot + k, r);
    }
  }
}

// Appends in squad slot order and leaves existing entries in the vector, so a caller wanting only
// the squad passes an empty one.
void CollectSquadCrew(std::vector<CUnit*>& out) {
  const CPlayer& player = Player();
  for (int s = kFirstSlot; s <= kLastCrewSlot; ++s) {
    const ItemRef ref = ItemRef::Decode(player.SquadSlotContent(s));
    if (ref.mKind == IK_CREW)
      if (CUnit* unit = player.Unit(ref.mIndex)) out.push_back(unit);
  }
}
