#pragma once
// The saved references to event messages shared by the event screen's and
// the scheduler's sections.

#include <cstdint>

class SArc;

// No event message exists yet: saving writes the empty reference (a first
// mention of kind 0) and loading accepts empty references and back
// references to nothing, and refuses a message body, whose kinds are not
// known here. Each returns false once the archive failed.
bool SerialiseNoMessage(SArc& arc);
// A vector of references: saving writes an empty one.
bool SerialiseNoMessages(SArc& arc);
