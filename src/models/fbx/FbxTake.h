#pragma once
// The animation keys of one take as the file writes them (each a time in the
// format's ticks, a value and an interpolation letter), turned into the one
// key per frame that the models keep. Key times count: a curve that holds a
// key every few frames is filled in between, linearly after an "L" key and
// held after a "C" key, so a take plays over as many frames as its times
// span, not as many as a curve has keys.

#include <cstdint>
#include <string>
#include <vector>

struct FbxModel;

inline constexpr int64_t kFbxTicksPerSecond = 46186158000;
// Frames of one take; a take whose times run further is refused.
inline constexpr int32_t kMaxFbxTakeFrames = 1 << 16;
// Keys written over all models of a take: a few bytes of sparse keys in
// each of many models must not ask for gigabytes of frames.
inline constexpr int64_t kMaxFbxTakeKeys = int64_t{1} << 22;

struct FbxKey {
  int64_t time = 0;
  float value = 0;
  char interpolation = 'L';
};

// The keys of one component of one channel of a model in the take.
struct FbxCurve {
  FbxModel* model = nullptr;
  bool rotation = false;
  int component = 0;  // 0 = X, 1 = Y, 2 = Z
  std::vector<FbxKey> keys;
};

struct FbxTakeTiming {
  // Ticks of one frame; 0 when the file states no frame rate, and then the
  // closest two keys of any curve of the take are taken to be one frame
  // apart (as they are in a take baked a key per frame).
  int64_t ticksPerFrame = 0;
  // The take's "LocalTime" span, when the file gives one.
  bool hasSpan = false;
  int64_t start = 0;
  int64_t stop = 0;
};

// Ticks of one frame at the rate, or 0 for a rate that is not a positive
// number of at most 1000 frames a second.
int64_t FbxTicksPerFrame(double framesPerSecond);
// The frame rate of the format's time mode number ("TimeMode"), 0 for the
// default, custom and unknown modes.
double FbxTimeModeRate(int mode);

// Writes every curve's keys into its model, one per frame from the take's
// start, runs each keyed list to the end of the take's stated span, and
// holds each component that stops early (FbxModel::FillMissingKeys). Empty when done, else why the take cannot
// be read (its models are then left without keys).
std::string BakeFbxTake(std::vector<FbxCurve>& curves, const FbxTakeTiming& timing);
