// The player of these tests makes its progress records with the maker the
// program installs at start-up, so its saved section carries the log.

#include <gtest/gtest.h>

#include "devtools/progress/PlayerProgress.h"

namespace {

class ProgressRecordsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallProgressRecords(); }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgressRecordsEnvironment);

}  // namespace
