/*
 * Builds the cards and texts that tell the player how a battle ended. PostBattleEvent picks the
 * wording by the result, leaves story outcomes to MakeSiteOutcomeStub, and attaches the callback
 * for the player's choice. Building a card also acts on the game: it can damage the base, play a
 * score and raise a tutorial, so a second call for the same battle would repeat those effects. The
 * wound texts share one grade order, and groundsite texts are looked up by kind number.
 */
#include "events/builders/BattleOutcome.h"

#include <algorithm>

#include "events/builders/ChoiceCallbacks.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "events/story/StoryLinks.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CrewTexts.h"

namespace {

// Indexed by wound grade in the same order as the names in WoundGradeName, so the two must change
// together.
constexpr int32_t kWoundIcons[3] = {995, 356, 365};
constexpr int32_t kMedicIcon = 912;
constexpr int32_t kWinScore = 4, kLossScore = 5;

struct GroundsiteKind {
  const char* name;
  const char* text;
};
// The order is fixed by the kind numbers: the first entry is kind 2 and the last is kind 5.
constexpr GroundsiteKind kKinds[4] = {
    {"WAREHOUSE",
     "This bunker is an operational warehouse.\n\nWe can set up an away base here and salvage resources for many "
     "months.\n\n[+2 Crew Jobs, +Monthly Basic Resources]"},
    {"AUTOFAC",
     "A functional Auto-Factory.\n\nWith a skeleton crew this site will produce a supply of rare resources.\n\n[+2 "
     "Crew Jobs, +Monthly Advanced Resources]"},
    {"HYDRODOME",
     "A large hydroponics chamber.\n\nWe can deploy a couple of maintenance crew and draw a regular supply of food "
     "and bio materials.\n\n[+2 Crew Jobs, +Monthly Food + Bio Resources]"},
    {"ARCOLOGY",
     "An ancient vault of digital archives.\n\nSend a couple of researchers to manage the archology and we can give "
     "this site the time it deserves.\n\n[+2 Research Jobs, +Monthly Research Bonus]"},
};
// Kind 3 gives kKinds[1], the AUTOFAC. Null for other numbers becomes empty text in the two
// functions that expose the table.
const GroundsiteKind* Kind(int32_t kind) { return kind >= 2 && kind <= 5 ? &kKinds[kind - 2] : nullptr; }

void DamageBase(float fraction) { CPlayer::Get().DamageModules(fraction); }

std::string Place(const BattleOutcome& battle) { return battle.siteName + " " + battle.gridLabel; }

}  // namespace

const char* WoundGradeName(int32_t grade) {
  static constexpr const char* kNames[3] = {"Fatal Wounds", "Critical Wounds", "Wounded"};
  // A grade out of range gives an empty string, not null, so the result can be appended directly.
  return grade >= 0 && grade < 3 ? kNames[grade] : "";
}
const char* GroundsiteKindName(int32_t kind) { return Kind(kind) ? Kind(kind)->name : ""; }
const char* GroundsiteKindText(int32_t kind) { return Kind(kind) ? Kind(kind)->text : ""; }

std::string MakeBattleReportText(const BattleOutcome& battle) {
  std::string text;
  for (int32_t grade = 0; grade < 3; ++grade) {
    const int32_t count = battle.wounded[grade];
    if (count <= 0) continue;
    text += UIColourTag(9);
    // Icons stop at three per grade: wounded counts of 0, 1 and 5 give one icon 356 and three of
    // 365.
    for (int32_t i = 0; i < std::min(count, 3); ++i) text += MakeSmallIconTag(kWoundIcons[grade]);
    text += "<#>    ";
  }
  // Each grade with wounds has added markup by now, so empty text means nobody was hurt. Medic
  // actions show only beside wounds.
  if (text.empty())
    text = "    " + UIColourTag(7) + "<i1>Unscathed!<i0><#>";
  else if (battle.medicActions > 0)
    text += "    " + UIColourTag(13) + MakeSmallIconTag(kMedicIcon) + "<#>";
  return MakeTipTag(41) + "Battle Report     " + text + "<?>";
}

std::string BattleReportPreview(const BattleOutcome& battle) {
  std::string text = MarkupTitle("REPORT PREVIEW") + "\n\r";
  bool any = false;
  for (int32_t grade = 0; grade < 3; ++grade) {
    const int32_t count = battle.wounded[grade];
    if (count <= 0) continue;
    if (!any) text += MarkupHeading("Wounds:") + "\n\n";
    any = true;
    text += "    " + UIColourTag(9) + MakeSmallIconTag(kWoundIcons[grade]) + " " + std::to_string(count) + " " +
            WoundGradeName(grade) + "<#>\n\r";
  }
  // Unlike the one-line report, this shows the medic count even when it is 0.
  if (any)
    return text + "\n" + MarkupHeading("Medic Actions:  ") + UIColourTag(13) + std::to_string(battle.medicActions) +
           "  " + MakeSmallIconTag(kMedicIcon) + "<#>\n\r";
  return text + MarkupHeading("Status:") + "\tUnscathed!\n" + MarkupHighlight("No significant wounds");
}

