#pragma once
// The strategy pages' tap events, codes TAP_GROUP (38) to RESTORE_LOADOUT
// (86): what a page's rows, group headings, buttons and slots post. The
// game's event handler passes every UI event here; other codes are ignored.
// Buttons: 1 left, 2 middle, 4 right, -1 when a key posted the event.

#include <cstdint>
#include <string>

struct UIEvent;

// The shown screens (15 + page) whose crew rows a right click acts on.
inline constexpr int kCryoPageScreen = 15, kSquadPageScreen = 37, kDecoyPageScreen = 43;

// A grouped list's title row: flips the open flag or collapse bit its code
// names (the group tables of the page selection state) and refreshes the
// pages; false for any other code.
bool ToggleListGroup(int code, int argument);
void HandleTapEvent(const UIEvent& event, int32_t button);

// The label of what a right click on the element with this help key does;
// empty when it does nothing. Only reads the game state: the tooltip asks it
// while the frame is drawn.
std::string DescribeUIEvent(int code, int argument);

// +1 for the left button, -1 for the right one, 0 otherwise.
int ButtonDirection(int32_t button);

// The production queue's order (count > 0) or cancellation (count < 0) of
// the project of a production code: production pays the ingredients,
// recycling takes units out of stock.
void AddProductionOrder(int code, int count);
void AddRecycleOrder(int code, int count);
