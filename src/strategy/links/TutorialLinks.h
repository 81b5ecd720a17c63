#pragma once
// What the player and the research screen ask of the tutorial above them.
// The shell installs the links at start-up (app/shell/LayerLinks.cpp);
// without them there is no tutorial: nothing to reset, and it is off.

struct TutorialLinks {
  void (*reset)() = nullptr;    // a new player: the tutorial manager starts over, when there is one
  bool (*enabled)() = nullptr;  // the tutorial switch
};
void SetTutorialLinks(const TutorialLinks& links);
const TutorialLinks& GetTutorialLinks();
