#pragma once
// Small pieces the coded scenes share: camera keys from look axes and eyes,
// the date and title cards, sound cues and the default set-up.

#include <string>

#include "cutscenes/PlayScript.h"

// Three camera keys from their look axes (normalised here) and eyes.
CameraKeys SceneKeys(const xm::Vector3 (&look)[3], const xm::Vector3 (&eye)[3]);
// The calendar's date text of today.
std::string SceneDateText();
// The location title card in UI colour 4, when alpha is above 0.
void SceneTitleCard(float alpha, const std::string& title, const std::string& subtitle);
void ScenePlayCue(int cue);
void SceneStreamCue(int cue);
void ScenePlayScore(int cue);
// The default set-up of the base's own scene, the big panel hidden and game
// speed level 3.
void SceneDefaultSetUp();
// The status of a story entry, -1 for none.
int StoryStatus(const char* name);
