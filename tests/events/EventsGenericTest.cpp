// The generic event builders: every stub's texts and fields as one table,
// the four groundsite claims, the arrival text, and the hand-over at count 0
// under the builder's tag.

#include <gtest/gtest.h>

#include <string>

#include "events/builders/ChoiceCallbacks.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"

namespace {

// Calls each generic event builder and checks the stub it returns, field by field, against literal
// expected values. The first test walks a table of rows through a plain function pointer, so
// builders that need arguments are wrapped in small functions, and a callback installed in the
// event links counts stinger requests in two file-level variables. The second test checks the
// groundsite claims for kinds 2 to 5, the refusal of other kinds and the default cell. Stubs come
// back with a count of 0, so each loop deletes its own stub once the checks are done.
struct Expected {
  const char* builder;
  EventStub* (*make)();
  const char* title;
  const char* body;
  const char* choice;
  const char* tag;  // as EventMessage::Tag gives it
  int32_t form;
  bool showAtOnce;
  // Position that ChoiceCallbackIndex gives for the stub's choice function, so the table can hold
  // a number instead of a pointer: 0 in the combat rows, 6 in the others.
  int32_t callback;
  int32_t icon;
  // Stays -1 unless the wrapper passes a cell, as with 57 and 8 below.
  int32_t cell;
  // Only the tail of the expected history; the check puts "+C^" in front of it.
  const char* builderTag;
  // Number of queueStinger calls expected while the builder runs; when it is not 0 the last cue
  // must also be 1.
  int stingers;
};

// At file level because the callback that writes them captures nothing.
int gStingers = 0;
int gLastCue = 0;

EventStub* Simple() { return EventsGeneric().Simple(4, "Storm Season", "The winds rise over the southern wastes."); }
// The type name and grid label end up joined by a space in the body, as "Relay Station K-12".
EventStub* Defence() {
  ArrivalSite site;
  site.siteTypeName = "Relay Station";
  site.gridLabel = "K-12";
  return MakeBaseDefenceEvent(57, site);
}
// With the raid flag set, the title becomes "Ormhold Defense" and the mission notes take the place
// of the landing craft sentence.
EventStub* Raid() {
  ArrivalSite site;
  site.missionNotes = "Raiders close on the lower decks.";
  site.raid = true;
  return MakeBaseDefenceEvent(8, site);
}

TEST(EventsGenericTest, EachBuilderMakesItsStub) {
  EventLinks links;
  links.queueStinger = [](int cue) {
    ++gStingers;
    gLastCue = cue;
  };
  // Must come before the loop, since the builders request their stingers while they run.
  SetEventLinks(links);
  const Expected table[] = {
      {"intercept", &MakeInterceptEvent, "Aerial Intercept",
       "Our lander is under attack!\n\nDestroy the hostiles to approach the main objective.", "ENGAGE!", "STATUS", 2,
       true, 0, 361, -1, "CombatEvent", 0},
      {"engage", &MakeEngageEvent, "Ormhold Under Attack!", "", "ENGAGE!", "STATUS", 2, true, 0, 361, -1,
       "CombatEvent", 1},
      {"ground combat", &Defence, "Ground Combat",
       "Our landing craft nears the mission objective at Relay Station K-12.\n\nHostile forces have been spotted, "
       "prepare to engage!",
       "ENGAGE!", "STATUS", 2, true, 0, 361, 57, "CombatEvent", 0},
      {"raid", &Raid, "Ormhold Defense",
       "Raiders close on the lower decks.\n\nHostile forces have been spotted, prepare to engage!", "ENGAGE!", "STATUS",
       2, true, 0, 361, 8, "CombatEvent", 0},
      {"custom battle", &MakeCustomBattleEvent, "Custom Battle", "Some kind of battle here!\n\nDestroy the hostiles!",
       "ENGAGE!", "STATUS", 2, true, 0, 361, -1, "CombatEvent", 1},
      {"simple", &Simple, "Storm Season", "The winds rise over the southern wastes.", "Continue", "INFO", 1, false, 6,
       -1, -1, "EventsGeneric::Simple", 0},
      {"launch", &MakeOrmholdLaunchEvent, "Buried Ormhold",
       "There is an ancient structure buried in the desert here.\n\nOur ship's comms array has lit up and is "
       "resonating with the core of the buried device.\n\nWhoever sent the Interstellar Gift led us to find this "
       "place, and gave us the key to wake it.\n\nOh... Captain you will want to see this!",
       "Continue", "MESSAGE", 1, false, 6, -1, -1, "OrmholdLaunchEvent", 0},
      {"cryo", &MakeCryoBatchEvent, "New Cryo Cluster Online",
       "The Ormhold has brought a small group of personnel out of deep cryo stasis.\n\nYou can now wake them up to "
       "join your crew or leave them in light cryo sleep until you are ready for them.",
       "Continue", "MESSAGE", 1, false, 6, -1, -1, "CryoBatchEvent", 0},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.builder);
    // Reset for each row, so a stinger or cue from an earlier builder cannot satisfy this row's
    // checks.
    gStingers = 0;
    gLastCue = 0;
    EventStub* stub = e.make();
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->Title(), e.title);
    EXPECT_EQ(stub->Body(), e.body);
    EXPECT_EQ(stub->ChoiceCount(), 1);
    EXPECT_EQ(stub->ChoiceLabel(0), e.choice);
    EXPECT_EQ(stub->Tag(), e.tag);
    EXPECT_EQ(stub->Form(), e.form);
    EXPECT_EQ(stub->ShowAtOnce(), e.showAtOnce);
    EXPECT_EQ(ChoiceCallbackIndex(stub->mOnChoice), e.callback);
    EXPECT_EQ(stub->Icon(0), e.icon);
    EXPECT_EQ(stub->mCell, e.cell);
    EXPECT_EQ(stub->GetCount(), 0);
    EXPECT_EQ(stub->History(), std::string("+C^") + e.builderTag);
    EXPECT_EQ(gStingers, e.stingers);
    if (e.stingers) EXPECT_EQ(gLastCue, 1);
    delete stub;  // no holder took it
  }
  // Takes the counting callback out again, so that later tests do not run with it.
  SetEventLinks({});
}

