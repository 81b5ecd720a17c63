#pragma once
// The two file operations behind every developer report under "Out\\": a
// report is prepared once (its folders made, the file emptied) and then
// written a piece at a time, each append opening, writing and closing the
// file, so a report cut short still holds every line written before.

#include <string>

// Stores the path as the report's file name and makes every folder along
// it; unless keep is set the file is created empty (or emptied).
void PrepareOutputFile(std::string& fileName, const std::string& path, bool keep);

// Appends printf-formatted text to the named file; false when it does not
// open. A line built beforehand goes in as the argument of "%s", never as
// the format.
bool AppendToFile(const std::string& fileName, const char* format, ...) __attribute__((format(printf, 2, 3)));
