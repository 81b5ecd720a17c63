#include "cutscenes/TutorialMgr.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "app/commands/Observers.h"
#include "app/commands/UIEvents.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "core/files/SArc.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialPointers.h"
#include "cutscenes/TutorialSprites.h"
#include "cutscenes/TutorialSequence.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/widgets/HelpScreen.h"
#include "gui/widgets/HelpTopics.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/Menu.h"
#include "render/gfx/Gfx.h"
#include "strategy/base/Player.h"

namespace {

TutorialMgr* gTutorial = nullptr;

// The short page names the manual's topics are found by, pages 0 to 28.
const char* const kPageNames[TutorialMgr::kPageCount] = {
    "Cryo", "Status", "Equip", "Psi",  "Medical", "Perks", "Core",     "Ring",     "Defense", "Build",
    "Recycle", "Research", "Archive", "Insight", "Vault", "Sci", "Eng", "Bio", "Chems", "Arc",
    "Map", "Intel", "Squad", "Loadouts", "Ship", "Scavenge", "Story", "Event", "Decoy"};

// The topics of triggers 0 to 5 on their first raise.
const char* const kTriggerTopics[6] = {"Time", "Combat", "Aftermath", "F.A.T.E.", "Medic Points", "Fireteams"};

// The manager's observers forward to whichever manager exists. They live
// in the observer registry, which deletes them; a new manager registers
// them again only once they are gone, so no event reaches it twice.
int gLiveObservers = 0;

class TutorialObserver : public UIEventObserver {
 public:
  using Fn = void (*)(TutorialMgr&, const UIEvent&, int32_t);
  explicit TutorialObserver(Fn fn) : mFn(fn) { ++gLiveObservers; }
  ~TutorialObserver() override { --gLiveObservers; }
  void Notify(const UIEvent& event, int32_t button) override {
    if (TutorialMgr* mgr = TutorialMgr::Get()) mFn(*mgr, event, button);
  }

 private:
  Fn mFn;
};

void RegisterObservers() {
  if (gLiveObservers > 0) return;
  UIEventObservers::Add(PROTO_ACTIVATED, new TutorialObserver([](TutorialMgr& m, const UIEvent& e, int32_t) {
                          m.OnPageOpened(e.parameter);
                        }));
  UIEventObservers::Add(CUSTOM_ACTIVATED, new TutorialObserver([](TutorialMgr& m, const UIEvent& e, int32_t) {
                          m.OnTrigger(e.parameter);
                        }));
  UIEventObservers::Add(HELPEXIT, new TutorialObserver([](TutorialMgr& m, const UIEvent& e, int32_t) {
                          m.OnTaskClosed(e.parameter);
                        }));
  UIEventObservers::Add(HELP_EXIT_SPLASH,
                        new TutorialObserver([](TutorialMgr& m, const UIEvent&, int32_t) { m.OnTipClosed(); }));
}

bool MenuUp() {
  const HUD* hud = HUD::Get();
  return hud && hud->IsMenuOpen();
}

}  // namespace

TutorialMgr::TutorialMgr() {
  gTutorial = this;
  mPageSeen.assign(kPageCount, 0);
  mTriggerSeen.assign(kTriggerCount, 0);
  mSequence = std::make_unique<TutorialSequence>("Words/Tutorial/Sequence.txt");
  TutorialSpriteTable::Get().Rebuild();
  TutorialDraw::GetSpotlight() = TutorialDraw::Spotlight{};
  Reset();
  Tutorial::Facts().Init();
  RegisterObservers();
  mSplashes = LoadSplashes("Words/Tutorial/TSplash.txt");
  mTaskShown = false;
}

TutorialMgr::~TutorialMgr() {
  if (gTutorial == this) gTutorial = nullptr;
}

TutorialMgr* TutorialMgr::Get() { return gTutorial; }
bool TutorialMgr::IsEnabled() { return TutorialSwitch(); }
void TutorialMgr::SetEnabled(bool on) { SetTutorialSwitch(on); }

bool TutorialMgr::IsUnseen(int page) const {
  return page >= 0 && static_cast<size_t>(page) < mPageSeen.size() && mPageSeen[static_cast<size_t>(page)] == 0;
}

bool TutorialMgr::PageHasUnseen(int group) const {
  const HUD* hud = HUD::Get();
  BigPanel* panel = hud ? hud->GetBigPanel() : nullptr;
  if (!panel || group < 0 || group >= BigPanel::kGroups) return false;
  for (ProtoPage* page : panel->Group(group).pages)
    if (page && page->IsAvailable() && IsUnseen(page->mPageId)) return true;
  return false;
}

bool TutorialMgr::TriggerSeen(int id) const {
  return id >= 0 && static_cast<size_t>(id) < mTriggerSeen.size() && mTriggerSeen[static_cast<size_t>(id)] != 0;
}

bool TutorialMgr::IsPausingCombat() const { return mSequence->PauseStep() != nullptr; }

