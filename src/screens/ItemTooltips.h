#pragma once
// The tooltip texts of tech items: the short or long summary, the
// production tooltip of the build and recycle grids with its requirements,
// work time, queue state and click hints, and the cost block that the
// module upgrade text reuses. All are marked-up strings.

#include <string>

class TechItem;

// The lines of the text (empty ones dropped), each through FormatBonusLine,
// joined again with "\n".
std::string FormatBonusLines(const std::string& text, bool positive);
// Title, description and, unless brief, the item's bonus lines.
std::string TechSummaryText(const TechItem& item, bool brief);
std::string ItemTooltipText(const TechItem& item);
// Requirements or recycle output, work time, queue state and hints; level 0
// for production, the module's level for an upgrade, whose cost fraction is
// the factor. Empty for an item without a recipe.
std::string BuildCostText(const TechItem& item, bool recycle, int level, float factor);
// The tooltip of a build-grid button, or with recycle set of a recycle-grid
// button.
std::string ProductionTooltipText(const TechItem& item, bool recycle);
