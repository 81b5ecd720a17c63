/*
 * Builds marked-up strings for tech items and draws nothing itself. ProductionTooltipText
 * assembles the largest text: the title or full summary first, then a monthly yield block for a
 * resource, then BuildCostText, which turns ingredient amounts, stock and the queue count into
 * coloured lines and click hints. The page selection's multiplier, the player's claimed sites and
 * the item's stock are read at the moment of the call, so a text has to be built again after they
 * change.
 */
#include "gui/pages/PageSelection.h"
#include "screens/RowDraw.h"
#include "screens/ItemTooltips.h"

#include <algorithm>
#include <cmath>

#include "core/math/NumberText.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/ItemTexts.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/base/StaffGroup.h"
#include "strategy/calendar/TimeText.h"

namespace {

// Limits the queue count that is printed; the item's own mCount is left as it is.
constexpr int kQueueCap = 1000000;
// Amounts past this are shown at it: a ceiling of a huge float is no int.
constexpr float kAmountCap = 1.0e9f;
// The right-aligned column of the cost lines.
const char* const kColumn = "\t                <r>";

// The groundsite kinds 0..5.
const char* const kSiteNames[6] = {"", "", "Warehouse", "Auto-Factory", "Hydroponics", "Archology"};
// Indexed like kSiteNames, so the two tables must keep the same order. A value of -1 means that no
// icon tag is made.
const int kSiteIcons[6] = {-1, -1, 879, 866, 844, 838};

// Rounds up to whole units and never gives less than 1: 2.1 becomes 3, while 0 or a negative
// amount becomes 1.
int NeededAmount(float amount) {
  const float v = std::ceil(amount);
  // The test is negated because every comparison with NaN is false; "v < 1" would let NaN through
  // to the cast.
  if (!(v >= 1.0f)) return 1;  // NaN too
  return static_cast<int>(std::min(v, kAmountCap));
}

std::string Hint(int icon, const std::string& body) {
  return "<#FFFF><&" + std::to_string(icon) + "><#> <b1><#FF93>" + body + "<b0><#>\n ";
}

}  // namespace

std::string FormatBonusLines(const std::string& text, bool positive) {
  std::string out;
  size_t start = 0;
  // With "a\n\nb" the pieces start at 0, 2 and 3; the one at 2 is empty and is skipped. The last
  // piece sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      if (!out.empty()) out += "\n";
      out += FormatBonusLine(text.substr(start, end - start), positive);
    }
    start = end + 1;
  }
  return out;
}

std::string TechSummaryText(const TechItem& item, bool brief) {
  std::string text = MarkupTitle(ToUpper(item.mName)) + "\n";
  if (!item.mDesc.empty()) text += "\r" + MarkupHighlight(WrapAtSpaces(item.mDesc, 19));
  if (!brief) text += "\n\r" + FormatBonusLines(item.Tooltip(), false);
  return text + "\n";
}

std::string ItemTooltipText(const TechItem& item) { return TechSummaryText(item, false); }

std::string BuildCostText(const TechItem& item, bool recycle, int level, float factor) {
  if (item.mIngredients.empty()) return "";
  const int multiplier = GetPageSelection().mMultiplier;
  const std::string label = "x" + std::to_string(multiplier);
  const std::string upgradeIcon = level > 0 ? MakeMiniIconTag(367) + "  " : "";

  std::string text = upgradeIcon + MarkupHeading(recycle ? "Recycle Output:" : "Requirements:") + "\n\n";
  const std::string workTime = StaffTimeText(ItemDuration(item) * static_cast<float>(multiplier) * factor, 1);
  // The amounts are per unit: the multiplier scales only the time.
  const float scale = (recycle ? item.mCostFactor : item.ProdReq()) * factor;
  bool allMet = true;
  // An upgrade lists its first ingredient only. The early return for an empty recipe guarantees
  // that there is one.
  const size_t pairs = level > 0 ? 1 : item.mIngredients.size();
  for (size_t n = 0; n < pairs; ++n) {
    const TechItem* ingredient = TechAt(item.mIngredients[n].first);
    // An ingredient that cannot be found gets no line and does not count against allMet.
    if (!ingredient) continue;
    // An amount of 10 at a scale of 0.25 is 2.5 and shows as 3. A tiny scale still shows 1.
    const int needed = NeededAmount(item.GetIngredientAmount(static_cast<int>(n)) * scale);
    const int held = ingredient->StockCount();
    // Recycling gives the ingredients back, so the stock held sets no limit and the lines keep the
    // covered colours.
    const bool covered = recycle || held >= needed;
    allMet = allMet && covered;
    if (n > 0) text += "\n\r";
    text += UIColourTag(covered ? 3 : 9) + MakeMiniIconTag(ingredient->mIcon) + "  " + ingredient->mName + ":" +
            "<#>" + kColumn + UIColourTag(covered ? 10 : 9) + IntToStringGrouped(needed) + "<#>";
    if (!recycle) text += "\b" + UIColourTag(3) + " / " + std::to_string(held) + "<#>";
  }
  text += "\n\n";

  if (recycle) {
    // The click hint needs at least one item in stock. Recycle texts end here, without work time,
    // queue state or the build and cancel hints.
    if (item.StockCount() > 0) text += "\n" + Hint(11, "Recycle\t     " + label);
    return text;
  }
  text += upgradeIcon + MarkupHeading("Work Time:") + "\n" + kColumn + workTime + "\n\n";
  const int count = std::min(item.mCount, kQueueCap);
  if (count > 0) {
    if (item.mBuild)
      text += MarkupHeading("Building:") + "\n\r" + kColumn + UIColourTag(5) + "+" + std::to_string(count) + "<#>" +
              "\n\r" + kColumn + UIColourTag(5) + DurationText(ProjectRemaining(item)) + "<#>\n";
    else
      text += MarkupHeading("Recycling:") + "\n\r" + kColumn + UIColourTag(9) + "-" + std::to_string(count) + "<#>\n";
  }
  // One short ingredient is enough to drop the build hint, while the cancel hint depends on the
  // queue count alone.
  if (allMet) text += "\n" + Hint(11, "Build\t      " + label);
  if (count > 0) text += "\n" + Hint(12, "Cancel\t      " + label);
  if (item.mEquipMark) text += "\n" + Hint(689, "<&688> Mothballed");
  return text;
}

std::string ProductionTooltipText(const TechItem& item, bool recycle) {
  std::string text = recycle ? MarkupTitle(ToUpper(item.mName)) + "\n\r" : TechSummaryText(item, false) + "\n";
  const int yield = TruncValue(item.mForecastAmount);
  if (item.mType == TT_RESOURCE && yield > 0) {
    // k indexes both six-entry tables and the player's claimed sites, so it is clamped first: a
    // kind of 9 is read as 5.
    const int k = std::clamp(item.mForecastKind, 0, 5);
    const std::string icon = kSiteIcons[k] >= 0 ? MakeMiniIconTag(kSiteIcons[k]) : "";
    text += MarkupTitle("GROUNDSITES") + "\n\r" + MarkupHeading("<r>" + icon + " \b" + kSiteNames[k] + ":") +
            "   x" + std::to_string(CPlayer::Get().mClaimedSites[k]) + "\n\r" + MarkupHeading(item.mName + ": ") +
            UIColourTag(4) + "<b1>" + SignedIntToString(yield) + "<b0><#>" + MarkupHighlight(" per Month") + "\n\r";
  }
  return text + BuildCostText(item, recycle, 0, 1.0f);
}