float TutorialMgr::Nudge(int id) const { return id >= kOrbit && id <= kMove ? mNudge[id - kOrbit] : 0.0f; }

bool TutorialMgr::IsNudged(int id) const { return Nudge(id) >= 0.1f; }

void TutorialMgr::ShowTip(const std::string& name) {
  const TutorialSplash* card = nullptr;
  for (const TutorialSplash& s : mSplashes)
    if (s.name == name) card = &s;
  if (!card) return;
  mTip.topic = -1;
  mTip.icon = card->icon;
  mTip.title = card->title;
  mTip.text = card->text;
  mTip.shown = true;
  mTip.fade = std::max(mTip.fade, 0.5f);
}

void TutorialMgr::ShowTopicTip(int n) {
  HelpTopicList* list = HelpTopicList::Get();
  HelpTopic* topic = list ? list->Topic(n) : nullptr;
  if (!topic) return;
  InterfaceHelp::ShowTopic(n);
  mTip.topic = n;
  mTip.icon = topic->mIcon;
  mTip.title = StripTopicNumber(topic->mTitle);
  mTip.text = topic->mBody;
  mTip.shown = true;
  mTip.fade = std::max(mTip.fade, 0.5f);
}

void TutorialMgr::Reset() {
  mReservedFlag = false;
  std::fill(std::begin(mReservedBytes), std::end(mReservedBytes), 0);
  std::fill(mPageSeen.begin(), mPageSeen.end(), 0);
  std::fill(mTriggerSeen.begin(), mTriggerSeen.end(), 0);
  mSequence->Reset();
}

TutorialState TutorialMgr::Capture() const {
  TutorialState state;
  state.enabled = TutorialSwitch();
  state.reservedFlag = mReservedFlag;
  std::copy(std::begin(mReservedBytes), std::end(mReservedBytes), state.reservedBytes);
  state.pageSeen = mPageSeen;
  state.triggerSeen = mTriggerSeen;
  mSequence->Capture(state);
  return state;
}

void TutorialMgr::Apply(const TutorialState& state) {
  SetTutorialSwitch(state.enabled);
  mReservedFlag = state.reservedFlag;
  std::copy(std::begin(state.reservedBytes), std::end(state.reservedBytes), mReservedBytes);
  // A stored vector of another length is taken as stored, and a shorter one
  // grows back to every page and trigger, the missing ones unseen.
  mPageSeen = state.pageSeen;
  mTriggerSeen = state.triggerSeen;
  if (mPageSeen.size() < kPageCount) mPageSeen.resize(kPageCount, 0);
  if (mTriggerSeen.size() < kTriggerCount) mTriggerSeen.resize(kTriggerCount, 0);
  mSequence->Apply(state);
}

void TutorialMgr::Serialise(SArc& arc) {
  TutorialState state = Capture();
  state.Serialise(arc, &mSequence->Shape());
  if (arc.IsLoading() && !arc.Failed()) Apply(state);
}

void TutorialMgr::OnTrigger(int id) {
  if (!TutorialSwitch()) return;
  if (id >= kOrbit && id <= kMove) mNudge[id - kOrbit] += id == kZoom ? 1.0f : GameClock::FrameDelta();
  if (id < 0 || static_cast<size_t>(id) >= mTriggerSeen.size() || mTriggerSeen[static_cast<size_t>(id)]) return;
  if (const int topic = TriggerHelpTopic(id); topic >= 0) ShowTopicTip(topic);
  mTriggerSeen[static_cast<size_t>(id)] = 1;
}

void TutorialMgr::OnPageOpened(int page) {
  if (page < 0 || static_cast<size_t>(page) >= mPageSeen.size() || mPageSeen[static_cast<size_t>(page)]) return;
  if (TutorialSwitch())
    if (const int topic = PageHelpTopic(page, true); topic >= 0) ShowTopicTip(topic);
  mPageSeen[static_cast<size_t>(page)] = 1;
}

void TutorialMgr::OnTaskClosed(int stepId) { mSequence->CloseTask(stepId); }

void TutorialMgr::OnTipClosed() {
  // The fireteam card stays through the opening moments of a battle, when
  // a click is meant for the battle: before the fight (state below 2) and
  // through its first half second.
  if (const RBattle* battle = RunningBattle();
      battle && mTip.title == "Fireteams" && (battle->mState < 2 || BattleClock::sPhase[1] < 0.5f))
    return;
  mTip.shown = false;
}

int TutorialMgr::TopicIndex(const std::string& key, bool atEnd) const {
  HelpTopicList* list = HelpTopicList::Get();
  const HelpTopic* topic = list ? list->FindTopic(key, atEnd) : nullptr;
  return topic ? topic->mIndex : -1;
}

int TutorialMgr::TriggerHelpTopic(int id) const {
  if (id < 0 || id > 5) return -1;
  return TopicIndex(kTriggerTopics[id], false);
}

