#pragma once
// Custom event codes. The tutorial's trigger ids follow the marker below; the
// build turns that list into the name table (events/CustomEventCodes.inl),
// so keep one enumerator per line, each followed by a comma. A trigger id
// travels as the parameter of CUSTOM_ACTIVATED (252).

// $TUTORIAL_TRIGGERS
enum TutorialTrigger
{
  S_TIME,
  S_COMBAT,
  S_BATTLEREPORT,
  S_FATE,
  S_MEDICAL_POINTS,
  S_FIRETEAM,
  LAST_SPLASH,
  S_SELECT_VAULT_ITEM_TRUEMISSION,
  S_VAULT_SCROLL,
  S_ORBIT,
  S_ZOOM,
  S_MOVE,
  S_SCAV_EXPLORE,
  S_SCAV_SEARCH,
  S_PERK_AWARDED,
  S_STYLE,
  S_ATTACK,
  S_TARGET,
  S_FORMATION,
  S_FIRETEAM_CREATE,
};
