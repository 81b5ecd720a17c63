/*
 * Turns command words into event codes and carries out those that change modules, jobs and
 * training. FindCommandWord maps a word to its code; HandleCommand filters an event by code and
 * debug option, then acts on the shared Hardpoints and CPlayer objects. BCW_MODULE stores the
 * selected hardpoint, and the build, upgrade and dismantle words act on that stored choice, so it
 * has to come first.
 */
#include "screens/BaseScreen.h"

#include <iterator>

#include "app/commands/UIEvents.h"
#include "core/data/DebugOpts.h"
#include "strategy/base/Hardpoints.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

// The words in id order from 253.
constexpr const char* kCommandWords[] = {
    "_",          "PRINT_TEST",     "REVIVE",         "RESEARCH",          "BUILD",
    "TRAIN",      "UNIT",           "GOTO_TARGET",    "INCREASE_CAPACITY", "DISCOVER_BASE",
    "RETURN_HOME", "ADVANCE_BATTLE", "BATTLE_TURN",   "MODULE",            "MODULE_BUILD",
    "MODULE_UPGRADE", "MODULE_EQUIP", "MODULE_DISMANTLE", "PICK_JOB",       "PICK_TRAIN",
};
// A word added without its code, or the reverse, stops the build: 272 - 253 + 1 = 20. Only the
// count is checked, not the order.
static_assert(std::size(kCommandWords) == BCW_LAST - BCW_FIRST + 1);

}  // namespace

BaseScreen& BaseScreen::Get() {
  static BaseScreen screen;
  return screen;
}

int FindCommandWord(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kCommandWords)); ++i)
    if (name == kCommandWords[i]) return BCW_FIRST + i;
  return -1;
}

void BaseScreen::HandleCommand(const UIEvent& event, int32_t button) {
  (void)button;
  if (event.code < BCW_MODULE || event.code > BCW_LAST || event.code == BCW_MODULE_EQUIP) return;
  if (!IsDebugOpt(DBG_CHEATMODE)) return;
  const int n = event.parameter;
  Hardpoints& hardpoints = Hardpoints::Get();
  CPlayer& player = CPlayer::Get();
  switch (event.code) {
    case BCW_MODULE:
      hardpoints.mSelected = n;
      break;
    case BCW_MODULE_BUILD:
      hardpoints.SetModule(hardpoints.mSelected, n);
      break;
    case BCW_MODULE_UPGRADE:
      hardpoints.AddUpgrade(hardpoints.mSelected, n);
      break;
    case BCW_MODULE_DISMANTLE:
      hardpoints.RemoveUpgrade(hardpoints.mSelected, n);
      break;
    case BCW_PICK_JOB:
      player.PickJob(n);
      break;
    case BCW_PICK_TRAIN:
      // With no unit selected the word does nothing.
      if (CUnit* unit = player.SelectedUnit()) unit->mTraining = n;
      break;
    default:
      break;
  }
}
