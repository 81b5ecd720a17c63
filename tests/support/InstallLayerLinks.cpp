// Suites that link the application shell install the layer links before
// their first test, as the shell does at start-up (AppInit), so a command,
// the clock's holds and the renderer's parts reach the layers above them.

#include <gtest/gtest.h>

#include "app/shell/LayerLinks.h"

namespace {

class LayerLinksEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallLayerLinks(); }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new LayerLinksEnvironment);

}  // namespace
