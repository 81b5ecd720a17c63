/*
 * Drives the auto-player: commands pick a preset strategy, and the controller runs at most one at
 * a time. A strategy joins a context, a chooser, a taker and a lifetime; each step chooses an
 * action, takes it and then asks the lifetime whether to end. Counted and macro commands run all
 * their steps inside the command, while the goto and autoplay commands only begin a run, which
 * later calls of the static Step carry on.
 */
#include "devtools/autoplay/AutoPlay.h"

#include <string>

#include "app/commands/Observers.h"
#include "battle/FactionTable.h"
#include "devtools/autoplay/AutoAction.h"
#include "devtools/autoplay/AutoPlayHost.h"
#include "events/EventCodes.h"
#include "events/StoryEntry.h"
#include "events/scheduler/AutoPlayLinks.h"
#include "worldmap/WorldLinks.h"

using namespace AutoStrategyComponents;

namespace {

AutoPlay* gAutoPlay = nullptr;

// The controller's observers forward to whichever controller exists (a
// controller made again, as a test or a second game makes one, must not
// leave observers that point at a deleted one). They live in the observer
// registry, which deletes them; a new controller registers them again only
// once they are gone, so that no command runs twice.
int gLiveObservers = 0;

class AutoPlayObserver : public UIEventObserver {
 public:
  using Fn = void (*)(AutoPlay&, const UIEvent&);
  explicit AutoPlayObserver(Fn fn) : mFn(fn) { ++gLiveObservers; }
  ~AutoPlayObserver() override { --gLiveObservers; }
  void Notify(const UIEvent& event, int32_t) override {
    if (AutoPlay* controller = AutoPlay::Get()) mFn(*controller, event);
  }

 private:
  Fn mFn;
};

// The host may leave this hook unset; the request is then dropped.
void KeepAwake(bool on) {
  if (const auto keep = GetAutoPlayHost().keepAwake) keep(on);
}

// The strategy keeps bare pointers and owns none of its parts, so every component passed in must
// outlive it.
AutoStrategyImp Make(StrategyCtx& context, ChooseAction& chooser, TakeAction& taker, Lifetime& lifetime) {
  AutoStrategyImp s;
  s.mContext = &context;
  s.mChooser = &chooser;
  s.mTaker = &taker;
  s.mLifetime = &lifetime;
  return s;
}

// The goto preset points at this one object, so the tag BeginGoto sets just before Begin reaches
// the strategy without rebuilding it.
TerminateOnTag& GotoTag() {
  static TerminateOnTag tag;
  return tag;
}

// The synchronous commands: their argument is the step count.
void RunCounted(AutoPlay& a, const UIEvent& event) { a.RunSteps(AutoPlay::Preset(event.code), event.parameter); }

void RunMacro(AutoPlay& a, const UIEvent&) { a.RunSteps(AutoPlay::Preset(MACRO_EXPANSION), -1); }

void BeginGoto(AutoPlay& a, const UIEvent&) {
  GotoTag().mTag = kGotoExpansionTag;
  a.Begin(AutoPlay::Preset(GOTO_EXPANSION));
}

template <void (AutoPlay::*Member)()>
void CallMember(AutoPlay& a, const UIEvent&) {
  (a.*Member)();
}

}  // namespace

AutoStrategyImp::AutoStrategyImp()
    : mContext(&BaseContext()), mChooser(&BaseChooser()), mTaker(&BaseTaker()), mLifetime(&BaseLifetime()) {}

// The components outlast a run, so all four are reset to drop what an earlier one left, and only
// then is the context applied.
void AutoStrategyImp::Start() {
  mContext->Reset();
  mChooser->Reset();
  mTaker->Reset();
  mLifetime->Reset();
  mContext->Apply();
}

// The context is applied again before every choice. The chooser hands over ownership of the
// action, which is deleted here once taken; null means there is nothing to do in this step.
void AutoStrategyImp::Step() {
  mContext->Apply();
  AutoAction* action = mChooser->Choose();
  if (!action) return;
  mTaker->Take(action);
  delete action;
}

bool AutoStrategyImp::IsDone() { return mLifetime->IsOver(); }

void AutoStrategyImp::Stop() { mContext->Restore(); }

