#pragma once
// A notice with an OK button. Without a display (or with
// ORMHOLD_NO_MESSAGEBOX=1, as the tests set) the title and text go to
// standard error instead, so nothing ever waits for a click there.

namespace os {

void ShowMessageBox(const char* title, const char* text);

}  // namespace os