TEST(EventsGenericTest, TheFourGroundsiteClaims) {
  struct Claim {
    int32_t kind, row;
    const char* title;
    const char* bodyStart;
    const char* bodyEnd;
  };
  const Claim claims[] = {
      {2, 6, "GROUNDSITE: WAREHOUSE", "Captain, this bunker is an operational warehouse",
       "\n\n[+2 Crew Jobs, +Monthly Basic Resources]"},
      {3, 4, "GROUNDSITE: AUTO-FACTORY", "Great news Captain! We have discovered a functional Auto-Factory",
       "\n\n[+2 Crew Jobs, +Monthly Advanced Resources]"},
      {4, 4, "GROUNDSITE: HYDROPONICS", "Our squad has discovered a large hydroponics chamber",
       "bio materials.\n[+2 Crew Jobs, +Monthly Food + Bio Resources]"},
      {5, 5, "GROUNDSITE: ARCOLOGY", "Captain, an impressive discovery, an ancient vault of digital archives",
       "the time it deserves.\n[+2 Research Jobs, +Monthly Research Bonus]"},
  };
  const EventsGeneric builders;
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.title);
    const ClaimText* text = FindClaimText(c.kind);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->speakerRow, c.row);
    EventStub* stub = builders.ClaimSite(c.kind, 300 + c.kind);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->Title(), c.title);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; a miss gives npos.
    EXPECT_EQ(stub->Body().rfind(c.bodyStart, 0), 0u);
    const std::string end = c.bodyEnd;
    // Guards the unsigned subtraction below: with a body shorter than the ending it would wrap
    // round and substr would throw.
    ASSERT_GE(stub->Body().size(), end.size());
    EXPECT_EQ(stub->Body().substr(stub->Body().size() - end.size()), end);
    EXPECT_EQ(stub->ChoiceLabel(0), "Claim Groundsite!");
    EXPECT_EQ(stub->Tag(), "CLAIM");
    EXPECT_EQ(stub->Form(), kFormResult);
    EXPECT_FALSE(stub->ShowAtOnce());
    EXPECT_EQ(stub->mOnChoice, &EndBattleRecord);  // entry 5, saved as 2
    // Each kind gets its own cell, 302 to 305, which shows that the argument reaches the stub.
    EXPECT_EQ(stub->mCell, 300 + c.kind);
    EXPECT_EQ(stub->History(), "+C^EventsGeneric::ClaimSite");
    delete stub;
  }
  // Values on both sides of the range 2 to 5, including its neighbours 1 and 6; the lookup and the
  // builder must both answer null.
  for (int32_t kind : {-1, 0, 1, 6, 99}) {
    EXPECT_EQ(FindClaimText(kind), nullptr) << kind;
    EXPECT_EQ(builders.ClaimSite(kind), nullptr) << kind;
  }
  EventStub* home = builders.ClaimSite(2);
  EXPECT_EQ(home->mCell, -1) << "the lander home";
  delete home;
}

}  // namespace
