#pragma once
// The part of the Wavefront OBJ format the game's models use: positions
// ("v"), texture coordinates ("vt"), normals ("vn") and polygons ("f").
// Every other keyword is ignored.
//
// Each attribute list starts with a zero placeholder, so the file's 1-based
// indices address the lists directly and index 0 means "absent". Polygons
// become fans of triangles over a list of distinct corners.

#include <cstdint>
#include <string>
#include <vector>

struct ObjCorner {
  int32_t v = 0, vt = 0, vn = 0;
  bool operator==(const ObjCorner&) const = default;
};

struct ObjFace {
  int32_t a = 0, b = 0, c = 0;  // indices into corners
  int32_t n = 0;                // the triangle's number within its polygon
};

class ObjReader {
 public:
  // An identical corner is looked for only this far back, so reading stays
  // linear; corners shared from farther apart are stored again.
  static constexpr int kCornerSearch = 500;

  // A file that does not open leaves every list empty; one that opens but
  // gives no triangle is reported once as unreadable.
  void Load(const std::string& path);
  // The text of a whole file; lines may end in LF or CRLF.
  void ParseText(const std::string& text);

  struct Vec2f {
    float x, y;
  };
  struct Vec3f {
    float x, y, z;
  };
  std::vector<Vec3f> mPositions;
  std::vector<Vec3f> mNormals;
  std::vector<Vec2f> mTexCoords;
  std::vector<ObjCorner> mCorners;
  std::vector<ObjFace> mFaces;

  // Polygons refused whole (a corner that is not a number, or a relative
  // index reaching before the first element), and triangles dropped for
  // naming an element past the end of its list.
  int32_t mRejectedFaces = 0;

 private:
  void Begin();
  void ParseLine(std::string& line);
  void ParseFace(const char* text);
  int32_t AddCorner(const ObjCorner& corner);
  // Drops the faces whose corners name elements the file never gave.
  void DropDanglingCorners();
};
