/*
 * Looks up dialogue definitions and picks which node an option leads to. Definitions are found by
 * name or by position, and the position is also what cards and the developer links carry, so the
 * order of the store matters. The lookups return pointers into the store, which keeps ownership.
 */
#include "events/deck/EventDialog.h"

#include "gui/text/TextHelpers.h"

namespace EventDialog {

const Node* Option::PickConsequence(uint32_t random) const {
  // Summed in 64 bits so that many large weights cannot overflow. Missing entries and weights of
  // zero or less are left out here and must be left out of the second loop too, or the two totals
  // would disagree.
  int64_t total = 0;
  for (const auto& c : mConsequences)
    if (c && c->mWeight > 0) total += c->mWeight;
  if (total <= 0) return nullptr;
  const int64_t r = static_cast<int64_t>(random) % total;
  int64_t running = 0;
  for (const auto& c : mConsequences) {
    if (!c || c->mWeight <= 0) continue;
    running += c->mWeight;
    // With weights 2, -1 and 3 the total is 5. A random value of 7 gives r = 2: the first running
    // total, 2, does not exceed it, the second entry is skipped, and 5 does, so the third is
    // picked. The result is still null if that consequence has no target.
    if (running > r) return c->mTarget.get();
  }
  return nullptr;
}

}  // namespace EventDialog

DialogDefinitionStore& DialogDefinitionStore::Get() {
  static DialogDefinitionStore store;
  return store;
}

const DialogDefinitionStore::Definition* DialogDefinitionStore::Find(const std::string& name) const {
  for (const Definition& d : mDefinitions)
    if (d.mName == name) return &d;
  return nullptr;
}

const DialogDefinitionStore::Definition* DialogDefinitionStore::At(int64_t index) const {
  // The index is tested while signed, so a negative one is refused rather than turned into a huge
  // size_t.
  if (index < 0 || index >= static_cast<int64_t>(mDefinitions.size())) return nullptr;
  return &mDefinitions[static_cast<size_t>(index)];
}

std::string DialogDefinitionStore::DeveloperList() const {
  std::string out;
  for (size_t i = 0; i < mDefinitions.size(); ++i)
    out += MakeTextLink(87, static_cast<int>(i), mDefinitions[i].mName) + "\n";
  return out;
}
