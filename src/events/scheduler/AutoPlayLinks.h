#pragma once
// The auto-play driver above the event scheduler: its step runs first in
// the scheduler's update, and a click on a message card stops it. The
// driver installs the links when it is made and removes them when it goes;
// without them both calls do nothing.

struct AutoPlayLinks {
  void (*step)() = nullptr;
  void (*stop)() = nullptr;
};
void SetAutoPlayLinks(const AutoPlayLinks& links);
void LinkAutoPlayStep();
void LinkAutoPlayStop();
