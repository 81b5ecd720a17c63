// Reading Wavefront OBJ text: attribute lists with their placeholders, the
// corner forms, polygons as fans, shared corners, relative indices, and the
// lines that must be refused rather than misread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelsFixture.h"
#include "models/ObjReader.h"
#include "render/gfx/RenderStats.h"

namespace {

std::vector<ObjCorner> CornersOfFaces(const ObjReader& r) {
  std::vector<ObjCorner> out;
  for (const ObjFace& f : r.mFaces)
    for (int32_t i : {f.a, f.b, f.c}) out.push_back(r.mCorners[size_t(i)]);
  return out;
}

const char* kSquare =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\n";

}  // namespace

TEST(ObjReaderTest, AttributeListsStartWithAPlaceholder) {
  ObjReader r;
  r.ParseText("# comment\nv 1 2 3 9\nvt 0.25 0.5 0.75\nvn 0 1 0\ng group\nusemtl x\ns 1\nv\t4\t5\t6\n");
  ASSERT_EQ(r.mPositions.size(), 3u);
  EXPECT_FLOAT_EQ(r.mPositions[0].x, 0.0f);
  EXPECT_FLOAT_EQ(r.mPositions[1].x, 1.0f);
  EXPECT_FLOAT_EQ(r.mPositions[1].z, 3.0f);  // the fourth number is ignored
  EXPECT_FLOAT_EQ(r.mPositions[2].y, 5.0f);  // tabs separate like spaces
  ASSERT_EQ(r.mTexCoords.size(), 2u);
  EXPECT_FLOAT_EQ(r.mTexCoords[1].y, 0.5f);
  ASSERT_EQ(r.mNormals.size(), 2u);
  EXPECT_FLOAT_EQ(r.mNormals[1].y, 1.0f);
  EXPECT_TRUE(r.mFaces.empty());
}

TEST(ObjReaderTest, CornerForms) {
  struct Case {
    const char* face;
    ObjCorner first;
  };
  const Case cases[] = {
      {"f 1 2 3", {1, 0, 0}},
      {"f 1/2 2/3 3/4", {1, 2, 0}},
      {"f 1//1 2//1 3//1", {1, 0, 1}},
      {"f 1/2/1 2/3/1 3/4/1", {1, 2, 1}},
      {"f\t1/2/1\t2/3/1\t3/4/1  ", {1, 2, 1}},
      {"f -4/-4/-1 -3/-3/-1 -2/-2/-1", {1, 1, 1}},  // relative to the lists read so far
  };
  for (const Case& c : cases) {
    ObjReader r;
    r.ParseText(std::string(kSquare) + c.face + "\n");
    ASSERT_EQ(r.mFaces.size(), 1u) << c.face;
    EXPECT_EQ(r.mCorners[size_t(r.mFaces[0].a)], c.first) << c.face;
    EXPECT_EQ(r.mRejectedFaces, 0) << c.face;
  }
}

TEST(ObjReaderTest, PolygonsBecomeFansAndShareCorners) {
  ObjReader r;
  r.ParseText(std::string(kSquare) + "f 1/1/1 2/2/1 3/3/1 4/4/1\nf 3/3/1 2/2/1 1/1/1\nf 1 2\n");
  ASSERT_EQ(r.mFaces.size(), 3u);  // the two-corner polygon adds none
  const ObjFace& t0 = r.mFaces[0];
  const ObjFace& t1 = r.mFaces[1];
  EXPECT_EQ(t0.n, 0);
  EXPECT_EQ(t1.n, 1);
  EXPECT_EQ(t1.a, t0.a);
  EXPECT_EQ(t1.b, t0.c);
  EXPECT_EQ(r.mCorners[size_t(t1.c)], (ObjCorner{4, 4, 1}));
  // The second polygon reuses the first one's corners.
  EXPECT_EQ(r.mCorners.size(), 4u + 2u);  // + the two corners of "f 1 2"
  EXPECT_EQ(r.mFaces[2].a, t0.c);
  EXPECT_EQ(r.mFaces[2].c, t0.a);
  EXPECT_EQ(r.mFaces[2].n, 0);
}

