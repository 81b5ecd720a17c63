#pragma once
// What the story asks of the screens and the shell above it: the HUD's big
// panel, the item report and the build page, the credits topic, the
// achievements and the tutorial. The shell installs them when the Game is
// made (app/game/StoryLinksProvider); until then nothing opens, no
// achievement unlocks and the tutorial reads as seen.

#include <cstdint>
#include <string>

struct StoryLinks {
  // HUD::ShowScreen; -1 closes the big panel.
  void (*showScreen)(int index) = nullptr;
  // The HUD's big-panel page index (0 or less: none).
  int (*screenIndex)() = nullptr;
  // The research item report of a tech item.
  void (*openItemReport)(int32_t tech) = nullptr;
  // The build page selects the item (or none for -1).
  void (*selectBuildItem)(int32_t tech) = nullptr;
  // Opens menu panel 4 on the "Credits" help topic; false when no such topic.
  bool (*showCredits)() = nullptr;
  // The achievements: a completed mission, and the ending played (1 and 2
  // unlock their achievements, rows 12 and 13).
  void (*reportMission)(const std::string& name) = nullptr;
  void (*reportEnding)(int kind) = nullptr;
  bool (*tutorialUnseen)(int step) = nullptr;
  // Raises a tutorial trigger (the tutorial's custom event with its number).
  void (*raiseTutorial)(int trigger) = nullptr;
  // Whether the campaign is still early (the time bar's reading).
  bool (*earlyGame)() = nullptr;
  // The Game ends: marked as ending and stopped (stop state 2).
  void (*endGame)() = nullptr;
};

void SetStoryLinks(const StoryLinks& links);
const StoryLinks& GetStoryLinks();

void StoryShowScreen(int index);
int StoryScreenIndex();
void StoryRaiseTutorial(int trigger);
