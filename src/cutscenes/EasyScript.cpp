/*
 * Runs a text script as a cutscene, one command per step. Loading fills the list of lines, and a
 * cursor shared by the reading methods walks through it. Update takes a step when no panel is open
 * and no wait is left; the step finds the next command line, then changes the scene or shows a
 * message built from the body lines that follow. When the lines run out, Update ends the scene by
 * moving its duration behind its clock. The finales add a battle site and a frozen clock to this.
 */
#include "cutscenes/EasyScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/clock/GameClock.h"
#include "battle/EncounterStart.h"
#include "battle/FactionTable.h"
#include "battle/RArena.h"
#include "core/data/TextNumbers.h"
#include "core/files/LineReader.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/SceneLinks.h"
#include "cutscenes/Scenes.h"
#include "events/StoryDB.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventMessage.h"
#include "events/messages/EventStub.h"
#include "events/screen/REvents.h"
#include "events/story/SpeakerPortraits.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/ScreenFlash.h"

namespace {

constexpr size_t kKeyReach = 16;  // the colon of a command stands at index 0 to 15

std::string Trim(const std::string& text, const char* set) {
  const size_t first = text.find_first_not_of(set);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// The longest wait or fade a script may ask for.
constexpr double kMaxSeconds = 3600.0;

// A decimal value in the "C" locale; one that is not a number reads as 0.
// Beyond an hour, and a value that is no finite number ("nan", "inf"),
// would hold the scene for good: such values are cut to 0..3600.
float ReadSeconds(const std::string& value, float fallback) {
  // Only an empty value takes the fallback: "FADE IN:" lasts 2 seconds, "FADE IN: 0" lasts none.
  // The finite test must precede the clamp, which would let a NaN through; it also turns "inf"
  // into 0, not 3600.
  if (value.empty()) return fallback;
  const double seconds = AtofC(value.c_str());
  if (!std::isfinite(seconds)) return 0.0f;
  return static_cast<float>(std::clamp(seconds, 0.0, kMaxSeconds));
}

bool IsFixedKey(const std::string& key) {
  static const char* const kKeys[] = {"Fac0",     "Fac1",          "Location",     "Rise",  "Spin", "Wait",
                                      "FADE IN", "FADE OUT", "FADE TO WHITE", "CUT TO BLACK", "Final", "n/a"};
  for (const char* k : kKeys)
    if (key == k) return true;
  return false;
}

// The portrait of a speaker key ("Sparks", "Redeye+"), -1 for no speaker.
int32_t SpeakerPortraitOf(const std::string& key) {
  OfficerMark mark;
  if (key.empty() || key == "n/a" || !ReadOfficer(key, false, mark)) return -1;
  return PortraitIndex(mark.speaker, mark.mood);
}

// Into play as a card (whose portrait shows the speaker beside the page)
// and shown at once on the message screen; the screen holds its own
// references.
void ShowStub(EventStub* stub) {
  if (!stub) return;
  // This reference keeps the stub alive through both screen calls, and the release at the end
  // gives it back.
  stub->AddRef("EasyScript");
  if (REvents* screen = REvents::Get()) {
    screen->AddInPlay(stub);
    screen->Show(stub);
  }
  RefCount::Release(stub, "EasyScript");
}

}  // namespace

EasyScript::EasyScript(const std::string& name) { Load(name); }

void EasyScript::Load(const std::string& name) {
  mLines.clear();
  const std::string path = "Words/Cutscenes/" + name + ".txt";
  // A setting shared with other users of the line reader, so it is put back to true after the
  // read. Without it the blank lines between paragraphs of a body would be lost.
  SkipBlankLines = false;
  const bool found = ReadDataLines(path.c_str(), [this](const std::string& line) { mLines.push_back(line); });
  SkipBlankLines = true;
  if (!found) std::printf("Cutscene script %s is missing: the scene is empty\n", path.c_str());
}

void EasyScript::LoadText(const char* text) {
  mLines.clear();
  SkipBlankLines = false;
  ReadBufferLines(text, [this](const std::string& line) { mLines.push_back(line); }, nullptr);
  SkipBlankLines = true;
}

bool EasyScript::IsCommandKey(const std::string& key) { return IsFixedKey(key) || SpeakerPortraitOf(key) >= 0; }

bool EasyScript::SplitLine(const std::string& line, std::string& key, std::string& value) {
  // Only the first colon splits: "Final: A: B" gives the key "Final" and the value "A: B". The key
  // and value arguments are written only when the line is a command.
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon >= kKeyReach) return false;
  std::string k = Trim(line.substr(0, colon), " ");
  // A colon in ordinary text ("Note: the storm...") names no command: the
  // line stays text of the body it stands in.
  if (!IsCommandKey(k)) return false;
  key = std::move(k);
  value = Trim(line.substr(colon + 1), " ");
  return true;
}

void EasyScript::SkipToCommand() {
  std::string key, value;
  while (mCursor < mLines.size() && !SplitLine(mLines[mCursor], key, value)) ++mCursor;
}

std::string EasyScript::ReadBody() {
  std::string body, key, value;
  // Stops on the next command without consuming it, so the following Step finds it there. Blank
  // lines inside the body stay; those at its ends are trimmed.
  while (mCursor < mLines.size() && !SplitLine(mLines[mCursor], key, value)) {
    body += mLines[mCursor];
    body += '\n';
    ++mCursor;
  }
  return Trim(body, " \t\r\n");
}

