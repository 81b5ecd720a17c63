#pragma once
// The empty message references of the event screen's stand-in section (the
// event screen is not built yet; messages themselves go through
// events/messages/MessageArchive.h).

#include <cstdint>

class SArc;

// Saving writes the empty reference (a first mention of kind 0); loading
// accepts empty references and back references, and refuses a message body,
// which the stand-in has nowhere to keep. Each returns false once the
// archive failed.
bool SerialiseNoMessage(SArc& arc);
// A vector of references: saving writes an empty one.
bool SerialiseNoMessages(SArc& arc);
