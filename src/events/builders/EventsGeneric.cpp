/*
 * Builds ready-made message stubs for combat warnings, notices and groundsite claims. Two local
 * helpers set the fields that a family of messages shares, and the public builders add the texts,
 * tag, cell and callback. A stub starts with one reference, which is dropped before it is
 * returned, so the caller must take its own reference to hold it. The builder object itself has no
 * data; a plain pointer here records which one is in force.
 */
#include "events/builders/EventsGeneric.h"

#include "events/builders/ChoiceCallbacks.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "events/story/SpeakerPortraits.h"

namespace {

// Not owned: setting another pointer deletes nothing, and readers get null until one is set.
EventsGeneric* gBuilders = nullptr;


// A combat warning: "ENGAGE!", the "STATUS" tag, the result form, shown at
// once, the combat choice and icon.
EventStub* Combat(const std::string& title, const std::string& body, int32_t cell) {
  // The portrait is looked up now and stored as a number, so a later change of the portrait table
  // does not reach a stub already built.
  auto* stub = new EventStub(SpeakerPortrait(3, 1), title, body, "ENGAGE!");
  stub->mTagText = "STATUS";
  stub->mForm = kFormResult;
  stub->mShowAtOnce = true;
  stub->mOnChoice = &CombatChoice;
  stub->mIcon = kCombatIcon;
  stub->mCell = cell;
  // Takes back the constructor's reference without deleting the stub. Callers of this helper must
  // not Unref again, unlike those of Announcement.
  stub->Unref("CombatEvent");
  return stub;
}

// An announcement with "Continue" that closes the panel.
EventStub* Announcement(int32_t speaker, const std::string& title, const std::string& body) {
  // The stub leaves here still holding its first reference. Each caller drops it under its own
  // name, after any further fields are set.
  auto* stub = new EventStub(speaker, title, body, "Continue");
  stub->mOnChoice = &ClosePanel;
  stub->mCell = -1;
  return stub;
}

// Ordered by kind, starting at kind 2, since the lookup is by position. A new row needs the range
// test in FindClaimText widened with it.
constexpr ClaimText kClaims[] = {
    {6, "GROUNDSITE: WAREHOUSE",
     "Captain, this bunker is an operational warehouse with an active power source. We can set up an away base here "
     "and salvage resources for many months.\n\n[+2 Crew Jobs, +Monthly Basic Resources]"},
    {4, "GROUNDSITE: AUTO-FACTORY",
     "Great news Captain! We have discovered a functional Auto-Factory beneath this bunker with a viable power source. "
     "With a skeleton crew this site will produce a supply of rare resources.\n\n[+2 Crew Jobs, +Monthly Advanced "
     "Resources]"},
    {4, "GROUNDSITE: HYDROPONICS",
     "Our squad has discovered a large hydroponics chamber underground at this site with an active power station. We "
     "can deploy a couple of maintenance crew and draw a regular supply of food and bio materials.\n[+2 Crew Jobs, "
     "+Monthly Food + Bio Resources]"},
    {5, "GROUNDSITE: ARCOLOGY",
     "Captain, an impressive discovery, an ancient vault of digital archives - and it is still operational! Send a "
     "couple of researchers to manage the archology and we can give this site the time it deserves.\n[+2 Research "
     "Jobs, +Monthly Research Bonus]"},
};

}  // namespace

int32_t SpeakerPortrait(int32_t row, int32_t column) { return PortraitIndex(row, column); }

EventsGeneric* GetEventsGeneric() { return gBuilders; }
void SetEventsGeneric(EventsGeneric* builders) { gBuilders = builders; }

// The range test comes before the subtraction is used as an index: kind 2 gives row 0, kind 5
// gives row 3, and kinds 1 and 6 give null.
const ClaimText* FindClaimText(int32_t kind) {
  if (kind < 2 || kind > 5) return nullptr;
  return &kClaims[kind - 2];
}

// Mission notes replace the approach sentence entirely. Without them, a type name "Bunker" and a
// label "C4" give "Our landing craft nears the mission objective at Bunker C4." The warning
// follows after a blank line in both cases.
std::string ArrivalText(const ArrivalSite& site) {
  std::string text = !site.missionNotes.empty()
                         ? site.missionNotes
                         : "Our landing craft nears the mission objective at " + site.siteTypeName + " " +
                               site.gridLabel + ".";
  return text + "\n\nHostile forces have been spotted, prepare to engage!";
}

EventStub* EventsGeneric::Simple(int32_t speaker, const std::string& title, const std::string& body) const {
  EventStub* stub = Announcement(speaker, title, body);
  stub->mTagText = "INFO";
  stub->Unref("EventsGeneric::Simple");
  return stub;
}

// An unknown kind returns null before anything is allocated, so callers must test the result
// before queueing it.
EventStub* EventsGeneric::ClaimSite(int32_t kind, int32_t landerTargetCell) const {
  const ClaimText* text = FindClaimText(kind);
  if (!text) return nullptr;
  auto* stub = new EventStub(SpeakerPortrait(text->speakerRow, 1), text->title, text->body, "Claim Groundsite!");
  stub->mTagText = "CLAIM";
  stub->mForm = kFormResult;
  // Taken from the table by position: slot 5 is EndBattleRecord, which sets the battle state to -1
  // whatever the choice. Reordering the table would change what a claim does.
  stub->mOnChoice = ChoiceCallbacks()[5];
  stub->mCell = landerTargetCell;
  stub->Unref("EventsGeneric::ClaimSite");
  return stub;
}

EventStub* MakeInterceptEvent() {
  // Cell -1 ties the warning to no map cell, as in the other combat warnings that take no cell
  // argument.
  return Combat("Aerial Intercept",
                "Our lander is under attack!\n\nDestroy the hostiles to approach the main objective.", -1);
}

EventStub* MakeEngageEvent() {
  // The stinger is triggered while the stub is being built, not when it is shown, so calling this
  // builder has an effect even if the stub is then dropped.
  EventLinkStinger(1);
  return Combat("Ormhold Under Attack!", "", -1);
}

EventStub* MakeBaseDefenceEvent(int32_t cell, const ArrivalSite& site) {
  // The raid flag changes the title alone; the body comes from the same site data either way.
  return Combat(site.raid ? "Ormhold Defense" : "Ground Combat", ArrivalText(site), cell);
}

EventStub* MakeCustomBattleEvent() {
  EventLinkStinger(1);
  return Combat("Custom Battle", "Some kind of battle here!\n\nDestroy the hostiles!", -1);
}

EventStub* MakeOrmholdLaunchEvent() {
  EventStub* stub = Announcement(
      SpeakerPortrait(5, 1), "Buried Ormhold",
      "There is an ancient structure buried in the desert here.\n\nOur ship's comms array has lit up and is "
      "resonating with the core of the buried device.\n\nWhoever sent the Interstellar Gift led us to find this "
      "place, and gave us the key to wake it.\n\nOh... Captain you will want to see this!");
  stub->Unref("OrmholdLaunchEvent");
  return stub;
}

EventStub* MakeCryoBatchEvent() {
  EventStub* stub = Announcement(
      SpeakerPortrait(2, 1), "New Cryo Cluster Online",
      "The Ormhold has brought a small group of personnel out of deep cryo stasis.\n\nYou can now wake them up to "
      "join your crew or leave them in light cryo sleep until you are ready for them.");
  stub->Unref("CryoBatchEvent");
  return stub;
}