// Returns false before touching the stub when the battle has no encounter or no story name.
// Otherwise it starts from general wording with two choices, which the missions named below
// replace in part.
bool MakeSiteOutcomeStub(EventStub& stub, const BattleOutcome& battle) {
  if (battle.encounter < 0 || battle.storyName.empty()) return false;
  int32_t column = 1;
  std::string title = "The Story Continues...";
  std::string body = "The battle did not go as planned, but we managed to escape.";
  std::string first = MakeBattleReportText(battle), second = "Continue...";
  ChoiceCallback callback = &PostBattleChoice;
  if (battle.storyName == "O1") {
    title = "Battle Won";
    body = "Success! Our soldiers have defeated the alien creatures and protected the ship.";
    first = "Continue...";
    // Emptied so that null is passed as the second choice; this card has one choice, answered by
    // ReportClosed.
    second.clear();
    callback = &ReportClosed;
  } else if (battle.storyName == "O6") {
    column = 2;
    title = "Factory Lost";
    body = "Our fight was in vain, the attackers have taken over the site.";
  }
  stub.Set(SpeakerPortrait(3, column), title, body, first.c_str(), second.empty() ? nullptr : second.c_str());
  stub.mOnChoice = callback;
  EventPlayScore(kWinScore);
  return true;
}

EventStub* EventsGeneric::PostBattleEvent(const BattleOutcome& battle) const {
  auto* stub = new EventStub;
  const bool encounter = battle.encounter >= 0;
  stub->mCell = encounter ? battle.cell : -1;
  BattleOutcome b = battle;
  // Without an encounter there is no site to name; battle is const, so the names are cleared in
  // the copy.
  if (!encounter) b.siteName.clear(), b.gridLabel.clear();
  // Used by the won and lost cards; the story and retreat cards bring their own titles.
  const std::string title = ToUpper(b.gradeText);
  switch (b.result) {
    case kBattleStoryOutcome:
      // Without a story entry there is no outcome to tell: the card stays
      // as made, with no texts.
      MakeSiteOutcomeStub(*stub, b);
      break;
    case kBattleWon: {
      std::string body;
      // The base attack is tested first, so it decides the text and damage even if the intercepted
      // flag is set too.
      if (b.flags & kBattleBaseAttacked) {
        body = "The raiders were no match for our defenses.\n\nMinimal damage was sustained to the Ormhold.";
        DamageBase(0.2f);
      } else if (b.flags & kBattleIntercepted) {
        body = "Our squad has destroyed the attackers.\n\nContinuing to mission target.";
      } else {
        body = "Our squad has destroyed all resistance at " + Place(b) + ".\n\n";
        if (!b.noScav) body += "The site is now open to exploration and scavenging";
      }
      const std::string report = MakeBattleReportText(b);
      stub->Set(SpeakerPortrait(3, 1), title, body, report.c_str(), "Continue...");
      stub->mOnChoice = &PostBattleChoice;
      EventPlayScore(kWinScore);
      break;
    }
    case kBattleLost: {
      std::string suffix = "\n\n[Continue from last Checkpoint...]";
      std::string text;
      // Changes the wording for base attacks and interceptions, and raises the base damage from
      // 0.5 to 0.75.
      const bool noTurrets = (b.flags & kBattleNoTurrets) != 0;
      if (b.flags & kBattleBaseAttacked) {
        text = noTurrets ? "With no turrets or flying troops we were defenceless!\nThe Ormhold has suffered severe damage."
                         : "The raiders broke our defenses.\nThe Ormhold has sustained moderate damage.";
        DamageBase(noTurrets ? 0.75f : 0.5f);
        // A lost base defence drops the checkpoint line, which the other two defeats keep.
        suffix.clear();
      } else if (b.flags & kBattleIntercepted) {
        text = noTurrets ? "With no flying troops we were defenceless!\nWe have been defeated en route to our target."
                         : "We have been defeated en route to our target.";
      } else {
        text = "Our soldiers have suffered a massive defeat at " + Place(b) + ".";
      }
      stub->Set(SpeakerPortrait(12, 0), title, text + suffix, "Continue...");
      stub->mOnChoice = &InterceptClosed;
      EventPlayScore(kLossScore);
      StoryRaiseTutorial(3);
      break;
    }
    case kBattleRetreat:
      stub->Set(SpeakerPortrait(3, 2), "Tactical Retreat", "Your squad is evacuating from the area.\n\nMission Failed.",
                "Retreat");
      stub->mOnChoice = &EndBattleRecord;
      EventPlayScore(kLossScore);
      StoryRaiseTutorial(3);
      break;
    // Other results get no texts or callback here, yet still take the form and tag below.
    default:
      break;
  }
  stub->mForm = kFormResult;
  stub->mTagText = "RESULT";
  stub->Unref("EventsGeneric::PostBattleEvent");
  return stub;
}

// Shows the report text already carried by the battle and, unlike PostBattleEvent, neither damages
// the base nor plays a score.
EventStub* EventsGeneric::PostBattleReport(const BattleOutcome& battle, int32_t landerTarget) const {
  auto* stub = new EventStub;
  stub->mCell = landerTarget;
  stub->Set(SpeakerPortrait(3, 1), "Battle Report", battle.reportText);
  stub->mOnChoice = &ReportClosed;
  stub->mForm = kFormLong;
  stub->mTagText = "REPORT";
  stub->Unref("EventsGeneric::PostBattleReport");
  return stub;
}

// A null title is skipped, and a null siteText leaves out the terrain line. A kind outside 2 to 5
// gives an empty title and adds no description.
std::string SiteStatusText(int32_t kind, const std::string* siteText, std::string* title) {
  if (title) *title = GroundsiteKindName(kind);
  std::string text;
  if (siteText) text = MarkupItalicNote("Terrain:\t") + *siteText + "\n\r";
  return text + GroundsiteKindText(kind);
}
