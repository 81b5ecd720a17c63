/*
 * Fills the table through which the story opens screens, reports missions and endings, asks about
 * the tutorial and ends the campaign. The HUD, the manual, the game and the tutorial are looked up
 * on each call, so the table can be installed before they exist.
 */
#include "app/game/StoryLinksProvider.h"

#include "app/game/Game.h"
#include "app/stats/StatsAndAchievements.h"
#include "cutscenes/TutorialMgr.h"
#include "events/story/StoryLinks.h"
#include "gui/widgets/HelpScreen.h"
#include "gui/widgets/HelpTopics.h"
#include "hud/HUD.h"
#include "hud/TimeBar.h"
#include "screens/ItemPages.h"

namespace {

void ShowScreen(int index) {
  if (HUD* hud = HUD::Get()) hud->ShowScreen(index);
}

int ScreenIndex() {
  const HUD* hud = HUD::Get();
  return hud ? hud->CurrentScreenIndex() : 0;
}

bool ShowCredits() {
  HelpTopicList* topics = HelpTopicList::Get();
  HelpTopic* credits = topics ? topics->FindTopic("Credits", true) : nullptr;
  // The topic is looked up before anything is changed, so on false no menu has opened and
  // mCreditsRolled is untouched.
  if (!credits) return false;
  if (HUD* hud = HUD::Get()) hud->ShowMenuReturnTo(4, 0);
  InterfaceHelp::ShowTopic(credits->mIndex);
  if (Game* game = Game::Get()) game->mCreditsRolled = true;
  return true;
}

void EndGame() {
  if (Game* game = Game::Get()) {
    game->mCampaignComplete = true;
    game->mPhase = 2;
  }
}

bool TutorialUnseen(int step) {
  const TutorialMgr* tutorial = TutorialMgr::Get();
  return tutorial && tutorial->IsUnseen(step);
}

}  // namespace

void InstallStoryLinks() {
  StoryLinks links;
  links.showScreen = &ShowScreen;
  links.screenIndex = &ScreenIndex;
  links.openItemReport = &OpenItemReport;
  links.selectBuildItem = &SelectBuildItem;
  links.showCredits = &ShowCredits;
  links.reportMission = [](const std::string& name) { CStatsAndAchievements::Get().OnMissionComplete(name); };
  links.reportEnding = [](int kind) { CStatsAndAchievements::Get().OnEnding(kind); };
  links.tutorialUnseen = &TutorialUnseen;
  links.raiseTutorial = &RaiseTutorialTrigger;
  links.earlyGame = &IsEarlyGame;
  links.endGame = &EndGame;
  SetStoryLinks(links);
}

void RemoveStoryLinks() {
  // The showScreen pointer serves as the mark of ownership: a table installed by someone else is
  // left alone.
  if (GetStoryLinks().showScreen == &ShowScreen) SetStoryLinks({});
}
