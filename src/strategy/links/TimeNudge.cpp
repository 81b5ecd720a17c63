#include "strategy/links/TimeNudge.h"

bool TimeNudge = false;
