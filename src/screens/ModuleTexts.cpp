/*
 * Builds both tooltip texts from a module id, reading the player state afresh on each call.
 * ModuleWithTech finds the record and its item, Head and the current level's bonus lines open
 * either text, and then one goes on to the upgrade and the other to the condition. An id without a
 * module or item gives an empty text.
 */
#include "screens/RowDraw.h"
#include "screens/ModuleTexts.h"

#include <algorithm>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "screens/ItemTooltips.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"

namespace {

// The item's texts by index: 0 the description, 1..3 the bonuses of levels
// 1..3, 4..6 the increases reaching levels 1..3.
std::string ItemText(const TechItem& item, int n) {
  if (n == 0) return item.mDesc;
  // The arrays count from 0: n = 2 reads the second bonus, n = 6 the third increase. An index
  // outside 0..6 ends in the empty string.
  if (n >= 1 && n <= 3) return item.mBonusTexts[n - 1];
  if (n >= 4 && n <= 6) return item.mIncreaseTexts[n - 4];
  return "";
}

// Title, description and level: the head both texts share.
std::string Head(const TechItem& item, int level) {
  std::string text = MarkupTitle(ToUpper(item.mName)) + "\n\r";
  if (!item.mDesc.empty()) text += "\r" + MarkupHighlight(WrapAtSpaces(item.mDesc, 19)) + "\n\n";
  // The level icons follow one another from 384, which is why 385 + level below is the next
  // level's.
  return text + "\r" + MarkupHeading("Level:") + MakeMiniIconTag(384 + level) + "\n\n";
}

// Returns the module only when it has an item, so callers need to test just one pointer.
const RModule* ModuleWithTech(int id, const TechItem*& item) {
  const RModule* module = CPlayer::Get().ModuleById(id);
  item = module ? module->Tech() : nullptr;
  return item ? module : nullptr;
}

}  // namespace

std::string ModuleInfoText(int id) {
  const TechItem* item = nullptr;
  const RModule* module = ModuleWithTech(id, item);
  if (!module) return "";
  const int level = module->mLevel;
  std::string text = Head(*item, level) + FormatBonusLines(ItemText(*item, level), false) + "\n\n\n";
  // Multiplying by 99.9 and truncating keeps a running step below 100%: 0.5 shows 49.
  if (module->mStepProgress < 1.0f)
    return text + MarkupHeading("Upgrading:\t      " + MakeMiniIconTag(385 + level) + "  " +
                                std::to_string(static_cast<int>(module->mStepProgress * 99.9f)) + "%\n\n");
  // The item's own level count (1 or 3).
  if (level < item->mLevelMode)
    return text + MarkupHeading("Next Upgrade:\t      " + MakeMiniIconTag(385 + level) + "\n\n") +
           MarkupHighlight(FormatBonusLines(ItemText(*item, level + 4), true)) + "\n\r" + "\n" +
           BuildCostText(*item, false, level, RModule::LevelFraction(level));
  return text + MarkupHighlight("MAX LEVEL");
}

std::string ModuleConditionText(int id) {
  const TechItem* item = nullptr;
  const RModule* module = ModuleWithTech(id, item);
  if (!module) return "";
  const int level = module->mLevel;
  const float c = module->mCondition;
  // The slight excess over 100 makes up for float values just under a whole percent: 0.58 gives
  // 58.058 and so 58.
  const int percent = std::clamp(static_cast<int>(c * 100.1f), 0, 100);
  std::string text = Head(*item, level) + FormatBonusLines(ItemText(*item, level), false) + "\n\r" +
                     MarkupHeading("Condition:\t   ") + UIColourTag(4) + "<b1>" + std::to_string(percent) +
                     "%<b0><#>\n\r";
  // The first two limits match the icons of the module row; change them together.
  if (c < 0.25f) text += UIColourTag(9) + MakeSmallIconTag(356) + "<b1>SEVERE DAMAGE<b0><#>";
  else if (c < 0.75f) text += UIColourTag(9) + MakeSmallIconTag(866) + "<b1>Moderate Damage<b0><#>";
  else if (c < 0.95f) text += UIColourTag(3) + MakeSmallIconTag(65) + "<b1>Light Damage<b0><#>";
  else text += UIColourTag(3) + MakeSmallIconTag(65) + "<b1>Undamaged<b0><#>";
  return text + "\n\r" +
         MarkupHighlight("Repairs made automatically.\n\rFaster repairs with\nlarger Engineering team");
}
