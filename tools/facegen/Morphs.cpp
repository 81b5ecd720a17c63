/*
 * Writes a square control grid over the portrait as an OBJ file, then one file of moved grid
 * points for each pose. The grid text is parsed back with ObjReader, and the reader's corner order
 * fixes the order of points in the pose files. Each morph is a Field, a function from a point to
 * its displacement, built from soft Gaussian windows by Scale, Shift, Eyes and Sum. Points on the
 * portrait's border are pinned in all poses.
 */
#include "facegen/Morphs.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "imaging/faces/FaceWarp.h"
#include "imaging/faces/MorphFile.h"
#include "models/ObjReader.h"

namespace facegen {

namespace {

constexpr int kCells = 12;  // 13 x 13 points over the whole portrait
constexpr float kCx = 256.0f;

float G(float x, float y, float cx, float cy, float sx, float sy) {
  const float u = (x - cx) / sx, v = (y - cy) / sy;
  // The weight is 1 at the centre and about 0.37 one sx or sy away; it fades without a hard edge,
  // so neighbouring grid points move smoothly.
  return std::exp(-(u * u + v * v));
}

struct Delta {
  float dx = 0, dy = 0;
};
using Field = std::function<Delta(float x, float y)>;

// Pulls points toward (or away from) a centre within a soft window.
Field Scale(float cx, float cy, float sx, float sy, float kx, float ky) {
  return [=](float x, float y) {
    const float g = G(x, y, cx, cy, sx, sy);
    // Positive factors enlarge and negative ones shrink. With kx 0.35 and sx 55, a point 55 px to
    // the right of the centre moves 0.35 * 55 * 0.37, about 7 px, further right.
    return Delta{kx * (x - cx) * g, ky * (y - cy) * g};
  };
}

Field Shift(float cx, float cy, float sx, float sy, float dx, float dy) {
  return [=](float x, float y) {
    const float g = G(x, y, cx, cy, sx, sy);
    return Delta{dx * g, dy * g};
  };
}

Field Sum(Field a, Field b) {
  return [=](float x, float y) {
    const Delta p = a(x, y), q = b(x, y);
    return Delta{p.dx + q.dx, p.dy + q.dy};
  };
}

// Outer corners of the eyes up (or down) and the eyes apart.
Field Eyes(float lift, float apart, float size) {
  return [=](float x, float y) {
    Delta d;
    for (float s : {-1.0f, 1.0f}) {
      const float ex = kCx + s * 50.0f, ey = 238.0f;
      const float g = G(x, y, ex, ey, 34, 20);
      d.dx += (s * apart + size * (x - ex)) * g;
      // (x - ex) * s is positive on the outer side of either eye, and y grows downward. With lift
      // 6, a point 30 px outward gets -6 before the weight of 0.46, so it rises about 2.8 px while
      // the inner side sinks.
      d.dy += (-lift * (x - ex) * s / 30.0f + size * (y - ey)) * g;
    }
    return d;
  };
}

Field MorphField(const std::string& name) {
  if (name == "M_BigMouth_") return Scale(kCx, 350, 55, 34, 0.35f, 0.3f);
  if (name == "M_BigNose_") return Scale(kCx, 292, 34, 40, 0.45f, 0.3f);
  if (name == "M_FlaringJaw") return Scale(kCx, 405, 150, 45, 0.28f, 0.0f);
  if (name == "M_HighBrow") return Shift(kCx, 200, 130, 40, 0, -22);
  if (name == "M_Long") return Scale(kCx, 250, 200, 150, 0.0f, 0.22f);
  if (name == "M_LongNose_") return Scale(kCx, 282, 28, 36, 0.0f, 0.45f);
  if (name == "M_LongWide") return Scale(kCx, 270, 160, 160, 0.14f, 0.14f);
  if (name == "M_LowBrow") return Shift(kCx, 205, 130, 30, 0, 14);
  if (name == "M_LowHairline") return Shift(kCx, 140, 140, 40, 0, 24);
  if (name == "M_Mongliod") return Sum(Eyes(6, -3, -0.08f), Scale(kCx, 290, 130, 40, 0.12f, 0.0f));
  if (name == "M_Pointed") return Sum(Shift(kCx, 410, 45, 30, 0, 22), Scale(kCx, 390, 130, 50, -0.18f, 0.0f));
  if (name == "M_Pointed2") return Sum(Shift(kCx, 405, 60, 40, 0, 14), Scale(kCx, 370, 150, 60, -0.22f, 0.0f));
  if (name == "M_Short") return Scale(kCx, 250, 200, 150, 0.0f, -0.16f);
  if (name == "M_SmallChin") return Sum(Scale(kCx, 405, 70, 40, -0.4f, 0.0f), Shift(kCx, 410, 60, 30, 0, -16));
  if (name == "M_SmallEyes_") return Eyes(0, 0, -0.22f);
  if (name == "M_SquareFace") return [](float x, float y) {
    Delta d;
    for (float s : {-1.0f, 1.0f}) {
      const float g = G(x, y, kCx + s * 95, 390, 55, 45);
      d.dx += s * 26 * g;
      d.dy += 12 * g;
    }
    return d;
  };
  if (name == "M_WideCheeks") return Scale(kCx, 300, 150, 50, 0.18f, 0.0f);
  if (name == "M_WideDome") return Scale(kCx, 150, 160, 70, 0.18f, -0.05f);
  if (name == "M_WideEyes_") return Eyes(0, 9, 0.0f);
  if (name == "M_WideJaw") return Scale(kCx, 380, 160, 60, 0.22f, 0.0f);
  if (name == "M_Wide_") return Scale(kCx, 260, 180, 200, 0.14f, 0.0f);
  // A name not listed above yields no displacement, so its file equals the bind pose.
  return [](float, float) { return Delta{}; };
}

}  // namespace

bool WriteGridAndMorphs(const std::string& outDir) {
  std::ostringstream obj;
  obj << "# The face control grid: " << kCells + 1 << " x " << kCells + 1 << " points over the portrait\n";
  const float step = 512.0f / float(kCells);
  for (int y = 0; y <= kCells; ++y)
    for (int x = 0; x <= kCells; ++x) obj << "v " << float(x) * step << " " << float(y) * step << " 0\n";
  // OBJ indices start at 1 and run row by row: the first point is 1 and the last is 12 * 13 + 12 +
  // 1 = 169.
  auto id = [](int x, int y) { return y * (kCells + 1) + x + 1; };
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x)
      obj << "f " << id(x, y) << " " << id(x + 1, y) << " " << id(x + 1, y + 1) << " " << id(x, y + 1) << "\n";
  const std::string text = obj.str();
  const std::filesystem::path folder = std::filesystem::path(outDir) / "Randoms";
  std::filesystem::create_directories(folder / "Morphs");
  {
    std::ofstream out(folder / "maleGrid.obj", std::ios::binary);
    out << text;
    if (!out) return false;
  }
  // Base points are the reader's corners, in the order the faces first use them.
  ObjReader reader;
  // Parsing the very text that was written gives the poses the same rounded coordinates as the
  // grid file.
  reader.ParseText(text);
  PointList bind;
  std::vector<bool> border;
  for (const ObjCorner& c : reader.mCorners) {
    const auto& p = reader.mPositions[size_t(c.v)];
    bind.push_back({p.x, p.y});
    border.push_back(p.x <= 0 || p.y <= 0 || p.x >= 512 || p.y >= 512);
  }
  auto write = [&](const std::string& name, const std::function<WarpPoint(size_t)>& point) {
    PointList pose(bind.size());
    // Border points keep their bind position whatever the field says, so the edge of the portrait
    // stays put.
    for (size_t i = 0; i < bind.size(); ++i) pose[i] = border[i] ? bind[i] : point(i);
    return SaveMorph(pose, (folder / "Morphs" / (name + ".dat")).string());
  };
  bool ok = write("M_Bind", [&](size_t i) { return bind[i]; });
  // The second bind pose is 4% narrower: a point 100 px from the middle line comes to 96 px.
  ok &= write("F_Bind", [&](size_t i) { return WarpPoint{kCx + (bind[i].x - kCx) * 0.96f, bind[i].y}; });
  for (const std::string& name : FaceMorphNames()) {
    const Field field = MorphField(name);
    // &= does not short-circuit, so one failed file does not stop the rest but still makes the
    // result false.
    ok &= write(name, [&](size_t i) {
      const Delta d = field(bind[i].x, bind[i].y);
      return WarpPoint{bind[i].x + d.dx, bind[i].y + d.dy};
    });
  }
  return ok;
}

}  // namespace facegen
