/*
 * Turns the campaign calendar into events. MonthlyStoryHook sends month 0 to the storm and month 6
 * to the raiders, and both do nothing until the player has flag 12, which LaunchOrmhold sets. The
 * storm path picks its row of kStorms by year, harms the player at once and posts a card on the
 * main queue. The raider path warns once, with player flag 24 as its memory; after that it brings
 * the lander home, forces an encounter number on it and posts the battle on the lander queue.
 * AerialThreatName gives the names that go with those encounter numbers.
 */
#include "events/story/CalendarStory.h"

#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/SpeakerPortraits.h"
#include "strategy/base/Player.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"

namespace {

// One year's report with the harm that goes with it. YearlyStormEvent hands the three numbers to
// DamageModules, WoundCrew and WoundFirst in turn, while the body tells the player about that harm
// in words, so numbers and text have to be changed together.
struct Storm {
  const char* title;
  float moduleDamage;
  float crewHarm;
  int injured;
  const char* body;
};

// Indexed by year - 1, and the order is part of the story: the fifth row speaks of five years
// since the crash, the eighth grants two more years, the ninth a single one, and the tenth ends
// the captaincy. A row moved elsewhere would contradict the calendar.
constexpr Storm kStorms[10] = {
    {"High Winds", 0.3f, 0.0f, 0,
     "Captain, We were shaken by a high velocity weather pattern in the night, several systems were damaged - "
     "but nothing we can't repair."},
    {"Blackout", 0.0f, 0.0f, 0,
     "Something rose in the storm beneath us - and suddenly we lost power to all systems for two hours.\n\nI "
     "expect it was a freak electromagnetic flash from the storms. Hammer has reinforced the Power Core with a "
     "conductive cage to protect us in future."},
    {"Stung by Hail", 0.5f, 0.5f, 2,
     "Work was halted today during a severe hail storm - rocks of ice the size of your head crashed into the "
     "base.\n\nSadly several crew members were struck as the hail shot through the base's armor, they are "
     "being given medical support but may not be able to work again."},
    {"Black Fog", 0.0f, 0.0f, 0,
     "The Ormhold was passed by vast black stormcloud today. As we passed through, not only did it cut out the "
     "light from the sun - it muffled noise and all but blinded the crew even inside the modules.\n\nAs it "
     "moved on everything returned to normal."},
    {"Return of the Light", 0.7f, 0.6f, 3,
     "It is five years since our ship was downed by the storm on that first day on this planet.\n\nToday we "
     "were struck by the same fierce lightning - thankfully the Ormhold was not downed, but we did receive "
     "serious damage to our armor and several workers were wounded."},
    {"Night of Terrors", 0.0f, 0.7f, 4,
     "Once again the storms rose and enshrouded the Ormhold. A swirling cloud of strange purple tinged "
     "tendrils enveloped us last night.\n\nSomehow it drove the crew into a panicked frenzy and fighting broke "
     "out at all ranks. There were many injuries, several severe.\n\nBy morning the cloud had gone and the "
     "crew was quiet."},
    {"Triple Moons", 0.0f, 0.0f, 0,
     "The sunrise here is so similar to that on Earth, if not for the triple moons in the sky I could imagine "
     "I was home again...\n\nBut now I think that I am home and that Earth is the alien place."},
    {"Mutiny", 0.0f, 0.0f, 0,
     "I am sorry to say that several of the senior crew have lost patience for your command and have demanded "
     "new leadership.\n\nI have persuaded them that you are the best commander we have for this "
     "campaign...\n\nThey have agreed to allow you two more years to find a Hyperspace Catalyst and escape "
     "this planet."},
    {"Banshee Shriek", 0.8f, 0.8f, 5,
     "The winds today gusted to almost supersonic speeds in thin channels around the Ormhold.\n\nThe winds "
     "caused severe damage through resonant vibrations throughout the modules, harming crew and technology "
     "alike.\n\nAthena has suggested some simple wind break designs for the hull that will protect us in "
     "future.\n\nI am also sorry to inform you that the crew gives you a single year left to complete your "
     "campaign."},
    {"End of an Era", 0.0f, 0.0f, 0,
     "It has been ten years since planetfall.\n\nA meeting of the senior crew has agreed your time as Captain "
     "must end.\n\nYou have failed to recover the Hyperspace Catalyst and we are surrounded by "
     "enemies.\n\nHowever - while you are the only one who can lead us to the end - know that you will never "
     "achieve greatness in this lifetime."},
};

// Indexed by encounter number minus 203. MidYearAttack forces 202 + year, so year 1 fights
// encounter 203, index 0, "Noctilla Shoal", and year 9 fights 211, index 8, "Archhost of the Sky".
constexpr const char* kAerialThreats[9] = {
    "Noctilla Shoal",    "Quiver of Wyverns", "Chorus of Angels",     "Drone Swarm",          "Clamor of Harpies",
    "Wing of Drakes",    "The Dark Malevolence", "Flight of Archangels", "Archhost of the Sky",
};

void PostSimple(int32_t speaker, const std::string& title, const std::string& body) {
  // Without the builders no card is posted and the caller is not told; the harm YearlyStormEvent
  // has already done to the player stands.
  if (const EventsGeneric* builders = GetEventsGeneric())
    EventScheduler::Get().Register(EventScheduler::kMainQueue, builders->Simple(speaker, title, body));
}

}  // namespace

