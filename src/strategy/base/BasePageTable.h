#pragma once
// The base pages of the big panel as the player's state counts them: which
// page goes into which of its 29 slots, in which tab group, under which
// title and icon. The player's status counts per page (CPlayer::StatusValue,
// GroupStatusSum) are defined with the table; the pages themselves are
// screens (pages/BasePages.h).

struct BasePageRow {
  int mSlot;
  int mGroup;  // -1: reached through events only
  const char* mTitle;
  int mIcon;   // -1: none
};
constexpr int kBasePageCount = 29;
// The rows in the order the pages are created.
extern const BasePageRow kBasePages[kBasePageCount];
struct BaseGroupRow {
  const char* mName;
  int mIcon;
};
extern const BaseGroupRow kBaseGroups[9];
