#pragma once
// Marked-up texts of tech items that are not members of TechItem: the
// header of a research project's tooltip and one formatted bonus line of the
// info panels. The item's own texts are TechItem::Tooltip, InfoText and
// ProjectTooltip.

#include <string>

// The title, "TYPE:" and the kind, then the note when there is one.
std::string ProjectHeader(const std::string& name, const std::string& kind, const std::string& note);
// "+10% Research Speed" becomes a right-aligned number and its text; a line
// without a leading sign or digit is shown as it is.
std::string FormatBonusLine(const std::string& line, bool highlight);
// One label-and-value row of the stat text; the value is truncated.
std::string StatLine(const std::string& label, float value);
// The integer part of a value from a sheet, 0 for NaN and clamped to +-1e9.
int TruncValue(float value);
