/*
 * Provides a fixed set of example messages and a cursor that walks round them. The texts sit in a
 * constant table; the first request turns every row into a stub, and later requests return the
 * same objects. Stepping moves the cursor, dates the chosen stub and returns it. Callers share
 * these stubs, so a change made to one shows the next time it comes round.
 */
#include "events/deck/SampleMessages.h"

#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

// One row of the table: the speaker's place in the portrait table, then the texts in the order the
// stub's constructor takes them.
struct Sample {
  int32_t row, column;
  const char* title;
  const char* body;
  const char* choice1;
  const char* choice2;
};

// The array size is fixed by kSampleMessages. Extra rows would not compile, but missing ones
// would, leaving null text pointers for the stub constructor, so change the constant and the rows
// together.
constexpr Sample kSamples[kSampleMessages] = {
    {2, 1, "The Plague",
     "Sir, I received a number of disturbingly similar medical reports coming from the clinics, all within the last "
     "two days. Fever, a grey rash along the forearms and a cough that does not answer to any of our usual "
     "treatments.\n\nSo far eleven crew are confined to their bunks. I can contain it with the medical staff alone, "
     "but if research joins us we may find the cause before it spreads to the lower decks. That would take them off "
     "their current work for a while.",
     "Assign Medical + Research", "Only assign Medical"},
    {3, 1, "The Dragon Hunter",
     "Sir, one of my security teams received concerning reports from concerned civilians of suspicious noises coming "
     "from the lower levels. We went down to look and found a locked storage bay with light under the door.\n\nInside "
     "was one of the cryo technicians, wide awake, sitting at a table covered in hand-drawn maps, dice and little "
     "painted figures. He has been running a game for a dozen off-shift crew every night for weeks, and they were in "
     "the middle of what they call the final hunt. He swears it is harmless and that it keeps people sane.\n\nHe "
     "refuses to say who gave him the bay key. He says he will tell us if one of our soldiers sits down and plays a "
     "round with his table. My people think he is hiding something more serious than a game. I would like your "
     "orders before this becomes a story the whole ship tells.",
     "Allow the highest-ranking soldier to play", "Attempt brute force interrogation"},
    {0, 1, "Prohibition",
     "Commander, after completing my weekly productivity review, I found that total recorded hours worked was 14% "
     "lower than the same week last month.\n\nThe cause is not hard to find. Someone has built a still out of spare "
     "coolant lines in the hydroponics annex, and its product is now the most traded item aboard. Morale is high, "
     "attendance is not. Two shifts in the engine spaces started late this week, and one maintenance drone was "
     "programmed to sing.\n\nWe can ban alcohol outright and confiscate the equipment, or look for a way to keep "
     "people happy without losing a seventh of our working hours.",
     "Ban alcohol", "Identify alternative solutions"},
    {6, 1, "The '07'ers",
     "Boss, got another suicide squad for ya.\n\nSeven of the old salvage hands, the ones who came up through the "
     "'07 storm season, want to take a crawler out to the wreck field east of our track. They reckon there is a "
     "whole reactor core sitting in the sand out there, untouched, and they want to bring it home before the next "
     "front buries it again.\n\nThey have fuel, a rig and more nerve than sense. What they do not have is cover. "
     "The field has not been swept and we have seen movement out there twice this month. If you say yes they go "
     "tonight. If you say no they will grumble for a week and then ask again.",
     "Allow and fund the expedition", "Deny the expedition until area is secure"},
    {3, 1, "Drifter",
     "Sir, something massive is heading in our direction, initial scans point to it being a city, and not one of "
     "ours.\n\nIt rides the same storm band we do, a little lower and a lot slower, and it answers no hail. Its "
     "lights are on. Our sensors count heat on a handful of decks and nothing at all on the rest.\n\nAt this speed it "
     "crosses our path in six hours. We could put a boarding party on it while it passes and find out who, or what, "
     "is still aboard. Or we can bring it down before it comes any closer. Whatever we choose, we must choose soon.",
     "Send a boarding party", "Destroy the city"},
};

}  // namespace

const std::array<EventStub*, kSampleMessages>& SampleEventStubs() {
  // The initialiser runs once, on the first call. That call also fixes the portraits, because
  // SpeakerPortrait is evaluated here and not when a sample is shown, so the portrait table should
  // be in force by then.
  static const std::array<EventStub*, kSampleMessages> stubs = [] {
    // Value-initialised, so each slot is null until the loop fills it.
    std::array<EventStub*, kSampleMessages> made{};
    for (int32_t i = 0; i < kSampleMessages; ++i) {
      const Sample& s = kSamples[i];
      // Held for the whole run: the first reference is the table's.
      made[static_cast<size_t>(i)] =
          new EventStub(SpeakerPortrait(s.row, s.column), s.title, s.body, s.choice1, s.choice2);
    }
    // No Unref follows, unlike in the message builders. The constructor's reference stays with the
    // table, so a holder that adds and releases its own reference cannot bring a sample to zero.
    return made;
  }();
  return stubs;
}

EventStub* StepSamplePreview(int button) {
  // Kept between calls and never reset, so reopening the preview carries on from the last sample
  // shown. Because the step comes before the lookup, the first forward call gives sample 1, and
  // sample 0 appears after a full round.
  static int32_t index = 0;
  // Adding the count before the modulo keeps the value from going negative, as % in C++ keeps the
  // sign of the left side. Stepping back from 0 gives (0 - 1 + 5) % 5 = 4, and forward from 4
  // gives (4 + 1 + 5) % 5 = 0.
  index = (index + (button == 1 ? -1 : 1) + kSampleMessages) % kSampleMessages;
  EventStub* sample = SampleEventStubs()[static_cast<size_t>(index)];
  // The stubs outlive the day they were built on, so the day is refreshed at each step; otherwise
  // a sample would keep an old date.
  sample->mDueDay = GameCalendar::Get().GetDay();
  return sample;
}
