#pragma once
// The crew's combat voice clips: lines written for each bark kind and job,
// spoken by espeak-ng in 18 voices, then filtered like a field radio and
// stored as mono 16-bit WAV at 11025 Hz.

#include <string>

// Writes every voice clip of the cue table below outDir ("SFX/..."), using
// workDir for espeak-ng's own files. False (with a message) when a clip
// could not be made.
bool MakeVoiceClips(const std::string& outDir, const std::string& workDir);
