#pragma once
// The "INFO" area of the full-screen pages: a title and a body describing
// what the player selected last (an item, plan, module, crew member, perk,
// scanned enemy, slot content or production order), or the location on the
// intel page.

#include <string>

// Fills the texts asked for (a null pointer skips that text).
void SelectionInfoText(std::string* title, std::string* body);
// The current page's INFO title takes the selection's title and the page's
// rename button is hidden; nothing for a page without the full-screen
// layout.
void RefreshPageInfoTitle();