bool EasyScript::PostMessage(const std::string& key, const std::string& value, bool outcome) {
  int32_t picture = 0;
  int form = kFormCutsceneDialog;
  std::string title = "CUTSCENE";
  if (key == "Final") {
    form = kFormCutsceneFinal;
    title = value;
  } else if (key == "n/a") {
    form = kFormCutsceneNarration;
  } else {
    picture = SpeakerPortraitOf(key);
    // Refused before the body is read, so the cursor has not moved and the caller can still
    // consume the body, as FactionLine does.
    if (picture < 0) return false;
    if (outcome) form = kFormCutsceneNarrationHead;
  }
  const std::string body = ReadBody();
  const EventsGeneric* builders = GetEventsGeneric();
  if (!builders) return true;
  EventStub* stub = builders->Simple(picture, title, body);
  stub->mForm = form;
  if (outcome) stub->mTagText = "OUTCOMES";
  ShowStub(stub);
  return true;
}

bool EasyScript::FactionLine(const std::string& key, const std::string& value) {
  if (key != "Fac0" && key != "Fac1") return false;
  const bool wantDone = key == "Fac0";
  const bool done = IsStoryEntryDone(value + "10");
  const FactionRow* row = FactionTable::Row(FactionFromLetter(value));
  if (done != wantDone || !row || !row->mLeader) {
    // A line for the other outcome, or for a faction with no leader, still counts as handled. Its
    // body is read and dropped, and this step shows nothing.
    ReadBody();
    return true;
  }
  // A finished story entry adds "+" to the leader's name, which selects the mood of the portrait.
  const std::string leader = std::string(row->mLeader) + (wantDone ? "+" : "");
  if (!PostMessage(leader, value, true)) ReadBody();
  return true;
}

void EasyScript::Step() {
  SkipToCommand();
  if (mCursor >= mLines.size()) {
    mDone = true;
    return;
  }
  std::string key, value;
  // The cursor passes the command before it is handled, so ReadBody starts on the first line of
  // its body.
  SplitLine(mLines[mCursor++], key, value);
  if (FactionLine(key, value)) return;
  if (key == "Location") {
    StartEncounterOnce(AtoiC(value.c_str()));
    ClearBattleScene();
  } else if (key == "Rise") {
    SceneSetRigShot(0);
  } else if (key == "Spin") {
    SceneSetRigShot(1);
  } else if (key == "Wait") {
    mWait = ReadSeconds(value, 0);
  } else if (key == "FADE IN") {
    ScreenFlash::Over().Start(ArenaFogArgb(1.0f), ArenaFogArgb(0.0f), ReadSeconds(value, 2.0f));
  } else if (key == "FADE OUT") {
    ScreenFlash::Over().Start(ArenaFogArgb(0.0f), 0xFF000000u, ReadSeconds(value, 2.0f));
  } else if (key == "FADE TO WHITE") {
    // Both ends carry white and differ only in the top byte, so the fade passes through no other
    // colour.
    ScreenFlash::Over().Start(0x00FFFFFFu, 0xFFFFFFFFu, ReadSeconds(value, 2.0f));
  } else if (key == "CUT TO BLACK") {
    // Stays set until Start clears it; Update renews the black for as long as it is set.
    mBlackout = true;
  } else {
    PostMessage(key, value, false);
  }
}

void EasyScript::Start() {
  mDuration = 10000.0f;
  mRunning = true;
  mDone = false;
  mWait = 0;
  mBlackout = false;
  mCursor = 0;
  // The first command runs at once, so the fields above must be reset before this call. A leading
  // "Wait" would otherwise lose its value.
  Step();
}

void EasyScript::End() { GameClock::SetSpeedLevel(3); }

void EasyScript::Update(float) {
  // The skip timer ends the whole script here, without running the commands that remain.
  if (IsCutsceneSkipTimerRunning()) mDone = true;
  const HUD* hud = HUD::Get();
  const bool panelShown = hud && hud->GetBigPanel() && hud->GetBigPanel()->visible;
  // Decided before the wait is lowered, so the next command comes one update after the wait runs
  // out. With frames of 0.02, a wait of 0.05 falls to 0.03, 0.01 and -0.01, and the fourth update
  // steps.
  const bool step = mRunning && !panelShown && mWait <= 0;
  if (mWait > 0) mWait -= GameClock::FrameDelta();
  if (mBlackout) ScreenFlash::Under().Start(0xFF000000u, 0xFF000000u, 0.5f);
  if (step) Step();
  if (mDone) {
    // At time 42 the duration becomes 41. A finale whose clock stood at 0 gets -1, which
    // AdvanceCutscene counts as full progress.
    mDuration = mTime - 1.0f;
    // Lifts the freeze that FinaleScript set with flags of 2.
    SetCutsceneFlags(1);
    StartEncounterOnce(-1);
    GameClock::SetSpeedLevel(3);
    if (const auto overview = GetSceneLinks().overviewShot) SceneSetRigShot(overview());
  }
}

void FinaleScript::Start() {
  EasyScript::Start();
  StartEncounterOnce(mEncounter);
  // Must follow StartCutscene's own reset to 1. The scene clock then stands still, but the script
  // goes on because Step depends on the cursor and the wait, not on the scene's time.
  SetCutsceneFlags(2);
  ClearBattleScene();
}

bool CUTSCENE_FINAL_MECHANIST::RenderScene() { return SiegeScene(kSiegeMechanist, true); }
bool CUTSCENE_FINAL_DOMINION::RenderScene() { return SiegeScene(kSiegeDominion, true); }
bool CUTSCENE_FINAL_ORDER::RenderScene() {
  const RArena* arena = RArena::Get();
  // With no arena, or another encounter in it, the siege is left out and the answer is true, as in
  // the base class.
  return arena && arena->mEncounterIndex == 155 ? SiegeScene(kSiegeOrder, true) : true;
}
