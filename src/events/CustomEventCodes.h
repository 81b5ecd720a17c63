#pragma once
// Custom event codes. The tutorial's trigger ids follow the marker below; the
// build turns that list into the name table (events/CustomEventCodes.inl),
// so keep one enumerator per line, each followed by a comma.

// $TUTORIAL_TRIGGERS
enum TutorialTrigger
{
  S_TIME,
  S_COMBAT,
  S_BATTLEREPORT,
  S_FATE,
};
