#include "models/ObjReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "core/data/TextFile.h"
#include "core/data/TextNumbers.h"
#include "core/dev/ProfileTimer.h"
#include "core/files/UnreadableFiles.h"
#include "models/TextTokenizer.h"
#include "render/gfx/RenderStats.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* SkipBlanks(const char* p) {
  while (*p && IsBlank(*p)) ++p;
  return p;
}

// A float as the C runtime's atof reads it, then on to the next space.
float ReadFloat(const char*& p) {
  p = SkipBlanks(p);
  const float value = float(AtofC(p));
  while (*p && *p != ' ') ++p;
  return value;
}

// One index field of a corner: empty gives 0, a negative number counts back
// from the end of the list read so far. INT_MIN for anything unreadable.
int32_t ResolveField(const char* begin, const char* end, size_t listSize) {
  if (begin == end) return 0;
  const bool negative = *begin == '-';
  const char* p = begin + (negative ? 1 : 0);
  if (p == end) return INT_MIN;
  long long value = 0;
  for (; p < end; ++p) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return INT_MIN;
    value = value * 10 + (*p - '0');
    if (value > INT_MAX) return INT_MIN;
  }
  if (!negative) return int32_t(value);
  // The list holds the placeholder, so -1 is element size() - 1.
  const long long resolved = static_cast<long long>(listSize) - value;
  return resolved >= 1 ? int32_t(resolved) : INT_MIN;
}

}  // namespace

void ObjReader::Load(const std::string& path) {
  RenderStats::Increment(RenderStats::OBJ_MODELS);
  ProfileTimer timer;
  timer.Start(path.c_str());
  TextFile file;
  if (!file.Open(path.c_str(), "r")) return;
  Begin();
  std::string line;
  while (ReadTextLine(file, line)) ParseLine(line);
  DropDanglingCorners();
  file.Close();
  // Every model the game reads is drawn from its triangles: a file that is
  // there but gives none (another kind of file, or polygons all refused) is
  // named, since the model then stays without a mesh.
  if (mFaces.empty()) ReportUnreadableFile(path, "no polygon that can be drawn");
}

void ObjReader::ParseText(const std::string& text) {
  Begin();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ParseLine(line);
    start = end + 1;
  }
  DropDanglingCorners();
}

void ObjReader::Begin() {
  mPositions.assign(1, Vec3f{0, 0, 0});
  mNormals.assign(1, Vec3f{0, 0, 0});
  mTexCoords.assign(1, Vec2f{0, 0});
  mCorners.clear();
  mFaces.clear();
  mRejectedFaces = 0;
}

void ObjReader::ParseLine(std::string& line) {
  std::replace(line.begin(), line.end(), '\t', ' ');
  const size_t space = line.find(' ');
  if (space == std::string::npos) return;
  const std::string keyword = line.substr(0, space);
  const char* rest = line.c_str() + space;
  // Braced lists read their floats left to right.
  if (keyword == "v") {
    mPositions.push_back(Vec3f{ReadFloat(rest), ReadFloat(rest), ReadFloat(rest)});
  } else if (keyword == "vn") {
    mNormals.push_back(Vec3f{ReadFloat(rest), ReadFloat(rest), ReadFloat(rest)});
  } else if (keyword == "vt") {
    Vec2f t;
    t.x = ReadFloat(rest);
    t.y = ReadFloat(rest);
    mTexCoords.push_back(t);
  } else if (keyword == "f") {
    ParseFace(rest);
  }
}

void ObjReader::ParseFace(const char* text) {
  const size_t cornersBefore = mCorners.size();
  const size_t facesBefore = mFaces.size();
  int32_t fan[2] = {0, 0};
  int count = 0;
  const char* p = text;
  for (;;) {
    p = SkipBlanks(p);
    // A comment ends the corners.
    if (*p == 0 || *p == '#') break;
    const char* begin = p;
    while (*p && (*p >= '/' || *p == '-') && *p != '#') ++p;
    const char* slash1 = std::find(begin, p, '/');
    const char* slash2 = slash1 == p ? p : std::find(slash1 + 1, p, '/');
    ObjCorner corner;
    corner.v = ResolveField(begin, slash1, mPositions.size());
    if (slash1 != p) corner.vt = ResolveField(slash1 + 1, slash2, mTexCoords.size());
    if (slash2 != p) corner.vn = ResolveField(slash2 + 1, p, mNormals.size());
    // An empty token (a character no corner holds) or an unreadable field
    // refuses the whole polygon rather than guess at it.
    if (begin == p || corner.v == INT_MIN || corner.vt == INT_MIN || corner.vn == INT_MIN ||
        (slash2 != p && std::find(slash2 + 1, p, '/') != p)) {
      mCorners.resize(cornersBefore);
      mFaces.resize(facesBefore);
      ++mRejectedFaces;
      return;
    }
    const int32_t index = AddCorner(corner);
    if (count < 2) {
      fan[count] = index;
    } else {
      mFaces.push_back(ObjFace{fan[0], fan[1], index, count - 2});
      fan[1] = index;
    }
    ++count;
  }
}

int32_t ObjReader::AddCorner(const ObjCorner& corner) {
  const size_t size = mCorners.size();
  const size_t stop = size > size_t(kCornerSearch) ? size - size_t(kCornerSearch) : 0;
  for (size_t i = size; i > stop; --i)
    if (mCorners[i - 1] == corner) return int32_t(i - 1);
  mCorners.push_back(corner);
  return int32_t(size);
}

void ObjReader::DropDanglingCorners() {
  // Indices past the end of a list are only known once the whole file is
  // read (a face may name a vertex given after it).
  auto dangling = [&](const ObjCorner& c) {
    return c.v < 0 || c.vt < 0 || c.vn < 0 || size_t(c.v) >= mPositions.size() ||
           size_t(c.vt) >= mTexCoords.size() || size_t(c.vn) >= mNormals.size();
  };
  if (std::none_of(mCorners.begin(), mCorners.end(), dangling)) return;
  std::vector<ObjFace> kept;
  for (const ObjFace& f : mFaces) {
    if (dangling(mCorners[size_t(f.a)]) || dangling(mCorners[size_t(f.b)]) || dangling(mCorners[size_t(f.c)]))
      ++mRejectedFaces;
    else
      kept.push_back(f);
  }
  // Keep only the corners the remaining faces use, in their order.
  std::vector<int32_t> remap(mCorners.size(), -1);
  std::vector<ObjCorner> corners;
  for (ObjFace& f : kept) {
    for (int32_t* index : {&f.a, &f.b, &f.c}) {
      int32_t& to = remap[size_t(*index)];
      if (to < 0) {
        to = int32_t(corners.size());
        corners.push_back(mCorners[size_t(*index)]);
      }
      *index = to;
    }
  }
  mCorners = std::move(corners);
  mFaces = std::move(kept);
}
