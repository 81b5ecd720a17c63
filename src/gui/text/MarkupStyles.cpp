/*
 * Wraps strings in colour, bold and italics tags for the text passes to interpret. The Markup
 * functions take their colour from the palette through UIColourTag, and each ends with the closing
 * colour tag so that the style stops with the text.
 */
#include "gui/text/MarkupStyles.h"

#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"

std::string UIColourTag(int n) { return MakeColourTag(GetUIColour(n)); }
std::string MarkupTitle(const std::string& text) { return UIColourTag(4) + "<b1>" + text + "<b0><#>"; }
std::string MarkupHeading(const std::string& text) { return UIColourTag(3) + "<b1>" + text + "<b0><#>"; }
std::string MarkupHighlight(const std::string& text) { return UIColourTag(3) + text + "<#>"; }
std::string MarkupItalicNote(const std::string& text) { return UIColourTag(kPanelTextColour) + "<i1>" + text + "<i0><#>"; }
// Plain ASCII, byte by byte: the user's locale never changes a byte above 127.
std::string ToUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
std::string FormatStatLine(int icon, const std::string& text) {
  // White applies to the icon and is closed before the text gets its own colour.
  return MakeColourTag(0xFFFFFFFFu) + MakeSmallIconTag(icon) + "<#> <b1>" + MakeColourTag(0xFFE8AE4Au) + text +
         "<b0><#>\n ";
}
