#pragma once
// The story's state machine beyond the entry's own steps: the unlock
// conditions, the pacing of delayed stages, the unlocking and completing of
// entries by name and the story pass that unlocks what may unlock now.

#include <string>

class StoryEntry;

// One unlock condition: "Store2", "Fact1", "Food3", "Res1" (encounters at
// claimed groundsites of kinds 2 to 5), an encounter code "Vx2" (at most so
// many active encounters of the faction), "Xn:3" style counts of factions
// 1, 7 and 8 together, else the name of an entry that must be done.
bool EvalStoryRequirement(const std::string& text);
// The earliest due day of a delayed stage: today, or with player flag 12
// the stages spread over 2920 days by the encounters fought out of 200.
int StoryPacingDay(int encounter);

// The entry advances when it is locked, respectively running.
void UnlockMissionByName(const std::string& name);
void CompleteMissionByName(const std::string& name);
// The scheduler's status text, the active-encounter counts recounted, then
// every locked entry whose conditions hold unlocks, each named in the
// scheduler's debug list as "Story Trigger: O12 [O11]".
void RunStoryPass(const std::string& status);
// The opening of a campaign whose "INTRO" has not unlocked yet (cleared, or
// locked by the world map's new-game step): the entries become locked, the
// "START" pass runs and "INTRO" unlocks. The intro cutscene does this once
// it exists; until then the Game calls it each frame of a campaign.
void OpenClearedStory();
// After a done entry: the story pass, "MISSION COMPLETE:" and the crew's
// morale for it.
void FinishStory(StoryEntry& entry);

// Cleared before each "MISSION SOFT:" trigger; a campaign callback that has
// taken over the screen sets it.
extern bool StorySoftHandled;
