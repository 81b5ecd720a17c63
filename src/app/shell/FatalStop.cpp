#include "app/shell/FatalStop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/os/MessageBox.h"

void ReportFatal(const char* text) {
  std::string line = text;
  for (char& c : line)
    if (c == '\n') c = ' ';
  // The box's lines become one line, without the blank between them.
  for (size_t at; (at = line.find("  ")) != std::string::npos;) line.erase(at, 1);
  std::fprintf(stderr, "ormhold: %s\n", line.c_str());
  std::fflush(stderr);
  os::ShowMessageBox("Ormhold", text);
}

void FatalExit(const char* text) {
  ReportFatal(text);
  std::exit(kFatalExitCode);
}
