/*
 * Checks that reference-counted objects are listed while alive, log each change of their count,
 * die when Release takes the count to zero, and carry the count through an archive. A small
 * subclass reports its death into variables owned by the test, which can still be read once the
 * object is gone. The live list and the reference total are shared by the whole process, so tests
 * compare against values read beforehand or look at relative positions. Objects on the stack must
 * not reach zero through Release, since that would delete them.
 */
#include "core/memory/RefCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/files/SArc.h"

namespace {

// Records its own destruction, and its history as it died, so tests can see
// when and after what Release deletes.
class Probe : public RefCount {
 public:
  // Both pointers are borrowed and written in the destructor, so the variables must outlive the
  // object.
  explicit Probe(int* deaths, std::string* lastWords = nullptr)
      : mDeaths(deaths), mLastWords(lastWords) {}
  // The derived destructor runs before the base's, so History can still be read here.
  ~Probe() override {
    ++*mDeaths;
    if (mLastWords) *mLastWords = History();
  }

 private:
  int* mDeaths;
  std::string* mLastWords;
};

// Compares addresses without reading the object, so a test can ask about a pointer that has
// already been deleted.
bool IsLive(const RefCount* object) {
  const auto& live = RefCount::LiveObjects();
  return std::find(live.begin(), live.end(), object) != live.end();
}

// A load that is refused deletes the objects it made without releasing
// them: they leave the live list all the same, the others keep their order.
TEST(RefCount, ADirectDeleteLeavesTheLiveList) {
  int deaths = 0;
  Probe* a = new Probe(&deaths);
  Probe* b = new Probe(&deaths);
  Probe* c = new Probe(&deaths);
  delete b;
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(IsLive(b));
  const auto& live = RefCount::LiveObjects();
  const auto at = std::find(live.begin(), live.end(), a);
  ASSERT_NE(at, live.end());
  // Checked before the dereference below: with b gone, c must directly follow a.
  ASSERT_NE(at + 1, live.end());
  EXPECT_EQ(*(at + 1), c);
  RefCount::Release(a, "x");
  RefCount::Release(c, "x");
  EXPECT_EQ(deaths, 3);
}

}  // namespace

TEST(RefCount, NewObjectIsCountedAndListedLast) {
  int deaths = 0;
  // Other objects may already hold references, so the tests below compare with this starting
  // value.
  int32_t total = RefCount::ReferenceTotal();
  auto* p = new Probe(&deaths);
  EXPECT_EQ(p->GetCount(), 1);
  EXPECT_EQ(p->History(), "+C");
  ASSERT_FALSE(RefCount::LiveObjects().empty());
  EXPECT_EQ(RefCount::LiveObjects().back(), p);
  EXPECT_EQ(RefCount::ReferenceTotal(), total + 1);
  RefCount::Release(p, "test");
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(RefCount::ReferenceTotal(), total);
}

TEST(RefCount, TaggedHistoryAndDeletionAtZero) {
  int deaths = 0;
  std::string lastWords;
  auto* p = new Probe(&deaths, &lastWords);
  p->AddRef("x");
  p->Unref("y");
  EXPECT_EQ(p->GetCount(), 1);
  RefCount::Release(p, "z");
  EXPECT_EQ(deaths, 1);
  // AddRef logs "+", Unref "^" and Release "-", followed by the tag. Release logs before it
  // deletes, so the destructor already sees "-z".
  EXPECT_EQ(lastWords, "+C+x^y-z");
  EXPECT_FALSE(IsLive(p));
}

TEST(RefCount, NullTagsAppendTheSignAlone) {
  int deaths = 0;
  Probe keep(&deaths);
  keep.AddRef(nullptr);
  keep.Unref(nullptr);
  keep.AddRef("a");
  // The count is 2 here, so Release leaves 1; at zero it would delete an object on the stack.
  RefCount::Release(&keep, nullptr);
  EXPECT_EQ(keep.History(), "+C+^+a-");
  EXPECT_EQ(keep.GetCount(), 1);
  EXPECT_EQ(deaths, 0);
}

TEST(RefCount, UnrefToZeroNeverDeletesAndAddRefRevives) {
  int deaths = 0;
  auto* p = new Probe(&deaths);
  // Unref lowers the count without ever deleting, so the object stays listed at zero until a
  // Release ends it.
  p->Unref("CombatEvent");
  EXPECT_EQ(p->GetCount(), 0);
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(IsLive(p));
  p->AddRef("mActiveDeck");
  EXPECT_EQ(p->GetCount(), 1);
  RefCount::Release(p, "REvents::RemoveSpent");
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(IsLive(p));
}

TEST(RefCount, ReleaseKeepsTheOrderOfTheOthers) {
  int deaths = 0;
  auto* a = new Probe(&deaths);
  auto* b = new Probe(&deaths);
  auto* c = new Probe(&deaths);
  RefCount::Release(b, "x");
  const auto& live = RefCount::LiveObjects();
  auto ia = std::find(live.begin(), live.end(), a);
  auto ic = std::find(live.begin(), live.end(), c);
  ASSERT_NE(ia, live.end());
  ASSERT_NE(ic, live.end());
  EXPECT_LT(ia, ic);
  EXPECT_FALSE(IsLive(b));
  RefCount::Release(a, "x");
  RefCount::Release(c, "x");
  EXPECT_EQ(deaths, 3);
}

TEST(RefCount, ArchiveCarriesTheCountAlone) {
  int deaths = 0;
  Probe source(&deaths);
  source.AddRef("a");
  source.AddRef("b");
  uint8_t buffer[16] = {};
  {
    SArc save(false, buffer, sizeof buffer);
    source.Serialise(save);
  }
  int32_t stored;
  std::memcpy(&stored, buffer, 4);
  // One reference from creation and two from AddRef.
  EXPECT_EQ(stored, 3);
  EXPECT_EQ(buffer[4], 0);  // four bytes, nothing more

  Probe target(&deaths);
  {
    SArc load(true, buffer, sizeof buffer);
    target.Serialise(load);
  }
  EXPECT_EQ(target.GetCount(), 3);
  // Loading replaces the count but logs nothing, so the history still shows creation alone.
  EXPECT_EQ(target.History(), "+C");
  // Two releases bring the source from 3 to 1, short of the deletion at zero.
  RefCount::Release(&source, "x");
  RefCount::Release(&source, "y");
  target.Unref("x");
  target.Unref("y");
}

// A count the file makes up (one AddRef from overflowing, or below zero)
// refuses the archive and leaves the object's own count.
TEST(RefCount, ACountNoHolderSetRefusesTheArchive) {
  int deaths = 0;
  // The middle value is the first one past the limit, so it pins the boundary itself.
  for (const int32_t hostile : {int32_t{0x7FFFFFFF}, RefCount::kMaxSavedCount + 1, int32_t{-1}}) {
    uint8_t buffer[4];
    std::memcpy(buffer, &hostile, 4);
    Probe target(&deaths);
    SArc load(true, buffer, sizeof buffer);
    target.Serialise(load);
    EXPECT_TRUE(load.Failed()) << hostile;
    EXPECT_EQ(target.GetCount(), 1) << hostile;
    // The refused load left the count at 1; Unref takes it to zero without deleting the stack
    // object.
    target.Unref("x");
  }
}