int TutorialMgr::PageHelpTopic(int page, bool forTip) const {
  if ((page >= 15 && page <= 19) || page == 26 || page == 27) return -1;
  if (page == 11) return forTip ? TopicIndex("Research Panels", false) : TopicIndex("Research", true);
  if (page == 25) return TopicIndex("Scavenging", false);
  if (page < 0 || page >= kPageCount) return -1;
  return TopicIndex(kPageNames[page], false);
}

int TutorialMgr::CurrentHelpTopic() const {
  if (EvalCondition("InMenu()")) return -1;
  if (EvalCondition("InBattle()")) {
    if (CurrentPageId() == 25) return TopicIndex("Scavenging", false);
    return TopicIndex(ShowingBattleReport() ? "Aftermath" : "Combat", false);
  }
  if (EvalCondition("InProto()")) return PageHelpTopic(CurrentPageId(), false);
  if (!EvalCondition("InCutscene()")) return TopicIndex(CPlayer::Get().IsFlag12() ? "Ormhold Panels" : "Home Base", false);
  return -1;
}

namespace {
int HelpKeyTopic(const TutorialMgr& mgr) {
  const int topic = mgr.IsTipShowing() ? mgr.GetTip().topic : mgr.CurrentHelpTopic();
  return std::max(topic, 0);
}
}  // namespace

void TutorialMgr::OnHelpKey() {
  HUD* hud = HUD::Get();
  if (hud && hud->CurrentMenu() && hud->CurrentMenu() == hud->MenuPanel(Menu::HELP)) {
    PostUIEvent(UIEvent{MENU_BACK, 0}, -1);
    return;
  }
  const bool wasShowing = IsTipShowing();
  const int topic = HelpKeyTopic(*this);
  if (wasShowing) {
    mTip.shown = false;
    mTip.fade = 0.0f;
  }
  // The panel first: the manual's screen exists once its menu is built.
  // Opened over another menu (the title menu, the in-game menu), Back
  // returns to that menu rather than dropping to a game that may not run.
  const Menu* open = hud ? hud->CurrentMenu() : nullptr;
  if (hud) hud->ShowMenuReturnTo(Menu::HELP, open ? open->Index() : -1);
  InterfaceHelp::ShowTopic(topic);
}

std::string TutorialMgr::HelpTooltipText() const {
  HelpTopicList* list = HelpTopicList::Get();
  const HelpTopic* topic = list ? list->Topic(HelpKeyTopic(*this)) : nullptr;
  const std::string title = topic ? StripTopicNumber(topic->mTitle) : std::string();
  return MarkupTitle("HELP") + "\n\r" + MarkupHeading("Topic:\t") + title + "\n" + "\r" + MarkupHeading("Hotkey:\t") +
         "<b1>i<b0>";
}

std::pair<int, int> TutorialMgr::Progress() const {
  int done = static_cast<int>(std::count_if(mPageSeen.begin(), mPageSeen.end(), [](uint8_t b) { return b != 0; }));
  const auto [tasksDone, tasks] = mSequence->CountTasks();
  return {done + tasksDone, kPageCount + tasks};
}

int TutorialMgr::ProgressPercent() const {
  const auto [done, total] = Progress();
  if (done >= total) return 100;
  return std::min(99, static_cast<int>(100.0 * done / total));
}

float TutorialMgr::WaitTime() const { return mSequence->WaitTime(); }
void TutorialMgr::ClearWaitTime() { mSequence->ClearWaitTime(); }
float TutorialMgr::CurrentStepTime() const {
  const TutorialStep* step = mSequence->Current();
  return step ? step->shownTime : 0.0f;
}

void TutorialMgr::UpdateOverlay() {
  // The spotlight asked for in the last pass fades in (or out) and dims
  // the rest of the screen; the request is cleared for this pass.
  TutorialDraw::DrawSpotlightSurround();
  mTaskShown = false;
  // A frame without the script on screen (a menu, the tip card) empties the
  // set of nodes drawn, so that whatever shows again fades in and retypes.
  // A cutscene holds the script too, but for the first mission's closing
  // scene, which waits for the player's Evac.
  const bool scene = IsCutscenePlaying() && GetCurrentCutscene() != CutsceneAt(kCutO1Outro);
  if (!TutorialSwitch() || MenuUp() || scene) {
    mSequence->mShownLastFrame.clear();
    return;
  }
  mSequence->Update();
  const float decay = 0.1f * GameClock::FrameDelta();
  for (float& n : mNudge) n = std::max(0.0f, n - decay);
  Gfx::SetColour(0xFFFFFF00u);
  if (IsTipShowing()) {
    mSequence->mShownLastFrame.clear();
    return;
  }
  bool nothing = true;
  mSequence->Draw(nothing);
  TutorialDraw::SetNothingDrawn(nothing);
}

const std::vector<uint8_t>* LiveTutorialShape() {
  return gTutorial ? &gTutorial->Sequence().Shape() : nullptr;
}

void RaiseTutorialTrigger(int id) { PostUIEvent(UIEvent{CUSTOM_ACTIVATED, id}, -1); }
