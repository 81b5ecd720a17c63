#pragma once
// Set when a crew member gains experience (and by a strategy page): the
// event scheduler then moves a paused campaign on by a tiny step, so that
// the player state brings itself up to date, and clears it.

extern bool TimeNudge;
// Asks the scheduler for that step on its next tick (a page opening whose
// texts derive from the campaign's state).
void RequestStateRefresh();