void MonthlyStoryHook(int year, int month) {
  if (month == 0) YearlyStormEvent(year);
  else if (month == 6) MidYearAttack(year);
}

void YearlyStormEvent(int year) {
  CPlayer& player = CPlayer::Get();
  // The year bounds keep year - 1 inside the ten rows; year 0 or 11 would read outside the table.
  if (!player.IsFlag12() || year < 1 || year > 10) return;
  // Year 5 takes index 4, "Return of the Light": 0.7 module damage, 0.6 crew harm and 3 injured.
  const Storm& storm = kStorms[year - 1];
  player.DamageModules(storm.moduleDamage);
  player.WoundCrew(storm.crewHarm);
  player.WoundFirst(storm.injured);
  PostSimple(PortraitIndex(0, 1), storm.title, storm.body);
}

void MidYearAttack(int year) {
  CPlayer& player = CPlayer::Get();
  if (!player.IsFlag12()) return;
  // The warning comes before the year test, so it is given in whatever year the first July with
  // flag 12 falls, and it uses up that July. A base launched before July of year 1 is warned then
  // and first raided in year 2, by encounter 204.
  if (!player.IsFlag(24)) {
    player.SetFlag(24);
    MakeOrmholdDefenseEvent();
    return;
  }
  // Year 10 still has its January report but no raid, since the threat names end with year 9.
  if (year <= 0 || year >= 10) return;
  // The lander comes home and the next battle is the year's raiders, fought
  // at the base.
  Lander& lander = Lander::Live();
  lander.EndTrip();
  // Written after EndTrip, so nothing that call does to the lander can overwrite the number.
  lander.mForcedEnc = year + 202;
  RWorldMap& map = RWorldMap::Get();
  map.FocusCell(map.HomeCellIndex(), true);
  EventScheduler::Get().Register(EventScheduler::kLanderQueue, MakeEngageEvent());
}

void MakeOrmholdDefenseEvent() {
  PostSimple(PortraitIndex(3, 1), "Ormhold Defense",
             "At this altitude we are safe from ground hugging enemies, but we aren't alone up here.\n\nI've "
             "tracked several small aerial units on the horizon and if we can see them, they sure as hell can "
             "see us.\n\nThe Ormhold has fairly strong armor to hold off attackers, but we need to be able to "
             "fight back.\n\nAthena had some ideas for Turrets that could mount around the Ormhold and Flight "
             "Packs to get our guys in the air. It will take some work, but it could make all the difference.");
}

// Any n outside the table gives an empty string instead of reading past the array, so callers may
// pass an encounter number minus 203 unchecked.
std::string AerialThreatName(int n) { return n >= 0 && n < 9 ? kAerialThreats[n] : std::string(); }

std::string PlanetDateLine(int n) { return "Year " + std::to_string(n + 1) + " on Planet Vadev"; }
