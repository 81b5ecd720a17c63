#pragma once
// Opens a web page or a local file or folder with the desktop's opener.

#include <string>

namespace os {

// Accepts an http:// or https:// address or an existing local path (a game
// path is resolved first); anything beginning with '-' is refused. Starts the
// opener without a shell and without waiting for it. False when the argument
// is refused or the opener cannot be started.
bool OpenInDesktop(const std::string& pathOrUrl);

}  // namespace os
