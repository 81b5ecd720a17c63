/*
 * A plain flag, so requests made before it is cleared merge.
 */
#include "strategy/links/TimeNudge.h"

bool TimeNudge = false;

void RequestStateRefresh() { TimeNudge = true; }
