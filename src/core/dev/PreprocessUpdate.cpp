// Kept apart from the rest of the preprocessor so that the build-time
// generator, which only regenerates, does not need the platform layer.

#include <string>

#include "core/dev/Preprocess.h"
#include "platform/os/MessageBox.h"

namespace {

void ShowRebuildNotice(const std::string& text) { os::ShowMessageBox("Ormhold", text.c_str()); }

}  // namespace

bool Preprocess::Update() {
  const bool changed = Regenerate();
  if (changed) ShowRebuildNotice(std::string("Rebuild with New ") + OutputPath());
  return changed;
}
