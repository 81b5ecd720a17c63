/*
 * Keeps the one selection shared by the whole run and the open state of list groups.
 * StoreSelection writes the index, the current kind and the changed flag together, and the two
 * Selected functions read them back. GroupBits packs its groups into words and flips them by the
 * argument that GroupBitArgument makes.
 */
#include "gui/pages/PageSelection.h"

#include <algorithm>

GroupFlags::GroupFlags(int count, int initiallyOpen) : mOpen(static_cast<size_t>(count), 0) {
  // The clamp keeps the fill inside the table: asking for 5 open groups out of 3 opens 3.
  std::fill_n(mOpen.begin(), std::clamp(initiallyOpen, 0, count), uint8_t{1});
}

bool GroupFlags::IsOpen(int group) const { return group >= 0 && group < Count() && mOpen[size_t(group)] != 0; }

void GroupFlags::Flip(int group) {
  if (group >= 0 && group < Count()) mOpen[size_t(group)] ^= 1u;
}

void GroupFlags::Grow(int count, bool open) {
  if (count > Count()) mOpen.resize(static_cast<size_t>(count), uint8_t{open});
}

void GroupFlags::SetAll(bool open) { std::fill(mOpen.begin(), mOpen.end(), uint8_t{open}); }

int GroupBitArgument(int sortOrder, int group) {
  if (sortOrder < 0 || group < 0 || group >= kGroupBitsPerWord || sortOrder > 0xFFFF) return -1;
  // Group 5 under sort order 2 gives 133, which Flip splits back into word 2 and bit 5.
  return group + kGroupBitsPerWord * sortOrder;
}

bool GroupBits::IsOpen(int group, int sortOrder) const {
  if (group < 0 || group >= kGroupBitsPerWord) return true;
  return ((Word(sortOrder) >> group) & 1u) == 0;
}

void GroupBits::Flip(int argument) {
  if (argument < 0) return;
  const size_t word = size_t(argument / kGroupBitsPerWord);
  if (word < mWords.size()) mWords[word] ^= uint64_t{1} << (argument % kGroupBitsPerWord);
}

uint64_t GroupBits::Word(int sortOrder) const {
  return sortOrder >= 0 && size_t(sortOrder) < mWords.size() ? mWords[size_t(sortOrder)] : 0;
}

PageSelection::PageSelection() {
  std::fill(std::begin(mIndex), std::end(mIndex), -1);
  // Perks and loadouts start with entry 0 stored, yet SelectedIfKind still answers -1 for them
  // because no kind is current.
  mIndex[SEL_PERK] = 0;
  mIndex[kSelLoadout] = 0;
}

PageSelection& GetPageSelection() {
  static PageSelection selection;
  return selection;
}

int SelectedIfKind(int kind) {
  const PageSelection& s = GetPageSelection();
  return kind >= 0 && kind < kSelectionKinds && s.mKind == kind ? s.mIndex[kind] : -1;
}

int SelectedIndex(int kind) { return kind >= 0 && kind < kSelectionKinds ? GetPageSelection().mIndex[kind] : -1; }

void StoreSelection(int kind, int index) {
  if (kind < 0 || kind >= kSelectionKinds) return;
  PageSelection& s = GetPageSelection();
  // Storing -1 clears the current kind even when another kind was current; that kind's own index
  // stays stored.
  s.mKind = index == -1 ? SEL_NONE : kind;
  s.mIndex[kind] = index;
  s.mChanged = true;
}
