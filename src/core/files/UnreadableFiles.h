#pragma once
// What the readers say about a file that is there but cannot be read (a
// damaged or foreign picture, a sheet without its header, a model file of
// another kind): one line on the standard error per file, however often the
// game asks for it again, so a broken mod file is named instead of quietly
// taken as missing. A file that is not there at all is not reported here.

#include <string>

// "ormhold: cannot read <path>: <why>", the first time for that path.
void ReportUnreadableFile(const std::string& path, const std::string& why);
