#pragma once
// The heading styles of the strategy pages' marked-up texts, built on the
// fixed interface colours.

#include <string>

std::string UIColourTag(int n);                     // the colour tag of palette entry n
std::string MarkupTitle(const std::string& text);    // palette 4, bold
std::string MarkupHeading(const std::string& text);  // palette 3, bold
std::string MarkupHighlight(const std::string& text);  // palette 3
std::string MarkupItalicNote(const std::string& text);  // palette 2, italics
std::string ToUpper(std::string text);
// An action line: a small icon, then the text in the action colour.
std::string FormatStatLine(int icon, const std::string& text);
