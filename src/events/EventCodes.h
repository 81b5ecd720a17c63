#pragma once
// The UI event codes, in code order. The build turns this list into the
// name table (events/EventCodes.inl), so keep one enumerator per line, each
// followed by a comma, and no comma inside a comment line of the list.

enum EventCode
{
  INVALIDID,
  SHOW_MENU,
  SHOW_PANEL,
  MAX_BASIC_EVENT,
};
