// Event messages: the stub's fields and choice, the listener registry, and
// the save form that stores a shared message once, with hostile forms
// refused before anything is made live.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/files/SArc.h"
#include "events/builders/ChoiceCallbacks.h"
#include "events/messages/EventCard.h"
#include "events/messages/EventStub.h"
#include "events/messages/IMessage.h"
#include "events/messages/MessageArchive.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A stub with a distinct value in every saved field.
EventStub* MakeStub(const std::string& title) {
  auto* stub = new EventStub(7, title, "Body of " + title, nullptr, "Second");
  stub->Unref("test builder");
  stub->mTagText = "STATUS";
  stub->mIcon = 361;
  stub->mCell = 42;
  stub->mShowAtOnce = true;
  stub->mForm = kFormResult;
  stub->mOnChoice = &InterceptClosed;
  stub->mName = "named";
  stub->mDueDay = 12;
  stub->mDelay = 1.5f;
  stub->mPos = {3.0f, 4.0f};
  stub->mSmoothPos = {5.0f, 6.0f};
  stub->mPage = 2;
  stub->mFurthestPage = 3;
  stub->mSeen = true;
  return stub;
}

// Two holders, each a vector of messages, written into one archive.
Bytes SaveHolders(std::vector<EventMessage*> a, std::vector<EventMessage*> b) {
  Bytes bytes(1 << 14);
  SArc arc(false, bytes.data(), bytes.size());
  SerialiseMessageVector(arc, a, nullptr);
  SerialiseMessageVector(arc, b, nullptr);
  EXPECT_FALSE(arc.Failed());
  bytes.resize(arc.Cursor());
  return bytes;
}

// Reads two holders back; false when the archive failed or bytes were left.
bool LoadHolders(Bytes bytes, MessageLoad& load, std::vector<EventMessage*>& a, std::vector<EventMessage*>& b) {
  SArc arc(true, bytes.data(), bytes.size());
  SerialiseMessageVector(arc, a, &load);
  SerialiseMessageVector(arc, b, &load);
  return !arc.Failed() && arc.Remaining() == 0 && load.CountsMatch();
}

