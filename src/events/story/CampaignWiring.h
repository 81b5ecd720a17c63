#pragma once
// The campaign's script: one table of registrations made once, right after
// the trigger registry, that binds each trigger to its action.

#include <string>

#include "events/TriggerRegistry.h"

// The reminders first, then every row of the table in order.
void WireCampaignScript();
// The callback under "MISSION CHOICE:" + name + ":0" and ":1".
void RegisterChoicePair(const std::string& name, ScriptAction::Fn fn);
// The same under "MISSION CHOICE ACTIVATED:".
void RegisterActivatedPair(const std::string& name, ScriptAction::Fn fn);
