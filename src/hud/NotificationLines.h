#pragma once
// The running list of notification lines in the bottom-left corner of the
// strategic screen, newest at the bottom, stacking upward.

#include <list>
#include <string>

#include "core/math/Vec3.h"

struct NotificationEntry;

// The text one line shows: dots while it is still being revealed (one per
// started third of its reveal time), else its text; then a new line.
std::string NotificationLineText(const NotificationEntry& entry);
// How many of the shown lines are listed, newest first: at most 12, and with
// newestOnly only those as new as the newest.
int NotificationLineCount(const std::list<NotificationEntry>& shown, bool newestOnly);
// Draws the lines of the notification queue at x = position.x + 16.
void DrawNotificationLines(const Vec2& position, bool fade, bool newestOnly);
