#pragma once
// The pages that show one tech item: its report on the research tab and its
// entry on the build page. The story's reminders and the item lists open
// them.

#include <cstdint>

// The research tab's Archive page when the item is researched, else its
// Research page, with the item selected there (-1: no item, the Research
// page with nothing selected).
void OpenItemReport(int32_t tech);
// The build page's selection becomes the item (selection kind 2; none for
// -1) and the pages refresh.
void SelectBuildItem(int32_t tech);