TEST(ObjReaderTest, CornersAreSharedOnlyWithinTheSearchWindow) {
  std::string text = "v 0 0 0\n";
  // A first triangle, then 600 corners of other triangles, then the first
  // corner again: too far back to be found.
  text += "f 1/1 1/2 1/3\n";
  for (int i = 0; i < 200; ++i) {
    const int t = 10 + 3 * i;
    text += "f 1/" + std::to_string(t) + " 1/" + std::to_string(t + 1) + " 1/" + std::to_string(t + 2) + "\n";
  }
  text += "f 1/1 1/3 1/2000\n";
  for (int i = 0; i < 2001; ++i) text += "vt 0 0\n";
  ObjReader r;
  r.ParseText(text);
  ASSERT_EQ(r.mFaces.size(), 202u);
  EXPECT_EQ(r.mCorners.size(), 3u + 600u + 3u);
  EXPECT_EQ(r.mCorners[size_t(r.mFaces.back().a)], (ObjCorner{1, 1, 0}));
  EXPECT_NE(r.mFaces.back().a, r.mFaces.front().a);
}

TEST(ObjReaderTest, RefusesFacesItCannotReadSafely) {
  struct Case {
    const char* face;
    size_t faces;
  };
  const Case cases[] = {
      {"f 1 2 x3", 0},          // a letter in an index
      {"f 1 2 3.5", 0},         // a character no corner holds
      {"f 1 2 +3", 0},
      {"f -5 1 2", 0},          // reaches before the first position
      {"f 1 2 9", 0},           // past the last position
      {"f 1 2 5", 0},           // the first index past the last position
      {"f 1/9 2/1 3/1", 0},     // past the last texture coordinate
      {"f 1/5 2/1 3/1", 0},     // the first past the last texture coordinate
      {"f 1 2 4294967299", 0},  // 2^32 + 3, which 32 bits would take for 3
      {"f 1//2 2//1 3//1", 0},  // past the last normal
      {"f 1/1/1/1 2 3", 0},
      {"f 1 2 3 # a note", 1},  // a trailing comment ends the corners
  };
  for (const Case& c : cases) {
    ObjReader r;
    r.ParseText(std::string(kSquare) + "f 1 2 3\n" + c.face + "\nf 2 3 4\n");
    EXPECT_EQ(r.mFaces.size(), 2u + c.faces) << c.face;
    EXPECT_EQ(r.mRejectedFaces, c.faces ? 0 : 1) << c.face;
    // No corner may name an element the lists do not hold.
    for (const ObjCorner& corner : r.mCorners) {
      EXPECT_LT(size_t(corner.v), r.mPositions.size()) << c.face;
      EXPECT_LT(size_t(corner.vt), r.mTexCoords.size()) << c.face;
      EXPECT_LT(size_t(corner.vn), r.mNormals.size()) << c.face;
    }
    for (const ObjFace& f : r.mFaces) EXPECT_LT(size_t(std::max({f.a, f.b, f.c})), r.mCorners.size()) << c.face;
  }
}

TEST(ObjReaderTest, FacesMayNameVerticesGivenAfterThem) {
  ObjReader r;
  r.ParseText("f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n");
  ASSERT_EQ(r.mFaces.size(), 1u);
  EXPECT_EQ(CornersOfFaces(r)[2], (ObjCorner{3, 0, 0}));
}

class ObjReaderFile : public ModelsFixture {};

TEST_F(ObjReaderFile, ReadsCrlfFilesAndCountsTheLoad) {
  std::string text = kSquare;
  text += "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
  std::string crlf;
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  Write("Models/quad.obj", crlf);
  const int before = RenderStats::Get(RenderStats::OBJ_MODELS);
  ObjReader r;
  r.Load("Models/quad.obj");
  EXPECT_EQ(RenderStats::Get(RenderStats::OBJ_MODELS), before + 1);
  ASSERT_EQ(r.mFaces.size(), 2u);
  EXPECT_EQ(r.mCorners[size_t(r.mFaces[1].c)], (ObjCorner{4, 4, 1}));
  EXPECT_FLOAT_EQ(r.mNormals[1].z, 1.0f);

  ObjReader missing;
  missing.Load("Models/none.obj");
  EXPECT_TRUE(missing.mPositions.empty());
  EXPECT_TRUE(missing.mFaces.empty());
}

// A file that is there but gives no triangle is named once; a missing file
// and a good one say nothing.
TEST_F(ObjReaderFile, AFileWithoutTrianglesIsNamedOnce) {
  Write("NoFaces.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\n");
  Write("AllRefused.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 x\nf 1 2 9\n");
  Write("Good.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i)
    for (const char* name : {"NoFaces.obj", "AllRefused.obj", "Good.obj", "Missing.obj"}) {
      ObjReader r;
      r.Load(name);
    }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read NoFaces.obj: no polygon that can be drawn\n"
            "ormhold: cannot read AllRefused.obj: no polygon that can be drawn\n");
}