// An unknown code gives null, which RunSteps ignores, leaving the current run alone, while Begin
// still stops that run.
AutoStrategyImp* AutoPlay::Preset(int code) {
  // Built on first use and kept for the program's run, so that each keeps its components.
  static AutoStrategyImp micro = Make(SkipAllContext(), ForcedChooser(true), ForcedTaker(), ForeverLifetime());
  static AutoStrategyImp progression = Make(SkipAllContext(), ForcedChooser(false), ForcedTaker(), ForeverLifetime());
  static AutoStrategyImp macro = Make(SkipAllContext(), ForcedChooser(true), ForcedTaker(), UntilNoActionLifetime());
  static AutoStrategyImp gotoTag = Make(SkipAllContext(), ForcedChooser(true), ForcedTaker(), GotoTag());
  static AutoStrategyImp step = Make(BaseContext(), GameplayChooser(), GameplayTaker(), OnceLifetime());
  static AutoStrategyImp full = Make(SpeedyContext(), GameplayChooser(), GameplayTaker(), CreditsLifetime());
  switch (code) {
    case MICRO_EXPANSION: return &micro;
    case STEP_PROGRESSION: return &progression;
    case MACRO_EXPANSION: return &macro;
    case GOTO_EXPANSION: return &gotoTag;
    case STEP_AUTOPLAY: return &step;
    case FULL_AUTOPLAY: return &full;
    default: return nullptr;
  }
}

AutoPlay::AutoPlay() {
  mRunning = nullptr;
  // Set before the closing Stop, which finds the controller through this pointer; with no strategy
  // running, that call only releases the keep-awake request.
  gAutoPlay = this;
  Subscribe();
  SetAutoPlayLinks(AutoPlayLinks{&AutoPlay::Step, &AutoPlay::Stop});
  Stop();
}

AutoPlay::~AutoPlay() {
  Stop();
  SetAutoPlayLinks({});
  if (gAutoPlay == this) gAutoPlay = nullptr;
}

AutoPlay* AutoPlay::Get() { return gAutoPlay; }

void AutoPlay::Subscribe() {
  if (gLiveObservers > 0) return;
  UIEventObservers::Add(MICRO_EXPANSION, new AutoPlayObserver(&RunCounted));
  UIEventObservers::Add(STEP_PROGRESSION, new AutoPlayObserver(&RunCounted));
  UIEventObservers::Add(MACRO_EXPANSION, new AutoPlayObserver(&RunMacro));
  UIEventObservers::Add(GOTO_EXPANSION, new AutoPlayObserver(&BeginGoto));
  UIEventObservers::Add(STEP_AUTOPLAY, new AutoPlayObserver(&CallMember<&AutoPlay::StartStepAutoplay>));
  UIEventObservers::Add(FULL_AUTOPLAY, new AutoPlayObserver(&CallMember<&AutoPlay::StartFullAutoplay>));
}

void AutoPlay::Stop() {
  AutoPlay* self = gAutoPlay;
  if (self && self->mRunning) {
    AutoStrategy* running = self->mRunning;
    // Cleared before the strategy's own Stop, so a nested call finds no run and cannot restore the
    // context twice.
    self->mRunning = nullptr;
    running->Stop();
  }
  KeepAwake(false);
}

void AutoPlay::Begin(AutoStrategy* strategy) {
  // The old run's context is restored before the new one is applied; the other way round, the
  // restore would undo the new settings.
  Stop();
  if (!strategy) return;
  mRunning = strategy;
  strategy->Start();
  KeepAwake(true);
}

void AutoPlay::Step() {
  AutoPlay* self = gAutoPlay;
  if (!self || !self->mRunning) return;
  AutoStrategy* running = self->mRunning;
  running->Step();
  // The step may have stopped the run (a new game, a card clicked).
  if (self->mRunning == running && running->IsDone()) Stop();
}

// The test comes after the step, so a count of 0 still takes one step and 3 takes three, unless
// the lifetime ends sooner. A negative count sets no limit and leaves the ending to the lifetime.
// The running pointer is checked again after each step because the step itself may stop the run.
void AutoPlay::RunSteps(AutoStrategy* strategy, int count) {
  if (!strategy) return;
  Begin(strategy);
  int i = 0;
  do {
    if (mRunning) {
      mRunning->Step();
      if (mRunning && mRunning->IsDone()) Stop();
    }
    if (strategy->IsDone()) break;
    ++i;
  } while (count < 0 || i < count);
  Stop();
}

std::string AutoPlay::EncounterText(int32_t encounter) {
  const WorldEncounters* table = WorldEncounters::Get();
  const bool known = table && encounter >= 0 && encounter < table->Count();
  // Stays null for an unknown encounter, and the text below then uses an empty string, as a null
  // pointer cannot be made into one. Encounter 7 with letter A and sequence 3 reads "Enc: 7 [A3]";
  // an unknown 7 reads "Enc: 7 [0]".
  const char* letter = known ? FactionLetter(table->Faction(encounter)) : nullptr;
  const int32_t seq = known ? table->FactionSeq(encounter) : 0;
  return "Enc: " + std::to_string(encounter) + " [" + (letter ? letter : "") + std::to_string(seq) + "]";
}

std::string AutoPlay::StoryText(const StoryEntry* entry) { return "Story: " + (entry ? entry->mName : std::string()); }

void AutoPlay::StartStepAutoplay() { Begin(Preset(STEP_AUTOPLAY)); }
void AutoPlay::StartFullAutoplay() { Begin(Preset(FULL_AUTOPLAY)); }
