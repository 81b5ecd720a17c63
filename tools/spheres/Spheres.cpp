// Writes the renderer's built-in ball models as OBJ files: "BallMid.obj" and
// "BallHi.obj" (the cloud dome and the effect balls, poles on z) and
// "StarBall.obj" (the star dome, authored lying down with its poles on y: the
// renderer turns it upright after loading). Each is a unit UV sphere with
// positions, texture coordinates and normals.
//
// The game reads every OBJ triangle in reverse order and negates its
// normals, so the files wind each triangle and point each normal inwards:
// loaded, the spheres face outwards like every other model (the star dome is
// mirrored when drawn and so shows its inside).
//
//   spheres --out FOLDER

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct V3 {
  double x, y, z;
};

V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Mul(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }

struct SphereSpec {
  const char* file;
  int segments;  // around the pole axis
  int rings;     // pole to pole
  V3 east0, east1, up;  // east0 x east1 = up
};

// Pole rows hold one vertex per segment (at the segment's middle u); the
// rows between hold segments + 1, the last one repeating the first at u = 1.
bool WriteSphere(const std::string& path, const SphereSpec& s) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fprintf(out, "# Unit sphere, %d segments, %d rings\n", s.segments, s.rings);
  const double pi = 3.14159265358979323846;
  std::vector<std::vector<int>> rows(size_t(s.rings) + 1);
  int next = 1;
  for (int r = 0; r <= s.rings; ++r) {
    const bool pole = r == 0 || r == s.rings;
    const int count = pole ? s.segments : s.segments + 1;
    const double theta = pi * r / s.rings;
    for (int j = 0; j < count; ++j) {
      const double u = pole ? (j + 0.5) / s.segments : double(j) / s.segments;
      const double phi = 2 * pi * u;
      V3 p = Add(Add(Mul(s.east0, std::sin(theta) * std::cos(phi)), Mul(s.east1, std::sin(theta) * std::sin(phi))),
                 Mul(s.up, std::cos(theta)));
      if (pole) p = Mul(s.up, r == 0 ? 1.0 : -1.0);
      std::fprintf(out, "v %.6f %.6f %.6f\n", p.x, p.y, p.z);
      std::fprintf(out, "vt %.6f %.6f\n", u, 1.0 - double(r) / s.rings);
      // 0 - p rather than -p: a zero component is written as 0, not -0.
      std::fprintf(out, "vn %.6f %.6f %.6f\n", 0.0 - p.x, 0.0 - p.y, 0.0 - p.z);
      rows[size_t(r)].push_back(next++);
    }
  }
  auto face = [&](int a, int b, int c) { std::fprintf(out, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c); };
  for (int r = 0; r < s.rings; ++r) {
    const std::vector<int>& upper = rows[size_t(r)];
    const std::vector<int>& lower = rows[size_t(r) + 1];
    for (int j = 0; j < s.segments; ++j) {
      // Going east then south turns inwards: (upper j, upper j+1, lower j).
      if (r == 0) {
        face(upper[size_t(j)], lower[size_t(j) + 1], lower[size_t(j)]);
      } else if (r == s.rings - 1) {
        face(upper[size_t(j)], upper[size_t(j) + 1], lower[size_t(j)]);
      } else {
        face(upper[size_t(j)], upper[size_t(j) + 1], lower[size_t(j)]);
        face(upper[size_t(j) + 1], lower[size_t(j) + 1], lower[size_t(j)]);
      }
    }
  }
  const bool ok = std::ferror(out) == 0;
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: spheres --out FOLDER\n");
      return 2;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: spheres --out FOLDER\n");
    return 2;
  }
  const SphereSpec spheres[] = {
      {"BallMid.obj", 32, 16, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"BallHi.obj", 64, 32, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // North pole at -y, which the renderer's turn (x, y, z) -> (x, z, -y)
      // brings to +z.
      {"StarBall.obj", 48, 24, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
  };
  for (const SphereSpec& s : spheres) {
    const std::string path = folder + "/" + s.file;
    if (!WriteSphere(path, s)) {
      std::fprintf(stderr, "spheres: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
