#pragma once
// The score: a small sequencer of chords, bass, arpeggios, a lead line and
// drums over the synthesiser, writing the score cues, the mood tracks with
// their list "Music/music.csv", and the streamed sounds "Sounds/n.ogg".

#include <string>

// False (with a message) when a file could not be written.
bool MakeMusic(const std::string& outDir);
