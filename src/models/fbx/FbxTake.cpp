#include "models/fbx/FbxTake.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "models/fbx/FbxScene.h"

namespace {

float& Component(xm::Vector3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }

// Frame f of the curve's component: the list grows to hold it.
void SetKey(const FbxCurve& curve, int32_t frame, float value) {
  FbxModel& m = *curve.model;
  std::vector<xm::Vector3>& list = curve.rotation ? m.rotationKeys : m.translationKeys;
  int32_t* counts = curve.rotation ? m.rotationKeyCounts : m.translationKeyCounts;
  if (size_t(frame) >= list.size()) list.resize(size_t(frame) + 1, xm::Vector3{0, 0, 0});
  counts[curve.component] = std::max(counts[curve.component], frame + 1);
  Component(list[size_t(frame)], curve.component) = value;
}

// The closest two successive keys of any curve, in ticks; 0 when no curve
// has two keys at different times.
int64_t SmallestGap(const std::vector<FbxCurve>& curves) {
  int64_t gap = 0;
  for (const FbxCurve& c : curves)
    for (size_t i = 1; i < c.keys.size(); ++i) {
      const int64_t a = c.keys[i - 1].time, b = c.keys[i].time;
      if (b <= a) continue;
      // Differences too large for the type cannot be one frame anyway.
      if (a < 0 && b > std::numeric_limits<int64_t>::max() + a) continue;
      const int64_t d = b - a;
      if (gap == 0 || d < gap) gap = d;
    }
  return gap;
}

// The frame of a time, or -1 past the take's frame limit; times before the
// start fall on frame 0.
int64_t FrameOf(int64_t time, int64_t start, int64_t ticksPerFrame) {
  const double frames = (double(time) - double(start)) / double(ticksPerFrame);
  if (!(frames < double(kMaxFbxTakeFrames))) return -1;
  return frames <= 0 ? 0 : std::llround(frames);
}

}  // namespace

int64_t FbxTicksPerFrame(double framesPerSecond) {
  if (!(framesPerSecond > 0 && framesPerSecond <= 1000)) return 0;
  return std::llround(double(kFbxTicksPerSecond) / framesPerSecond);
}

double FbxTimeModeRate(int mode) {
  static const double kRates[] = {0, 120, 100, 60, 50, 48, 30, 30, 29.97, 29.97, 25, 24, 1000, 23.976};
  return mode > 0 && mode < int(std::size(kRates)) ? kRates[mode] : 0;
}

std::string BakeFbxTake(std::vector<FbxCurve>& curves, const FbxTakeTiming& timing) {
  if (curves.empty()) return {};
  for (FbxCurve& c : curves)
    std::stable_sort(c.keys.begin(), c.keys.end(), [](const FbxKey& a, const FbxKey& b) { return a.time < b.time; });
  const int64_t step = timing.ticksPerFrame > 0 ? timing.ticksPerFrame : SmallestGap(curves);
  int64_t start = timing.start;
  if (!timing.hasSpan) {
    start = std::numeric_limits<int64_t>::max();
    for (const FbxCurve& c : curves)
      if (!c.keys.empty()) start = std::min(start, c.keys.front().time);
  }
  const std::string tooLong = "a take of more than " + std::to_string(kMaxFbxTakeFrames) + " frames";

  // Frames first, so a refused take leaves no key behind.
  std::vector<std::vector<int32_t>> frames(curves.size());
  int32_t takeFrames = 0;
  for (size_t i = 0; i < curves.size(); ++i) {
    const std::vector<FbxKey>& keys = curves[i].keys;
    for (size_t k = 0; k < keys.size(); ++k) {
      // Without any gap every key of a curve lies on one time: frame 0.
      const int64_t f = step > 0 ? FrameOf(keys[k].time, start, step) : 0;
      if (f < 0) return tooLong;
      frames[i].push_back(int32_t(f));
      takeFrames = std::max(takeFrames, int32_t(f) + 1);
    }
  }
  if (timing.hasSpan && step > 0) {
    const int64_t last = FrameOf(timing.stop, start, step);
    if (last < 0) return tooLong;
    takeFrames = std::max(takeFrames, int32_t(last) + 1);
  }

  // The lists' lengths before any is written: each keyed list runs to its
  // last key's frame, or the take's end with a stated span.
  std::map<std::pair<FbxModel*, bool>, int64_t> lengths;
  for (size_t i = 0; i < curves.size(); ++i) {
    if (curves[i].keys.empty()) continue;
    int64_t& length = lengths[{curves[i].model, curves[i].rotation}];
    const std::vector<xm::Vector3>& list = curves[i].rotation ? curves[i].model->rotationKeys
                                                              : curves[i].model->translationKeys;
    length = std::max({length, int64_t(list.size()), int64_t(*std::max_element(frames[i].begin(), frames[i].end())) + 1,
                       timing.hasSpan ? int64_t(takeFrames) : int64_t(0)});
  }
  int64_t keys = 0;
  for (const auto& entry : lengths) keys += entry.second;
  if (keys > kMaxFbxTakeKeys) return "a take of more than " + std::to_string(kMaxFbxTakeKeys) + " keys";

  std::set<FbxModel*> models;
  for (size_t i = 0; i < curves.size(); ++i) {
    const FbxCurve& c = curves[i];
    if (c.keys.empty()) continue;
    models.insert(c.model);
    const std::vector<int32_t>& f = frames[i];
    for (int32_t frame = 0; frame < f[0]; ++frame) SetKey(c, frame, c.keys[0].value);
    for (size_t k = 0; k < c.keys.size(); ++k) {
      SetKey(c, f[k], c.keys[k].value);
      if (k + 1 == c.keys.size() || f[k + 1] <= f[k]) continue;
      const float a = c.keys[k].value, b = c.keys[k + 1].value;
      const int32_t span = f[k + 1] - f[k];
      for (int32_t frame = f[k] + 1; frame < f[k + 1]; ++frame) {
        const float t = float(frame - f[k]) / float(span);
        SetKey(c, frame, c.keys[k].interpolation == 'C' ? a : a + (b - a) * t);
      }
    }
  }
  // With a stated span every keyed list of the take runs to its end; a
  // component that stops early holds its last value.
  for (FbxModel* m : models) {
    if (timing.hasSpan)
      for (std::vector<xm::Vector3>* list : {&m->translationKeys, &m->rotationKeys})
        if (!list->empty() && list->size() < size_t(takeFrames)) list->resize(size_t(takeFrames), xm::Vector3{0, 0, 0});
    m->FillMissingKeys();
  }
  return {};
}
