/*
 * Compiles the generated event name lists into tables and wraps each in a CodeNames made on first
 * call.
 */
#include "core/dev/GameCodeNames.h"

#include <iterator>

const char* const EventCodes[] = {
#include "events/EventCodes.inl"
};

const char* const CustomEventCodes[] = {
#include "events/CustomEventCodes.inl"
};

CodeNames& EventCodeNames() {
  // std::size counts the closing "__END__" and null entries too, as the constructor expects.
  static CodeNames names("src/events/EventCodes.h", "events/EventCodes.inl", EventCodes,
                         static_cast<int32_t>(std::size(EventCodes)), nullptr);
  return names;
}

CodeNames& CustomEventCodeNames() {
  static CodeNames names("src/events/CustomEventCodes.h", "events/CustomEventCodes.inl",
                         CustomEventCodes, static_cast<int32_t>(std::size(CustomEventCodes)),
                         "$TUTORIAL_TRIGGERS");
  return names;
}
