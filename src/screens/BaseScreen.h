#pragma once
// The base screen: twenty command words that continue the event codes past
// MAX_BASIC_EVENT (253 to 272), and twenty-five named variables whose values
// the base screen's templated texts show. Its object holds nothing; it
// carries out the hardpoint, job and training words on the module hardpoint
// loadout and the player's current crew member. Those words build modules
// and hand out jobs without cost, so they are cheats: they run only while
// the CHEATMODE debug option is on, whatever posts them (a link in any text
// can carry their codes).

#include <cstdint>
#include <string>

struct UIEvent;

enum BaseCommandWord : int {
  BCW_FIRST = 253,
  BCW_MODULE = 266,
  BCW_MODULE_BUILD = 267,
  BCW_MODULE_UPGRADE = 268,
  BCW_MODULE_EQUIP = 269,
  BCW_MODULE_DISMANTLE = 270,
  BCW_PICK_JOB = 271,
  BCW_PICK_TRAIN = 272,
  BCW_LAST = 272,
};

enum BaseVariableId : int {
  BV_BASE_POWER,
  BV_BASE_UTILITY_POINTS,
  BV_HARDPOINT_SELECTED,
  BV_LIST_ID,
  BV_UNIT_SEQUENCE,
  BV_MODULE_SEQUENCE,
  BV_MODULE_BUILD_SEQUENCE,
  BV_MODULE_UPGRADE_SEQUENCE,
  BV_MODULE_EQUIP_SEQUENCE,
  BV_JOB_SEQUENCE,
  BV_TRAIN_SEQUENCE,
  BV_UNIT_NAME,
  BV_MODULE_NAME,
  BV_MODULE_BUILD_NAME,
  BV_MODULE_UPGRADE_NAME,
  BV_MODULE_EQUIP_NAME,
  BV_JOB_NAME,
  BV_CUR_JOB_NAME,
  BV_TRAIN_NAME,
  BV_CUR_TRAIN_NAME,
  BV_WOUNDS,
  BV_ARMY_SIZE,
  BV_WORKFORCE_BAR,
  BV_POWER_BAR,
  BV_REPAIR_BAR,
  BV_COUNT
};

class BaseScreen {
 public:
  static BaseScreen& Get();
  // The handled words with n = the event's argument; every other code, and
  // every word while CHEATMODE is off, does nothing.
  void HandleCommand(const UIEvent& event, int32_t button);

 private:
  BaseScreen() = default;
};

// Exact, case-sensitive comparison of the whole name: the word's id 253 to
// 272, or -1.
int FindCommandWord(const std::string& name);
// The same over the variable names: 0 to 24, or -1.
int FindBaseVariable(const std::string& name);

// The list index a text sets while it walks a sequence (LIST_ID).
void SetBaseListIndex(int32_t index);
int32_t BaseListIndex();

int BaseVariableInt(int id);
float BaseVariableFloat(int id);
std::string BaseVariableText(int id);
// The n-th element of a sequence variable's list (ids 4 to 10); 0 for others.
int BaseListItem(int sequence, int n);
