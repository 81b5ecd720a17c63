#pragma once
// First aid after a won battle: the medic actions of the battle raise crew
// members' final wound grades one step each (command 218 "TAP_MEDICAL"),
// with a tooltip that explains each wounded member's state.

#include <string>

// The tooltip of record k (tooltip 40); empty outside the records or for a
// record without a crew member of its own.
std::string FirstAidTooltip(int record);
// kind 1 gives an action, kind 4 takes one back; a record outside the crew's
// records does neither. The report is rebuilt either way.
void FirstAidAction(int record, int kind);
