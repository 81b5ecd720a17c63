#pragma once
// Splitting and joining of marked-up texts by lines and columns.

#include <string>
#include <vector>

// The pieces between any of the delimiters, empty pieces dropped.
std::vector<std::string> SplitTokens(const std::string& text, const std::string& delimiters = "\n");
// Empty pieces between two adjacent delimiters kept; an empty text and a
// final empty piece give nothing.
std::vector<std::string> SplitKeepEmpty(const std::string& text, const std::string& delimiters = "\n");
// Row i: left row (a tab when there is none), a tab, the right row, a new line.
std::string ZipColumns(const std::string& left, const std::string& right);
// A command link: clicking the label posts (code, argument).
std::string MakeTextLink(int code, int argument, const std::string& label);
