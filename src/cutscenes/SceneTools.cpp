/*
 * Wraps the shell links, calendar, story database and encounter set-up in short calls for the
 * scenes. A cue or title whose link is not installed is skipped silently.
 */
#include "cutscenes/SceneTools.h"

#include "app/clock/GameClock.h"
#include "cutscenes/SceneLinks.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "gui/tree/UIColours.h"
#include "strategy/calendar/GameCalendar.h"

CameraKeys SceneKeys(const xm::Vector3 (&look)[3], const xm::Vector3 (&eye)[3]) {
  CameraKeys keys;
  for (int i = 0; i < 3; ++i) keys.key[i] = CameraKey(xm::Normalise(look[i]), eye[i]);
  return keys;
}

std::string SceneDateText() {
  const GameCalendar& calendar = GameCalendar::Get();
  return calendar.DateText(calendar.GetDay());
}

void SceneTitleCard(float alpha, const std::string& title, const std::string& subtitle) {
  if (!(alpha > 0)) return;
  // The mask drops the colour's top byte, since the opacity travels separately as alpha.
  if (const auto draw = GetSceneLinks().drawTitle) draw(GetUIColour(4) & 0xFFFFFFu, alpha, title, subtitle);
}

void ScenePlayCue(int cue) {
  if (const auto play = GetSceneLinks().playCue) play(cue);
}

void SceneStreamCue(int cue) {
  if (const auto stream = GetSceneLinks().streamCue) stream(cue);
}

void ScenePlayScore(int cue) {
  if (const auto play = GetSceneLinks().playScore) play(cue);
}

void SceneDefaultSetUp() {
  StartEncounterOnce(-1);
  HideBigPanel();
  GameClock::SetSpeedLevel(3);
}

int StoryStatus(const char* name) {
  const StoryDB* db = StoryDB::Get();
  const StoryEntry* entry = db ? db->FindEntry(name) : nullptr;
  // A missing database and an unknown name both give -1, so a caller testing for a finished story
  // sees it as not done.
  return entry ? entry->mStatus : -1;
}