void PutInt(Bytes& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
void PutFloat(Bytes& bytes, size_t at, float value) { std::memcpy(bytes.data() + at, &value, 4); }

// Offsets in the bytes of one vector holding one stub saved first.
constexpr size_t kFirstKind = 4 + 1;       // after the count and "first"
constexpr size_t kFirstId = kFirstKind + 4;
constexpr size_t kFirstBody = kFirstId + 4;  // the count of the body
// The body: count, seen, page, furthest, resolved, reviewed, leaving, spare, name ("named").
constexpr size_t kDelayAt = kFirstBody + 4 + 1 + 4 + 4 + 1 + 1 + 1 + 4 + (4 + 5) + 4 + 8 + 8 + 4 + 4 + 4;

TEST(EventMessageTest, AStubTakesItsLabelsAndDefaults) {
  EventStub stub(3, "Title", "Body", nullptr, "Only the second");
  EXPECT_EQ(stub.ChoiceCount(), 2);
  EXPECT_EQ(stub.ChoiceLabel(0), "");
  EXPECT_EQ(stub.ChoiceLabel(1), "Only the second");
  EXPECT_EQ(stub.ChoiceLabel(3), "");
  EXPECT_EQ(stub.Tag(), "MESSAGE");
  stub.mTagText = "CLAIM";
  EXPECT_EQ(stub.Tag(), "CLAIM");
  EXPECT_EQ(stub.Form(), kFormChat);
  EXPECT_EQ(stub.Icon(0), -1);
  EXPECT_EQ(stub.Kind(), 15);
  EXPECT_EQ(EventStub(0, "t", "b").ChoiceCount(), 0);
  EXPECT_EQ(EventStub(0, "t", "b", "a", "b", "c").ChoiceCount(), 3);
  EventCard card;
  EXPECT_EQ(card.Kind(), 14);
  EXPECT_GE(card.Speaker(), 0);
  EXPECT_LT(card.Speaker(), 30);
  EXPECT_EQ(card.Speaker(), card.Speaker());
  const char* forms[] = {"LONG", "CHAT", "RESULT", "CUTSCENE_DIALOG", "CUTSCENE_NARRATION", "CUTSCENE_NARRATION_HEAD",
                         "CUTSCENE_FINAL"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(MessageFormName(i), forms[i]);
  EXPECT_EQ(MessageFormName(7), "");
}

// A listener that drops the stub's only holder from inside its choice.
class DroppingListener : public IMessage {
 public:
  void OnChoice(int32_t choice) override {
    mChoice = choice;
    mCountInside = mStub->GetCount();
    RefCount::Release(mStub, "holder");
  }
  bool Resolved(bool) override { return true; }
  int32_t Icon(int32_t flag) override { return 500 + flag; }
  EventStub* mStub = nullptr;
  int32_t mChoice = 99, mCountInside = 0;
};

TEST(EventMessageTest, AStubOutlivesAChoiceThatDropsItsLastHolder) {
  const int32_t live = LiveMessageCount;
  DroppingListener listener;
  auto* stub = new EventStub(0, "t", "b", "OK");
  stub->Unref("builder");
  stub->AddRef("holder");
  stub->mListener = &listener;
  listener.mStub = stub;
  EXPECT_TRUE(stub->IsResolved());
  EXPECT_EQ(stub->Icon(2), 502);
  stub->OnChoice(-1);  // the page closed without a choice
  EXPECT_EQ(listener.mChoice, -1);
  EXPECT_EQ(listener.mCountInside, 2);  // the holder and the stub's own hold
  EXPECT_EQ(LiveMessageCount, live);    // deleted once the choice returned
}

TEST(EventMessageTest, ASharedMessageIsStoredOnceAndComesBackShared) {
  const int32_t live = LiveMessageCount;
  EventStub* shared = MakeStub("Shared");
  shared->AddRef("mRegister");
  shared->AddRef("mInPlay");
  EventStub* alone = MakeStub("Alone");
  alone->AddRef("mRegister");
  const Bytes once = SaveHolders({shared}, {});
  const Bytes twice = SaveHolders({shared, alone}, {shared});
  // The second mention of the shared stub is "first" false and its identity.
  const Bytes aloneOnly = SaveHolders({alone}, {});
  EXPECT_EQ(twice.size(), once.size() + aloneOnly.size() - 2 * 4 + (1 + 4));  // one pair of counts
  EXPECT_EQ(twice[twice.size() - 5], 0);  // "first" false

  {
    MessageLoad load;
    std::vector<EventMessage*> a, b;
    ASSERT_TRUE(LoadHolders(twice, load, a, b));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_NE(a[0], a[1]);
    EXPECT_EQ(load.Size(), 2u);
    EXPECT_EQ(a[0]->GetCount(), 2);  // as saved: no reference added
    EXPECT_EQ(a[1]->GetCount(), 1);
    auto* stub = dynamic_cast<EventStub*>(a[0]);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->mTitle, "Shared");
    EXPECT_EQ(stub->mBody, "Body of Shared");
    EXPECT_EQ(stub->mChoiceCount, 2);
    EXPECT_EQ(stub->mChoices[1], "Second");
    EXPECT_EQ(stub->mTagText, "STATUS");
    EXPECT_EQ(stub->mSpeaker, 7);
    EXPECT_EQ(stub->mIcon, 361);
    EXPECT_EQ(stub->mCell, 42);
    EXPECT_TRUE(stub->mShowAtOnce);
    EXPECT_EQ(stub->mForm, kFormResult);
    EXPECT_EQ(stub->mOnChoice, &InterceptClosed);
    EXPECT_EQ(stub->mName, "named");
    EXPECT_EQ(stub->mDueDay, 12);
    EXPECT_EQ(stub->mDelay, 1.5f);
    EXPECT_EQ(stub->mPos.y, 4.0f);
    EXPECT_EQ(stub->mSmoothPos.x, 5.0f);
    EXPECT_EQ(stub->mPage, 2);
    EXPECT_EQ(stub->mFurthestPage, 3);
    EXPECT_TRUE(stub->mSeen);
    EXPECT_EQ(LiveMessageCount, live + 4);
  }
  // A load the game did not take deletes what it read.
  EXPECT_EQ(LiveMessageCount, live + 2);
  RefCount::Release(shared, "mInPlay");
  RefCount::Release(shared, "mRegister");
  RefCount::Release(alone, "mRegister");
  EXPECT_EQ(LiveMessageCount, live);
}

TEST(EventMessageTest, TheSecondEntryOfEndBattleRecordSavesAsTheFirst) {
  EXPECT_EQ(ChoiceCallbacks()[5], ChoiceCallbacks()[2]);
  EXPECT_EQ(ChoiceCallbackIndex(&EndBattleRecord), 2);
  EXPECT_EQ(ChoiceCallbackIndex(&ClosePanel), 6);
  EXPECT_EQ(ChoiceCallbackIndex(&CombatChoice), 0);
  EXPECT_EQ(ChoiceCallbackIndex(nullptr), -1);
}

TEST(EventMessageTest, HostileMessageFormsAreRefusedAndLeaveNothing) {
  DroppingListener listener;
  auto listenerGone = std::make_unique<DroppingListener>();
  const int32_t goneIndex = listenerGone->mIndex;
  listenerGone.reset();

  EventStub* stub = MakeStub("Hostile");
  stub->AddRef("mRegister");
  stub->mListener = &listener;
  const Bytes good = SaveHolders({stub}, {});
  // The callback and the listener are the last two ints of the stub, the
  // form before them; the empty second holder's count follows.
  const size_t end = good.size() - 4;
  const size_t listenerAt = end - 4, callbackAt = end - 8, formAt = end - 12;
  // The choice count follows the body's speaker.
  const size_t choiceCountAt = kDelayAt + 4 + 4;

  struct Case {
    const char* name;
    Bytes bytes;
  };
  std::vector<Case> cases;
  EventStub* other = nullptr;
  auto with = [&](const char* name, auto change) {
    Bytes b = good;
    change(b);
    cases.push_back({name, b});
  };
  with("kind 99", [&](Bytes& b) { PutInt(b, kFirstKind, 99); });
  with("kind 16, a stub's body read as a story card", [&](Bytes& b) { PutInt(b, kFirstKind, 16); });
  with("an inflated vector count", [&](Bytes& b) { PutInt(b, 0, 3); });
  with("a count past the int", [&](Bytes& b) { PutInt(b, 0, std::numeric_limits<int32_t>::max()); });
  with("an inflated name length", [&](Bytes& b) { PutInt(b, kFirstBody + 4 + 1 + 4 + 4 + 1 + 1 + 1 + 4, 4000); });
  with("a delay that is no number", [&](Bytes& b) { PutFloat(b, kDelayAt, std::nanf("")); });
  with("four choices", [&](Bytes& b) { PutInt(b, choiceCountAt, 4); });
  with("form 7", [&](Bytes& b) { PutInt(b, formAt, 7); });
  with("callback 7", [&](Bytes& b) { PutInt(b, callbackAt, 7); });
  with("a count below its holders", [&](Bytes& b) { PutInt(b, kFirstBody, 0); });
  with("a count above its holders", [&](Bytes& b) { PutInt(b, kFirstBody, 2); });
  with("the zero identity", [&](Bytes& b) { PutInt(b, kFirstId, 0); });
  {
    // A back reference to an identity the file never gave.
    Bytes b(good.begin(), good.begin() + 4);
    PutInt(b, 0, 1);
    b.push_back(0);
    const Bytes id = {0x05, 0x00, 0x00, 0x2b};
    b.insert(b.end(), id.begin(), id.end());
    b.insert(b.end(), {0, 0, 0, 0});
    cases.push_back({"a back reference to nothing", b});
  }
  {
    // The same identity given to two bodies.
    other = MakeStub("Other");
    other->AddRef("mRegister");
    Bytes b = SaveHolders({stub, other}, {});
    const size_t second = good.size() - 4;
    std::memcpy(b.data() + second + 1 + 4, good.data() + kFirstId, 4);
    cases.push_back({"one identity for two bodies", b});
  }

  const int32_t live = LiveMessageCount;
  {
    // The unchanged bytes load.
    MessageLoad load;
    std::vector<EventMessage*> a, b;
    ASSERT_TRUE(LoadHolders(good, load, a, b));
    EXPECT_EQ(dynamic_cast<EventStub*>(a[0])->mListener, &listener);
  }
  // A listener place past the registry, or of a listener destroyed since,
  // loads as a stub without a listener.
  for (const int32_t place : {int32_t{1} << 20, goneIndex}) {
    Bytes b = good;
    PutInt(b, listenerAt, place);
    MessageLoad load;
    std::vector<EventMessage*> a, none;
    ASSERT_TRUE(LoadHolders(b, load, a, none)) << place;
    ASSERT_EQ(a.size(), 1u);
    const auto* loaded = dynamic_cast<EventStub*>(a[0]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mListener, nullptr) << place;
    EXPECT_EQ(loaded->mTitle, "Hostile");
  }
  for (const Case& c : cases) {
    MessageLoad load;
    std::vector<EventMessage*> a, b;
    EXPECT_FALSE(LoadHolders(c.bytes, load, a, b)) << c.name;
  }
  EXPECT_EQ(LiveMessageCount, live) << "every message a refused load made is deleted";
  RefCount::Release(stub, "mRegister");
  RefCount::Release(other, "mRegister");
}

TEST(EventMessageTest, AHeldMessageKeepsItsSavedCountAndRecordsItsHolder) {
  EventStub* stub = MakeStub("Held");
  stub->AddRef("mCur");
  HeldMessage holder{stub, "mCur"};
  Bytes bytes(4096);
  {
    SArc arc(false, bytes.data(), bytes.size());
    SerialiseHeldMessage(arc, holder, nullptr);
    ASSERT_FALSE(arc.Failed());
    bytes.resize(arc.Cursor());
  }
  MessageLoad load;
  HeldMessage loaded{nullptr, "mCur"};
  SArc arc(true, bytes.data(), bytes.size());
  SerialiseHeldMessage(arc, loaded, &load);
  ASSERT_FALSE(arc.Failed());
  ASSERT_NE(loaded.message, nullptr);
  EXPECT_NE(loaded.message, stub);
  EXPECT_EQ(loaded.message->GetCount(), 1);
  EXPECT_NE(loaded.message->History().find("+mCur^operator&"), std::string::npos);
  RefCount::Release(stub, "mCur");
}

// A card's leave from the file: from 0 to a card sent off at once (2) it
// loads as saved, further gone it loads as that card, and below 0 (no card
// leaves backwards) it is refused. A leaving card flies on to 2 and stops
// there, so its position stays on the screen's scale.
TEST(EventMessageTest, ACardsLeaveLoadsWithinWhatTheStackUses) {
  struct Case {
    float saved;
    bool loads;
    float loaded;
  };
  const Case cases[] = {{0.0f, true, 0.0f},   {0.75f, true, 0.75f}, {2.0f, true, 2.0f},
                        {2.5f, true, 2.0f},   {3e38f, true, 2.0f},  {-0.25f, false, 0.0f},
                        {-3e38f, false, 0.0f}};
  for (const Case& c : cases) {
    EventStub* stub = MakeStub("Leaving");
    stub->AddRef("mInPlay");
    stub->mLeaving = true;
    stub->mLeave = c.saved;
    const Bytes bytes = SaveHolders({stub}, {});
    RefCount::Release(stub, "mInPlay");
    MessageLoad load;
    std::vector<EventMessage*> a, b;
    ASSERT_EQ(LoadHolders(bytes, load, a, b), c.loads) << c.saved;
    if (!c.loads) continue;
    EXPECT_EQ(a[0]->mLeave, c.loaded) << c.saved;
    a[0]->Fly(0.5f, 10.0f, 20.0f);
    EXPECT_EQ(a[0]->mLeave, std::min(c.loaded + 1.0f, 2.0f)) << c.saved;
    EXPECT_TRUE(std::isfinite(a[0]->mPos.x)) << c.saved;
    EXPECT_LE(a[0]->mPos.x, 64.0f * 4.0f + 10.0f + 24.0f) << c.saved;
  }
}

// A saved list of messages (a scheduler queue, the cards in play, a pile of
// the deck) holds at most 4096: that many load, one more is refused.
TEST(EventMessageTest, ASavedListHoldsAtMostTheMessagesACampaignMakes) {
  for (const int32_t count : {4096, 4097}) {
    std::vector<EventMessage*> list;
    for (int32_t i = 0; i < count; ++i) {
      auto* stub = new EventStub(0, "Stub", "");
      stub->Unref("test builder");
      stub->AddRef("mRegister");
      list.push_back(stub);
    }
    Bytes bytes(size_t(count) * 256);
    {
      SArc arc(false, bytes.data(), bytes.size());
      SerialiseMessageVector(arc, list, nullptr);
      ASSERT_FALSE(arc.Failed());
      bytes.resize(arc.Cursor());
    }
    MessageLoad load;
    std::vector<EventMessage*> loaded;
    SArc arc(true, bytes.data(), bytes.size());
    SerialiseMessageVector(arc, loaded, &load);
    EXPECT_EQ(!arc.Failed() && arc.Remaining() == 0, count == 4096) << count;
    for (EventMessage* m : list) RefCount::Release(m, "mRegister");
  }
}

}  // namespace
