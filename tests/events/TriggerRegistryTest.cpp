// Named triggers: exact names, registration order, growth while firing,
// nesting and muting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/TriggerRegistry.h"

namespace {

// The plain functions below carry no state of their own, so they and the Logged actions report
// here; SetUp empties it for each test.
std::vector<std::string> gLog;

// Logs its tag with the trigger that ran it, and counts its own destruction so that a test can see
// who deleted it. The counter passed in has to outlive the action.
class Logged : public ScriptFunctor {
 public:
  explicit Logged(std::string tag, int* deaths = nullptr) : mTag(std::move(tag)), mDeaths(deaths) {}
  ~Logged() override {
    if (mDeaths) ++*mDeaths;
  }
  void Invoke(const std::string& trigger) override { gLog.push_back(mTag + "@" + trigger); }
  std::string mTag;
  int* mDeaths;
};

void LogFn(const std::string& trigger) { gLog.push_back("fn@" + trigger); }
// Registers one more action under the name being fired.
void GrowFn(const std::string& trigger) {
  // Each run adds another "late" action, so the list of a name grows with every firing.
  gLog.push_back("grow@" + trigger);
  RegisterTrigger(trigger, new Logged("late"));
}
// Fires a second trigger from inside a running one, so the registry has to cope with being entered
// again.
void NestFn(const std::string&) {
  gLog.push_back("nest");
  FireTrigger("RESEARCH:Shard");
}

class TriggerRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
};

TEST_F(TriggerRegistryTest, ActionsRunByExactNameInRegistrationOrder) {
  int deaths = 0;
  {
    // The inner block ends the registry's life before the checks on ownership. Its constructor
    // makes it the current registry and its destructor clears that again, which is why the free
    // functions need no registry passed to them.
    TriggerRegistry registry;
    EXPECT_EQ(GetTriggerRegistry(), &registry);
    RegisterTrigger("MISSION COMPLETE:O28", new Logged("first", &deaths));
    RegisterTriggerFn("MISSION COMPLETE:O28", LogFn);
    RegisterTrigger("MISSION COMPLETE:O28", new Logged("third", &deaths));
    RegisterTrigger("MISSION COMPLETE:O2", new Logged("other", &deaths));
    // Near misses: other case, a shorter name and a longer one, so neither prefixes nor case
    // folding may match.
    for (const char* miss : {"MISSION COMPLETE:o28", "mission complete:O28", "MISSION COMPLETE:O", "MISSION COMPLETE:O280",
                             "NEVER:X"})
      FireTrigger(miss);
    EXPECT_TRUE(gLog.empty());
    FireTrigger("MISSION COMPLETE:O28");
    EXPECT_EQ(gLog, (std::vector<std::string>{"first@MISSION COMPLETE:O28", "fn@MISSION COMPLETE:O28",
                                              "third@MISSION COMPLETE:O28"}));
  }
  EXPECT_EQ(deaths, 3);  // the registry owned its actions
  EXPECT_EQ(GetTriggerRegistry(), nullptr);
  gLog.clear();
  FireTrigger("MISSION COMPLETE:O28");  // no registry: nothing
  // With no registry to take the action, RegisterTrigger deletes it at once, and the count goes
  // from 3 to 4. The caller must not use the pointer afterwards.
  RegisterTrigger("MISSION COMPLETE:O28", new Logged("orphan", &deaths));
  EXPECT_EQ(deaths, 4);  // nobody to own it
  EXPECT_TRUE(gLog.empty());
}

TEST_F(TriggerRegistryTest, AnActionAddedWhileFiringWaitsForTheNextFiring) {
  TriggerRegistry registry;
  RegisterTriggerFn("BUILD:Dock", GrowFn);
  FireTrigger("BUILD:Dock");
  // The action was added during this firing but did not run in it. Without that rule, an action
  // that registers itself again would keep one firing going without end.
  EXPECT_EQ(gLog, (std::vector<std::string>{"grow@BUILD:Dock"}));
  gLog.clear();
  FireTrigger("BUILD:Dock");
  // One "late" runs, the one from the first firing; this firing has added a second, which waits in
  // turn.
  EXPECT_EQ(gLog, (std::vector<std::string>{"grow@BUILD:Dock", "late@BUILD:Dock"}));
}

TEST_F(TriggerRegistryTest, FiringNestsAndMutingForgets) {
  TriggerRegistry registry;
  RegisterTriggerFn("CUTSCENE FINISHED:E3", NestFn);
  RegisterTrigger("RESEARCH:Shard", new Logged("shard"));
  RegisterTrigger("CUTSCENE FINISHED:E3", new Logged("after"));
  FireTrigger("CUTSCENE FINISHED:E3");
  // The inner firing runs to its end before the outer one goes on, so "shard" comes between "nest"
  // and "after".
  EXPECT_EQ(gLog, (std::vector<std::string>{"nest", "shard@RESEARCH:Shard", "after@CUTSCENE FINISHED:E3"}));
  gLog.clear();
  // While muted, NestFn does not run either, so the trigger it would fire is not reached.
  registry.mMuted = true;
  FireTrigger("RESEARCH:Shard");
  FireTrigger("CUTSCENE FINISHED:E3");
  registry.mMuted = false;
  EXPECT_TRUE(gLog.empty());
  FireTrigger("RESEARCH:Shard");
  EXPECT_EQ(gLog, (std::vector<std::string>{"shard@RESEARCH:Shard"}));  // nothing kept from the muted firings
}

}  // namespace
